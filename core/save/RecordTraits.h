#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/nrbf/NrbfGraph.h"
#include "core/nrbf/NrbfWriter.h"

namespace ca::save {

// The library of the game's own classes, as every file names it.
inline constexpr std::string_view kGameLibrary = "CrashArena, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The core library of the list and integer types.
inline constexpr std::string_view kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {
  using Element = E;
};

// The type name of a list element, with its library.
template <class E>
std::string ElementTypeName() {
  if constexpr (std::is_same_v<E, int>) return "System.Int32, " + std::string(kCoreLibrary);
  else return std::string(E::ClassName) + ", " + std::string(kGameLibrary);
}

// "System.Collections.Generic.List`1[[PlayerCar, CrashArena, ...]]"
template <class E>
std::string ListClassName() {
  return "System.Collections.Generic.List`1[[" + ElementTypeName<E>() + "]]";
}

// The declared type of a record field.
template <class F>
nrbf::MemberType MemberTypeOf() {
  using nrbf::MemberType;
  using nrbf::PrimitiveType;
  if constexpr (std::is_same_v<F, int>) return MemberType::Of(PrimitiveType::Int32);
  else if constexpr (std::is_same_v<F, bool>) return MemberType::Of(PrimitiveType::Boolean);
  else if constexpr (std::is_same_v<F, float>) return MemberType::Of(PrimitiveType::Single);
  else if constexpr (std::is_same_v<F, std::string>) return MemberType::String();
  else if constexpr (IsList<F>::value) return MemberType::SystemClass(ListClassName<typename IsList<F>::Element>());
  else static_assert(sizeof(F) == 0, "record fields are int, bool, float, string or lists");
}

// The root of a file is a game class, so a writer numbers the root 1 and
// announces the game library as 2 right after it.
inline constexpr int32_t kGameLibraryId = 2;

// A record class as a file describes it, game classes in library kGameLibraryId.
template <class T>
const nrbf::ClassLayout& LayoutOf() {
  static const nrbf::ClassLayout layout = [] {
    nrbf::ClassLayout l{T::ClassName, kGameLibraryId, {}, {}, true};
    T::Members([&](const char* name, auto T::*field) {
      using F = std::remove_cvref_t<decltype(std::declval<T&>().*field)>;
      l.memberNames.push_back(name);
      l.memberTypes.push_back(MemberTypeOf<F>());
    });
    return l;
  }();
  return layout;
}

// The list type's own members: its array, its size and its change counter.
template <class E>
const nrbf::ClassLayout& ListLayoutOf() {
  static const nrbf::ClassLayout layout = [] {
    using nrbf::MemberType;
    using nrbf::PrimitiveType;
    MemberType items;
    if constexpr (std::is_same_v<E, int>) items = MemberType::ArrayOf(PrimitiveType::Int32);
    else items = MemberType::Class(std::string(E::ClassName) + "[]", kGameLibraryId);
    return nrbf::ClassLayout{ListClassName<E>(), 0, {"_items", "_size", "_version"},
                             {items, MemberType::Of(PrimitiveType::Int32), MemberType::Of(PrimitiveType::Int32)}, true};
  }();
  return layout;
}

// The element type of a list's array.
template <class E>
const nrbf::MemberType& ElementTypeOf() {
  static const nrbf::MemberType type = [] {
    if constexpr (std::is_same_v<E, int>) return nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
    else return nrbf::MemberType::Class(E::ClassName, kGameLibraryId);
  }();
  return type;
}

// How a file describes a class at its first object: what follows the object
// id in its ClassWithMembersAndTypes (or SystemClass...) record.
template <const nrbf::ClassLayout& (*Layout)()>
std::span<const uint8_t> DescriptionOf() {
  static const std::vector<uint8_t> description = nrbf::NrbfWriter::Description(Layout());
  return description;
}

}  // namespace ca::save

/*
 * Turns a component class's member pointers into the type-erased closures of a TypeInfo, so that
 * settings can be read, written, copied and remapped, and operations called, through a plain
 * Component. CA_REGISTER_COMPONENT defines StaticType, which runs BuildTypeInfo on first use; that
 * hands a SchemaBuilder to the class's DeclareSchema, which fills the lists. The same macro
 * registers the result under the class name during static initialisation.
 */
#pragma once
#include <charconv>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/object/FieldTraits.h"
#include "engine/object/Schema.h"

namespace ca {

// Converts an operation's string argument to its parameter type.
template <class P>
std::remove_cvref_t<P> ParseArgument(const std::optional<std::string>& arg) {
  using V = std::remove_cvref_t<P>;
  // A missing argument reads as an empty string, which is false for a bool and an error for a
  // number.
  std::string s = arg.value_or("");
  if constexpr (std::is_same_v<V, std::string>) {
    return s;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0" || s.empty()) return false;
    throw FieldError("expected true or false as the argument, got \"" + s + "\"");
  } else if constexpr (std::is_integral_v<V> || std::is_floating_point_v<V>) {
    V v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be used up: for an int "12" passes, while "12x", "1.5" and a value too
    // large for the type throw.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
      throw FieldError("expected a number as the argument, got \"" + s + "\"");
    return v;
  } else {
    // The condition depends on V so that it fires only when a parameter type really reaches this
    // branch.
    static_assert(sizeof(V) == 0, "operation parameters are strings, bools or numbers");
  }
}

// Declares a component type's settings and named operations, next to its fields.
template <class T>
class SchemaBuilder {
 public:
  explicit SchemaBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  SchemaBuilder& field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    // Each closure captures just the member pointer and casts without a check, so it may only be
    // given a component that is a T.
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const json& j, ReadContext& ctx) {
          FieldTraits<F>::read(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c) { return json(FieldTraits<F>::write(static_cast<const T&>(c).*member)); },
        [member](Component& to, const Component& from) {
          static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        },
        [member](Component& c, const RemapTable& table) { FieldTraits<F>::remap(static_cast<T&>(c).*member, table); },
    });
    return *this;
  }

  // A number setting, or each number of a vector setting, that only makes
  // sense within `limits`: anything else fails the scene load.
  template <class C, class F>
  SchemaBuilder& field(const char* name, F C::*member, Limits limits) {
    static_assert(std::is_same_v<F, float> || std::is_same_v<F, Vector3>, "limits apply to float and Vector3 settings");
    field(name, member);
    // Replaces only the reader of the entry just added; write, copy and remap stay as the plain
    // overload made them, without a limit check.
    info_.fields.back().read = [member, limits](Component& c, const json& j, ReadContext& ctx) {
      // Read into a local first, so that a value CheckLimits throws on never reaches the
      // component.
      F value{};
      FieldTraits<F>::read(j, value, ctx);
      if constexpr (std::is_same_v<F, float>) CheckLimits(&value, 1, limits);
      else CheckLimits(&value.x, 3, limits);
      static_cast<T&>(c).*member = value;
    };
    return *this;
  }

  // At most one parameter is allowed. The method's result is dropped, and an argument passed to a
  // method without parameters is ignored.
  template <class C, class R, class... P>
  SchemaBuilder& op(const char* name, R (C::*method)(P...)) {
    static_assert(std::is_base_of_v<C, T> && sizeof...(P) <= 1);
    info_.operations.push_back(OperationInfo{name, [method](Component& c, const std::optional<std::string>& arg) {
                                               T& self = static_cast<T&>(c);
                                               if constexpr (sizeof...(P) == 0) {
                                                 (void)arg;
                                                 (self.*method)();
                                               } else {
                                                 (self.*method)(ParseArgument<P...>(arg));
                                               }
                                             }});
    return *this;
  }

  // Takes over the settings and operations of a base type.
  template <class Base>
  SchemaBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    // Asking for the base's StaticType builds it if needed, so inheriting does not depend on which
    // .cpp file is initialised first.
    const TypeInfo& base = Base::StaticType();
    // Base accessors cast to Base&, which is valid for a T too.
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    // Entries are copied to the end of the lists. Lookups by name return the first match, so if a
    // name occurs twice the one added earlier is found.
    info_.operations.insert(info_.operations.end(), base.operations.begin(), base.operations.end());
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeInfo BuildTypeInfo(const char* name) {
  TypeInfo info;
  info.name = name;
  // An abstract type leaves `create` empty but still carries its settings for derived types to
  // inherit. The object comes from a plain `new`, so whoever calls `create` has to take ownership.
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return static_cast<Component*>(new T()); };
  SchemaBuilder<T> builder(info);
  T::DeclareSchema(builder);
  return info;
}

}  // namespace ca

// Inside a component class: its type name, schema declaration and type info.
#define CA_COMPONENT(T)                                                   \
 public:                                                                  \
  static constexpr const char* TypeName = #T;                             \
  static void DeclareSchema(::ca::SchemaBuilder<T>& schema);              \
  static const ::ca::TypeInfo& StaticType();                              \
  const ::ca::TypeInfo& typeInfo() const override { return StaticType(); } \
                                                                          \
 private:

// In the component's .cpp: builds its type info and registers it by name for scene files.
#define CA_REGISTER_COMPONENT(T)                                                 \
  const ::ca::TypeInfo& T::StaticType() {                                        \
    static const ::ca::TypeInfo info = ::ca::BuildTypeInfo<T>(#T);               \
    return info;                                                                 \
  }                                                                              \
  namespace {                                                                    \
  [[maybe_unused]] const bool registered_##T = (::ca::TypeInfo::Register(T::StaticType()), true); \
  }

#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/nrbf/NrbfGraph.h"
#include "core/save/RecordTraits.h"

namespace ca::save {

// Takes a record out of a parsed graph, accepting only the expected shape:
// the game's classes from the game library and lists from the core library,
// each member present once (in any order) with its declared type, and no
// others. A list or string member that is null reads as empty; a null
// element inside a list is an error. Errors are NrbfErrors at the record of
// the object that is wrong.
class RecordDecoder {
 public:
  // The text a record may hold in all. Objects may share one string, so a
  // small file could otherwise name one long string a hundred thousand times.
  static constexpr size_t kMaxText = 16u << 20;

  explicit RecordDecoder(const nrbf::Graph& graph);

  template <class T>
  T root() {
    return decodeClass<T>(g_.rootId);
  }

 private:
  // The member being read, for messages, which are only built on failure.
  struct Where {
    const char* owner;
    const char* member;
    std::string text(std::string_view more = {}) const { return std::string(owner) + "." + member + std::string(more); }
  };

  // The members of one class object, found by name.
  class Members {
   public:
    Members(const RecordDecoder& d, const nrbf::ObjectRecord& record, const nrbf::ClassObject& object,
            const nrbf::ClassLayout& expected)
        : d_(d), record_(record), object_(object), expected_(expected) {}
    // The value of expected member i, after checking its declared type when the file sent types.
    const nrbf::Value& take(size_t i) const {
      return object_.layout.get() == &expected_ ? object_.members[i] : find(i);  // ours: nothing to check
    }
    void expectNoOthers() const;

   private:
    const nrbf::Value& find(size_t i) const;
    [[noreturn]] void failDuplicateOr(const std::string& otherwise) const;
    const RecordDecoder& d_;
    const nrbf::ObjectRecord& record_;
    const nrbf::ClassObject& object_;
    const nrbf::ClassLayout& expected_;
  };

  template <class T>
  T decodeClass(int32_t id) {
    const nrbf::ObjectRecord& record = g_.objects.at(id);
    const nrbf::ClassLayout& expected = LayoutOf<T>();
    Members members(*this, record, expectClass(record, expected, kGameLibrary), expected);
    T out;
    size_t i = 0;
    T::Members([&](const char* name, auto T::*field) {
      using F = std::remove_cvref_t<decltype(out.*field)>;
      out.*field = decodeValue<F>(members.take(i++), record, Where{T::ClassName, name});
    });
    members.expectNoOthers();
    return out;
  }

  template <class F>
  F decodeValue(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where) {
    if constexpr (std::is_same_v<F, int>) return primitive<int32_t>(v, owner, where, "an Int32");
    else if constexpr (std::is_same_v<F, bool>) return primitive<bool>(v, owner, where, "a Boolean");
    else if constexpr (std::is_same_v<F, float>) return primitive<float>(v, owner, where, "a Single");
    else if constexpr (std::is_same_v<F, std::string>) return string(v, owner, where);
    else return list<typename IsList<F>::Element>(v, owner, where);
  }

  template <class P>
  P primitive(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where, const char* expected,
              std::string_view part = {}) const {
    if (const P* p = std::get_if<P>(&v)) return *p;
    failHolds(owner, where, part, v, expected);
  }

  template <class E>
  std::vector<E> list(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where) {
    std::vector<E> out;
    if (std::holds_alternative<nrbf::Null>(v)) return out;
    const nrbf::ObjectRecord& record = g_.objects.at(reference(v, owner, where));
    const nrbf::ClassLayout& expected = ListLayoutOf<E>();
    Members members(*this, record, expectClass(record, expected, kCoreLibrary), expected);
    const nrbf::Value& items = members.take(0);
    int32_t size = primitive<int32_t>(members.take(1), record, where, "an Int32", "._size");
    primitive<int32_t>(members.take(2), record, where, "an Int32", "._version");
    members.expectNoOthers();
    if (size < 0) fail(record, where.text("._size") + " is negative (" + std::to_string(size) + ")");
    if (std::holds_alternative<nrbf::Null>(items)) {
      if (size) fail(record, where.text("._items") + " is null with _size " + std::to_string(size));
      return out;
    }
    const nrbf::ObjectRecord& arrayRecord = g_.objects.at(reference(items, record, where, "._items"));
    const nrbf::ArrayObject& array = expectArray(arrayRecord, ElementTypeOf<E>(), where);
    if (size > array.length)
      fail(record, where.text("._size") + " " + std::to_string(size) + " is more than the " + std::to_string(array.length) +
                       " slots of its array");
    // The array keeps only its non-null elements, as many as the file's bytes
    // can hold; a list needs all its first _size, so a longer list has a null
    // among them, whatever length the array claims.
    if (static_cast<size_t>(size) > array.items.size())
      fail(arrayRecord, where.text("[" + std::to_string(firstNull(array)) + "]") + " is null");
    out.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
      nrbf::Value e = array.at(i);
      if constexpr (std::is_same_v<E, int>) {
        out.push_back(std::get<int32_t>(e));  // an Int32 array holds nothing else
      } else {
        const auto* element = std::get_if<nrbf::Reference>(&e);
        if (!element) fail(arrayRecord, where.text("[" + std::to_string(i) + "]") + " is " + describe(e));
        out.push_back(decodeClass<E>(element->id));
      }
    }
    return out;
  }

  static int32_t firstNull(const nrbf::ArrayObject& array);
  std::string string(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where);
  const nrbf::ClassObject& expectClass(const nrbf::ObjectRecord& record, const nrbf::ClassLayout& expected,
                                       std::string_view library) const;
  const nrbf::ArrayObject& expectArray(const nrbf::ObjectRecord& record, const nrbf::MemberType& element,
                                       const Where& where) const;
  int32_t reference(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where,
                    std::string_view part = {}) const;
  // Declared and expected types agree; a game class's library is compared by name.
  bool sameType(const nrbf::MemberType& declared, const nrbf::MemberType& expected) const;
  bool isLibrary(int32_t id, std::string_view library) const;
  static std::string describe(const nrbf::Value& v);
  [[noreturn]] void fail(const nrbf::ObjectRecord& record, const std::string& what) const;
  [[noreturn]] void failHolds(const nrbf::ObjectRecord& owner, const Where& where, std::string_view part, const nrbf::Value& v,
                              const char* expected) const;

  const nrbf::Graph& g_;
  std::vector<int32_t> gameLibraries_, coreLibraries_;  // the ids each library name was announced under
  size_t textLeft_ = kMaxText;
};

}  // namespace ca::save

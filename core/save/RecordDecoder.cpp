/*
 * Checks the objects of a parsed graph against expected class layouts and gives access to their
 * values once names, types and libraries agree. The constructor collects the file's library ids by
 * name, and the later library checks rest on those lists. expectClass and expectArray get the
 * typed body out of a record; Members then finds values by member name, and its expectNoOthers has
 * meaning only after every expected member was found. string() draws on a text budget kept between
 * calls. Mismatches end in fail(), which throws with the record's offset.
 */
#include "core/save/RecordDecoder.h"

#include <algorithm>

#include "core/nrbf/NrbfError.h"

namespace ca::save {

using nrbf::BinaryType;

namespace {
// An expected type; its game classes are known by their library's name, not an id.
std::string Expected(const nrbf::MemberType& t) {
  return t.kind == BinaryType::Class ? "class " + t.className + " from the game library" : nrbf::Describe(t);
}
}  // namespace

RecordDecoder::RecordDecoder(const nrbf::Graph& graph) : g_(graph) {
  // A name may be announced under several ids, so each list keeps all of them.
  for (const auto& [id, name] : graph.libraries) {
    if (name == kGameLibrary) gameLibraries_.push_back(id);
    if (name == kCoreLibrary) coreLibraries_.push_back(id);
  }
}

// Maps the expected member at index i to its value in the file's own order. The size of
// memberNames stands for "not found", and the index found serves names, types and values alike, so
// these lists must run parallel.
const nrbf::Value& RecordDecoder::Members::find(size_t i) const {
  const nrbf::ClassLayout& layout = *object_.layout;  const std::string& name = expected_.memberNames[i];
  // Files mostly keep our order: look at the same place first.
  size_t found = i < layout.memberNames.size() && layout.memberNames[i] == name ? i : layout.memberNames.size();
  for (size_t k = 0; found == layout.memberNames.size() && k < layout.memberNames.size(); ++k)
    if (layout.memberNames[k] == name) found = k;
  // A repeated name may be the reason that this one is missing, so it's reported in preference.
  if (found == layout.memberNames.size()) failDuplicateOr("class " + layout.name + " has no member " + name);
  // Types are compared only if the file sent them; otherwise there is no declaration of its own to
  // check.
  if (layout.typesSent && !d_.sameType(layout.memberTypes[found], expected_.memberTypes[i]))
    d_.fail(record_, layout.name + "." + name + " is declared as " + nrbf::Describe(layout.memberTypes[found]) +
                         ", expected " + Expected(expected_.memberTypes[i]));
  return object_.members[found];
}

// Every expected member was found; with as many members as expected, there is no other.
void RecordDecoder::Members::expectNoOthers() const {
  const nrbf::ClassLayout& layout = *object_.layout;
  // An object that shares the expected layout itself can't have other members, so the names
  // needn't be compared.
  if (&layout == &expected_ || layout.memberNames.size() == expected_.memberNames.size()) return;
  for (const std::string& name : layout.memberNames)
    if (std::find(expected_.memberNames.begin(), expected_.memberNames.end(), name) == expected_.memberNames.end())
      d_.fail(record_, "class " + layout.name + " has an unexpected member " + name);
  // Reached when every name is an expected one but the counts differ: with A, B expected and A, B,
  // B in the file, the repeated B is what gets reported.
  failDuplicateOr("class " + layout.name + " has unexpected members");
}

// Sorts views of the names, which puts equal ones side by side and leaves the layout's order
// alone. Both ways out throw, so it doesn't return.
void RecordDecoder::Members::failDuplicateOr(const std::string& otherwise) const {
  std::vector<std::string_view> names(object_.layout->memberNames.begin(), object_.layout->memberNames.end());
  std::sort(names.begin(), names.end());
  auto twice = std::adjacent_find(names.begin(), names.end());
  if (twice != names.end()) d_.fail(record_, "class " + object_.layout->name + " has member " + std::string(*twice) + " twice");
  d_.fail(record_, otherwise);
}

// Counts the leading items whose index equals their position: indices 0, 1, 2, 5 give 3. An empty
// list gives 0, and one without gaps gives the number of items. Relies on items coming in rising
// index order.
int32_t RecordDecoder::firstNull(const nrbf::ArrayObject& array) {
  int32_t i = 0;
  for (const auto& item : array.items) {
    if (item.first != i) break;
    ++i;
  }
  return i;
}

std::string RecordDecoder::string(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where) {
  // Null is accepted as an empty string, and has to be handled before reference(), which refuses
  // it.
  if (std::holds_alternative<nrbf::Null>(v)) return {};
  const nrbf::ObjectRecord& record = g_.objects.at(reference(v, owner, where));
  const auto* s = std::get_if<nrbf::StringObject>(&record.body);
  if (!s) fail(owner, where.text() + " refers to an object that is not a string");
  // Compared before subtracting, so the budget can't wrap below zero. Each call is charged, so a
  // string referred to twice counts twice, which also bounds the text from many references to one
  // long string.
  if (s->text.size() > textLeft_)
    fail(owner, where.text() + ": the record's strings add up to more than " + std::to_string(kMaxText >> 20) + " MiB");
  textLeft_ -= s->text.size();
  return s->text;
}

const nrbf::ClassObject& RecordDecoder::expectClass(const nrbf::ObjectRecord& record, const nrbf::ClassLayout& expected,
                                                    std::string_view library) const {
  const std::string& className = expected.name;
  const auto* object = std::get_if<nrbf::ClassObject>(&record.body);
  if (!object) fail(record, "expected an object of class " + className + ", found " +
                                (std::holds_alternative<nrbf::StringObject>(record.body) ? "a string" : "an array"));
  const nrbf::ClassLayout& layout = *object->layout;
  // The same layout object means the same name, so the string comparison is skipped. The library
  // is still checked below, since what an id stands for depends on the file.
  if (&layout != &expected && layout.name != className)
    fail(record, "expected an object of class " + className + ", found class " + layout.name);
  // Library id 0 marks a system class, which counts as coming from the core library. A core class
  // may also name that library by an announced id, which isLibrary() accepts.
  bool systemClass = library == kCoreLibrary && layout.libraryId == 0;
  if (!systemClass && !isLibrary(layout.libraryId, library)) {
    auto it = g_.libraries.find(layout.libraryId);
    fail(record, "class " + className + " is from " +
                     (it == g_.libraries.end() ? "library id " + std::to_string(layout.libraryId) + ", which the file never announces"
                                               : "library \"" + it->second + "\"") +
                     ", expected \"" + std::string(library) + "\"");
  }
  return *object;
}

const nrbf::ArrayObject& RecordDecoder::expectArray(const nrbf::ObjectRecord& record, const nrbf::MemberType& element,
                                                    const Where& where) const {
  const auto* array = std::get_if<nrbf::ArrayObject>(&record.body);
  if (!array) fail(record, where.text("._items") + " refers to an object that is not an array");
  // Checks the declared element type only; the items themselves aren't looked at here.
  if (!sameType(array->element, element))
    fail(record, where.text("._items") + " is an array of " + nrbf::Describe(array->element) + ", expected " + Expected(element));
  return *array;
}

int32_t RecordDecoder::reference(const nrbf::Value& v, const nrbf::ObjectRecord& owner, const Where& where,
                                 std::string_view part) const {
  if (const auto* r = std::get_if<nrbf::Reference>(&v)) return r->id;
  fail(owner, where.text(part) + " holds " + describe(v) + ", expected an object");
}

// Kinds are compared first, then only the fields that this kind uses. String, Object and the
// arrays of them have no further detail, so an equal kind is enough.
bool RecordDecoder::sameType(const nrbf::MemberType& declared, const nrbf::MemberType& expected) const {
  if (declared.kind != expected.kind) return false;
  switch (declared.kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return declared.primitive == expected.primitive;
    case BinaryType::SystemClass: return declared.className == expected.className;
    // The expected library id is ignored: ids are the file's own numbering, so a declared id 5
    // matches an expected 2 if the file announces 5 under the game library's name.
    case BinaryType::Class: return declared.className == expected.className && isLibrary(declared.libraryId, kGameLibrary);
    default: return true;
  }
}

bool RecordDecoder::isLibrary(int32_t id, std::string_view library) const {
  // Any name but the game library's selects the core list, so callers must pass one of these two.
  const std::vector<int32_t>& ids = library == kGameLibrary ? gameLibraries_ : coreLibraries_;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string RecordDecoder::describe(const nrbf::Value& v) {
  // std::visit needs a call operator for each alternative of Value, so a new alternative has to be
  // given one here.
  struct Describe {
    std::string operator()(nrbf::Null) const { return "null"; }
    std::string operator()(bool) const { return "a Boolean"; }
    std::string operator()(int32_t) const { return "an Int32"; }
    std::string operator()(float) const { return "a Single"; }
    std::string operator()(nrbf::Reference r) const { return "a reference to object " + std::to_string(r.id); }
    std::string operator()(nrbf::OtherPrimitive p) const { return "a " + nrbf::NameOf(p.type); }
  };
  return std::visit(Describe{}, v);
}

void RecordDecoder::failHolds(const nrbf::ObjectRecord& owner, const Where& where, std::string_view part,
                              const nrbf::Value& v, const char* expected) const {
  fail(owner, where.text(part) + " holds " + describe(v) + ", expected " + expected);
}

// The offset is that of the whole record, so the text has to name the member or part concerned.
void RecordDecoder::fail(const nrbf::ObjectRecord& record, const std::string& what) const {
  throw nrbf::NrbfError(record.offset, what);
}

}  // namespace ca::save

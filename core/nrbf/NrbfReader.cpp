/*
 * Parses a byte buffer in the MS-NRBF format into a Graph, in one forward pass by recursive
 * descent. Read builds a Parser, whose run checks the header and then takes records until
 * MessageEnd; readClass and readArray fetch members and elements through value, which calls them
 * again for objects written inline. Finished objects gather in defined_ and references in
 * references_; both are checked after the last record, since a reference may precede its object.
 * The reading helpers share the position pos_, and malformed input ends the parse with an
 * NrbfError. KnownClasses supplies layouts, matched by their bytes or found by name.
 */
#include "core/nrbf/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/Utf8.h"

namespace ca::nrbf {
namespace {

// What a member value or array element may be, from its declared type. A
// class type may name an array class ("PlayerCar[]"), so objects may be arrays.
enum class Slot { String, Object, Array, Any };

Slot SlotFor(BinaryType kind) {
  switch (kind) {
    case BinaryType::String: return Slot::String;
    case BinaryType::SystemClass:
    case BinaryType::Class: return Slot::Object;
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: return Slot::Array;
    default: return Slot::Any;
  }
}

const char* Expected(Slot slot) {
  switch (slot) {
    case Slot::String: return "a string";
    case Slot::Object: return "an object";
    case Slot::Array: return "an array";
    case Slot::Any: return "a value";
  }
  return "a value";
}

// Bytes of a fixed-size primitive; 0 for the variable-size ones.
size_t FixedSize(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;  // Char (UTF-8), Decimal (text)
  }
}

class Parser {
 public:
  // The arena's first block is sized from the input, 4 times its bytes plus 4096 and at most 1
  // MiB: a file of 10,000 bytes starts with 44,096. The bytes and the known classes are not copied
  // and must outlive the parser.
  Parser(std::span<const uint8_t> bytes, const NrbfReader::KnownClasses& known)
      : b_(bytes),
        known_(known),
        memory_(std::make_shared<std::pmr::monotonic_buffer_resource>(std::min<size_t>(4 * bytes.size() + 4096, 1u << 20))),
        metadata_(memory_.get()),
        defined_(memory_.get()),
        references_(memory_.get()) {
    // The graph shares ownership of the arena, because the member and element lists of its objects
    // go on living there after the parser is gone.
    g_.memory = memory_;
    defined_.reserve(32);
    references_.reserve(32);
  }

  Graph run() {
    header();
    for (;;) {
      size_t start = pos_;
      auto tag = static_cast<RecordType>(u8("the record list (no MessageEnd record)"));
      if (tag == RecordType::MessageEnd) break;
      if (tag == RecordType::BinaryLibrary) {
        library(start);
      } else if (isClass(tag)) {
        readClass(tag, start);
      } else if (isArray(tag)) {
        readArray(tag, start);
      } else if (tag == RecordType::BinaryObjectString) {
        readString(start);
      } else {
        fail(start, unexpected(tag, "at the top level"));
      }
    }
    if (size_t extra = b_.size() - pos_) fail(pos_, std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the MessageEnd record");
    auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // An object is added to defined_ after the ones written inside it, so an outer 1 holding an
    // inline 2 gives the order 2, 1. Sorting also puts equal ids side by side for the check below,
    // which must run before defined_ is moved into the table.
    if (!std::is_sorted(defined_.begin(), defined_.end(), byId)) std::stable_sort(defined_.begin(), defined_.end(), byId);
    for (size_t i = 1; i < defined_.size(); ++i)
      if (defined_[i].first == defined_[i - 1].first)
        fail(defined_[i].second.offset, "object id " + std::to_string(defined_[i].first) + " is defined twice");
    g_.objects = ObjectTable(std::move(defined_));
    for (auto [id, at] : references_)
      if (!g_.objects.find(id)) fail(at, "reference to object " + std::to_string(id) + ", which the file never defines");
    // Offset 1 is where the root id stands, right behind the header's tag byte.
    if (!g_.objects.find(g_.rootId)) fail(1, "the root object " + std::to_string(g_.rootId) + " is not in the file");
    return std::move(g_);
  }

 private:
  [[noreturn]] void fail(size_t at, const std::string& what) const { throw NrbfError(at, what); }

  // pos_ moves on only after a check that the bytes are there, so it never passes the end and this
  // subtraction cannot wrap.
  size_t left() const { return b_.size() - pos_; }
  void need(size_t n, const char* what) const {
    if (left() < n) fail(pos_, std::string("the file ends inside ") + what);
  }
  uint8_t u8(const char* what) {
    need(1, what);
    return b_[pos_++];
  }
  uint32_t u32(const char* what) {
    need(4, what);
    uint32_t v;
    std::memcpy(&v, b_.data() + pos_, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);  // the format is little-endian
    pos_ += 4;
    return v;
  }
  int32_t i32(const char* what) { return static_cast<int32_t>(u32(what)); }
  float f32(const char* what) {
    uint32_t bits = u32(what);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // A count of things that take at least `bytesEach` bytes each.
  int32_t count(const char* what, size_t bytesEach) {
    size_t at = pos_;
    int32_t n = i32(what);
    if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // Divides instead of multiplying, so a huge count cannot overflow the test. A bytesEach of 0
    // skips it: an array's length may exceed the bytes left, since one record can stand for many
    // nulls.
    if (bytesEach && static_cast<size_t>(n) > left() / bytesEach)
      fail(at, std::string(what) + " of " + std::to_string(n) + " does not fit in the " + std::to_string(left()) + " bytes left");
    return n;
  }
  // A length-prefixed UTF-8 string: 7 bits of length per byte, at most 5 bytes.
  std::string text(const char* what) {
    size_t at = pos_;
    uint64_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = u8(what);
      // The low 7 bits come first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. Five
      // bytes carry 35 bits, hence the 64-bit length and the range test below.
      length |= uint64_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
      if (i == 4) fail(at, std::string("the length of ") + what + " runs over 5 bytes");
    }
    if (length > 0x7FFFFFFF) fail(at, std::string("the length of ") + what + " is over 2^31 - 1");
    // Must come before ValidUtf8, which is told to look at length bytes from s.
    if (length > left()) fail(at, std::string(what) + " of " + std::to_string(length) + " bytes does not fit in the " + std::to_string(left()) + " bytes left");
    const uint8_t* s = b_.data() + pos_;
    if (!ValidUtf8(s, length)) fail(pos_, std::string(what) + " is not valid UTF-8");
    pos_ += length;
    return std::string(reinterpret_cast<const char*>(s), length);
  }

  void header() {
    if (b_.empty()) fail(0, "the file is empty");
    if (b_[0] != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      fail(0, "not an MS-NRBF stream: it starts with byte " + std::to_string(b_[0]) + ", not a SerializedStreamHeader record");
    pos_ = 1;
    g_.rootId = i32("the stream header");
    i32("the stream header");  // header id: carries nothing for an object graph
    size_t at = pos_;
    int32_t major = i32("the stream header");
    int32_t minor = i32("the stream header");
    if (major != 1 || minor != 0)
      fail(at, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
  }

  // Also called from value, as a library record may stand right before a record in a member's or
  // element's place.
  void library(size_t start) {
    int32_t id = i32("a BinaryLibrary record");
    std::string name = text("a library name");
    if (!g_.libraries.emplace(id, std::move(name)).second)
      fail(start, "library id " + std::to_string(id) + " is announced twice");
  }

  static bool isClass(RecordType t) {
    // Relies on the class record tags having consecutive values.
    return t >= RecordType::ClassWithId && t <= RecordType::ClassWithMembersAndTypes;
  }
  static bool isArray(RecordType t) {
    return t == RecordType::BinaryArray || t == RecordType::ArraySinglePrimitive || t == RecordType::ArraySingleObject ||
           t == RecordType::ArraySingleString;
  }
  static std::string unexpected(RecordType t, const std::string& where) {
    if (NameOf(t).rfind("record type", 0) == 0) return "unknown record type " + std::to_string(static_cast<int>(t)) + " " + where;
    return "unexpected " + NameOf(t) + " record " + where;
  }

  // Limits objects written inside objects.
  struct Nesting {
    Parser& p;
    Nesting(Parser& parser, size_t at) : p(parser) {
      // Counts the readClass and readArray calls in progress, each of which can reach the next
      // through value; the limit keeps deeply nested input from exhausting the call stack. The
      // destructor gives the level back when such a call returns.
      if (++p.depth_ > NrbfReader::kMaxDepth)
        p.fail(at, "objects nested more than " + std::to_string(NrbfReader::kMaxDepth) + " deep");
    }
    ~Nesting() { --p.depth_; }
  };

  void define(int32_t id, size_t at, decltype(ObjectRecord::body) body) {
    // Id 0 is refused at once; a repeated id is found later by run, after sorting.
    if (id == 0) fail(at, "object id 0");
    defined_.emplace_back(id, ObjectRecord{at, std::move(body)});
  }

  PrimitiveType primitiveType(const char* what) {
    size_t at = pos_;
    auto p = static_cast<PrimitiveType>(u8(what));
    // Lets through just the types that primitive can read: those with a FixedSize, Char and
    // Decimal.
    bool valid = p >= PrimitiveType::Boolean && p <= PrimitiveType::UInt64 && static_cast<int>(p) != 4;
    if (!valid) fail(at, "primitive type " + std::to_string(static_cast<int>(p)) + " cannot hold a value");
    return p;
  }

  // A type's kind byte, then its additional information.
  BinaryType binaryType(const char* what) {
    size_t at = pos_;
    uint8_t k = u8(what);
    if (k > static_cast<uint8_t>(BinaryType::PrimitiveArray)) fail(at, "unknown member type kind " + std::to_string(k));
    return static_cast<BinaryType>(k);
  }
  void additionalInfo(MemberType& t) {
    // Must consume exactly what the kind calls for, or later reads start at the wrong byte; the
    // kinds under default carry nothing more.
    switch (t.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = primitiveType("a member's primitive type"); break;
      case BinaryType::SystemClass: t.className = text("a member's class name"); break;
      case BinaryType::Class:
        t.className = text("a member's class name");
        t.libraryId = i32("a member's library id");
        break;
      default: break;
    }
  }

  Value otherPrimitive(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Char: {
        size_t at = pos_;
        uint8_t lead = u8("a Char");
        // The lead byte tells the length: 0xE2 has the high bits 1110 and starts 3 bytes. A byte
        // that cannot lead, such as 0x80, counts as 4 and is turned down by need or ValidUtf8.
        size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        need(len - 1, "a Char");
        if (!ValidUtf8(b_.data() + at, len)) fail(at, "a Char that is not valid UTF-8");
        pos_ = at + len;
        return OtherPrimitive{p};
      }
      case PrimitiveType::Decimal: text("a Decimal"); return OtherPrimitive{p};
      default:
        need(FixedSize(p), ("a " + NameOf(p)).c_str());
        pos_ += FixedSize(p);
        return OtherPrimitive{p};
    }
  }

  Value memberValue(const MemberType& t) {
    // A primitive member is bare bytes without a record tag; the other kinds begin with one.
    if (t.kind == BinaryType::Primitive) return primitive(t.primitive);
    return value(SlotFor(t.kind));
  }

  // The primitives of the game's files first, without the general case's weight.
  Value primitive(PrimitiveType p) {
    if (p == PrimitiveType::Int32) return i32("an Int32");
    if (p == PrimitiveType::Single) return f32("a Single");
    if (p == PrimitiveType::Boolean) return boolean();
    return otherPrimitive(p);
  }

  bool boolean() {
    size_t at = pos_;
    uint8_t b = u8("a Boolean");
    if (b > 1) fail(at, "a Boolean of " + std::to_string(b) + ", expected 0 or 1");
    return b == 1;
  }

  // One record in the place of a member value or array element.
  Value value(Slot slot) {
    for (;;) {
      size_t start = pos_;
      auto tag = static_cast<RecordType>(u8("a member value"));
      switch (tag) {
        // A library record is not a value itself, so the loop goes on to the record behind it.
        case RecordType::BinaryLibrary: library(start); continue;
        case RecordType::ObjectNull: return Null{};
        case RecordType::MemberReference: {
          int32_t id = i32("a MemberReference record");
          // The target may still lie ahead in the file, so its id and this offset are kept for run
          // to check at the end.
          references_.push_back({id, start});
          return Reference{id};
        }
        case RecordType::BinaryObjectString:
          if (slot == Slot::String || slot == Slot::Any) return Reference{readString(start)};
          break;
        case RecordType::MemberPrimitiveTyped:
          if (slot == Slot::Any) return primitive(primitiveType("a MemberPrimitiveTyped record"));
          break;
        default:
          if (isClass(tag) && (slot == Slot::Object || slot == Slot::Any)) return Reference{readClass(tag, start)};
          if (isArray(tag) && slot != Slot::String) return Reference{readArray(tag, start)};
          break;
      }
      // Runs of nulls end here too: they are accepted only among array elements, where
      // recordElements takes them before calling value.
      fail(start, unexpected(tag, std::string("where ") + Expected(slot) + " was expected"));
    }
  }

  int32_t readString(size_t start) {
    int32_t id = i32("a BinaryObjectString record");
    std::string s = text("a string");
    define(id, start, StringObject{std::move(s)});
    return id;
  }

  // Reads an object in three steps: its id, its layout (from an earlier object, a known class or
  // the record itself) and one value per member type. Objects written inside it are therefore
  // defined before it.
  int32_t readClass(RecordType tag, size_t start) {
    Nesting nesting(*this, start);
    int32_t id = i32("a class record");
    std::shared_ptr<const ClassLayout> layout;
    if (tag == RecordType::ClassWithId) {
      size_t at = pos_;
      int32_t metadataId = i32("a ClassWithId record");
      auto it = metadata_.find(metadataId);
      if (it == metadata_.end())
        fail(at, "ClassWithId refers to the class of object " + std::to_string(metadataId) + ", which no earlier record describes");
      layout = it->second;
    } else {
      layout = knownLayout(tag);
      if (!layout) layout = classLayout(tag);
      // Stored before the members are read, because an object inside them may use ClassWithId to
      // name this one as the source of its layout.
      metadata_[id] = layout;
    }
    ClassObject object{layout, std::pmr::vector<Value>(memory_.get())};
    object.members.reserve(layout->memberTypes.size());
    for (const MemberType& t : layout->memberTypes) object.members.push_back(memberValue(t));
    define(id, start, std::move(object));
    return id;
  }

  // A description identical to a known class's, skipped over.
  std::shared_ptr<const ClassLayout> knownLayout(RecordType tag) {
    bool system = tag == RecordType::SystemClassWithMembersAndTypes;
    if (!system && tag != RecordType::ClassWithMembersAndTypes) return nullptr;
    size_t length = 0;
    const std::shared_ptr<const ClassLayout>* known = known_.match(b_.subspan(pos_), system, length);
    if (!known) return nullptr;
    pos_ += length;
    return *known;
  }

  // ClassInfo, member types (sent, or from the known classes) and library id.
  std::shared_ptr<const ClassLayout> classLayout(RecordType tag) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = text("a class name");
    // Each name takes at least its length byte, so a count above the bytes left fails before
    // anything is reserved.
    int32_t n = count("a member count", 1);
    layout->memberNames.reserve(n);
    for (int32_t i = 0; i < n; ++i) layout->memberNames.push_back(text("a member name"));
    layout->typesSent = tag == RecordType::SystemClassWithMembersAndTypes || tag == RecordType::ClassWithMembersAndTypes;
    if (layout->typesSent) {
      layout->memberTypes.resize(n);
      // The format sends the kinds of all members first and their additional information after
      // that, so two passes are needed.
      for (MemberType& t : layout->memberTypes) t.kind = binaryType("a member type");
      for (MemberType& t : layout->memberTypes) additionalInfo(t);
    } else {
      knownTypes(*layout);
    }
    if (tag == RecordType::ClassWithMembers || tag == RecordType::ClassWithMembersAndTypes) {
      size_t at = pos_;
      layout->libraryId = i32("a class record's library id");
      // 0 is refused because ClassLayout uses it to mark a system class.
      if (layout->libraryId == 0) fail(at, "library id 0");
    }
    return layout;
  }

  void knownTypes(ClassLayout& layout) {
    size_t at = pos_;
    const ClassLayout* known = known_.find(layout.name);
    if (!known) fail(at, "class " + layout.name + " is sent without member types and is not a class of these files");
    // Matches by name, so the file may list the members in another order or leave some out; the
    // types are appended in the file's order, to stay parallel to memberNames.
    for (const std::string& member : layout.memberNames) {
      auto m = std::find(known->memberNames.begin(), known->memberNames.end(), member);
      if (m == known->memberNames.end()) fail(at, "class " + layout.name + " has no member " + member);
      layout.memberTypes.push_back(known->memberTypes[m - known->memberNames.begin()]);
    }
  }

  int32_t readArray(RecordType tag, size_t start) {
    Nesting nesting(*this, start);
    int32_t id = i32("an array record");
    ArrayObject array{{}, 0, decltype(ArrayObject::items)(memory_.get())};
    if (tag == RecordType::BinaryArray) {
      size_t at = pos_;
      uint8_t shape = u8("a BinaryArray record");
      if (shape != 0) {
        static const char* kShapes[] = {"Single", "Jagged", "Rectangular", "SingleOffset", "JaggedOffset", "RectangularOffset"};
        fail(at, shape < 6 ? std::string("a ") + kShapes[shape] + " array, which these files never hold"
                           : "unknown array shape " + std::to_string(shape));
      }
      at = pos_;
      int32_t rank = i32("a BinaryArray record");
      if (rank != 1) fail(at, "a single array of rank " + std::to_string(rank));
      // Not compared with the bytes left at this point: primitiveElements makes its own test, and
      // record elements may be packed into runs of nulls.
      array.length = count("an array length", 0);
      array.element.kind = binaryType("an array's element type");
      additionalInfo(array.element);
    } else {
      array.length = count("an array length", 0);
      if (tag == RecordType::ArraySinglePrimitive) array.element = MemberType::Of(primitiveType("an array's element type"));
      else if (tag == RecordType::ArraySingleString) array.element = MemberType::String();
    }
    if (array.element.kind == BinaryType::Primitive) primitiveElements(array);
    else recordElements(array);
    define(id, start, std::move(array));
    return id;
  }

  void primitiveElements(ArrayObject& array) {
    size_t each = FixedSize(array.element.primitive);
    size_t need = each ? each : 1;
    // Tested before reserve, so a wrong length cannot ask for memory the file could never fill:
    // 1000 Int32 with 3999 bytes left fail, since 3999 / 4 = 999. Types without a fixed size count
    // as 1 byte each, the least they can take.
    if (static_cast<size_t>(array.length) > left() / need)
      fail(pos_, "an array of " + std::to_string(array.length) + " " + NameOf(array.element.primitive) +
                     " does not fit in the " + std::to_string(left()) + " bytes left");
    array.items.reserve(array.length);
    for (int32_t i = 0; i < array.length; ++i) array.items.push_back({i, primitive(array.element.primitive)});
  }

  // Elements are records; runs of nulls take one record.
  void recordElements(ArrayObject& array) {
    Slot slot = SlotFor(array.element.kind);
    int32_t i = 0;
    while (i < array.length) {
      size_t start = pos_;
      need(1, "an array element");
      // Only peeks at the tag, since value has to read it again if this is not a run of nulls.
      auto tag = static_cast<RecordType>(b_[pos_]);
      if (tag == RecordType::ObjectNullMultiple256 || tag == RecordType::ObjectNullMultiple) {
        ++pos_;
        int32_t n = tag == RecordType::ObjectNullMultiple256 ? u8("an ObjectNullMultiple256 record") : i32("an ObjectNullMultiple record");
        // A run must move i forward and stay inside the array; comparing with length - i avoids
        // the overflow that i + n could have.
        if (n < 1 || n > array.length - i)
          fail(start, "a run of " + std::to_string(n) + " nulls at element " + std::to_string(i) + " of an array of " +
                          std::to_string(array.length));
        i += n;
        continue;
      }
      Value v = value(slot);
      // Nulls leave no item but still take an index: in an array of 5, a run of 3, a string and a
      // null give a single item at index 3.
      if (!std::holds_alternative<Null>(v)) array.items.push_back({i, v});
      ++i;
    }
  }

  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  const NrbfReader::KnownClasses& known_;
  Graph g_;
  int depth_ = 0;
  // Declared before the containers that allocate from it, so it is built before them and released
  // after them.
  std::shared_ptr<std::pmr::monotonic_buffer_resource> memory_;
  // Layouts by the id of the object whose record described them. An object read through
  // ClassWithId is not entered, so its id cannot serve as a source in turn.
  std::pmr::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> metadata_;
  std::pmr::vector<std::pair<int32_t, ObjectRecord>> defined_;
  std::pmr::vector<std::pair<int32_t, size_t>> references_;
};

}  // namespace

// Strings are copied and layouts shared, so the graph needs neither bytes nor known after the
// call.
Graph NrbfReader::Read(std::span<const uint8_t> bytes, const KnownClasses& known) { return Parser(bytes, known).run(); }

void NrbfReader::KnownClasses::add(std::shared_ptr<const ClassLayout> layout) {
  // Written out once here so that match can compare raw bytes; it has to precede the next line,
  // which moves layout away.
  std::vector<uint8_t> description = NrbfWriter::Description(*layout);
  known_.push_back({std::move(layout), std::move(description)});
}

const ClassLayout* NrbfReader::KnownClasses::find(std::string_view className) const {
  for (const Known& k : known_)
    if (k.layout->name == className) return k.layout.get();
  return nullptr;
}

const std::shared_ptr<const ClassLayout>* NrbfReader::KnownClasses::match(std::span<const uint8_t> bytes, bool systemClass,
                                                                           size_t& length) const {
  for (const Known& k : known_) {
    // Descriptions begin with the class name, which mostly tells them apart in its first bytes.
    if ((k.layout->libraryId == 0) != systemClass || bytes.size() < k.description.size() || bytes[1] != k.description[1]) continue;
    // The size test above comes before both the look at bytes[1] and this comparison, so neither
    // reads past the input.
    if (std::memcmp(bytes.data(), k.description.data(), k.description.size()) == 0) {
      length = k.description.size();
      // Points into known_, so it is good only until the next add; knownLayout copies the
      // shared_ptr at once.
      return &k.layout;
    }
  }
  return nullptr;
}

}  // namespace ca::nrbf

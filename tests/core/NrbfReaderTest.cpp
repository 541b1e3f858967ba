// The MS-NRBF reader and the record decoder: valid encodings the platform's
// formatter never produces are accepted; malformed bytes and graphs of
// another shape are errors that say what and where.
#include <gtest/gtest.h>

#include <functional>

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/save/RecordTraits.h"
#include "core/save/SaveCodec.h"

using namespace ca;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using save::SaveCodec;

namespace {

// Hand-written record streams.
struct Stream {
  // Nothing checks the bytes as they are appended, which is what lets the cases below stop halfway
  // through a record or put nonsense in it.
  std::vector<uint8_t> b;

  // The offset of the next byte to be written; cases take it just before the damaged part to say
  // where the error must point.
  size_t at() const { return b.size(); }
  Stream& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& tag(RecordType t) { return u8(static_cast<uint8_t>(t)); }
  Stream& i32(int32_t v) {
    // Integers go out low byte first. The value is made unsigned before the shift, so negative ids
    // such as -1 and -5 give their two's complement bytes.
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& text(std::string_view s) {
    size_t n = s.size();
    do {
      // The length goes before the text in groups of 7 bits, lowest first, with the high bit set
      // while more follow. A length of 200 becomes 0xC8 0x01. The loop tests at its end so that an
      // empty string still writes its single 0 byte.
      uint8_t c = n & 0x7F;
      n >>= 7;
      u8(n ? c | 0x80 : c);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // One tag byte and four Int32 values make 17 bytes: the root id is at byte 1 and the major
  // version at byte 9, which are the offsets expected for a root that is not in the file and for
  // version 2.0.
  Stream& header(int32_t root = 1, int32_t major = 1) { return tag(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(major).i32(0); }
  Stream& library(int32_t id, std::string_view name = save::kGameLibrary) { return tag(RecordType::BinaryLibrary).i32(id).text(name); }
  // A class record with member types; library 0 makes it a system class.
  Stream& typedClass(int32_t id, const std::string& name, const std::vector<std::pair<std::string, MemberType>>& members,
                     int32_t library) {
    // Only the description of the class is appended. The caller must follow it with one value for
    // each member, in the order given here, since the reader takes whatever comes next as those
    // values.
    nrbf::ClassLayout layout{name, library, {}, {}, true};
    for (const auto& [n, t] : members) {
      layout.memberNames.push_back(n);
      layout.memberTypes.push_back(t);
    }
    nrbf::NrbfWriter w;
    w.classWithMembersAndTypes(id, layout);
    b.insert(b.end(), w.bytes().begin(), w.bytes().end());
    return *this;
  }
  // The id may belong to an object that is written later, or never; the stream does not care, and
  // both situations are tested below.
  Stream& ref(int32_t id) { return tag(RecordType::MemberReference).i32(id); }
  Stream& str(int32_t id, std::string_view s) { return tag(RecordType::BinaryObjectString).i32(id).text(s); }
  Stream& end() { return tag(RecordType::MessageEnd); }
};

const MemberType kInt32 = MemberType::Of(PrimitiveType::Int32);
const MemberType kBoolean = MemberType::Of(PrimitiveType::Boolean);
const std::string kEntry = PromoDataSerializeableScript::ClassName;

TEST(NrbfReader, AcceptsObjectsInlineOutOfOrderAndForwardReferences) {
  // Root id 10 with its library announced after it; the list's members in
  // another order; the array and its first entry written inline, the entry's
  // members reordered; a forward reference to an entry of a negative class id.
  Stream s;
  // The root is object 10 rather than the usual 1, so a reader that assumes the first id would
  // fail here.
  s.header(10);
  s.typedClass(10, PromoDataSrialized::ClassName,
               {{"PromoListList", MemberType::SystemClass(save::ListClassName<PromoDataSerializeableScript>())}}, 7)
      .ref(20);
  s.library(7);
  // The values follow the changed order: _version is 99, _size is 2, and then _items comes as a
  // whole array record in place of a reference.
  s.typedClass(20, save::ListClassName<PromoDataSerializeableScript>(),
               {{"_version", kInt32}, {"_size", kInt32}, {"_items", MemberType::Class(kEntry + "[]", 7)}}, 0)
      .i32(99)
      .i32(2);
  // A single array of rank 1 with 3 slots. The list's _size is 2, so the third slot is spare
  // capacity and must not become an entry.
  s.tag(RecordType::BinaryArray).i32(30).u8(0).i32(1).i32(3).u8(static_cast<uint8_t>(nrbf::BinaryType::Class)).text(kEntry).i32(7);
  // Because the members are reordered, the values read as not clicked, link "x" and Id 1. The
  // class is known by the id of this object, -5, which the second entry uses to share the layout.
  s.typedClass(-5, kEntry, {{"isPromoClicked", kBoolean}, {"gameLink", MemberType::String()}, {"Id", kInt32}}, 7)
      .u8(0)
      .str(40, "x")
      .i32(1);
  // The second slot points at object 50, which has not been written yet, and the third holds the
  // null of the spare slot. The reference can only be resolved once the whole stream is read.
  s.ref(50).tag(RecordType::ObjectNull);
  // Object 50 takes its layout from object -5, so its values come in the same changed order:
  // clicked, the string already stored as object 40, and Id 2.
  s.tag(RecordType::ClassWithId).i32(50).i32(-5).u8(1).ref(40).i32(2);
  s.end();

  PromoDataSrialized promo = SaveCodec::Decode<PromoDataSrialized>(s.b);
  EXPECT_EQ(promo.PromoListList, (std::vector<PromoDataSerializeableScript>{{1, "x", false}, {2, "x", true}}));
}

TEST(NrbfReader, AcceptsUntypedListsPrimitiveBinaryArraysAndMissingArrays) {
  // Stars as a BinaryArray of Int32 under a list sent without member types;
  // environments as a list whose array is null; no car list at all.
  const nrbf::ClassLayout& root = save::LayoutOf<PlayerDataSerializeable>();
  Stream s;
  s.header().library(2);
  std::vector<std::pair<std::string, MemberType>> members;
  // The declared names and types are taken from the decoder's own layout, so the root record
  // itself is right and only the lists below are unusual.
  for (size_t i = 0; i < root.memberNames.size(); ++i) members.push_back({root.memberNames[i], root.memberTypes[i]});
  s.typedClass(1, root.name, members, 2);
  int32_t n = 0;
  // Each plain member gets its position, counted from 1, as its value, so a value read into the
  // wrong field shows up. PlayerGold comes first and reads 1, and Rank comes third and reads 3.
  // Flags take the position modulo 2, so the twelfth member reads false.
  for (const std::string& name : root.memberNames) {
    ++n;
    // The two lists that are present are only referred to here and follow as objects 3 and 4,
    // while the car list is null at once. The position has already been counted, so skipping a
    // number does not shift later members.
    if (name == "CarsList") s.tag(RecordType::ObjectNull);
    else if (name == "StarsList") s.ref(3);
    else if (name == "envioronmentList") s.ref(4);
    else if (name.rfind("is", 0) == 0) s.u8(n % 2);
    else if (name.rfind("Best", 0) == 0) s.i32(0x3FC00000);  // 1.5f
    else s.i32(n);
  }
  // This record names its members but gives no types, so the reader has to know from the class
  // name that _items is an object and the other two are Int32 values.
  s.tag(RecordType::SystemClassWithMembers).i32(3).text(save::ListClassName<int>()).i32(3).text("_items").text("_size").text("_version");
  s.ref(5).i32(2).i32(0);
  // A null array is accepted only because _size is 0; the shape cases below expect an error when a
  // list with a null array claims one element.
  s.typedClass(4, save::ListClassName<PlayerEnvironment>(),
               {{"_items", MemberType::Class("PlayerEnvironment[]", 2)}, {"_size", kInt32}, {"_version", kInt32}}, 0)
      .tag(RecordType::ObjectNull)
      .i32(0)
      .i32(0);
  // The general array record is used for plain integers: the two zeros stand for a single array
  // and a primitive element, around a rank of 1 and a length of 4.
  s.tag(RecordType::BinaryArray).i32(5).u8(0).i32(1).i32(4).u8(0).u8(static_cast<uint8_t>(PrimitiveType::Int32));
  // Four slots are filled but the list's _size is 2, so only 3 and 1 are stars. The nines would
  // appear in the result if the decoder took the array's length for the list's.
  s.i32(3).i32(1).i32(9).i32(9);
  s.end();

  PlayerDataSerializeable p = SaveCodec::Decode<PlayerDataSerializeable>(s.b);
  EXPECT_EQ(p.StarsList, (std::vector<int>{3, 1}));
  EXPECT_TRUE(p.CarsList.empty());
  EXPECT_TRUE(p.envioronmentList.empty());
  EXPECT_EQ(p.PlayerGold, 1);
  EXPECT_EQ(p.Rank, 3);
  EXPECT_FALSE(p.isSoundOn);  // member 12
  EXPECT_TRUE(p.isRacingModeOn);
  EXPECT_FLOAT_EQ(p.BestAirTime, 1.5f);
}

struct FormatCase {
  // Names the case in the test trace, so a failure among the many rows can be told apart.
  const char* what;
  // Appends the bytes after a valid header (unless it writes its own) and
  // returns where the error is expected.
  std::function<size_t(Stream&)> write;
  // A part of the expected error text; it is searched for, so it may leave out the offset prefix
  // and the end of the message.
  const char* message;
};

// A class "PromoDataSrialized" of one member of type `t`, for cases about values.
size_t OneMember(Stream& s, MemberType t) {
  // The class record ends where its only value begins, so the returned offset is that of the value
  // the case appends next.
  s.library(2).typedClass(1, PromoDataSrialized::ClassName, {{"PromoListList", t}}, 2);
  return s.at();
}

// Most cases take the offset right before the bad bytes and return it. Some stop there without
// ending the stream, which works because the reader must fail before it would notice the end. The
// first three replace the header, so their offsets count from an empty stream.
const FormatCase kFormatCases[] = {
    {"an empty file", [](Stream& s) { s.b.clear(); return size_t{0}; }, "the file is empty"},
    {"not the format", [](Stream& s) { s.b = {'{', '}'}; return size_t{0}; }, "not an MS-NRBF stream"},
    {"version 2.0", [](Stream& s) { s.b.clear(); s.header(1, 2); return size_t{9}; }, "format version 2.0, expected 1.0"},
    {"no MessageEnd", [](Stream& s) { return s.at(); }, "the file ends inside the record list"},
    {"an unknown record type", [](Stream& s) { size_t at = s.at(); s.u8(99); return at; }, "unknown record type 99 at the top level"},
    {"a method call", [](Stream& s) { size_t at = s.at(); s.tag(RecordType::MethodCall); return at; }, "unexpected MethodCall record at the top level"},
    {"a null at the top level", [](Stream& s) { size_t at = s.at(); s.tag(RecordType::ObjectNull); return at; }, "unexpected ObjectNull record at the top level"},
    {"a string longer than the file",
     [](Stream& s) { s.tag(RecordType::BinaryObjectString).i32(1); size_t at = s.at(); s.u8(100).u8('a'); return at; },
     "a string of 100 bytes does not fit in the 1 bytes left"},
    {"a length of six bytes",
     [](Stream& s) { s.tag(RecordType::BinaryObjectString).i32(1); size_t at = s.at(); for (int i = 0; i < 6; ++i) s.u8(0xFF); return at; },
     "runs over 5 bytes"},
    {"text that is not UTF-8",
     [](Stream& s) { s.tag(RecordType::BinaryObjectString).i32(1).u8(2); size_t at = s.at(); s.u8(0xC3).u8(0x28).end(); return at; },
     "a string is not valid UTF-8"},
    {"an overlong UTF-8 form",
     [](Stream& s) { s.tag(RecordType::BinaryObjectString).i32(1).u8(2); size_t at = s.at(); s.u8(0xC0).u8(0xAF).end(); return at; },
     "a string is not valid UTF-8"},
    {"more members than bytes",
     [](Stream& s) { s.tag(RecordType::ClassWithMembersAndTypes).i32(1).text("C"); size_t at = s.at(); s.i32(1000000).u8(1); return at; },
     "a member count of 1000000 does not fit"},
    {"a negative array length",
     [](Stream& s) { s.tag(RecordType::ArraySinglePrimitive).i32(1); size_t at = s.at(); s.i32(-1); return at; },
     "an array length is negative (-1)"},
    {"a primitive array longer than the file",
     [](Stream& s) { s.tag(RecordType::ArraySinglePrimitive).i32(1).i32(1 << 30).u8(8); size_t at = s.at(); s.i32(0); return at; },
     "an array of 1073741824 Int32 does not fit"},
    {"a null run past the array's end",
     [](Stream& s) { s.tag(RecordType::ArraySingleObject).i32(1).i32(2); size_t at = s.at(); s.tag(RecordType::ObjectNullMultiple256).u8(5); return at; },
     "a run of 5 nulls at element 0 of an array of 2"},
    {"a run of no nulls",
     [](Stream& s) { s.tag(RecordType::ArraySingleObject).i32(1).i32(2); size_t at = s.at(); s.tag(RecordType::ObjectNullMultiple).i32(0); return at; },
     "a run of 0 nulls"},
    {"a reference to nothing",
     [](Stream& s) { size_t at = OneMember(s, MemberType::SystemClass("L")); s.ref(99).end(); return at; },
     "reference to object 99, which the file never defines"},
    {"an id used twice", [](Stream& s) { s.str(1, "a"); size_t at = s.at(); s.str(1, "b").end(); return at; }, "object id 1 is defined twice"},
    {"object id 0", [](Stream& s) { size_t at = s.at(); s.str(0, "a").end(); return at; }, "object id 0"},
    {"a library announced twice", [](Stream& s) { s.library(2); size_t at = s.at(); s.library(2, "x").end(); return at; }, "library id 2 is announced twice"},
    {"a class id before its class",
     [](Stream& s) { s.tag(RecordType::ClassWithId).i32(5); size_t at = s.at(); s.i32(9).end(); return at; },
     "refers to the class of object 9, which no earlier record describes"},
    {"objects nested too deep",
     [](Stream& s) {
       // Each node's only member is the next record, so record i lies i deep.
       s.library(2);
       size_t at = 0;
       // Forty nodes are more than the limit of 32, so the stream does not run out before the
       // limit is passed.
       for (int i = 1; i <= 40; ++i) {
         // Number 33 is the first node beyond the limit, and the error must point at its first
         // byte.
         if (i == 33) at = s.at();
         if (i == 1) s.typedClass(1, "Node", {{"next", MemberType{}}}, 2);
         else s.tag(RecordType::ClassWithId).i32(i).i32(1);
       }
       return at;
     },
     "objects nested more than 32 deep"},
    {"bytes after the end", [](Stream& s) { s.str(1, "a").end(); size_t at = s.at(); s.u8(0); return at; }, "1 byte after the MessageEnd record"},
    {"a Boolean of 2", [](Stream& s) { size_t at = OneMember(s, kBoolean); s.u8(2).end(); return at; }, "a Boolean of 2, expected 0 or 1"},
    {"a typed primitive for an object member",
     [](Stream& s) { size_t at = OneMember(s, MemberType::SystemClass("L")); s.tag(RecordType::MemberPrimitiveTyped).u8(8).i32(1).end(); return at; },
     "unexpected MemberPrimitiveTyped record where an object was expected"},
    {"a string for an object member",
     [](Stream& s) { size_t at = OneMember(s, MemberType::Class("C", 2)); s.str(2, "a").end(); return at; },
     "unexpected BinaryObjectString record where an object was expected"},
    {"a null run as a member",
     [](Stream& s) { size_t at = OneMember(s, MemberType::SystemClass("L")); s.tag(RecordType::ObjectNullMultiple256).u8(2).end(); return at; },
     "unexpected ObjectNullMultiple256 record where an object was expected"},
    {"an object for a string member",
     [](Stream& s) { size_t at = OneMember(s, MemberType::String()); s.tag(RecordType::ClassWithId).i32(3).i32(1).end(); return at; },
     "unexpected ClassWithId record where a string was expected"},
    {"an unknown class without member types",
     [](Stream& s) { s.tag(RecordType::SystemClassWithMembers).i32(1).text("Foo").i32(1).text("a"); size_t at = s.at(); s.i32(0).end(); return at; },
     "class Foo is sent without member types and is not a class of these files"},
    {"an unknown member without member types",
     [](Stream& s) { s.tag(RecordType::ClassWithMembers).i32(1).text(PromoDataSrialized::ClassName).i32(1).text("Bar"); size_t at = s.at(); s.i32(2).end(); return at; },
     "class PromoDataSrialized has no member Bar"},
    {"a jagged array", [](Stream& s) { s.tag(RecordType::BinaryArray).i32(1); size_t at = s.at(); s.u8(1).i32(1); return at; }, "a Jagged array, which these files never hold"},
    {"an array of rank 2", [](Stream& s) { s.tag(RecordType::BinaryArray).i32(1).u8(0); size_t at = s.at(); s.i32(2); return at; }, "a single array of rank 2"},
    {"an unknown member kind",
     [](Stream& s) { s.tag(RecordType::ClassWithMembersAndTypes).i32(1).text("C").i32(1).text("m"); size_t at = s.at(); s.u8(9); return at; },
     "unknown member type kind 9"},
    {"primitive type 4", [](Stream& s) { s.tag(RecordType::ArraySinglePrimitive).i32(1).i32(0); size_t at = s.at(); s.u8(4); return at; }, "primitive type 4 cannot hold a value"},
    {"primitive type String", [](Stream& s) { s.tag(RecordType::ArraySinglePrimitive).i32(1).i32(0); size_t at = s.at(); s.u8(18); return at; }, "primitive type 18 cannot hold a value"},
    {"no root object", [](Stream& s) { s.str(2, "a").end(); return size_t{1}; }, "the root object 1 is not in the file"},
    {"a cut-off Int32", [](Stream& s) { size_t at = OneMember(s, kInt32); s.u8(1).u8(2); return at; }, "the file ends inside an Int32"},
};

// Only the parser runs here, so each error has to come from reading the bytes and not from
// decoding a record. The offset is checked twice, as a value and as the "byte N: " text that opens
// the message.
TEST(NrbfReader, MalformedBytesAreErrorsWithTheirOffset) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.what);
    Stream s;
    s.header();
    size_t at = c.write(s);
    try {
      SaveCodec::Parse(s.b);
      // Without this a case that parses would pass unnoticed, as the checks sit in the catch
      // block.
      ADD_FAILURE() << "read without error";
    } catch (const nrbf::NrbfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.offset(), at) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("byte " + std::to_string(at) + ": ", 0), 0u) << e.what();
    }
  }
}

// Shapes that parse but are not the record: the graph of a small valid file,
// changed in one place.
struct ShapeCase {
  const char* what;
  // Works on a private copy of the valid graph, so a case may leave it in any state.
  std::function<void(nrbf::Graph&)> change;
  int32_t objectAt;  // whose record the error points at
  const char* message;
};

// A wrong id or an object that is no class throws here, outside the test's try block, so a mistake
// in a case is not taken for the expected error.
nrbf::ClassObject& ClassAt(nrbf::Graph& g, int32_t id) { return std::get<nrbf::ClassObject>(g.objects.at(id).body); }
nrbf::ClassLayout& LayoutAt(nrbf::Graph& g, int32_t id) {
  // Objects hold their layout through a shared pointer, and copying a graph copies the pointer
  // alone. Changing the layout in place would leak into the valid graph and the cases after it, so
  // this object gets its own copy. The returned reference stays valid because the object now holds
  // that copy.
  auto copy = std::make_shared<nrbf::ClassLayout>(*ClassAt(g, id).layout);
  ClassAt(g, id).layout = copy;
  return *copy;
}

// Ids: root 1, library 2, lists 3 to 5, arrays 6 to 8, cars 9 and 10, environment 11.
const ShapeCase kShapeCases[] = {
    {"a root of another class", [](nrbf::Graph& g) { LayoutAt(g, 1).name = "Other"; }, 1,
     "expected an object of class PlayerDataSerializeable, found class Other"},
    {"a root that is a string", [](nrbf::Graph& g) {
       // The offset 7 is made up; the error must carry it, since the test looks up the offset of
       // object 50 in the changed graph.
       g.objects.put(50, {7, nrbf::StringObject{"x"}});
       g.rootId = 50;
     }, 50,
     "expected an object of class PlayerDataSerializeable, found a string"},
    {"another library", [](nrbf::Graph& g) { g.libraries[2] = "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"; }, 1,
     "class PlayerDataSerializeable is from library \"Other, Version=1.0.0.0"},
    {"an unannounced library", [](nrbf::Graph& g) { g.libraries.clear(); }, 1, "library id 2, which the file never announces"},
    {"a member of another type", [](nrbf::Graph& g) { LayoutAt(g, 1).memberTypes[0] = MemberType::Of(PrimitiveType::Single); }, 1,
     "PlayerDataSerializeable.PlayerGold is declared as Single, expected Int32"},
    {"a list of another element type",
     [](nrbf::Graph& g) { LayoutAt(g, 1).memberTypes[4] = MemberType::SystemClass(save::ListClassName<PlayerEnvironment>()); }, 1,
     "PlayerDataSerializeable.CarsList is declared as system class System.Collections.Generic.List`1[[PlayerEnvironment"},
    {"a missing member",
     [](nrbf::Graph& g) {
       // Name, type and value are removed together. The three lists run in parallel, and dropping
       // just one would test a broken graph instead of a class that lacks a member.
       auto& l = LayoutAt(g, 1);
       l.memberNames.pop_back();
       l.memberTypes.pop_back();
       ClassAt(g, 1).members.pop_back();
     },
     1, "class PlayerDataSerializeable has no member BestAirTime"},
    {"a member twice", [](nrbf::Graph& g) { LayoutAt(g, 1).memberNames[1] = "PlayerGold"; }, 1,
     "class PlayerDataSerializeable has member PlayerGold twice"},
    {"an extra member",
     [](nrbf::Graph& g) {
       // Added to all three parallel lists, so the extra name is the only thing wrong with the
       // class.
       auto& l = LayoutAt(g, 1);
       l.memberNames.push_back("Extra");
       l.memberTypes.push_back(kInt32);
       ClassAt(g, 1).members.push_back(int32_t{0});
     },
     1, "class PlayerDataSerializeable has an unexpected member Extra"},
    {"an untyped member of another type",
     [](nrbf::Graph& g) {
       // With no declared types to compare, the decoder has to look at the value itself, so the
       // message says "holds" where the case with a declared type says "is declared as".
       LayoutAt(g, 1).typesSent = false;
       ClassAt(g, 1).members[0] = true;
     },
     1, "PlayerDataSerializeable.PlayerGold holds a Boolean, expected an Int32"},
    {"a list that is a string", [](nrbf::Graph& g) { g.objects.put(3, {g.objects.at(3).offset, nrbf::StringObject{"x"}}); }, 3,
     "expected an object of class System.Collections.Generic.List`1[[PlayerCar, CrashArena"},
    {"a list of another class", [](nrbf::Graph& g) { LayoutAt(g, 3).name = save::ListClassName<PlayerEnvironment>(); }, 3,
     "found class System.Collections.Generic.List`1[[PlayerEnvironment"},
    {"a size beyond the array", [](nrbf::Graph& g) { ClassAt(g, 3).members[1] = int32_t{100}; }, 3,
     "PlayerDataSerializeable.CarsList._size 100 is more than the 4 slots of its array"},
    {"a negative size", [](nrbf::Graph& g) { ClassAt(g, 4).members[1] = int32_t{-1}; }, 4,
     "PlayerDataSerializeable.StarsList._size is negative (-1)"},
    {"a null array with a size", [](nrbf::Graph& g) { ClassAt(g, 5).members[0] = nrbf::Null{}; }, 5,
     "PlayerDataSerializeable.envioronmentList._items is null with _size 1"},
    {"a null car inside the list", [](nrbf::Graph& g) { std::get<nrbf::ArrayObject>(g.objects.at(6).body).items.pop_back(); }, 6,
     "PlayerDataSerializeable.CarsList[1] is null"},
    {"an array of another class",
     [](nrbf::Graph& g) { std::get<nrbf::ArrayObject>(g.objects.at(6).body).element.className = "PlayerEnvironment"; }, 6,
     "CarsList._items is an array of class PlayerEnvironment (library 2), expected class PlayerCar from the game library"},
    {"the cars' array is the stars' one", [](nrbf::Graph& g) { ClassAt(g, 3).members[0] = nrbf::Reference{7}; }, 7,
     "CarsList._items is an array of Int32, expected class PlayerCar from the game library"},
    {"a car of another class", [](nrbf::Graph& g) { LayoutAt(g, 9).name = "PlayerEnvironment"; }, 9,
     "expected an object of class PlayerCar, found class PlayerEnvironment"},
    {"a car holding a Single for an Int32",
     [](nrbf::Graph& g) {
       // The layout copy belongs to car 9 alone, so car 10 stays valid and the error must name the
       // first car.
       LayoutAt(g, 9).typesSent = false;
       ClassAt(g, 9).members[0] = 1.0f;
     },
     9, "PlayerCar.ID holds a Single, expected an Int32"},
};

TEST(RecordDecoder, GraphsOfAnotherShapeAreErrorsAtTheWrongObject) {
  PlayerDataSerializeable p;
  // Two cars are written to an array of 4 slots, which is why a _size of 100 is reported against
  // 4. Taking the last stored item away leaves _size at 2, so CarsList[1] is the one found null.
  p.CarsList = {{1, 0, 100, 0, 1, 2, 3, 4, false, false}, {2, 50, 200, 1, 5, 6, 7, 8, true, false}};
  p.StarsList = {3, 2, 1};
  p.envioronmentList = {{1, 0, false}};
  const nrbf::Graph valid = SaveCodec::Parse(SaveCodec::Encode(p));
  // If the unchanged graph did not decode to the same record, errors in the cases below would
  // prove nothing, so the test stops here.
  ASSERT_EQ(SaveCodec::Decode<PlayerDataSerializeable>(valid), p);
  for (const ShapeCase& c : kShapeCases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case keeps one change from adding to the next.
    nrbf::Graph g = valid;
    c.change(g);
    try {
      SaveCodec::Decode<PlayerDataSerializeable>(g);
      ADD_FAILURE() << "decoded without error";
    } catch (const nrbf::NrbfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The offset is looked up after the change, because a case may have added the object the
      // error points at. Errors about a member carry the offset of the object that holds it.
      EXPECT_EQ(e.offset(), g.objects.at(c.objectAt).offset) << e.what();
    }
  }
}

TEST(RecordDecoder, NullListsAndStringsReadAsEmpty) {
  PromoDataSrialized promo;
  promo.PromoListList = {{1, "link", false}};
  // The single entry keeps the ids predictable, which the direct changes to objects 5 and 1 depend
  // on.
  nrbf::Graph g = SaveCodec::Parse(SaveCodec::Encode(promo));
  // Ids: root 1, library 2, list 3, array 4, entry 5, its link 6.
  std::get<nrbf::ClassObject>(g.objects.at(5).body).members[1] = nrbf::Null{};
  // Only the link turns empty; the entry itself and its Id of 1 must survive.
  EXPECT_EQ(SaveCodec::Decode<PromoDataSrialized>(g).PromoListList, (std::vector<PromoDataSerializeableScript>{{1, "", false}}));
  // The list reference is the root's only member, so this cuts off the list, its array and the
  // entry, which stay in the graph with nothing leading to them. The result must be an empty list
  // and not an error.
  std::get<nrbf::ClassObject>(g.objects.at(1).body).members[0] = nrbf::Null{};
  EXPECT_TRUE(SaveCodec::Decode<PromoDataSrialized>(g).PromoListList.empty());
}

}  // namespace

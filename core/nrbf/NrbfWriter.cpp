/*
 * Builds an NRBF stream in one growing buffer: each record call appends its tag and fields at the
 * end, and nothing already written is revisited. Counts and lengths therefore have to be known
 * before the elements they announce. Description runs a writer of its own to make the part of a
 * class record that can be reused between objects.
 */
#include "core/nrbf/NrbfWriter.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cstring>

namespace ca::nrbf {

void NrbfWriter::header(int32_t rootId) {
  record(RecordType::SerializedStreamHeader);
  int32(rootId);
  int32(-1);  // header id
  int32(1);   // format version 1.0
  int32(0);
}

void NrbfWriter::library(int32_t id, std::string_view name) {
  record(RecordType::BinaryLibrary);
  int32(id);
  text(name);
}

void NrbfWriter::classWithMembersAndTypes(int32_t id, const ClassLayout& layout) {
  classWithMembersAndTypes(id, layout, Description(layout));
}

void NrbfWriter::classWithMembersAndTypes(int32_t id, const ClassLayout& layout, std::span<const uint8_t> description) {
  // Has to agree with the library test at the end of Description: only ClassWithMembersAndTypes
  // carries a library id there.
  record(layout.libraryId ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
  int32(id);
  append(description);
}

std::vector<uint8_t> NrbfWriter::Description(const ClassLayout& layout) {
  assert(layout.memberNames.size() == layout.memberTypes.size());
  NrbfWriter w;
  w.text(layout.name);
  w.int32(static_cast<int32_t>(layout.memberNames.size()));
  for (const std::string& name : layout.memberNames) w.text(name);
  // All kind bytes come before the first piece of extra type information, so these two loops can't
  // be merged.
  for (const MemberType& t : layout.memberTypes) w.u8(static_cast<uint8_t>(t.kind));
  for (const MemberType& t : layout.memberTypes) w.typeInfo(t);
  if (layout.libraryId) w.int32(layout.libraryId);
  return w.take();
}

// Sized, not just reserved, because room() hands out bytes within size(); used_ still starts at 0.
NrbfWriter::NrbfWriter() : out_(4096) {}

// Doubling keeps many small appends cheap. The other term covers a larger request, and the empty
// buffer after take(), where doubling 0 makes no room.
void NrbfWriter::grow(size_t n) { out_.resize(std::max(2 * out_.size(), used_ + n)); }

void NrbfWriter::string(int32_t id, std::string_view s) {
  record(RecordType::BinaryObjectString);
  int32(id);
  text(s);
}

void NrbfWriter::nulls(int32_t count) {
  if (count <= 0) return;
  if (count == 1) {
    record(RecordType::ObjectNull);
  } else if (count < 256) {
    record(RecordType::ObjectNullMultiple256);
    // At most 255 here, which just fits the byte.
    u8(static_cast<uint8_t>(count));
  } else {
    record(RecordType::ObjectNullMultiple);
    int32(count);
  }
}

void NrbfWriter::classArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId) {
  record(RecordType::BinaryArray);
  int32(id);
  u8(0);     // a single array
  int32(1);  // of rank 1
  int32(length);
  u8(static_cast<uint8_t>(BinaryType::Class));
  typeInfo(MemberType::Class(std::string(className), libraryId));
}

void NrbfWriter::int32Array(int32_t id, std::span<const int32_t> values, int32_t length) {
  // The padding below is an unsigned difference, which would wrap round with more values than
  // slots.
  assert(values.size() <= static_cast<size_t>(length));
  record(RecordType::ArraySinglePrimitive);
  int32(id);
  int32(length);
  u8(static_cast<uint8_t>(PrimitiveType::Int32));
  for (int32_t v : values) int32(v);
  std::memset(room(4 * (static_cast<size_t>(length) - values.size())), 0, 4 * (static_cast<size_t>(length) - values.size()));
}

void NrbfWriter::end() { record(RecordType::MessageEnd); }

// Length-prefixed: 7 bits of the byte count per byte, low bits first.
void NrbfWriter::text(std::string_view s) {
  uint8_t length[5];
  size_t used = 0;
  auto n = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    // The high bit says that another byte follows: 300 is written as 0xAC 0x02, and an empty
    // string as a single 0.
    length[used++] = n ? b | 0x80 : b;
  } while (n);
  append({length, used});
  append({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

// The information after a type's kind byte.
void NrbfWriter::typeInfo(const MemberType& t) {
  switch (t.kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: u8(static_cast<uint8_t>(t.primitive)); break;
    case BinaryType::SystemClass: text(t.className); break;
    case BinaryType::Class:
      text(t.className);
      int32(t.libraryId);
      break;
    default: break;
  }
}

}  // namespace ca::nrbf

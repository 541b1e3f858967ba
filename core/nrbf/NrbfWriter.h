#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "core/nrbf/NrbfGraph.h"

namespace ca::nrbf {

// Emits MS-NRBF records, byte for byte as the .NET BinaryFormatter lays
// them out. Which records come in which order is the caller's business.
class NrbfWriter {
 public:
  NrbfWriter();
  void header(int32_t rootId);
  void library(int32_t id, std::string_view name);
  // The first object of a class: its full description, then its values
  // through the member calls below. A layout with library 0 is a system class.
  void classWithMembersAndTypes(int32_t id, const ClassLayout& layout);
  // The same with the description made beforehand by Description(layout).
  void classWithMembersAndTypes(int32_t id, const ClassLayout& layout, std::span<const uint8_t> description);
  // What follows the object id in the class's ClassWithMembersAndTypes (or
  // SystemClassWithMembersAndTypes) record: name, members, types, library.
  static std::vector<uint8_t> Description(const ClassLayout& layout);
  // A later object of a class described by object `metadataId`.
  void classWithId(int32_t id, int32_t metadataId) {
    record(RecordType::ClassWithId);
    int32(id);
    int32(metadataId);
  }
  void int32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);  // the format is little-endian
    std::memcpy(room(4), &u, 4);
  }
  void boolean(bool v) { u8(v ? 1 : 0); }
  void single(float v) { int32(std::bit_cast<int32_t>(v)); }
  void string(int32_t id, std::string_view text);
  void reference(int32_t id) {
    record(RecordType::MemberReference);
    int32(id);
  }
  // `count` null array slots: one ObjectNull, or one run record.
  void nulls(int32_t count);
  // The start of a single array of a game class; its elements follow.
  void classArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId);
  // `values` then zeros up to `length`.
  void int32Array(int32_t id, std::span<const int32_t> values, int32_t length);
  void end();

  std::span<const uint8_t> bytes() const { return {out_.data(), used_}; }
  std::vector<uint8_t> take() {
    out_.resize(used_);
    used_ = 0;
    return std::move(out_);
  }

 private:
  // `n` more bytes at the end, to be filled.
  uint8_t* room(size_t n) {
    if (out_.size() - used_ < n) [[unlikely]]
      grow(n);
    uint8_t* at = out_.data() + used_;
    used_ += n;
    return at;
  }
  // Out of line, so that room() stays small enough to inline.
  void grow(size_t n);
  void record(RecordType t) { u8(static_cast<uint8_t>(t)); }
  void u8(uint8_t v) { *room(1) = v; }
  void append(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
  }
  void text(std::string_view s);
  void typeInfo(const MemberType& t);

  std::vector<uint8_t> out_;  // its size is the room made so far; used_ bytes of it are written
  size_t used_ = 0;
};

}  // namespace ca::nrbf

#include "core/save/RecordReader.h"

#include "core/nrbf/Utf8.h"

namespace ca::save {

using nrbf::RecordType;

// A length-prefixed UTF-8 string: 7 bits of length per byte, at most 5 bytes.
std::string_view RecordReader::text() {
  uint64_t length = 0;
  for (int i = 0;; ++i) {
    uint8_t b = u8();
    length |= uint64_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
    if (i == 4) decline();
  }
  if (length > 0x7FFFFFFF) decline();
  need(length);
  if (!nrbf::ValidUtf8(at_, length)) decline();
  std::string_view s(reinterpret_cast<const char*>(at_), length);
  at_ += length;
  return s;
}

void RecordReader::header() {
  if (u8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) decline();
  lastId_ = i32();  // the root's id
  i32();            // the header id: nothing for an object graph
  int32_t major = i32();
  int32_t minor = i32();
  if (lastId_ < 1 || major != 1 || minor != 0) decline();
}

// Records at the top level: the library, and the queued objects in turn.
void RecordReader::run() {
  for (;;) {
    uint8_t tag = u8();
    if (tag == static_cast<uint8_t>(RecordType::MessageEnd)) break;
    if (tag == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      library();
      continue;
    }
    if (next_ == pending_.size()) decline();  // an object nothing refers to
    Pending p = pending_[next_++];            // a copy: reading it queues more
    if (i32() != p.id) decline();
    p.read(*this, tag, p);
  }
  if (next_ != pending_.size() || at_ != end_ || !library_) decline();
}

void RecordReader::library() {
  if (library_) decline();
  library_ = true;
  int32_t id = i32();
  if (id != kGameLibraryId || text() != kGameLibrary) decline();
}

void RecordReader::classRecord(uint8_t tag, int32_t id, const nrbf::ClassLayout& layout, std::span<const uint8_t> description) {
  auto full = layout.libraryId ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes;
  if (tag == static_cast<uint8_t>(full)) {
    expectBytes(description);
    if (describedCount_ == described_.size()) decline();
    described_[describedCount_++] = {id, &layout};
    return;
  }
  if (tag != static_cast<uint8_t>(RecordType::ClassWithId)) decline();
  int32_t by = i32();
  auto end = described_.begin() + describedCount_;
  if (std::find(described_.begin(), end, std::pair{by, &layout}) == end) decline();
}

size_t RecordReader::later(int32_t id, void* into, void (*read)(RecordReader&, uint8_t, const Pending&)) {
  if (id <= lastId_) decline();  // an object referred to before, or the root
  lastId_ = id;
  pending_.push_back({id, read, into, 0});
  return pending_.size() - 1;
}

// A string is written at its first use and referred to after.
void RecordReader::member(std::string& s) {
  uint8_t tag = u8();
  if (tag == static_cast<uint8_t>(RecordType::ObjectNull)) return;  // a null string reads as empty
  std::string_view found;
  int32_t id = i32();
  if (tag == static_cast<uint8_t>(RecordType::BinaryObjectString)) {
    if (id <= lastId_) decline();
    lastId_ = id;
    found = text();
    strings_.push_back({id, found});
  } else if (tag == static_cast<uint8_t>(RecordType::MemberReference)) {
    auto it = std::lower_bound(strings_.begin(), strings_.end(), id, [](const auto& e, int32_t i) { return e.first < i; });
    if (it == strings_.end() || it->first != id) decline();
    found = it->second;
  } else {
    decline();
  }
  if (found.size() > textLeft_) decline();
  textLeft_ -= found.size();
  s.assign(found);
}

}  // namespace ca::save

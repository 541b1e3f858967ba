#include "core/save/RecordEncoder.h"

#include <cassert>

namespace ca::save {

int32_t RecordEncoder::GrownCapacity(size_t count) {
  if (count == 0) return 0;
  size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<int32_t>(capacity);
}

// The formatter spends a number on every look-up of an object, found or not,
// unless it is the one it looked up last; so a string met again after other
// objects leaves a gap in the numbering.
void RecordEncoder::member(const std::string& s) {
  if (lastString_ && *lastString_ == s) {
    w_.reference(strings_.at(s));
    return;
  }
  int32_t id = nextId_++;
  lastString_ = s;
  if (auto it = strings_.find(s); it != strings_.end()) {
    w_.reference(it->second);
    return;
  }
  strings_.emplace(s, id);
  w_.string(id, s);
}

int32_t RecordEncoder::later(const void* object, void (*write)(RecordEncoder&, const void*, int32_t)) {
  lastString_.reset();
  int32_t id = nextId_++;
  pending_.push_back({write, object, id});
  return id;
}

void RecordEncoder::describe(int32_t id, const nrbf::ClassLayout& layout, std::span<const uint8_t> description) {
  for (size_t i = 0; i < describedCount_; ++i)
    if (described_[i].first == &layout) {
      w_.classWithId(id, described_[i].second);
      return;
    }
  if (describedCount_ < described_.size()) described_[describedCount_++] = {&layout, id};  // else described again: still valid
  w_.classWithMembersAndTypes(id, layout, description);
}

void RecordEncoder::announceLibrary() {
  if (libraryAnnounced_) return;
  libraryAnnounced_ = true;
  lastString_.reset();
  int32_t id = nextId_++;
  assert(id == kGameLibraryId);
  w_.library(id, kGameLibrary);
}

}  // namespace ca::save

#include "engine/object/Object.h"

#include <vector>

namespace ca {

// Slot 0 is never used, so a default ObjectId is always null.
struct SlotTable {
  std::vector<Object::Slot> slots{Object::Slot{}};
  std::vector<uint32_t> free;
  // Where Resolve reads them; the vector moves as it grows.
  void publish() {
    Object::slotTable_ = slots.data();
    Object::slotCount_ = static_cast<uint32_t>(slots.size());
  }
};

namespace {

SlotTable& slots() {
  static SlotTable s;
  return s;
}

}  // namespace

Object::Object() {
  SlotTable& s = slots();
  uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<uint32_t>(s.slots.size());
    s.slots.push_back({});
    s.publish();
  }
  s.slots[index].object = this;
  id_ = {index, s.slots[index].generation};
}

Object::~Object() {
  SlotTable& s = slots();
  Slot& slot = s.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  s.free.push_back(id_.index);
}

}  // namespace ca

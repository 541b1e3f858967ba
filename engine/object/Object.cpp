#include "engine/object/Object.h"

#include <vector>

namespace ca {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never used, so a default ObjectId is always null.
struct Slots {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> free;
};

Slots& slots() {
  static Slots s;
  return s;
}

}  // namespace

Object::Object() {
  Slots& s = slots();
  uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<uint32_t>(s.slots.size());
    s.slots.push_back({});
  }
  s.slots[index].object = this;
  id_ = {index, s.slots[index].generation};
}

Object::~Object() {
  Slots& s = slots();
  Slot& slot = s.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  s.free.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  if (!id.valid()) return nullptr;
  const Slots& s = slots();
  if (id.index >= s.slots.size()) return nullptr;
  const Slot& slot = s.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace ca

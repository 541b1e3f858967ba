#pragma once
#include <cstdint>

namespace ca {

// A slot index plus the generation it was issued in: a handle to an object
// that has since been destroyed no longer matches its slot and reads as null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool valid() const { return generation != 0; }
};

// Base of everything a Ref<T> can point at: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // Looks a handle up; null when the object is gone. Every Ref read comes
  // through here, so it stays inline.
  static Object* Resolve(ObjectId id) {
    if (!id.valid() || id.index >= slotCount_) return nullptr;
    const Slot& slot = slotTable_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

 private:
  ObjectId id_;
  // The slots' storage as Resolve reads it, kept by Object.cpp. Plain
  // pointer and count start as zero before any constructor runs.
  static inline const Slot* slotTable_ = nullptr;
  static inline uint32_t slotCount_ = 0;
  friend struct SlotTable;
};

}  // namespace ca

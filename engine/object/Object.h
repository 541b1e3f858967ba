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

  // Looks a handle up; null when the object is gone.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};

}  // namespace ca

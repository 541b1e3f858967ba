#pragma once
#include <cassert>
#include <concepts>
#include <cstddef>

#include "engine/object/Object.h"

namespace ca {

// A handle to a game object or component. Never dangles: once the object is
// destroyed the handle reads as null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U>
    requires std::derived_from<U, T>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a null Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class>
  friend class Ref;
  ObjectId id_;
};

}  // namespace ca

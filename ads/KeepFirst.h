#pragma once
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace ca {

// For a behaviour of which one lives for the whole game: the first becomes
// `instance` and its object survives scene loads; a later one (a scene
// loaded again brings it) removes its object. True for the one kept.
template <class T>
bool KeepFirst(T& self, Ref<T>& instance) {
  if (instance && instance.get() != &self) {
    GameObject::Destroy(&self.gameObject());
    return false;
  }
  instance = &self;
  GameObject::DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace ca

#pragma once
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

// Any object of the running scenes by its path from a root, active or not;
// a missing one fails the test.
inline ca::GameObject& ObjectAt(const std::string& path) {
  std::string head = path.substr(0, path.find('/'));
  for (ca::GameObject* root : ca::Engine::get().roots()) {
    if (root->name != head) continue;
    if (head.size() == path.size()) return *root;
    if (ca::Transform* t = root->transform().Find(path.substr(head.size() + 1))) return t->gameObject();
  }
  ADD_FAILURE() << "no object " << path;
  throw std::runtime_error("no object " + path);
}

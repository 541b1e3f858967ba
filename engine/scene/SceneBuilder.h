#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Schema.h"

namespace ca {

class Component;
class ObjectStore;
class GameObject;

// Turns expanded object nodes into objects that are not yet part of the
// world: no roots registered, nothing awake. Every object exists before any
// setting is read, so references may point anywhere in the file, and, for
// nodes built under a live parent, anywhere in the parent's scene.
class SceneBuilder : public ReadContext {
 public:
  SceneBuilder(ObjectStore& store, std::string fileLabel, int sceneHandle);

  // The nodes as roots, or as children of `parent`, a live object of the
  // builder's scene. Throws SceneError, after discarding whatever it had made.
  std::vector<GameObject*> build(const nlohmann::json& nodes, GameObject* parent = nullptr);
  GameObject* resolvePath(const std::string& path) override;

  // Joins built roots to the world and wakes them in file order.
  static void Commit(ObjectStore& store, const std::vector<GameObject*>& roots);
  // The same for children built under `parent`: they wake now if it is active.
  static void CommitChildren(ObjectStore& store, GameObject& parent, const std::vector<GameObject*>& children);

 private:
  GameObject* create(const nlohmann::json& node, GameObject* parent, const std::string& parentPath);
  void applySettings();
  [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const;

  struct Pending {
    GameObject* object;
    Component* component;
    const nlohmann::json* settings;
    std::string path;
  };
  ObjectStore& store_;
  std::string file_;
  int scene_;
  std::vector<GameObject*> roots_;  // or, under a parent, the nodes built there
  GameObject* parent_ = nullptr;
  std::vector<Pending> pending_;
  GameObject* reading_ = nullptr;
};

}  // namespace ca

/*
 * Turns a JSON array of object nodes into GameObjects, then brings them into the scene as a
 * separate step. build() first creates the whole tree, queueing each component with its JSON, and
 * only then applies the settings, so a path may name an object that stands later in the file. If
 * either pass throws, the top objects made so far are discarded and the error goes on to the
 * caller. After a build that succeeded, Commit() or CommitChildren() registers the objects with
 * the store and wakes them.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/object/Behaviour.h"
#include "engine/object/FieldTraits.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/SceneError.h"

namespace ca {

using nlohmann::json;

namespace {

// Used while create() reads an object's own keys, which are plain values; the tree that paths are
// looked up in is not complete at that point.
struct NullContext : ReadContext {
  GameObject* resolvePath(const std::string&) override { return nullptr; }
};

std::string settingNames(const TypeInfo& type) {
  std::string names;
  for (const FieldInfo& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
  return names.empty() ? "none" : names;
}

}  // namespace

SceneBuilder::SceneBuilder(ObjectStore& store, std::string fileLabel, int sceneHandle)
    : store_(store), file_(std::move(fileLabel)), scene_(sceneHandle) {}

void SceneBuilder::fail(const std::string& objectPath, const std::string& what) const {
  throw SceneError(file_ + ": object \"" + objectPath + "\": " + what);
}

std::vector<GameObject*> SceneBuilder::build(const json& nodes, GameObject* parent) {
  parent_ = parent;
  try {
    if (!nodes.is_array()) throw SceneError(file_ + ": expected an array of objects");
    for (const json& node : nodes) roots_.push_back(create(node, nullptr, ""));
    applySettings();
  } catch (...) {
    for (GameObject* r : roots_)
      if (r) store_.discard(*r);
    roots_.clear();
    throw;
  }
  return roots_;
}

GameObject* SceneBuilder::create(const json& node, GameObject* parent, const std::string& parentPath) {
  std::string where = parentPath.empty() ? "(root)" : parentPath;
  if (!node.is_object()) fail(where, "expected an object node, got " + DescribeJson(node));
  if (!node.contains("name") || !node["name"].is_string()) fail(where, "\"name\": expected a string");
  std::string name = node["name"].get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;

  GameObject* o = store_.newObject(name, scene_, false);
  if (parent)
    o->attachChildSilently(*parent);
  else
    roots_.push_back(o);  // so a failure below discards it; replaced by the caller's push
  if (!parent && parent_) o->attachChildSilently(*parent_);
  NullContext none;
  for (auto& [key, value] : node.items()) {
    try {
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "tag") FieldTraits<std::string>::read(value, o->tag, none);
      else if (key == "layer") FieldTraits<int>::read(value, o->layer_, none);
      else if (key == "active") FieldTraits<bool>::read(value, o->activeSelf_, none);
      else if (key == "position") FieldTraits<Vector3>::read(value, o->transform().localPosition_, none);
      else if (key == "rotation") FieldTraits<Quaternion>::read(value, o->transform().localRotation_, none);
      else if (key == "scale") FieldTraits<Vector3>::read(value, o->transform().localScale_, none);
      else fail(path, "unknown key \"" + key + "\" (expected name, tag, layer, active, position, rotation, scale, components, children)");
    } catch (const FieldError& e) {
      fail(path, "\"" + key + "\": " + e.what());
    }
  }
  if (o->layer_ < 0 || o->layer_ > 31) fail(path, "\"layer\": expected 0..31, got " + std::to_string(o->layer_));

  if (node.contains("components")) {
    const json& list = node["components"];
    if (!list.is_array()) fail(path, "\"components\": expected an array");
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        fail(path, "a component needs a \"type\", got " + DescribeJson(entry));
      std::string typeName = entry["type"].get<std::string>();
      const TypeInfo* type = TypeInfo::Find(typeName);
      if (!type) fail(path, "unknown component type \"" + typeName + "\"");
      Component* c;
      // The object already has its Transform, so this entry adds no component and only queues
      // settings for the existing one.
      if (typeName == "Transform") {
        c = &o->transform();
      } else {
        if (!type->create) fail(path, "component type \"" + typeName + "\" is abstract");
        c = type->create();
        o->adoptSilently(std::unique_ptr<Component>(c));
      }
      // Keeps a pointer into the caller's JSON, not a copy, so `nodes` must stay alive and
      // unchanged until applySettings() is done.
      pending_.push_back({o, c, &entry, path});
    }
  }
  if (node.contains("children")) {
    const json& list = node["children"];
    if (!list.is_array()) fail(path, "\"children\": expected an array");
    for (const json& child : list) create(child, o, path);
  }
  // Objects with a parent never enter roots_, so the last entry is this one. Taking it off lets
  // build() push the returned pointer without listing the root twice.
  if (!parent) roots_.pop_back();
  return o;
}

// Runs once all objects and components exist, so the field readers can resolve paths through this
// builder, which they get as their context. reading_ is the object whose settings are being read,
// where "." and ".." start.
void SceneBuilder::applySettings() {
  for (const Pending& p : pending_) {
    const TypeInfo& type = p.component->typeInfo();
    reading_ = p.object;
    for (auto& [key, value] : p.settings->items()) {
      if (key == "type") continue;
      try {
        if (key == "enabled") {
          auto* b = dynamic_cast<Behaviour*>(p.component);
          if (!b) fail(p.path, type.name + ": \"enabled\": only behaviours can be switched off");
          bool on = true;
          FieldTraits<bool>::read(value, on, *this);
          b->enabled_ = on;
          continue;
        }
        const FieldInfo* field = type.field(key);
        if (!field) fail(p.path, type.name + ": unknown setting \"" + key + "\" (settings: " + settingNames(type) + ")");
        field->read(*p.component, value, *this);
      } catch (const FieldError& e) {
        fail(p.path, type.name + ": setting \"" + key + "\": " + e.what());
      }
    }
  }
  reading_ = nullptr;
}

// Walks the path name by name and gives null when a step leads nowhere, such as ".." above a root.
// In "Car/Wheels/../Body" the head "Car" picks the root, then the loop finds Wheels, steps back up
// to Car and finds Body. A path such as "../Body" keeps its dots in `rest`, so the loop takes that
// step up from reading_. Among roots of this scene with the same name, the first wins.
GameObject* SceneBuilder::resolvePath(const std::string& path) {
  if (path.empty()) return nullptr;
  Transform* at = nullptr;
  std::string rest = path;
  if (path == "." || path.starts_with("./") || path == ".." || path.starts_with("../")) {
    at = &reading_->transform();
  } else {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    // Children built under a live object are reached through it, from a root of its scene.
    for (GameObject* r : parent_ ? store_.roots() : roots_)
      if (r->name == head && r->sceneHandle() == scene_) {
        at = &r->transform();
        break;
      }
    if (!at) return nullptr;
    rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  }
  size_t start = 0;
  while (at && start < rest.size()) {
    size_t slash = rest.find('/', start);
    std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? rest.size() : slash + 1;
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      at = at->parent();
      continue;
    }
    at = at->Find(part);
  }
  return at ? &at->gameObject() : nullptr;
}

namespace {

void Join(ObjectStore& store, GameObject& o) {
  for (auto& c : o.components())
    if (!dynamic_cast<Transform*>(c.get())) store.componentAdded(*c);
  for (Transform* child : o.transform().children()) Join(store, child->gameObject());
}

// A top that is inactive in the hierarchy is passed over together with everything below it.
void Wake(ObjectStore& store, const std::vector<GameObject*>& tops) {
  for (GameObject* t : tops) {
    Ref<GameObject> alive(t);
    if (alive && t->activeInHierarchy()) store.activateSubtree(*t);
  }
}

}  // namespace

// Wakes nothing until each root has its active state and its components registered, so code that
// runs as the first root wakes already finds the last one in the store.
void SceneBuilder::Commit(ObjectStore& store, const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) {
    store.rootAdded(*r);
    r->refreshHierarchyActive(true);
    Join(store, *r);
  }
  Wake(store, roots);
}

// Skips rootAdded() because these objects hang under `parent`, whose state stands in for the fixed
// true in Commit(): below an inactive parent, Wake() leaves them alone.
void SceneBuilder::CommitChildren(ObjectStore& store, GameObject& parent, const std::vector<GameObject*>& children) {
  for (GameObject* c : children) {
    c->refreshHierarchyActive(parent.activeInHierarchy());
    Join(store, *c);
  }
  Wake(store, children);
}

}  // namespace ca

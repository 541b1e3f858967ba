/*
 * Builds the JSON printed for a state dump. StateDump::Collect supplies the base object, and the
 * scene name, frame and times are then set on it. When paths are watched, the wheel models are
 * placed first so that the description shows them where they belong, and each path is then looked
 * up from the engine's roots and described through its components' type information. The engine
 * must still exist when this is called.
 */
#include "app/StateReport.h"

#include "drive/WheelModel.h"
#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/platform/StateDump.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {

// Watched objects may be inactive, so this looks beyond GameObject::Find.
ca::GameObject* findAnyByPath(const std::string& path) {
  // Car/Body/Wheel splits into the root name Car and the rest, Body/Wheel. Without a slash, find
  // gives npos and head is the whole path, which the size comparison below recognises.
  std::string head = path.substr(0, path.find('/'));
  for (ca::GameObject* root : ca::Engine::get().roots()) {
    // Several roots may share a name; if the rest of the path is not found under one of them, the
    // search goes on to the next.
    if (root->name != head) continue;
    if (head.size() == path.size()) return root;
    if (ca::Transform* t = root->transform().Find(path.substr(head.size() + 1))) return &t->gameObject();
  }
  return nullptr;
}

// Fields come from each component's registered type information, so a newly registered field shows
// up here without a change to this function. Components that are not Behaviours get no enabled
// entry.
nlohmann::json describe(ca::GameObject& o) {
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : o.components()) {
    nlohmann::json entry{{"type", c->typeInfo().name}};
    if (auto* b = dynamic_cast<ca::Behaviour*>(c.get())) entry["enabled"] = b->enabled();
    for (const ca::FieldInfo& f : c->typeInfo().fields) entry[f.name] = f.write(*c);
    components.push_back(std::move(entry));
  }
  return {{"active", o.activeSelf()}, {"activeInHierarchy", o.activeInHierarchy()}, {"components", components}};
}

}  // namespace

nlohmann::json StateReport(const std::vector<std::string>& watchedPaths) {
  nlohmann::json out = ca::StateDump::Collect();
  out["scene"] = ca::SceneManager::GetActiveScene().name;
  out["frame"] = ca::Time::frameCount;
  out["time"] = ca::Time::time;
  out["timeScale"] = ca::Time::timeScale;
  if (!watchedPaths.empty()) {
    // A run without a display places its wheel models only when asked: here, as a window shows them.
    for (ca::WheelModel* model : ca::GameObject::FindObjectsOfType<ca::WheelModel>()) model->Place();
    nlohmann::json watch = nlohmann::json::object();
    for (const std::string& path : watchedPaths) {
      ca::GameObject* o = findAnyByPath(path);
      // A path that matches nothing is kept with a null value, so the reader can tell a missing
      // object from one that was not asked for.
      watch[path] = o ? describe(*o) : nlohmann::json(nullptr);
    }
    out["watch"] = std::move(watch);
  }
  return out;
}

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace ca {

class ObjectStore;
class SceneBuilder;

// A node of the scene: name, tag, layer, active flag, one Transform and components.
class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer() const { return layer_; }
  void setLayer(int layer);

  // A new, active, empty object at the root of the active scene.
  static GameObject* Create(std::string name);
  ~GameObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake (first time) and OnEnable of the subtree at once;
  // deactivation runs OnDisable and stops the subtree's coroutines.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Which loaded scene the object belongs to (the persistent set included).
  int sceneHandle() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    walk(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    walk(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component joins or leaves the object (ComponentLookup).
  uint64_t componentsVersion() const { return componentsVersion_; }

  // Calls the named operation on every component of this object that has one.
  void SendMessage(std::string_view operation, const std::optional<std::string>& arg = std::nullopt);

  // Lookups over the loaded scenes, active objects only, in scene order.
  // Find takes a name or a path of names from a root ("HUD/Panel").
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    forEachObject(includeInactive, [&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    forEachObject(includeInactive, [&](GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }

  // Marks the object (and its subtree) or a component for destruction at the end of the frame.
  static void Destroy(Object* target, float delay = 0.0f);
  // Moves a root object to the set that survives scene loads.
  static void DontDestroyOnLoad(GameObject* object);
  // Clones a tree: components and their settings; references into the tree
  // point at the clone, references outside it are kept.
  static GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);

 private:
  friend class ObjectStore;
  friend class SceneBuilder;
  friend class Transform;
  explicit GameObject(std::string n);
  Component* attach(std::unique_ptr<Component> component);
  void reparent(Transform* newParent);
  // For builders (scene loader, Instantiate): wiring without lifecycle calls.
  void adoptSilently(std::unique_ptr<Component> component);
  void attachChildSilently(GameObject& parent);
  static GameObject* cloneTree(ObjectStore& e, const GameObject& from, int scene, RemapTable& table,
                               std::vector<std::pair<Component*, const Component*>>& pairs);
  void refreshHierarchyActive(bool parentActive);
  template <class F>
  void walk(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!visit(*this)) return;
    for (Transform* c : transform_->children()) c->gameObject().walk(includeInactive, visit);
  }
  // Visits objects in scene order until `visit` returns false.
  static void forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

  Transform* transform_ = nullptr;
  int layer_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool dying_ = false;  // inside its destruction: no more lifecycle calls
  int scene_ = 0;
  size_t storeIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace ca

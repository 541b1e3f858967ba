/*
 * Builds objects, keeps their place and active state in the tree, finds them and clones them.
 * activeInHierarchy_ caches whether an object and all its ancestors are active; it is refreshed
 * over a whole subtree before the store is told to activate or deactivate it. Cloning goes in
 * stages: cloneTree builds bare copies and records the pairs, then Instantiate copies fields, sets
 * flags, links the clone in, and only then registers and activates it.
 */
#include "engine/object/GameObject.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/ObjectStore.h"

namespace ca {

// The transform is made here instead of through attach, so it is the first component and
// transform_ is set from the start.
GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
  ++componentsVersion_;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  ObjectStore& e = ObjectStore::get();
  return e.newObject(std::move(name), e.activeSceneHandle());
}

// Takes ownership. The back pointer and list entry are in place before the store hears of the
// component, so code run from there can reach its object and siblings.
Component* GameObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  ObjectStore::get().componentAdded(*c);
  ObjectStore::get().reconcile(*c);
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("cannot add " + type.name + ": it is an abstract type");
    return nullptr;
  }
  return attach(std::unique_ptr<Component>(type.create()));
}

// Sets flags only, parent before child; telling the store is left to the caller.
void GameObject::refreshHierarchyActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Transform* c : transform_->children()) c->gameObject().refreshHierarchyActive(activeInHierarchy_);
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  transform_->objectChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  bool now = parentActive && active;
  // Under an inactive parent the new flag is remembered but nothing wakes: now is false, as
  // activeInHierarchy_ already was.
  if (now == activeInHierarchy_) return;
  refreshHierarchyActive(parentActive);
  if (now)
    ObjectStore::get().activateSubtree(*this);
  else
    ObjectStore::get().deactivateSubtree(*this);
}

// A null parent makes the object a root. It leaves its old parent's children or the store's root
// list before joining the other place. The store is called only if the move changed the active
// state: going from an active parent to an inactive one deactivates the subtree, going between two
// active ones does not.
void GameObject::reparent(Transform* newParent) {
  ObjectStore& e = ObjectStore::get();
  bool wasActive = activeInHierarchy_;
  if (transform_->parent_)
    transform_->detach();
  else
    e.rootRemoved(*this);
  ++Transform::parentChanges_;
  if (newParent) {
    transform_->parent_ = newParent;
    newParent->children_.push_back(transform_);
  } else {
    e.rootAdded(*this);
  }
  bool parentActive = !newParent || newParent->gameObject().activeInHierarchy_;
  refreshHierarchyActive(parentActive);
  if (wasActive != activeInHierarchy_) {
    if (activeInHierarchy_)
      e.activateSubtree(*this);
    else
      e.deactivateSubtree(*this);
  }
}

void GameObject::SendMessage(std::string_view operation, const std::optional<std::string>& arg) {
  bool received = false;
  // Indexed, with the size read each round, because an operation may add components to this object
  // and move the array.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (const OperationInfo* op = c.typeInfo().operation(operation)) {
      received = true;
      try {
        op->call(c, arg);
      } catch (const std::exception& e) {
        Log::Error("SendMessage " + std::string(operation) + " to \"" + name + "\" failed: " + e.what());
      }
    }
  }
  if (!received) Log::Warning("SendMessage " + std::string(operation) + " has no receiver on \"" + name + "\"");
}

// Depth first, parent before child, until visit returns false. With includeInactive false, an
// inactive object hides its whole subtree.
void GameObject::forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  bool go = true;
  std::function<void(GameObject&)> walkOne = [&](GameObject& o) {
    if (!go || (!includeInactive && !o.activeInHierarchy_)) return;
    if (!visit(o)) {
      go = false;
      return;
    }
    for (Transform* c : o.transform_->children()) walkOne(c->gameObject());
  };
  for (GameObject* r : ObjectStore::get().roots()) walkOne(*r);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) {
    size_t slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    // Arm/Hand/Tip looks for a root named Arm and hands Hand/Tip to its transform. Roots of the
    // same name are tried in turn until one has an active match.
    for (GameObject* r : ObjectStore::get().roots())
      if (r->name == head && r->activeInHierarchy_)
        if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy_)
          return &t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  forEachObject(false, [&](GameObject& o) {
    if (o.name == nameOrPath) found = &o;
    return !found;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  forEachObject(false, [&](GameObject& o) {
    if (o.tag == tag) found = &o;
    return !found;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  forEachObject(false, [&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

void GameObject::Destroy(Object* target, float delay) {
  if (target) ObjectStore::get().requestDestroy(*target, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject& root = object->transform().root()->gameObject();
  ObjectStore::get().makePersistent(root);
}

// Copies names, tags, layers and default-built components, but no fields or active flags. Each
// copy goes into table for remapping and, with its source, into pairs for the field copy.
GameObject* GameObject::cloneTree(ObjectStore& e, const GameObject& from, int scene, RemapTable& table,
                                  std::vector<std::pair<Component*, const Component*>>& pairs) {
  GameObject* to = e.newObject(from.name, scene, false);
  to->tag = from.tag;
  to->layer_ = from.layer_;
  table.add(from, *to);
  table.add(from.transform(), to->transform());
  pairs.emplace_back(&to->transform(), &from.transform());
  for (const auto& c : from.components()) {
    // The new object already has its transform, paired above.
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo& type = c->typeInfo();
    // A type that cannot be created is left out of the clone and of the table.
    if (!type.create) continue;
    Component* copy = type.create();
    pairs.emplace_back(copy, c.get());
    table.add(*c, *copy);
    to->adoptSilently(std::unique_ptr<Component>(copy));
  }
  for (Transform* child : from.transform().children()) {
    GameObject* c = cloneTree(e, child->gameObject(), scene, table, pairs);
    c->attachChildSilently(*to);
  }
  return to;
}

GameObject* GameObject::Instantiate(GameObject& original, Transform* parent) {
  ObjectStore& e = ObjectStore::get();
  RemapTable table;
  std::vector<std::pair<Component*, const Component*>> pairs;
  GameObject* clone = cloneTree(e, original, e.activeSceneHandle(), table, pairs);
  clone->name = original.name + "(Clone)";
  for (auto [to, from] : pairs) {
    // Fields wait until the whole tree exists, so a reference from the root to its child finds the
    // child's copy in the table.
    for (const FieldInfo& f : to->typeInfo().fields) {
      f.copy(*to, *from);
      f.remap(*to, table);
    }
    if (auto* b = dynamic_cast<Behaviour*>(to)) b->enabled_ = static_cast<const Behaviour*>(from)->enabled_;
  }
  // Active flags as the original's; the clone itself stands where the original stands.
  std::function<void(GameObject&, const GameObject&)> copyFlags = [&](GameObject& t, const GameObject& f) {
    t.activeSelf_ = f.activeSelf_;
    // cloneTree adds children in the original's order, so the same index names matching objects.
    for (size_t i = 0; i < t.transform().children().size(); ++i)
      copyFlags(t.transform().GetChild(static_cast<int>(i))->gameObject(),
                f.transform().GetChild(static_cast<int>(i))->gameObject());
  };
  copyFlags(*clone, original);
  if (parent) {
    clone->attachChildSilently(parent->gameObject());
  } else {
    e.rootAdded(*clone);
  }
  clone->refreshHierarchyActive(!parent || parent->gameObject().activeInHierarchy_);
  // All components are registered, with fields, flags and parent final, before any is activated.
  for (auto [to, from] : pairs) {
    (void)from;
    e.componentAdded(*to);
  }
  if (clone->activeInHierarchy_) e.activateSubtree(*clone);
  return clone;
}

GameObject* GameObject::Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  // The clone is placed before it wakes, so its Awake sees the final pose.
  bool wasActive = original.activeSelf_;
  // Written directly, not through SetActive, so the original gets no hooks. The clone copies the
  // false flag, stays inactive through the inner Instantiate, and wakes in SetActive below if the
  // original's flag was set and the parent is active.
  original.activeSelf_ = false;
  GameObject* clone = Instantiate(original, parent);
  original.activeSelf_ = wasActive;
  clone->transform().setPosition(position);
  clone->transform().setRotation(rotation);
  clone->SetActive(wasActive);
  return clone;
}

// Unlike attach, tells the store nothing; Instantiate registers the component later.
void GameObject::adoptSilently(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
}

// Links both ways without refreshing active flags or calling the store, which Instantiate does
// once the tree is complete.
void GameObject::attachChildSilently(GameObject& parent) {
  transform_->parent_ = &parent.transform();
  ++Transform::parentChanges_;
  parent.transform_->children_.push_back(transform_);
}

}  // namespace ca

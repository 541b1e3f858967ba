#pragma once
#include <string>
#include <string_view>

#include "engine/object/Object.h"
#include "engine/object/Schema.h"

namespace ca {

class GameObject;
class Transform;

// Something attached to a game object. The engine calls the lifecycle hooks:
// Awake once, on the first activation; OnEnable/OnDisable as the component
// becomes live (object active in the hierarchy and, for behaviours, enabled)
// or stops being live; OnDestroy when it is destroyed after having woken.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  virtual const TypeInfo& typeInfo() const = 0;

  template <class T>
  T* GetComponent() const;
  bool CompareTag(std::string_view tag) const;
  const std::string& name() const;

  // Whether the component itself is switched on (behaviours have a flag; others always are).
  virtual bool enabledSelf() const { return true; }
  // Awake has run, OnEnable has run and OnDisable has not run since.
  bool isLive() const { return live_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class ObjectStore;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool live_ = false;
  bool destroyRequested_ = false;
};

}  // namespace ca

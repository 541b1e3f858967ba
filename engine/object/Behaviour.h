#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/time/Coroutine.h"

namespace ca {

class Collider;
struct Collision;

// A component with an enabled flag and the per-frame hooks. Start runs once,
// before the first FixedUpdate or Update, after every Awake of the load that
// created it.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool enabledSelf() const override { return enabled_; }
  bool isActiveAndEnabled() const { return isLive(); }
  bool hasStarted() const { return started_; }

  virtual void Start() {}
  // The per-frame hooks do nothing by default, and say so: the store's walk
  // of that hook then leaves out every behaviour of that kind. An override
  // never calls them.
  virtual void Update() { noHook_ = true; }
  virtual void FixedUpdate() { noHook_ = true; }
  virtual void LateUpdate() { noHook_ = true; }
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  // Calls the named operation of this behaviour after `delay` seconds of game
  // time, and then every `repeatRate` seconds. Invocations outlive
  // deactivation and die with the behaviour.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Runs the routine now up to its first wait; the engine resumes it in game
  // time. Deactivating the object or destroying the behaviour stops it.
  CoroutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

 private:
  friend class ObjectStore;
  friend class GameObject;
  friend class SceneBuilder;
  bool enabled_ = true;
  bool started_ = false;
  bool startPending_ = false;
  bool running_ = false;  // on the store's running list
  bool noHook_ = false;   // the hook just called was a default one
  uint64_t order_ = UINT64_MAX;  // creation number, once the store knows it
};

}  // namespace ca

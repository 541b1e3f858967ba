/*
 * A test component whose hooks append to one static list, so the order of calls across several
 * objects can be compared as plain text. The list outlives objects and engines, so tests clear it
 * before the stretch they want to examine.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SchemaBuilder.h"

// Records every hook it gets as "label.Hook", and can act on other objects
// from its Awake, which lifecycle tests need.
class Spy : public ca::Behaviour {
  CA_COMPONENT(Spy)
 public:
  static std::vector<std::string>& calls();
  static std::string joined();

  std::string label = "spy";
  ca::Ref<ca::GameObject> activateInAwake;
  ca::Ref<ca::GameObject> deactivateInAwake;
  ca::Ref<ca::GameObject> activateInUpdate;
  ca::Ref<ca::GameObject> target;  // any reference, for remapping tests
  ca::Ref<Spy> buddy;
  int number = 0;
  float speed = 0;
  bool flag = false;
  std::vector<ca::Ref<ca::GameObject>> list;

  void Awake() override;
  void OnEnable() override { record("OnEnable"); }
  void Start() override { record("Start"); }
  void Update() override;
  // Only counted, not recorded: the number of steps is what the tests compare, and entries would
  // clutter the list.
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override {}
  void OnDisable() override { record("OnDisable"); }
  void OnDestroy() override { record("OnDestroy"); }

  void Ping() { record("Ping"); }
  void Say(std::string what) { record("Say(" + what + ")"); }
  void Count(int n) { record("Count(" + std::to_string(n) + ")"); }

  // These two counters are not in the schema, so a scene file cannot set them and they start at
  // zero.
  int fixedUpdates = 0;
  int updates = 0;

 private:
  // The label is read at the moment of the call, so objects need different labels to be told apart
  // in the list.
  void record(const std::string& hook) { calls().push_back(label + "." + hook); }
};

#pragma once
// The race fixture scene with a few track objects built in code around the
// player's car, which stands still on the flat level's start line.
#include "engine/input/Script.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "race/RaceWorld.h"

class TrackWorld : public RaceWorld {
 protected:
  void SetUp() override {
    RaceWorld::SetUp();
    Load(Mode::LEVEL, 1);
    Run(0.5f);
    car = &PlayerCar();
  }
  static ca::GameObject* Make(const char* name, ca::Vector3 at, ca::GameObject* parent = nullptr) {
    ca::GameObject* o = ca::GameObject::Create(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->transform().setLocalPosition(at);
    return o;
  }
  // A trigger box of `size` standing at `at`.
  static ca::GameObject* Zone(const char* name, ca::Vector3 at, ca::Vector3 size = {4, 4, 4}) {
    ca::GameObject* o = Make(name, at);
    auto* box = o->AddComponent<ca::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(size);
    return o;
  }
  // The collider of a car's body, as a trigger meets it.
  static ca::Collider& BodyCollider(ca::GameObject& c) {
    for (ca::Collider* col : c.GetComponentsInChildren<ca::Collider>())
      if (!col->isTrigger() && (col->CompareTag("PlayerCollider") || col->CompareTag("AICarCollider"))) return *col;
    throw std::runtime_error("no body collider on " + c.name);
  }
  // Another car of the scene standing at `at`, a scene root as cars on the
  // course are (the car test looks at the topmost parent).
  static ca::CarController& StandingCar(const std::string& path, ca::Vector3 at) {
    ca::GameObject& other = Obj(path);
    other.transform().SetParent(nullptr, true);
    other.transform().setPosition(at);
    other.SetActive(true);
    return *other.GetComponent<ca::CarController>();
  }
  // A key pressed for one frame, as the platform feeds it.
  void Tap(const std::string& key) {
    ca::ScriptPlayer player(ca::Script::Parse("key tap " + key + "\n", "tap"));
    engine->addSystem(&player);
    Frame();
    Frame();
    engine->removeSystem(&player);
  }
  ca::GameObject* car = nullptr;
};

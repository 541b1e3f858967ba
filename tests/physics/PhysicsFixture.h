/*
 * Gives physics tests an engine of their own, short ways to build boxes, balls and a floor, and a
 * component that records contacts. A test places its objects, calls Simulate to run frames of 0.02
 * s, then reads transforms or the counts and log of a ContactSpy it added.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Records the contact callbacks its object receives.
class ContactSpy final : public ca::Behaviour {
  CA_COMPONENT(ContactSpy)
 public:
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  std::vector<std::string> log;  // "enter:Other", "exit:Other", "hit:Other"
  ca::Collision lastCollision;
  void OnTriggerEnter(ca::Collider& other) override;
  void OnTriggerStay(ca::Collider& other) override;
  void OnTriggerExit(ca::Collider& other) override;
  void OnCollisionEnter(const ca::Collision& c) override;
};

// A real engine and physics world, driven in whole physics steps.
class PhysicsTest : public ::testing::Test {
 protected:
  ca::Engine engine;

  // Runs frames of one physics step each.
  void Simulate(float seconds) {
    // Adding 0.5 rounds to the nearest step, so a quotient just under 5 for 0.1 s still gives 5
    // steps, not 4.
    int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) engine.runFrame(0.02f);
  }
  ca::GameObject* Floor(float size = 200) {
    auto* o = ca::GameObject::Create("Floor");
    // The box is 1 thick, so its top lies at y = 0.
    o->transform().setLocalPosition({0, -0.5f, 0});
    o->AddComponent<ca::BoxCollider>()->setSize({size, 1, size});
    return o;
  }
  ca::GameObject* Box(const std::string& name, ca::Vector3 at, ca::Vector3 size = ca::Vector3::one(), float mass = 0) {
    auto* o = ca::GameObject::Create(name);
    o->transform().setLocalPosition(at);
    o->AddComponent<ca::BoxCollider>()->setSize(size);
    // The default mass of 0 adds no Rigidbody, leaving a collider alone; Ball defaults to 1 and so
    // gets a body.
    if (mass > 0) o->AddComponent<ca::Rigidbody>()->setMass(mass);
    return o;
  }
  ca::GameObject* Ball(const std::string& name, ca::Vector3 at, float radius = 0.5f, float mass = 1) {
    auto* o = ca::GameObject::Create(name);
    o->transform().setLocalPosition(at);
    o->AddComponent<ca::SphereCollider>()->setRadius(radius);
    if (mass > 0) o->AddComponent<ca::Rigidbody>()->setMass(mass);
    return o;
  }
};

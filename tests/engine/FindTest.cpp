// Lookups over the loaded scenes: by name and path, tag and type, up and down the tree.
#include <gtest/gtest.h>

#include "Spy.h"
#include "engine/core/Engine.h"
#include "engine/object/ComponentLookup.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

using namespace ca;

TEST(FindTest, LooksUpActiveObjectsByNamePathTagAndType) {
  TempContent content;
  // The names, tags and components come in pairs on purpose: two objects named Wheel, one nested
  // and one a root, two tagged PlayerCollider and two with a Spy, with one of each of the latter
  // pairs on the inactive Spare.
  content.scene("S", R"({"objects": [
    {"name": "Car", "tag": "PlayerMain", "children": [
      {"name": "Body", "tag": "PlayerCollider", "children": [{"name": "Wheel", "components": [{"type": "Spy", "label": "w"}]}]},
      {"name": "Spare", "active": false, "tag": "PlayerCollider", "components": [{"type": "Spy", "label": "spare"}]}]},
    {"name": "Wheel", "tag": "Prop"}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");

  GameObject* car = GameObject::Find("Car");
  GameObject* wheel = GameObject::Find("Car/Body/Wheel");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(wheel, nullptr);
  // A bare name matches at any depth, and the tree under Car is walked before the next root.
  EXPECT_EQ(GameObject::Find("Wheel"), wheel) << "the first in scene order";
  EXPECT_EQ(GameObject::Find("Spare"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::Find("Car/Spare"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("PlayerCollider")->name, "Body");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("PlayerCollider").size(), 1u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Spy>().size(), 1u);
  EXPECT_EQ(GameObject::FindObjectsOfType<Spy>(true).size(), 2u);

  EXPECT_EQ(car->GetComponentInChildren<Spy>(), wheel->GetComponent<Spy>());
  EXPECT_EQ(car->GetComponentsInChildren<Spy>(true).size(), 2u);
  EXPECT_EQ(wheel->GetComponentInParent<Transform>(), &wheel->transform()) << "the object itself comes first";
  EXPECT_EQ(wheel->transform().root(), &car->transform());
  // The search goes upwards only, so the Spy on Wheel, a child of Body, does not count.
  EXPECT_EQ(GameObject::Find("Car/Body")->GetComponentInParent<Spy>(), nullptr);

  // Wheel's own flag stays on, but with Body off it is inactive in the tree. Both Spies are now
  // out of reach, and the name Wheel leads to the root one.
  wheel->transform().parent()->gameObject().SetActive(false);
  EXPECT_EQ(GameObject::FindObjectOfType<Spy>(), nullptr);
  EXPECT_EQ(GameObject::Find("Wheel")->tag, "Prop");
}

TEST(FindTest, AComponentLookupFollowsComponentsJoiningAndLeavingItsObject) {
  TempContent content;
  content.scene("S", R"({"objects": [{"name": "Car"}, {"name": "Other", "components": [{"type": "Spy", "label": "o"}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  GameObject* car = GameObject::Find("Car");
  GameObject* other = GameObject::Find("Other");

  ComponentLookup<Spy> lookup;
  // Asked before there is a Spy to find, so a lookup that held on to its first miss would fail on
  // the next check.
  EXPECT_EQ(lookup.get(*car), nullptr);
  Spy* first = car->AddComponent<Spy>();
  EXPECT_EQ(lookup.get(*car), first) << "found once it joined";
  Spy* second = car->AddComponent<Spy>();
  EXPECT_EQ(lookup.get(*car), first) << "the first of its type, as GetComponent";
  GameObject::Destroy(first);
  // Destroy takes effect when the frame ends, so a frame has to run before the component is gone.
  engine.runFrame(0.02f);
  EXPECT_EQ(lookup.get(*car), second) << "the next once the first left";
  EXPECT_EQ(lookup.get(*other), other->GetComponent<Spy>()) << "asked of another object, it looks there";
  // Copied after the lookup was last asked about the other object. Both copies then have to find
  // out by themselves that the car's second Spy left, and neither may return the destroyed one.
  ComponentLookup<Spy> copy = lookup;
  GameObject::Destroy(second);
  engine.runFrame(0.02f);
  EXPECT_EQ(lookup.get(*car), nullptr);
  EXPECT_EQ(copy.get(*car), nullptr);
}

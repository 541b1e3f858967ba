/*
 * Creates one object in a default engine and checks its name.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
TEST(Smoke, Creates) { ca::Engine e; auto* o = ca::GameObject::Create("a"); EXPECT_EQ(o->name, "a"); }

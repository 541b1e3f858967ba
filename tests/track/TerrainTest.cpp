// The ground round a course: flat where the course runs, hills beyond.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "track/Terrain.h"

namespace {

using namespace ca;

// A terrain on a live object, set as a course's: a straight road along z.
class TerrainTest : public ::testing::Test {
 protected:
  // The course is 41 points on x = 0, ten apart. The settings are written after AddComponent, when
  // the terrain has already woken, so they show only in later calls of heightAt and build.
  Terrain* make() {
    Terrain* t = GameObject::Create("Terrain")->AddComponent<Terrain>();
    t->size = {600, 600};
    t->cellSize = 10;
    t->seed = 3;
    t->hillHeight = 40;
    t->flatRadius = 30;
    t->rise = 60;
    for (float z = -200; z <= 200; z += 10) t->keepFlat.push_back({0, 0, z});
    return t;
  }
  Engine engine;
};

TEST_F(TerrainTest, FlatAlongTheCourseAndHillyWellAwayFromIt) {
  Terrain& t = *make();
  float highest = -1;
  for (float z = -200; z <= 200; z += 7) {
    // The step of 7 also samples between the course points. At worst a sample is 5 along and 29
    // across from the nearest one, about 29.4 away, still inside the flat radius of 30.
    for (float x : {-29.0f, -10.0f, 0.0f, 15.0f, 29.0f}) EXPECT_LE(t.heightAt(x, z), 0.0f) << x << ", " << z;
    // The maximum is kept because a single spot may happen to lie in a dip.
    for (float x : {-250.0f, -180.0f, 180.0f, 250.0f}) highest = std::max(highest, t.heightAt(x, z));
  }
  EXPECT_GT(highest, 10.0f) << "hills rise beyond the flat ground";
  EXPECT_LE(highest, 40.0f);
  // Just past the flat ground it rises gently, not as a wall.
  EXPECT_LT(t.heightAt(35, 0), 3.0f);
}

TEST_F(TerrainTest, TheGridIsBoundedHoweverLargeOrFineTheSettings) {
  Terrain& t = *make();
  t.size = {1e7f, 1e7f};
  // A cell size of zero asks for endlessly many cells, so the number of vertices per side has to
  // be capped at kMaxSide.
  t.cellSize = 0.0f;
  auto mesh = t.build();
  EXPECT_LE(mesh->vertexCount(), Terrain::kMaxSide * Terrain::kMaxSide);
  EXPECT_TRUE(mesh->IsConsistent());
  t.size = {-5, 0};
  EXPECT_TRUE(t.build()->IsConsistent());
}

TEST_F(TerrainTest, TheSameSeedBuildsTheSameGroundAndItFacesUp) {
  auto ma = make()->build(), mb = make()->build();
  EXPECT_EQ(ma->vertices().size(), mb->vertices().size());
  // Compared exactly, since equal seeds and settings must give equal floats; every 97th vertex is
  // sample enough.
  for (size_t i = 0; i < ma->vertices().size(); i += 97) EXPECT_EQ(ma->vertices()[i].y, mb->vertices()[i].y);
  // ASSERT stops at the first bad normal instead of reporting each one.
  for (const Vector3& n : ma->normals()) ASSERT_GT(n.y, 0.0f) << "a normal points down: the ground would be dark";
}

TEST_F(TerrainTest, WakingBuildsTheMeshAndASolidGround) {
  GameObject* o = GameObject::Create("Terrain");
  // The filter has to be there before the terrain, which puts its mesh into it on waking. The
  // collider is not added here, so finding one shows that the terrain added it.
  o->AddComponent<MeshFilter>();
  o->AddComponent<Terrain>();
  EXPECT_TRUE(o->GetComponent<MeshFilter>()->mesh) << "built on waking";
  EXPECT_GT(o->GetComponent<MeshFilter>()->mesh->vertexCount(), 100);
  EXPECT_TRUE(o->GetComponent<MeshCollider>());
}

}  // namespace

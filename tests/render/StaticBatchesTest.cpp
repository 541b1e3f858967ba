// The static mesh renderers merged into world-space meshes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatches.h"

namespace {

using namespace ca;

class StaticBatchesTest : public ::testing::Test {
 protected:
  MeshRenderer* piece(const char* material, Vector3 at, bool isStatic = true) {
    GameObject* o = GameObject::Create("Piece");
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale({2, 1, 1});
    o->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Cube");
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = AssetLoader<Material>::Load(material);
    r->isStatic = isStatic;
    o->SetActive(false);  // counted from when it goes live
    o->SetActive(true);
    return r;
  }
  Engine engine;
  StaticBatches batches;
};

TEST_F(StaticBatchesTest, OneMeshPerMaterialAndGroundSquareInWorldSpace) {
  piece("Lit/#ff0000", {1, 0, 1});
  piece("Lit/#ff0000", {5, 2, 3});
  piece("Lit/#00ff00", {1, 0, 1});
  piece("Lit/#ff0000", {1 + StaticBatches::kCell, 0, 1});  // the next square
  piece("Lit/#ff0000", {9, 0, 9}, false);                   // draws on its own
  bool rebuilt = false;
  const auto& list = batches.current(&rebuilt);
  EXPECT_TRUE(rebuilt);
  ASSERT_EQ(list.size(), 3u);
  size_t twoCubes = 0;
  for (const auto& b : list) {
    if (b.mesh->vertexCount() == 2 * Mesh::Cube()->vertexCount()) {
      ++twoCubes;
      // From x = 0 (the first cube, 2 wide, at 1) to 6 (the second at 5), y up to 2.5.
      EXPECT_NEAR(b.bounds.min().x, 0, 1e-4);
      EXPECT_NEAR(b.bounds.max().x, 6, 1e-4);
      EXPECT_NEAR(b.bounds.max().y, 2.5f, 1e-4);
    }
  }
  EXPECT_EQ(twoCubes, 1u);
  batches.current(&rebuilt);
  EXPECT_FALSE(rebuilt) << "nothing changed";
}

TEST_F(StaticBatchesTest, ARendererThatGoesOrComesRebuildsTheMeshes) {
  MeshRenderer* a = piece("Lit/#ff0000", {1, 0, 1});
  piece("Lit/#00ff00", {1, 0, 1});
  EXPECT_EQ(batches.current().size(), 2u);
  uint64_t generation = batches.generation();
  a->gameObject().SetActive(false);
  bool rebuilt = false;
  EXPECT_EQ(batches.current(&rebuilt).size(), 1u);
  EXPECT_TRUE(rebuilt);
  EXPECT_GT(batches.generation(), generation);
  a->gameObject().SetActive(true);
  EXPECT_EQ(batches.current(&rebuilt).size(), 2u);
  EXPECT_TRUE(rebuilt);
  a->setEnabled(false);  // the renderer alone
  EXPECT_EQ(batches.current().size(), 1u);
}

// A piece wider than a square (the terrain) is cut along the squares, every
// triangle kept once; one that only straddles a border stays whole.
TEST_F(StaticBatchesTest, APieceWiderThanASquareIsCutAlongTheSquares) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setLocalScale({20, 1, 20});  // 200 m a side in cells of 20 m, from -100 to 100
  ground->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
  auto* r = ground->AddComponent<MeshRenderer>();
  r->material = AssetLoader<Material>::Load("Lit/#00ff00");
  r->isStatic = true;
  ground->SetActive(false);
  ground->SetActive(true);
  MeshRenderer* straddling = piece("Lit/#ff0000", {StaticBatches::kCell, 0, 1});  // from x = 63 to 65
  size_t triangles = 0, squares = 0;
  for (const auto& b : batches.current()) {
    if (b.material == straddling->material.shared()) {
      EXPECT_EQ(b.mesh->vertexCount(), Mesh::Cube()->vertexCount()) << "the straddling piece is whole";
      continue;
    }
    ++squares;
    triangles += b.mesh->triangles().size() / 3;
    // A square of 64 m, plus the ground cells whose middle lies inside it.
    EXPECT_LE(b.bounds.size().x, StaticBatches::kCell + 20 + 1e-3f);
    EXPECT_LE(b.bounds.size().z, StaticBatches::kCell + 20 + 1e-3f);
  }
  EXPECT_EQ(squares, 16u) << "-100 to 100 m crosses four squares each way";
  EXPECT_EQ(triangles, Mesh::Plane()->triangles().size() / 3);
}

}  // namespace

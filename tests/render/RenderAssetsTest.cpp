// Render assets named in scene files: built-in names, content files, sharing, errors.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Members are destroyed in reverse order, so the engine goes before the folder it was given. A
// test writes its files into content first and then calls start(), so they are in place when the
// engine comes up.
class RenderAssets_ : public ::testing::Test {
 protected:
  TempContent content;
  std::unique_ptr<Engine> engine;
  // Assigning over a live engine would construct the new one before destroying the old, so a test
  // that starts more than once resets the pointer first.
  void start() { engine = std::make_unique<Engine>(Engine::Settings{content.dir()}); }
};

// The content folder holds no asset files while the first names load, so each of them has to come
// from the built-in set.
TEST_F(RenderAssets_, BuiltInNamesResolveAndColourNamesParse) {
  start();
  for (const char* name : {"Default", "Unlit", "Skidmarks", "Sky", "Particle", "ParticleAdditive"})
    EXPECT_TRUE(RenderAssets::LoadMaterial(name)) << name;
  for (const char* name : {"Cube", "Sphere", "Cylinder", "Plane", "Quad"}) EXPECT_TRUE(RenderAssets::LoadMesh(name)) << name;
  for (const char* name : {"White", "Black", "Checker", "SoftParticle"}) EXPECT_TRUE(RenderAssets::LoadTexture(name)) << name;
  for (const char* name : {"White", "Circle", "Checker"}) EXPECT_TRUE(RenderAssets::LoadSprite(name)) << name;

  // A name of the form shader/#rrggbb needs no file: the part before the slash picks the shader
  // and the hex digits give the colour. For ff8000 the green byte is 0x80 = 128, hence 128 / 255,
  // about 0.502.
  auto orange = RenderAssets::LoadMaterial("Lit/#ff8000");
  ASSERT_TRUE(orange);
  EXPECT_EQ(orange->shader, Shader::Lit);
  EXPECT_NEAR(orange->color.g, 128 / 255.0f, 1e-3);
  // Eight digits carry alpha in the last pair, here 0x80 = 128. The comparison is exact, so the
  // loader has to arrive at the very same float as 128 / 255.0f.
  EXPECT_EQ(RenderAssets::LoadMaterial("Unlit/#00ff0080")->color.a, 128 / 255.0f);
  EXPECT_EQ(RenderAssets::LoadMaterial("Skidmarks")->shader, Shader::VertexColorAlpha);

  LogCapture log;
  // Three ways to miss: digits that are not hex, a shader that does not exist, and a mesh name
  // that is neither built in nor a file. Each load has to give back an empty pointer, since an
  // exception would fail the test.
  EXPECT_FALSE(RenderAssets::LoadMaterial("Lit/#zzz"));
  EXPECT_FALSE(RenderAssets::LoadMaterial("Glass/#ffffff"));
  EXPECT_FALSE(RenderAssets::LoadMesh("Teapot"));
  // Names are file names, never paths out of the content folder.
  content.file("secret.json", R"({"shader": "Unlit"})");
  EXPECT_FALSE(RenderAssets::LoadMaterial("../secret"));
}

TEST_F(RenderAssets_, MaterialsAreSharedByNameWhileHeld) {
  // The tiling pair is expected in the material's mainTextureScale, and mainTexture names a
  // built-in texture rather than a file.
  content.file("materials/Road.json", R"({"shader": "Lit", "color": [0.2, 0.2, 0.2], "mainTexture": "Checker", "tiling": [4, 8]})");
  content.scene("S", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "material": "Road"}]},
    {"name": "B", "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "material": "Road"}]}]})");
  start();
  engine->scenes().loadNow("S");
  auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
  auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a->material);
  // Comparing raw pointers shows that both renderers hold one object; two equal copies would fail
  // here.
  EXPECT_EQ(a->material.get(), b->material.get());
  EXPECT_EQ(a->material->mainTextureScale, (Vector2{4, 8}));
  // The material still holds the texture at this point, so loading it again by name must return
  // that same instance.
  EXPECT_EQ(a->material->mainTexture.get(), RenderAssets::LoadTexture("Checker").get());
  // A change through one renderer shows on the other.
  a->material->color = Color::red();
  EXPECT_EQ(b->material->color, Color::red());
  EXPECT_EQ(GameObject::Find("A")->GetComponent<MeshFilter>()->mesh.get(), GameObject::Find("B")->GetComponent<MeshFilter>()->mesh.get());
}

TEST_F(RenderAssets_, ABadAssetFileFailsTheSceneLoudly) {
  struct Case {
    const char* file;
    const char* text;
    const char* logged;
  };
  // In order: a shader that does not exist, a misspelt key, a string where a colour array belongs,
  // a texture that cannot be found, and JSON cut off in the middle. For the last one only the
  // file's path is expected in the log, not the wording of the parse error.
  const Case cases[] = {
      {"materials/Bad.json", R"({"shader": "Glass"})", "\"shader\": expected Lit"},
      {"materials/Bad.json", R"({"colour": [1, 0, 0]})", "unknown key \"colour\""},
      {"materials/Bad.json", R"({"color": "red"})", "\"color\""},
      {"materials/Bad.json", R"({"mainTexture": "Nowhere"})", "no texture named \"Nowhere\""},
      {"materials/Bad.json", R"({"shader": )", "materials/Bad.json"},
  };
  content.scene("S", R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "material": "Bad"}]}]})");
  // Every case overwrites the one materials/Bad.json that the scene refers to, and loads it with a
  // fresh engine.
  for (const Case& c : cases) {
    content.file(c.file, c.text);
    start();
    // The capture lives for one pass of the loop, so a message from an earlier case cannot satisfy
    // this one.
    LogCapture log;
    EXPECT_THROW(engine->scenes().loadNow("S"), SceneError) << c.text;
    EXPECT_TRUE(log.contains(c.logged)) << c.text;
    // Ends this engine before start() constructs the next one.
    engine.reset();
  }
}

TEST_F(RenderAssets_, MeshFilesCarryTheirArraysAndMustAgree) {
  // The file gives no normals, so those checked below have to be worked out from the triangle.
  content.file("meshes/Tri.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2],
                                        "colors": [[1,0,0],[0,1,0],[0,0,1]], "uv": [[0,0],[0,1],[1,0]]})");
  // Two vertices allow the indices 0 and 1, and the triangle asks for 2.
  content.file("meshes/Broken.json", R"({"vertices": [[0,0,0],[0,1,0]], "triangles": [0,1,2]})");
  start();
  auto tri = RenderAssets::LoadMesh("Tri");
  ASSERT_TRUE(tri);
  EXPECT_EQ(tri->vertexCount(), 3);
  EXPECT_EQ(tri->colors()[2], Color(0, 0, 1));
  // Normals come from the winding: clockwise seen from -Z faces -Z.
  ASSERT_EQ(tri->normals().size(), 3u);
  // The edges from vertex 0 are (0,1,0) and (1,0,0); their cross product is (0,0,-1).
  EXPECT_NEAR(tri->normals()[0].z, -1.0f, 1e-5);
  LogCapture log;
  EXPECT_FALSE(RenderAssets::LoadMesh("Broken"));
  EXPECT_TRUE(log.contains("triangle index 2 outside 2 vertices"));
}

TEST_F(RenderAssets_, PngTexturesKeepTheBottomRowFirst) {
  // A 2×2 picture: top row red, bottom row blue (files list the top row first).
  const uint8_t px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  // stbi_write_png opens the file but makes no folders, and content.file() creates textures/ only
  // further down.
  std::filesystem::create_directories(content.dir() / "textures");
  // The last argument is the stride in bytes: 2 pixels of 4 channels make 8.
  ASSERT_TRUE(stbi_write_png((content.dir() / "textures/Flag.png").string().c_str(), 2, 2, 4, px, 8));
  content.file("textures/Junk.png", "not a picture");
  start();
  auto flag = RenderAssets::LoadTexture("Flag");
  ASSERT_TRUE(flag);
  // Row 0 is the bottom one, so (0, 0) is blue, from the end of px, and (1, 1) is red, from its
  // start.
  EXPECT_EQ(flag->GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(flag->GetPixel(1, 1), Color(1, 0, 0, 1));
  // A sprite of the same name falls back to the texture.
  EXPECT_EQ(RenderAssets::LoadSprite("Flag")->texture.get(), flag.get());
  LogCapture log;
  EXPECT_FALSE(RenderAssets::LoadTexture("Junk"));
  EXPECT_TRUE(log.contains("textures/Junk.png\" cannot be read"));
}

}  // namespace

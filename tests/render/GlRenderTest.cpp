// The OpenGL renderer in a real (hidden) window: what each camera sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occluder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"
#include "support/Display.h"

namespace {

using namespace ca;

struct Rgb {
  int r, g, b;
};

class GlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    CA_SKIP_WITHOUT_DISPLAY();
    window = SdlWindow::Open({"render test", 160, 90, false, false});
    ASSERT_TRUE(window);
    renderer = std::make_unique<gl::GlRenderer>(*window);
    ASSERT_TRUE(renderer->ok());
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    Screen::width = 1280;
    Screen::height = 720;
  }
  Camera* camera(Color background, float depth = 0) {
    auto* c = GameObject::Create("Camera")->AddComponent<Camera>();
    c->transform().setLocalPosition({0, 0, -10});
    c->backgroundColor = background;
    c->depth = depth;
    return c;
  }
  GameObject* box(const char* material, Vector3 at, int layer = 0) {
    GameObject* o = GameObject::Create("Box");
    o->setLayer(layer);
    o->transform().setLocalPosition(at);
    o->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Cube");
    o->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load(material);
    return o;
  }
  Rgb at(float fx, float fy) {
    if (picture.rgba.empty()) picture = renderer->Capture(1);
    int x = static_cast<int>(fx * (picture.width - 1)), y = static_cast<int>(fy * (picture.height - 1));
    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  void redraw() { picture = {}; }
  // The red of the picture where `cam` sees the world point.
  int redSeen(Camera& cam, Vector3 world) {
    Vector3 v = cam.WorldToViewportPoint(world, 160.0f / 90.0f);
    return at(v.x, 1 - v.y).r;
  }
  // A white lit ground plane, `scale` times the 10 m plane.
  GameObject* whiteGround(float scale) {
    GameObject* plane = GameObject::Create("Ground");
    plane->transform().setLocalScale({scale, 1, scale});
    plane->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
    plane->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Lit/#ffffff");
    return plane;
  }
  // The sun, 45° down from -X: shadows fall towards +X, and light-space z is the world's.
  void addSun() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({45, 90, 0});
    sun->AddComponent<Light>();
  }
  // 20 m over the origin looking straight down, in a dim ambient light and the sun.
  Camera* overheadInTheSun() {
    GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Camera* cam = camera(Color::black());
    cam->transform().setLocalPosition({0, 20, 0});
    cam->transform().setEulerAngles({90, 0, 0});
    addSun();
    return cam;
  }
  // One white particle of `size` metres standing still at `at`.
  ParticleSystem* puff(Vector3 at, float size) {
    GameObject* o = GameObject::Create("Puff");
    o->transform().setLocalPosition(at);
    auto* p = o->AddComponent<ParticleSystem>();
    p->Stop();
    p->shape = ParticleShape::Box;
    p->boxSize = {0, 0, 0};
    p->startSpeed = 0;
    p->startSize = p->endSize = size;
    p->startColor = p->endColor = Color::white();
    p->Emit(1);
    return p;
  }
  // Static pieces are batched when they switch on.
  static void makeStatic(std::initializer_list<GameObject*> objects) {
    for (GameObject* o : objects) {
      o->GetComponent<MeshRenderer>()->isStatic = true;
      o->SetActive(false);
      o->SetActive(true);
    }
  }
  // A sky blue overhead, white at the horizon and red below it, with no haze.
  static std::shared_ptr<Material> blueWhiteRedSky() {
    auto sky = std::make_shared<Material>();
    sky->shader = Shader::Sky;
    sky->color = {0, 0, 1, 1};
    sky->horizonColor = {1, 1, 1, 1};
    sky->groundColor = {1, 0, 0, 1};
    GameObject::Create("Env")->AddComponent<RenderSettings>()->skybox = Asset<Material>("TestSky", sky);
    return sky;
  }
  // Standing 2 m over a wide green floor, looking along it (90° of view), in a
  // red haze of 0.01 a metre that does not thin with height.
  RenderSettings* hazyFloor() {
    Camera* cam = camera(Color::black());
    cam->transform().setLocalPosition({0, 2, 0});
    cam->transform().setEulerAngles({0, 0, 0});
    cam->fieldOfView = 90;
    cam->farClipPlane = 3000;
    auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = {1, 0, 0, 1};
    settings->fogDensity = 0.01f;
    settings->fogHeightFalloff = 0;
    settings->fogMax = 1;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().setLocalScale({300, 1, 300});
    floor->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
    floor->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Unlit/#00ff00");
    return settings;
  }

  Engine engine;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<gl::GlRenderer> renderer;
  gl::GlRenderer::Picture picture;
};

void ExpectNear(Rgb got, Rgb want, int tolerance = 6) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

TEST_F(GlRender, TheDeepestCameraDrawsItsBackground) {
  camera({1, 0, 0}, 0);
  Camera* blue = camera({0, 0, 1}, 2);
  ExpectNear(at(0.5f, 0.5f), {0, 0, 255});
  blue->setEnabled(false);
  redraw();
  ExpectNear(at(0.5f, 0.5f), {255, 0, 0});
  blue->setEnabled(true);
  blue->gameObject().SetActive(false);
  redraw();
  ExpectNear(at(0.5f, 0.5f), {255, 0, 0});
}

TEST_F(GlRender, MeshesSitWhereTheCameraLooksAndSkyFillsTheRest) {
  camera(Color::black());
  auto sky = std::make_shared<Material>();
  sky->shader = Shader::Sky;
  sky->color = sky->horizonColor = sky->groundColor = {0, 1, 0, 1};
  auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
  settings->skybox = Asset<Material>("TestSky", sky);
  box("Unlit/#ff0000", {-2, 0, 0});
  box("Unlit/#0000ff", {2, 0, 0});
  // Red left of centre, blue right of it (+X is right), green sky at the edges.
  ExpectNear(at(0.5f - 0.1f, 0.5f), {255, 0, 0});
  ExpectNear(at(0.5f + 0.1f, 0.5f), {0, 0, 255});
  ExpectNear(at(0.02f, 0.02f), {0, 255, 0});
  ExpectNear(at(0.5f, 0.5f), {0, 255, 0});
  EXPECT_EQ(renderer->stats().drawn, 2);
}

TEST_F(GlRender, LitMaterialsShadeByTheSunAndTheAmbientLight) {
  camera(Color::black());
  auto* env = GameObject::Create("Env")->AddComponent<RenderSettings>();
  env->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  box("Lit/#ffffff", {0, 0, 0})->transform().setLocalScale({3, 3, 3});
  Rgb dark = at(0.5f, 0.5f);
  EXPECT_NEAR(dark.r, 51, 6);  // no sun: ambient only
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform().setEulerAngles({0, 0, 0});  // shining along +Z, straight onto the front face
  redraw();
  EXPECT_GE(at(0.5f, 0.5f).r, 250);
}

// A texture of a red and a blue half shows both halves across a box's face,
// laid by the mesh's coordinates or by the world's; without a texture the
// face shows the material's colour.
TEST_F(GlRender, ATextureShowsOnTheFaceAndNoTextureShowsTheColour) {
  camera(Color::black());
  auto halves = std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
  halves->filterMode = FilterMode::Point;
  auto material = std::make_shared<Material>();
  material->shader = Shader::Unlit;
  material->mainTexture = Asset<Texture>("Halves", halves);
  GameObject* face = box("Unlit/#ffffff", {0, 0, 0});
  face->transform().setLocalScale({3, 3, 3});
  face->GetComponent<MeshRenderer>()->material = Asset<Material>("Halves", material);
  auto expectHalves = [&](const char* laid) {
    Rgb left = at(0.46f, 0.5f), right = at(0.54f, 0.5f);
    EXPECT_EQ(left.g + right.g, 0) << laid;
    EXPECT_EQ(left.r + right.r, 255) << laid << ": one half red";
    EXPECT_EQ(left.b + right.b, 255) << laid << ": the other blue";
  };
  expectHalves("by the mesh");
  material->worldScale = 3;  // one tile across the 3 m face
  redraw();
  expectHalves("by the world");
  material->mainTexture = {};
  material->color = {0, 1, 0, 1};
  redraw();
  ExpectNear(at(0.5f, 0.5f), {0, 255, 0});
}

// The material's colour, the mesh's vertex colours and the texture multiply,
// textured or not, lit or not.
TEST_F(GlRender, TheMaterialsColourTintsTheVertexColoursAndTheTexture) {
  camera(Color::black());
  auto mesh = Mesh::Cube();
  mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color{1, 0.5f, 1, 1}));
  auto material = std::make_shared<Material>();
  material->shader = Shader::Unlit;
  material->color = {0.5f, 1, 1, 1};
  GameObject* face = box("Unlit/#ffffff", {0, 0, 0});
  face->transform().setLocalScale({3, 3, 3});
  face->GetComponent<MeshFilter>()->mesh = Asset<Mesh>("Tinted", mesh);
  face->GetComponent<MeshRenderer>()->material = Asset<Material>("Tinted", material);
  ExpectNear(at(0.5f, 0.5f), {128, 128, 255}, 2);
  material->mainTexture = Asset<Texture>("Yellowish", Texture::Solid({1, 1, 0.5f, 1}));
  redraw();
  ExpectNear(at(0.5f, 0.5f), {128, 128, 128}, 2);
  material->shader = Shader::Lit;  // the camera looks along the default sun: the face is in the ambient light alone
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {1, 1, 1, 1};
  redraw();
  ExpectNear(at(0.5f, 0.5f), {128, 128, 128}, 2);
}

// On a software rasteriser a soft picture is read from its nearest mip level
// (one bilinear read a pixel instead of two), within a few levels of colour
// of the blend; a sharp one keeps the blend, whose levels would show as bands.
TEST_F(GlRender, ASoftTextureReadFromOneMipLevelDrawsAsTheBlendOfTwoDoes) {
  if (!gl::SoftwareRasteriser()) GTEST_SKIP() << "graphics hardware keeps the blend for every picture";
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 2, 0});
  cam->fieldOfView = 90;
  cam->farClipPlane = 3000;
  auto painted = [](const std::function<int(int x, int y)>& grey) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        auto v = static_cast<uint8_t>(grey(x, y));
        rgba.insert(rgba.end(), {v, static_cast<uint8_t>(255 - v), 90, 255});
      }
    return std::make_shared<Texture>(128, 128, std::move(rgba));
  };
  const double k = 2 * 3.14159265358979 / 32;
  auto soft = painted([&](int x, int y) { return static_cast<int>(std::lround(128 + 6 * std::sin(k * x) * std::cos(k * y) + 4 * std::sin(k * 0.5 * (x + y)))); });
  auto stripes = painted([](int x, int) { return (x / 4) % 2 ? 230 : 20; });
  auto material = std::make_shared<Material>();
  material->shader = Shader::Unlit;
  material->mainTexture = Asset<Texture>("Soft", soft);
  material->mainTextureScale = {400, 400};  // from a few texels a pixel underfoot to hundreds at the horizon
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().setLocalScale({300, 1, 300});
  floor->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
  floor->AddComponent<MeshRenderer>()->material = Asset<Material>("Soft", material);
  auto minifying = [](const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, gl::Upload(t));
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
  };
  gl::GlRenderer::Picture one = renderer->Capture(1);
  EXPECT_EQ(minifying(*soft), GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::GlRenderer::Picture blend = renderer->Capture(1);
  ASSERT_EQ(one.rgba.size(), blend.rgba.size());
  int most = 0, differ = 0;
  for (size_t i = 0; i < one.rgba.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) {
      int d = std::abs(one.rgba[i + c] - blend.rgba[i + c]);
      most = std::max(most, d);
      differ += d > 0;
    }
  EXPECT_GT(differ, 0) << "the floor is minified, where the two reads differ";
  EXPECT_LE(most, gl::kUnseenMipStray + 1) << "a level of rounding over the stray";
  material->mainTexture = Asset<Texture>("Stripes", stripes);
  redraw();
  at(0.5f, 0.5f);
  EXPECT_EQ(minifying(*stripes), GL_LINEAR_MIPMAP_LINEAR);
}

// Seen from afar a fine red and blue checker blends to purple: the smaller
// levels of its texture hold the mean of the texels they cover, down to one
// texel, for sizes that halve evenly and sizes that do not.
TEST_F(GlRender, AFarTextureReadsTheMeanOfItsTexels) {
  camera(Color::black());
  struct Size {
    int width, height;
  };
  for (Size size : {Size{64, 64}, Size{63, 33}}) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        bool red = (x + y) % 2 == 0;
        rgba.insert(rgba.end(), {static_cast<uint8_t>(red ? 255 : 0), 0, static_cast<uint8_t>(red ? 0 : 255), 255});
      }
    auto material = std::make_shared<Material>();
    material->shader = Shader::Unlit;
    material->mainTexture = Asset<Texture>("Checker", std::make_shared<Texture>(size.width, size.height, std::move(rgba)));
    GameObject* face = box("Unlit/#ffffff", {0, 0, 0});
    face->transform().setLocalScale({2, 2, 2});  // about 16 pixels across: four texels or more a pixel
    face->GetComponent<MeshRenderer>()->material = Asset<Material>("Checker", material);
    redraw();
    ExpectNear(at(0.5f, 0.5f), {128, 0, 128}, 12);
    face->SetActive(false);
  }
}

// A 2 m box on a white plane, seen from straight above; the sun comes down at
// 45° from -X, so the box's shadow covers the ground from x = 1 to x = 3.
TEST_F(GlRender, TheSunsShadowDarkensTheGroundBehindABox) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  GameObject* plane = GameObject::Create("Ground");
  plane->transform().setLocalScale({3, 1, 3});
  plane->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
  auto* ground = plane->AddComponent<MeshRenderer>();
  ground->material = AssetLoader<Material>::Load("Lit/#ffffff");
  GameObject* b = box("Lit/#ffffff", {0, 1, 0});
  b->transform().setLocalScale({2, 2, 2});
  auto* caster = b->GetComponent<MeshRenderer>();
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform().setEulerAngles({45, 90, 0});
  auto* sun = sunObject->AddComponent<Light>();

  auto seen = [&](Vector3 world) { return redSeen(*cam, world); };
  // Ambient 0.2 plus the sun at 45°: 0.2 + cos 45° of white, 231; in shadow the ambient alone, 51.
  const int lit = 231, dark = 51;
  EXPECT_NEAR(seen({2, 0, 0}), dark, 15) << "the middle of the shadow";
  EXPECT_NEAR(seen({2.6f, 0, 0.6f}), dark, 15);
  EXPECT_EQ(renderer->stats().shadowCasters, 2);  // the box, and the plane, all of whose faces look at the sun
  // The rest of the plane, the sun's side and beside the shadow, is fully lit,
  // and so is the box's top: no speckles of a surface shadowing itself.
  for (Vector3 p : {Vector3{-2.5f, 0, 0}, {-6, 0, -3}, {2, 0, 3}, {2, 0, -3}, {5, 0, 0}, {7, 0, 2}, {-8, 0, 4}, {0, 2, 0}})
    EXPECT_NEAR(seen(p), lit, 6) << "at " << p.x << ", " << p.y << ", " << p.z;

  // Each switch that takes the shadow away leaves the same ground lit.
  struct Case {
    const char* what;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"the light casts no shadows", [&] { sun->shadows = LightShadows::None; }},
      {"the box casts none", [&] { caster->castShadows = false; }},
      {"the ground receives none", [&] { ground->receiveShadows = false; }},
      {"the box is unlit", [&] { caster->material = AssetLoader<Material>::Load("Unlit/#ffffff"); }},
  };
  for (const Case& c : cases) {
    c.apply();
    redraw();
    EXPECT_NEAR(seen({2, 0, 0}), lit, 6) << c.what;
    EXPECT_NEAR(seen({2.6f, 0, 0.6f}), lit, 6) << c.what;
    sun->shadows = LightShadows::Soft;
    caster->castShadows = true;
    ground->receiveShadows = true;
    caster->material = AssetLoader<Material>::Load("Lit/#ffffff");
  }
  redraw();
  EXPECT_NEAR(seen({2, 0, 0}), dark, 15) << "every switch back on";
}

// A 6 m wall running away from a camera 20 m up, the sun at 45° from -X: its
// shadow lies along the ground, dark through the middle of the view's square
// and fading out towards its far edge (about 80 m out), gone beyond it though
// the kept map of the still casters reaches farther. A ground of two huge
// triangles shades it as a ground of small ones does.
TEST_F(GlRender, AShadowFadesOutAtTheEdgeOfTheViewsSquareOnBigTrianglesAsOnSmallOnes) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 20, 0});
  cam->transform().setEulerAngles({30, 0, 0});
  cam->fieldOfView = 60;
  GameObject* wall = box("Lit/#ffffff", {0, 3, 150});
  wall->transform().setLocalScale({0.5f, 6, 400});
  addSun();
  GameObject* plane = GameObject::Create("Ground");
  plane->transform().setLocalScale({30, 1, 30});
  auto* filter = plane->AddComponent<MeshFilter>();
  plane->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Lit/#ffffff");

  const float along[] = {25, 40, 60, 70, 78, 82, 95, 100};
  auto shade = [&](int cells) {
    filter->mesh = Asset<Mesh>("Ground", Mesh::Plane(cells));
    redraw();
    std::vector<int> reds;
    for (float z : along) reds.push_back(redSeen(*cam, {3.25f, 0, z}));
    return reds;
  };
  std::vector<int> big = shade(1), small = shade(150);
  const int lit = 231, dark = 51;
  for (size_t i = 0; i < std::size(along); ++i) {
    EXPECT_NEAR(big[i], small[i], 8) << along[i] << " m out";
    if (along[i] <= 60) {
      EXPECT_NEAR(big[i], dark, 15) << along[i] << " m out, in the middle of the square";
    } else if (along[i] >= 95) {
      EXPECT_NEAR(big[i], lit, 6) << along[i] << " m out, past its edge";
    }
  }
}

TEST_F(GlRender, LayerCullDistancesHideFarObjects) {
  Camera* cam = camera(Color::black());
  box("Unlit/#ffffff", {0, 0, 30}, 14)->transform().setLocalScale({8, 8, 1});
  ExpectNear(at(0.5f, 0.5f), {255, 255, 255});
  cam->layerCullDistances[14] = 20;
  redraw();
  ExpectNear(at(0.5f, 0.5f), {0, 0, 0});
  EXPECT_EQ(renderer->stats().culled, 1);
  cam->layerCullDistances[14] = 0;  // back to the far plane
  cam->farClipPlane = 30;
  redraw();
  ExpectNear(at(0.5f, 0.5f), {0, 0, 0});
}

TEST_F(GlRender, VertexColourAlphaMarksDarkenTheGround) {
  camera(Color::white());
  // One quad facing the camera, built from arrays as skid marks are: black at alpha 0.5.
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-3, -3, 0}, {3, -3, 0}, {-3, 3, 0}, {3, 3, 0}});
  mesh->SetNormals(std::vector<Vector3>(4, Vector3::back()));
  mesh->SetTangents(std::vector<Vector4>(4, Vector4{1, 0, 0, 1}));
  mesh->SetColors(std::vector<Color>(4, Color{0, 0, 0, 0.5f}));
  mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->SetTriangles({0, 2, 1, 2, 3, 1});
  GameObject* marks = GameObject::Create("Marks");
  marks->AddComponent<MeshFilter>()->mesh = Asset<Mesh>("marks", mesh);
  marks->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Skidmarks");
  ExpectNear(at(0.5f, 0.5f), {128, 128, 128}, 8);
  ExpectNear(at(0.02f, 0.5f), {255, 255, 255});
  // A rebuilt mesh shows on the next frame.
  mesh->SetColors(std::vector<Color>(4, Color{0, 0, 0, 1}));
  redraw();
  ExpectNear(at(0.5f, 0.5f), {0, 0, 0}, 8);
}

TEST_F(GlRender, ParticlesShowWhileTheyLive) {
  camera(Color::black());
  ParticleSystem* p = puff({0, 0, 0}, 4);
  p->Clear();
  p->startLifetime = 0.5f;
  p->Emit(1);
  EXPECT_GT(at(0.5f, 0.5f).r, 200);
  EXPECT_EQ(renderer->stats().particles, 1);
  engine.runFor(0.6f);
  redraw();
  EXPECT_EQ(at(0.5f, 0.5f).r, 0);
}

// A puff a few metres before the lens covers at most half the view's height
// (its maxParticleSize): the start's tyre smoke drifting past the chase
// camera would otherwise cover the screen many times over.
TEST_F(GlRender, AParticleNearTheCameraCoversAtMostItsShareOfTheView) {
  camera(Color::black());
  ParticleSystem* p = puff({0, 0, -8}, 6);  // 2 m before the camera, whose view is 2.3 m high there
  EXPECT_GT(at(0.5f, 0.5f).r, 200);
  EXPECT_EQ(at(0.5f, 0.2f).r, 0) << "above the half of the view it may cover";
  EXPECT_EQ(at(0.5f, 0.8f).r, 0);
  p->maxParticleSize = 2;
  redraw();
  EXPECT_GT(at(0.5f, 0.2f).r, 100) << "allowed twice the view, it covers it";
}

// A white puff far out in the red haze takes the haze of its distance.
TEST_F(GlRender, AFarParticleFadesIntoTheHaze) {
  hazyFloor();
  puff({0, 8, 100}, 20);
  // 1 - e^(-0.01 × 100) of red haze over the white, the soft disc's own
  // alpha over the black behind: green and blue are what the haze leaves of red.
  float haze = 1 - std::exp(-0.01f * 100);
  Vector3 v = Camera::main()->WorldToViewportPoint({0, 8, 100}, 160.0f / 90.0f);
  Rgb c = at(v.x, 1 - v.y);
  EXPECT_GT(c.r, 180);
  EXPECT_NEAR(static_cast<float>(c.g) / static_cast<float>(c.r), 1 - haze, 0.02f);
  EXPECT_EQ(c.g, c.b);
}

TEST_F(GlRender, ScreenshotsAreMultiplesOfTheScreen) {
  camera({0, 0, 1});
  auto p = renderer->Capture(3);
  EXPECT_EQ(p.width, 480);
  EXPECT_EQ(p.height, 270);
  EXPECT_TRUE(renderer->Capture(1000).rgba.empty());
}

// A box ahead is drawn; one behind the camera and one far to the side are
// dropped before drawing, and come back once the camera turns to them.
TEST_F(GlRender, FrustumCullingDropsWhatIsOutOfViewAndKeepsWhatIsIn) {
  Camera* cam = camera(Color::black());
  box("Unlit/#ff0000", {0, 0, 0});
  box("Unlit/#00ff00", {0, 0, -30});
  box("Unlit/#0000ff", {40, 0, -10});
  ExpectNear(at(0.5f, 0.5f), {255, 0, 0});
  EXPECT_EQ(renderer->stats().drawn, 1);
  EXPECT_EQ(renderer->stats().culled, 2);
  cam->transform().setEulerAngles({0, 90, 0});  // towards +X
  redraw();
  ExpectNear(at(0.5f, 0.5f), {0, 0, 255});
  EXPECT_EQ(renderer->stats().drawn, 1);
  EXPECT_EQ(renderer->stats().culled, 2);
}

// A slab over the ground with an occluder through its middle, seen from
// 10 m up with a wide view: what lies wholly behind the slab is left out,
// what reaches past its edge, lies beside it or in front of it is drawn,
// and the picture is the same to the pixel as without the occluder, shadows
// included (the hidden box still casts one into view).
TEST_F(GlRender, WhatLiesWhollyBehindAnOccluderIsLeftOutAndThePictureIsTheSame) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  cam->fieldOfView = 90;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().setEulerAngles({20, 90, 0});  // from -X, low: shadows fall far towards +X
  sun->AddComponent<Light>();
  whiteGround(4);
  GameObject* slab = box("Unlit/#ffffff", {0, 5, 0});
  slab->transform().setLocalScale({10, 0.2f, 10});
  slab->GetComponent<MeshRenderer>()->castShadows = false;
  auto* occluder = slab->AddComponent<Occluder>();
  occluder->size = {0.98f, 0, 0.98f};
  // Under the slab, a tall dark box whose shadow reaches out past the slab's edge into view.
  GameObject* hidden = box("Lit/#202020", {3, 2, 0});
  hidden->transform().setLocalScale({1, 4, 1});
  GameObject* straddling = box("Unlit/#00ff00", {-10.3f, 0.5f, 0});  // half out past the slab's edge as seen
  GameObject* beside = box("Unlit/#0000ff", {-14, 0.5f, 0});
  GameObject* over = box("Unlit/#ff00ff", {-2, 7, -2});  // between the eye and the slab
  Vector3 shadowOnGround{12, 0, 0};  // beyond the slab's edge (seen at 10.2 m); the shadow reaches 14.5 m

  gl::GlRenderer::Picture culled = renderer->Capture(1);
  EXPECT_EQ(renderer->stats().occluded, 1);
  EXPECT_EQ(renderer->stats().drawn, 5) << "the ground, the slab and the three boxes in view";
  EXPECT_EQ(renderer->stats().shadowCasters, 2) << "the hidden box casts its shadow, so does the ground";
  picture = culled;
  EXPECT_LT(redSeen(*cam, shadowOnGround), 80) << "the hidden box's shadow shows on the ground";
  EXPECT_GT(redSeen(*cam, {shadowOnGround.x, 0, 3}), 120) << "beside it the ground is lit";
  ExpectNear(at(0.5f, 0.5f), {255, 255, 255});
  Vector3 edge = cam->WorldToViewportPoint({-10.7f, 1, 0}, 160.0f / 90.0f);
  ExpectNear(at(edge.x, 1 - edge.y), {0, 255, 0});
  Vector3 far = cam->WorldToViewportPoint({-14, 1, 0}, 160.0f / 90.0f);
  ExpectNear(at(far.x, 1 - far.y), {0, 0, 255});
  Vector3 near = cam->WorldToViewportPoint({-2, 7.5f, -2}, 160.0f / 90.0f);
  ExpectNear(at(near.x, 1 - near.y), {255, 0, 255});

  occluder->setEnabled(false);
  gl::GlRenderer::Picture whole = renderer->Capture(1);
  EXPECT_EQ(renderer->stats().occluded, 0);
  EXPECT_EQ(renderer->stats().drawn, 6);
  EXPECT_EQ(culled.rgba, whole.rgba) << "leaving the hidden box out changes no pixel";
  occluder->setEnabled(true);

  // Seen from below, it hides what lies above it.
  cam->transform().setLocalPosition({0, -10, 0});
  cam->transform().setEulerAngles({-90, 0, 0});
  hidden->transform().setLocalPosition({0, 8, 0});
  culled = renderer->Capture(1);
  EXPECT_EQ(renderer->stats().occluded, 2) << "the box over it and the one between";
  occluder->setEnabled(false);
  whole = renderer->Capture(1);
  EXPECT_EQ(culled.rgba, whole.rgba);
  occluder->setEnabled(true);
  (void)straddling, (void)beside, (void)over;
}

// An occluder is used only while its slab surely stands between the eye and
// what it would hide: the slab drawn whole and opaque, the eye outside it by
// more than the near plane reaches, and the rectangle inside the mesh.
TEST_F(GlRender, AnOccluderIsNotUsedWhereItsSlabMayNotHide) {
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  GameObject* slab = box("Unlit/#ffffff", {0, 5, 0});
  slab->transform().setLocalScale({10, 0.2f, 10});
  auto* occluder = slab->AddComponent<Occluder>();
  occluder->size = {0.9f, 0, 0.9f};
  auto* slabRenderer = slab->GetComponent<MeshRenderer>();
  auto seeThrough = std::make_shared<Material>(*slabRenderer->material.get());
  seeThrough->transparent = true;
  box("Unlit/#ff0000", {0, 0, 0});
  auto occluded = [&] {
    redraw();
    at(0.5f, 0.5f);
    return renderer->stats().occluded;
  };
  ASSERT_EQ(occluded(), 1);

  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  const Case cases[] = {
      {"the slab is not drawn", [&] { slabRenderer->setEnabled(false); }, [&] { slabRenderer->setEnabled(true); }},
      {"the slab is see-through", [&] { slabRenderer->material = Asset<Material>("SeeThrough", seeThrough); },
       [&] { slabRenderer->material = AssetLoader<Material>::Load("Unlit/#ffffff"); }},
      {"the slab's layer is drawn nearer than its far side", [&] { cam->layerCullDistances[0] = 9; },
       [&] { cam->layerCullDistances[0] = 0; }},
      {"the eye is inside the slab", [&] { cam->transform().setLocalPosition({0, 5, 0}); },
       [&] { cam->transform().setLocalPosition({0, 10, 0}); }},
      {"the near plane reaches into the slab", [&] { cam->transform().setLocalPosition({0, 5.3f, 0}); },
       [&] { cam->transform().setLocalPosition({0, 10, 0}); }},
      {"the rectangle is not flat", [&] { occluder->size = {0.9f, 0.1f, 0.9f}; }, [&] { occluder->size = {0.9f, 0, 0.9f}; }},
      {"the rectangle reaches out of the slab", [&] { occluder->size = {1.5f, 0, 0.9f}; },
       [&] { occluder->size = {0.9f, 0, 0.9f}; }},
      {"the eye is in the rectangle's plane", [&] { cam->transform().setLocalPosition({-20, 5, 0}); cam->transform().setEulerAngles({0, 90, 0}); },
       [&] { cam->transform().setLocalPosition({0, 10, 0}); cam->transform().setEulerAngles({90, 0, 0}); }},
  };
  LogCapture log;
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(occluded(), 0) << c.what;
    c.undo();
    EXPECT_EQ(occluded(), 1) << c.what << ", undone";
  }
  EXPECT_EQ(log.count("occluder on \"Box\" not used"), 1) << "the bad rectangle is told once";
}

// Static renderers are merged into a few meshes in world space; the picture
// is the same as when each draws on its own.
TEST_F(GlRender, MergedStaticGeometryDrawsTheSamePixelsAsSeparateRenderers) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.3f, 0.3f, 0.3f, 1};
  // All within one square of the merged meshes' ground grid.
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({32, 4, -6});
  cam->transform().setEulerAngles({15, 0, 0});
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().setEulerAngles({40, 30, 0});
  sun->AddComponent<Light>()->shadows = LightShadows::None;
  std::vector<GameObject*> pieces;
  const char* materials[] = {"Lit/#d04030", "Lit/#3080d0", "Lit/#e0e0e0"};
  for (int i = 0; i < 12; ++i) {
    GameObject* b = box(materials[i % 3], {28 + static_cast<float>(i % 4) * 2.5f, static_cast<float>(i / 4) * 1.5f - 1, static_cast<float>(i % 3)});
    b->transform().setLocalScale({1.2f, 0.6f + 0.1f * static_cast<float>(i), 1});
    b->transform().setEulerAngles({0, 17.0f * static_cast<float>(i), 8.0f * static_cast<float>(i % 2)});
    pieces.push_back(b);
  }
  gl::GlRenderer::Picture separate = renderer->Capture(1);
  EXPECT_EQ(renderer->stats().drawn, 12);
  EXPECT_EQ(renderer->stats().batches, 0);
  for (GameObject* p : pieces) {
    p->GetComponent<MeshRenderer>()->isStatic = true;
    p->SetActive(false);  // a static renderer counts from when it goes live
    p->SetActive(true);
  }
  gl::GlRenderer::Picture merged = renderer->Capture(1);
  EXPECT_EQ(renderer->stats().batches, 3) << "one mesh per material";
  EXPECT_EQ(renderer->stats().drawn, 3);
  ASSERT_EQ(separate.rgba.size(), merged.rgba.size());
  int differ = 0, lit = 0;
  for (size_t i = 0; i < separate.rgba.size(); i += 4) {
    bool same = true;
    for (size_t c = 0; c < 3; ++c) same = same && std::abs(separate.rgba[i + c] - merged.rgba[i + c]) <= 3;
    differ += !same;
    lit += separate.rgba[i] + separate.rgba[i + 1] + separate.rgba[i + 2] > 0;
  }
  EXPECT_GT(lit, 1000) << "the boxes fill a good part of the picture";
  EXPECT_LE(differ, 20) << "a few edge pixels may round differently";
  // Switched off, a static piece leaves the merged meshes.
  pieces[0]->SetActive(false);
  pieces[1]->SetActive(false);
  pieces[2]->SetActive(false);
  redraw();
  at(0.5f, 0.5f);
  EXPECT_EQ(renderer->stats().batches, 3);
  for (int i = 0; i < 12; i += 3) pieces[static_cast<size_t>(i)]->SetActive(false);
  redraw();
  at(0.5f, 0.5f);
  EXPECT_EQ(renderer->stats().batches, 2) << "no piece of the first material is left";
}

// Pixels across a sharp vertical edge that are neither of its two colours.
int SoftEdgePixels(const gl::GlRenderer::Picture& p, int row) {
  int n = 0;
  for (int x = 0; x < p.width; ++x) {
    int v = p.rgba[(static_cast<size_t>(row) * p.width + x) * 4];
    n += v > 20 && v < 235;
  }
  return n;
}

// Draws a one-pixel white column at x = 41 over the whole target, and notes its size.
struct ColumnOverlay : RenderOverlay {
  int width = 0, height = 0;
  void paint(int w, int h) override {
    width = w;
    height = h;
    glEnable(GL_SCISSOR_TEST);
    glScissor(41, 0, 1, h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
};

// A quarter render scale draws the 3D view at a quarter of the size and
// scales it up over the whole window, so a sharp edge blurs over several
// pixels (or, unfiltered, moves to the quarter view's grid) but stays about
// where it was, and the far corners show the scene; the user interface is
// still drawn at full size, its one-pixel column crisp.
TEST_F(GlRender, TheRenderScaleChangesTheSceneResolutionAndNotTheInterfaces) {
  camera(Color{0, 0, 1, 1});
  box("Unlit/#ffffff", {1.37f, 0, 0})->transform().setLocalScale({2, 20, 1});
  ColumnOverlay overlay;
  renderer->addOverlay(&overlay);
  auto pixel = [](const gl::GlRenderer::Picture& p, int x, int y) { return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4]; };
  // The first column of row 45 that is more than half the box's white.
  auto boxStart = [&](const gl::GlRenderer::Picture& p) {
    for (int x = 50; x < p.width; ++x)
      if (pixel(p, x, 45)[0] > 128) return x;
    return -1;
  };
  int sharpStart = -1;
  for (float scale : {1.0f, 0.25f}) {
    RenderQuality q;
    q.renderScale = scale;
    renderer->setQuality(q);
    gl::GlRenderer::Picture p = renderer->Capture(1);
    EXPECT_EQ(renderer->stats().sceneWidth, static_cast<int>(160 * scale)) << scale;
    EXPECT_EQ(renderer->stats().sceneHeight, static_cast<int>(std::lround(90 * scale))) << scale;
    EXPECT_EQ(overlay.width, 160) << scale;
    EXPECT_EQ(overlay.height, 90) << scale;
    if (scale == 1.0f) {
      EXPECT_LE(SoftEdgePixels(p, 45), 3);
      sharpStart = boxStart(p);
      EXPECT_NE(sharpStart % 4, 0) << "the full-size edge lies off the quarter view's pixel grid";
    } else {
      EXPECT_NEAR(boxStart(p), sharpStart, 2) << "the scaled view lies over the whole window";
      // Filtered, the quarter view's pixels blur into each other; on a
      // software rasteriser they are read unfiltered, as blocks of 4 x 4.
      if (gl::SoftwareRasteriser()) {
        EXPECT_LE(SoftEdgePixels(p, 45), 3) << "unfiltered, the edges stay hard";
        EXPECT_EQ(boxStart(p) % 4, 0) << "the edge moves to the quarter view's grid";
      } else {
        EXPECT_GE(SoftEdgePixels(p, 45), 4) << "the box's edges blur over more than a pixel";
      }
    }
    for (auto [x, y] : {std::pair{0, 0}, std::pair{159, 0}, std::pair{0, 89}, std::pair{159, 89}})
      EXPECT_EQ(pixel(p, x, y)[2], 255) << "the background at corner " << x << ", " << y << ", scale " << scale;
    EXPECT_EQ(pixel(p, 41, 45)[0], 255) << scale;
    EXPECT_EQ(pixel(p, 40, 45)[0], 0) << scale;
    EXPECT_EQ(pixel(p, 42, 45)[0], 0) << scale;
  }
  renderer->removeOverlay(&overlay);
}

// Looking at the horizon under a sky that is blue overhead, white at the
// horizon and red below it: blue towards the top of the picture, red towards
// the bottom, white across the middle.
TEST_F(GlRender, TheSkyRunsFromTheHorizonUpToItsTopAndDownToItsGround) {
  Camera* cam = camera(Color::black());
  cam->transform().setEulerAngles({0, 0, 0});
  cam->fieldOfView = 90;
  blueWhiteRedSky();
  Rgb top = at(0.5f, 0.0f), middle = at(0.5f, 0.5f), bottom = at(0.5f, 1.0f);
  EXPECT_LT(top.r, 128) << "45° up is most of the way to the top colour";
  EXPECT_GT(top.b, 250);
  EXPECT_GT(bottom.r, 250);
  EXPECT_LT(bottom.b, 100) << "45° down is most of the way to the ground colour";
  EXPECT_LT(bottom.g, 100);
  ExpectNear(middle, {255, 255, 255}, 40);
}

// Turned, tilted up and rolled, the camera sees in each pixel the sky of that
// pixel's own ray: up and down it, and out to the sides and corners of a wide
// view, the colour is the gradient's at the ray's height over the horizon.
TEST_F(GlRender, EachPixelShowsTheSkyOfItsOwnRay) {
  Camera* cam = camera(Color::black());
  cam->transform().setEulerAngles({-20, 30, 35});
  cam->fieldOfView = 70;
  std::shared_ptr<Material> sky = blueWhiteRedSky();
  Vector3 eye = cam->transform().position();
  int seen = 0;
  for (float yaw = -60; yaw <= 120; yaw += 15)
    for (float height = -35; height <= 75; height += 10) {  // not within 5° of the horizon, where the gradient is steep
      Vector3 ray = Quaternion::Euler(-height, yaw, 0) * Vector3::forward();
      Vector3 v = cam->WorldToViewportPoint(eye + ray * 100, 160.0f / 90.0f);
      if (v.z <= 0 || v.x < 0.02f || v.x > 0.98f || v.y < 0.02f || v.y > 0.98f) continue;
      ++seen;
      bool up = ray.y >= 0;
      float t = std::pow(std::fabs(ray.y), up ? 0.6f : 0.4f);
      Color far = up ? sky->color : sky->groundColor;
      auto level = [&](float h, float f) { return static_cast<int>(std::lround((h + (f - h) * t) * 255)); };
      ExpectNear(at(v.x, 1 - v.y), {level(1, far.r), level(1, far.g), level(1, far.b)}, 8);
    }
  EXPECT_GT(seen, 20) << "rays all over the view";
}

// Looking 20° down over no ground at all: below the horizon the sky is its
// ground side under the haze, above it the gradient up to its top. Where the
// haze hides the ground side's gradient the frame is cleared to that haze and
// the sky drawn above the horizon only; where the gradient shows through, the
// sky is drawn below it too. The camera's black background never shows.
TEST_F(GlRender, BelowTheHorizonTheSkyIsItsHazeEvenWhereItIsNotDrawn) {
  Camera* cam = camera(Color::black());
  cam->transform().setEulerAngles({20, 0, 0});
  cam->fieldOfView = 90;
  auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
  settings->fog = true;
  settings->fogColor = {1, 0, 0, 1};
  auto sky = std::make_shared<Material>();
  sky->shader = Shader::Sky;
  sky->color = {0, 0, 1, 1};
  sky->horizonColor = {1, 1, 1, 1};
  settings->skybox = Asset<Material>("TestSky", sky);

  // The ground side a shade off the horizon's, 90 % haze: the haze hides it.
  sky->groundColor = {0.98f, 0.98f, 0.98f, 1};
  settings->fogMax = 0.9f;
  ExpectNear(at(0.5f, 0.97f), {255, 25, 25}, 3);
  // 20° up the haze's band is gone: a little over halfway from white to blue.
  Rgb top = at(0.5f, 0.03f);
  EXPECT_LT(top.r, 135);
  EXPECT_GT(top.r, 105);
  EXPECT_GT(top.b, 250);

  // A green ground side through half the haze shows, nearly all green below 60°.
  sky->groundColor = {0, 1, 0, 1};
  settings->fogMax = 0.5f;
  redraw();
  Rgb below = at(0.5f, 0.97f);
  EXPECT_NEAR(below.r, 133, 12);
  EXPECT_NEAR(below.g, 128, 6);
  EXPECT_LT(below.b, 20);
}

// Standing on a wide green floor under a blue sky with red haze: the floor at
// the camera's feet stays green, the floor far ahead and the sky just over the
// horizon take the haze's red, the sky overhead stays blue; and the clouds
// whiten the sky overhead. Without fog the far floor is green again.
TEST_F(GlRender, FogAndSkyLieWhereTheyShouldInTheScreenshot) {
  RenderSettings* settings = hazyFloor();
  auto sky = std::make_shared<Material>();
  sky->shader = Shader::Sky;
  sky->color = sky->horizonColor = {0, 0, 1, 1};
  sky->groundColor = {0, 0, 1, 1};
  settings->skybox = Asset<Material>("TestSky", sky);

  // Rows 45 and 43 of 90 lie just under and over the horizon: the floor there is 180 m away.
  Rgb near = at(0.5f, 0.97f), far = at(0.5f, 0.51f), horizonSky = at(0.5f, 0.49f), overhead = at(0.5f, 0.02f);
  EXPECT_GT(near.g, 150) << "the floor at the camera's feet";
  EXPECT_LT(near.r, 100);
  EXPECT_GT(far.r, 200) << "the floor far ahead fades into the haze";
  EXPECT_LT(far.g, 60);
  EXPECT_GT(horizonSky.r, 200) << "the haze's band over the horizon";
  ExpectNear(overhead, {0, 0, 255}, 20);

  sky->cloudTexture = Asset<Texture>("Cover", Texture::Solid(Color::white(), 4));
  redraw();
  Rgb cloudy = at(0.5f, 0.02f);
  EXPECT_GT(cloudy.r, 150) << "a full cover of cloud overhead";
  EXPECT_GT(cloudy.g, 150);

  settings->fog = false;
  redraw();
  Rgb clear = at(0.5f, 0.51f);
  EXPECT_GT(clear.g, 200);
  EXPECT_LT(clear.r, 40);
  RenderQuality low = *RenderQuality::Named("low");
  settings->fog = true;
  renderer->setQuality(low);
  redraw();
  EXPECT_LT(at(0.5f, 0.51f).r, 40) << "low graphics draw no fog";
}

// The cloud cover is the red of the cloud picture, whatever its other
// channels and its width: a red picture five texels wide covers the sky
// overhead as white does, a cyan one leaves it clear, and turned red where
// the sky reads it the cover shows on the next frame.
TEST_F(GlRender, TheCloudCoverIsTheRedOfItsPicture) {
  Camera* cam = camera(Color::black());
  cam->transform().setEulerAngles({-60, 0, 0});
  std::shared_ptr<Material> sky = blueWhiteRedSky();
  sky->color = sky->horizonColor = {0, 0, 1, 1};
  auto cover = [&](Color c) {
    auto picture = std::make_shared<Texture>(5, 3, std::vector<uint8_t>(5 * 3 * 4));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) picture->SetPixel(x, y, c);
    sky->cloudTexture = Asset<Texture>("Cover", picture);
    redraw();
    return picture;
  };
  cover(Color::white());
  Rgb white = at(0.5f, 0.5f);
  EXPECT_GT(white.r, 150) << "a full cover of cloud";
  cover({1, 0, 0, 0});
  ExpectNear(at(0.5f, 0.5f), white, 3);
  std::shared_ptr<Texture> cyan = cover({0, 1, 1, 1});
  ExpectNear(at(0.5f, 0.5f), {0, 0, 255}, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) cyan->SetPixel(x, y, Color::white());
  cyan->Apply();
  redraw();
  ExpectNear(at(0.5f, 0.5f), white, 3);
}

// The clouds are read through a sampler of their own on the shadow map's
// unit: frame after frame under a cloudy sky the box's shadow still falls,
// dark in its middle and nowhere else.
TEST_F(GlRender, ShadowsStillFallFrameAfterFrameUnderACloudySky) {
  auto* settings = GameObject::Create("Env")->AddComponent<RenderSettings>();
  settings->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  auto sky = std::make_shared<Material>();
  sky->shader = Shader::Sky;
  sky->cloudTexture = Asset<Texture>("Cover", Texture::Solid(Color::white(), 4));
  settings->skybox = Asset<Material>("TestSky", sky);
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  whiteGround(3);
  box("Lit/#ffffff", {0, 1, 0})->transform().setLocalScale({2, 2, 2});
  addSun();
  auto seen = [&](Vector3 world) {
    Vector3 v = cam->WorldToViewportPoint(world, 160.0f / 90.0f);
    return at(v.x, 1 - v.y).r;
  };
  for (int frame = 0; frame < 3; ++frame) {
    redraw();
    EXPECT_NEAR(seen({2, 0, 0}), 51, 15) << "the shadow, frame " << frame;
    EXPECT_NEAR(seen({-2.5f, 0, 0}), 231, 6) << "the lit ground, frame " << frame;
  }
}

// With the haze starting 50 m out, a floor that begins at the camera's feet
// still fades far ahead: only a piece wholly within the clear metres is drawn
// without fog.
TEST_F(GlRender, APieceReachingPastTheFogsClearMetresStillFades) {
  hazyFloor()->fogStartDistance = 50;
  box("Unlit/#0000ff", {0, 2, 10});
  ExpectNear(at(0.5f, 0.97f), {0, 255, 0}, 2);  // 2 m away
  ExpectNear(at(0.5f, 0.5f), {0, 0, 255}, 2);   // a box 10 m away
  GameObject::Find("Box")->SetActive(false);
  redraw();
  Rgb far = at(0.5f, 0.51f);  // 180 m away
  EXPECT_GT(far.r, 150) << "the floor far ahead fades into the haze";
  EXPECT_LT(far.g, 100);
}

// A 3 m box 100 m out, its small faces far beyond the clear metres, takes
// the haze worked out per vertex, and the same haze as the formula gives; the
// floor, whose triangles are hundreds of metres long, keeps it per pixel.
TEST_F(GlRender, AFarBoxTakesTheSameHazeWorkedOutPerVertex) {
  hazyFloor()->fogStartDistance = 50;
  box("Unlit/#0000ff", {0, 2, 100})->transform().setLocalScale({3, 3, 3});
  // Its face 98.5 m away: 1 - e^(-0.01 × 48.5) of red haze over the blue.
  float haze = 1 - std::exp(-0.01f * 48.5f);
  ExpectNear(at(0.5f, 0.5f), {static_cast<int>(std::lround(255 * haze)), 0, static_cast<int>(std::lround(255 * (1 - haze)))}, 3);
  EXPECT_EQ(renderer->stats().vertexFog, 1) << "the box, not the floor";
}

// Programs are compiled before the first frame for every place a piece can
// come to later: out in the haze (per pixel or per vertex), into its clear
// metres, under a shadow; and for a piece switched off until then.
TEST_F(GlRender, NoProgramCompilesAfterTheFirstFrameWhereverAPieceGoes) {
  hazyFloor()->fogStartDistance = 50;
  addSun();
  GameObject* mover = box("Lit/#0000ff", {0, 2, 400});
  auto texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 0, 255});
  auto material = std::make_shared<Material>();
  material->mainTexture = Asset<Texture>("Yellow", texture);
  GameObject* later = box("Lit/#ffffff", {2, 2, 8});
  later->GetComponent<MeshRenderer>()->material = Asset<Material>("Yellow", material);
  later->SetActive(false);
  at(0.5f, 0.5f);
  const int compiled = renderer->programsCompiled();
  bool perVertex = false, shadowed = false;
  struct Place {
    Vector3 at;
    float size;
  };
  for (Place p : {Place{{0, 2, 8}, 1}, Place{{0, 2, 100}, 3}, Place{{0, 10, 80}, 40}, Place{{0, 2, 20}, 1}}) {
    mover->transform().setLocalPosition(p.at);
    mover->transform().setLocalScale({p.size, p.size, p.size});
    redraw();
    at(0.5f, 0.5f);
    perVertex = perVertex || renderer->stats().vertexFog > 0;
    shadowed = shadowed || renderer->stats().shadowed > 0;
  }
  later->SetActive(true);
  redraw();
  at(0.5f, 0.5f);
  EXPECT_TRUE(perVertex && shadowed) << "the places tried";
  EXPECT_EQ(renderer->programsCompiled(), compiled);
}

// A soft puff is drawn on an octagon round its disc, the clear corners of its
// square cut off: the picture is the one its whole square draws (a copy of the
// disc with one corner texel not quite clear is drawn on its whole square).
TEST_F(GlRender, ASoftPuffsCutCornersLeaveItsPictureAsItsWholeSquareDrawsIt) {
  camera(Color::black());
  const Asset<Material> soft = AssetLoader<Material>::Load("Particle");
  const Texture& disc = *soft->mainTexture.get();
  EXPECT_GT(gl::CornerCut(disc), 0.4f);
  EXPECT_LT(gl::CornerCut(disc), 0.6f);
  auto nearlyDisc = std::make_shared<Texture>(disc.width(), disc.height(), disc.pixels());
  nearlyDisc->wrapMode = WrapMode::Clamp;
  nearlyDisc->SetPixel(0, 0, {1, 1, 1, 1.0f / 255});
  EXPECT_EQ(gl::CornerCut(*nearlyDisc), 0.0f);
  auto whole = std::make_shared<Material>(*soft.get());
  whole->mainTexture = Asset<Texture>("NearlyDisc", nearlyDisc);
  EXPECT_EQ(gl::CornerCut(*Texture::Solid(Color::white(), 1)), 0.0f);

  ParticleSystem* p = puff({0, 0, 0}, 8);
  const gl::GlRenderer::Picture cut = renderer->Capture(1);
  p->material = Asset<Material>("WholeSquare", whole);
  const gl::GlRenderer::Picture square = renderer->Capture(1);
  ASSERT_EQ(cut.rgba.size(), square.rgba.size());
  int most = 0;
  for (size_t i = 0; i < cut.rgba.size(); ++i) most = std::max(most, std::abs(cut.rgba[i] - square.rgba[i]));
  EXPECT_LE(most, 1);
  picture = cut;
  EXPECT_GT(at(0.5f, 0.5f).r, 200) << "the puff shows";
}

// What a scene makes or paints after its first frame, from a template standing
// switched off (a burst of sparks and a box) or with a material a behaviour
// keeps for later (marks), draws with no program compiled and no driver state
// drawn for the first time then.
TEST_F(GlRender, WhatASceneMakesOrPaintsLaterWasDrawnAheadOfPlay) {
  hazyFloor()->fogStartDistance = 50;
  addSun();
  GameObject* painted = box("Lit/#0000ff", {0, 2, 12});
  const Asset<Material> kept = AssetLoader<Material>::Load("Skidmarks");
  GameObject* templ = box("Unlit/#ff00ff", {0, 0, 0});
  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform().SetParent(&templ->transform(), false);
  auto* burst = sparks->AddComponent<ParticleSystem>();
  burst->material = AssetLoader<Material>::Load("ParticleAdditive");
  burst->startSpeed = 0;
  templ->SetActive(false);
  at(0.5f, 0.5f);
  const int compiled = renderer->programsCompiled(), states = renderer->statesDrawn();
  const int drawn = renderer->stats().drawn;

  GameObject* copy = GameObject::Instantiate(*templ, {-2, 2, 10}, Quaternion::identity());
  copy->SetActive(true);
  copy->GetComponentInChildren<ParticleSystem>()->Emit(10);
  painted->GetComponent<MeshRenderer>()->material = kept;
  redraw();
  at(0.5f, 0.5f);
  EXPECT_EQ(renderer->stats().drawn, drawn + 1) << "the copy is drawn";
  EXPECT_EQ(renderer->stats().particles, 10);
  EXPECT_EQ(renderer->programsCompiled(), compiled);
  EXPECT_EQ(renderer->statesDrawn(), states) << "a driver state first drawn in play";
}

// The static casters' shadow map is drawn once and kept while the view stays
// inside it; moving far away draws it again. The shadow shows either way.
TEST_F(GlRender, TheStaticShadowMapIsKeptUntilTheViewLeavesIt) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});
  GameObject* plane = whiteGround(30);
  GameObject* b = box("Lit/#ffffff", {0, 1, 0});
  b->transform().setLocalScale({2, 2, 2});
  makeStatic({plane, b});
  addSun();
  auto seen = [&](Vector3 world) { return redSeen(*cam, world); };
  EXPECT_LT(seen({2, 0, 0}), 80) << "the box's shadow";
  EXPECT_TRUE(renderer->stats().staticShadowsDrawn);
  for (Vector3 step : {Vector3{0, 0, 0}, Vector3{3, 0, 2}}) {
    cam->transform().setLocalPosition(cam->transform().localPosition() + step);
    redraw();
    EXPECT_LT(seen({2, 0, 0}), 80);
    EXPECT_FALSE(renderer->stats().staticShadowsDrawn) << "a few metres away the kept map still covers the view";
  }
  cam->transform().setLocalPosition({200, 10, 0});
  redraw();
  at(0.5f, 0.5f);
  EXPECT_TRUE(renderer->stats().staticShadowsDrawn);
}

// The shadow tap costs every pixel of a draw on a software rasteriser, so a
// surface takes it only where a shadow can fall on it: inside the view's
// shadow square.
TEST_F(GlRender, OnlyWhatAShadowCanReachTakesTheShadowTap) {
  Camera* cam = camera(Color::black());
  cam->transform().setLocalPosition({0, 4, -12});
  cam->transform().setEulerAngles({10, 0, 0});
  addSun();
  GameObject* plane = whiteGround(3);
  box("Lit/#ffffff", {0, 1, 0});                        // the one moving caster
  GameObject* near = box("Lit/#ff0000", {0, 1, 8});     // 8 m from its shadow
  GameObject* far = box("Lit/#00ff00", {0, 10, 300});   // far beyond the shadows' reach
  far->transform().setLocalScale({20, 20, 20});
  makeStatic({plane, near, far});
  at(0.5f, 0.5f);
  const auto& s = renderer->stats();
  EXPECT_EQ(s.drawn, 4);
  EXPECT_EQ(s.shadowed, 3) << "the ground, the caster and the near box";
  EXPECT_EQ(s.dynamicShadowCasters, 1);
}

// A receiver takes the shadow tap only when some caster's depths in the map,
// swept along the light, can reach it; every frame, so a car that drives over
// a ground drawn without shadows a frame before still shades it.
TEST_F(GlRender, OnlyAReceiverACastersShadowCanReachTakesTheShadowTap) {
  Camera* cam = overheadInTheSun();
  // Three 10 m squares side by side along x, each a batch of its own material.
  auto tile = [&](const char* material, float x) {
    GameObject* t = whiteGround(1);
    t->GetComponent<MeshRenderer>()->material = AssetLoader<Material>::Load(material);
    t->transform().setLocalPosition({x, 0, 0});
    return t;
  };
  GameObject* west = tile("Lit/#ffffff", -5);
  GameObject* middle = tile("Lit/#fefefe", 5);
  GameObject* east = tile("Lit/#fdfdfd", 15);
  // On the west square, half a metre short of the middle one: its shadow
  // falls over the seam, though the boxes of the two do not touch.
  GameObject* still = box("Lit/#ffffff", {-1.5f, 1, 0});
  still->transform().setLocalScale({2, 2, 2});
  makeStatic({west, middle, east, still});
  // Beside the east square, its shadow off it; it takes no shadows itself, so
  // the counts are the squares' and the still box's.
  GameObject* mover = box("Lit/#ffffff", {15, 1, -9});
  mover->GetComponent<MeshRenderer>()->receiveShadows = false;
  auto seen = [&](Vector3 world) { return redSeen(*cam, world); };
  const int lit = 231, dark = 51;
  EXPECT_NEAR(seen({0.5f, 0, 0}), dark, 15) << "the still box's shadow over the seam";
  EXPECT_NEAR(seen({-1, 0, 3}), lit, 6);
  EXPECT_NEAR(seen({5, 0, 0}), lit, 6);
  EXPECT_NEAR(seen({16, 0, 0}), lit, 6);
  EXPECT_EQ(renderer->stats().shadowed, 2) << "the west square with its box, and the middle one";
  EXPECT_EQ(renderer->stats().dynamicShadowCasters, 1);

  mover->transform().setLocalPosition({14, 1, 0});
  redraw();
  EXPECT_NEAR(seen({16, 0, 0}), dark, 15) << "the moving box's shadow on the east square";
  EXPECT_NEAR(seen({19, 0, 3}), lit, 6);
  EXPECT_NEAR(seen({0.5f, 0, 0}), dark, 15);
  EXPECT_EQ(renderer->stats().shadowed, 3);

  mover->transform().setLocalPosition({15, 1, -9});
  redraw();
  EXPECT_NEAR(seen({16, 0, 0}), lit, 6) << "the east square again without";
  EXPECT_EQ(renderer->stats().shadowed, 2);
}

// The moving casters are drawn every frame over a copy of the static
// casters' depths; where they were the frame before, the copy is put back.
TEST_F(GlRender, AMovingShadowLeavesNoTraceAndTheStaticOnesStay) {
  Camera* cam = overheadInTheSun();
  GameObject* plane = whiteGround(4);
  GameObject* still = box("Lit/#ffffff", {-6, 1, 0});
  still->transform().setLocalScale({2, 2, 2});
  makeStatic({plane, still});
  // Beside the still box: seen from the sun, its bounding sphere overlaps that one's shadow.
  GameObject* mover = box("Lit/#ffffff", {-6, 1, 2.2f});
  mover->transform().setLocalScale({2, 2, 2});
  auto seen = [&](Vector3 world) { return redSeen(*cam, world); };
  // Lit: 0.2 + cos 45° of white, 231; in shadow the ambient alone, 51.
  const int lit = 231, dark = 51;
  EXPECT_NEAR(seen({-4, 0, 0}), dark, 15) << "the still box's shadow";
  EXPECT_NEAR(seen({-4, 0, 2.7f}), dark, 15) << "the moving box's";
  EXPECT_NEAR(seen({6, 0, -4}), lit, 6);
  for (int frame = 0; frame < 2; ++frame) {  // the frame it leaves, and the one after
    mover->transform().setLocalPosition({4, 1, -4});
    redraw();
    EXPECT_NEAR(seen({6, 0, -4}), dark, 15) << "the shadow went with the box, frame " << frame;
    EXPECT_NEAR(seen({-4, 0, 2.7f}), lit, 6) << "and left nothing where it was";
    for (float z : {0.0f, 0.7f}) EXPECT_NEAR(seen({-4, 0, z}), dark, 15) << "the still box's shadow stays, z " << z;
  }
  EXPECT_EQ(renderer->stats().dynamicShadowCasters, 1);
  EXPECT_FALSE(renderer->stats().staticShadowsDrawn) << "the static casters were drawn once, at the start";

  // A moving caster far larger than the map darkens all of it, and all of it is put back after.
  mover->transform().setLocalPosition({0, 30, 0});  // above the camera
  mover->transform().setLocalScale({1e9f, 1, 1e9f});
  redraw();
  EXPECT_NEAR(seen({6, 0, -4}), dark, 15) << "under the huge caster";
  mover->SetActive(false);
  redraw();
  EXPECT_NEAR(seen({6, 0, -4}), lit, 6) << "nothing left of the huge caster";
  EXPECT_NEAR(seen({-4, 0, 0}), dark, 15) << "the still box's shadow";
}

// Programs started one after another and asked for afterwards compile and
// link, with the driver's background compiling and without it; a broken one
// among them says why in the log and leaves the others whole, and the
// renderer's warm-up, which starts all its programs first, draws the scene.
TEST_F(GlRender, ProgramsStartedTogetherCompileWithAndWithoutBackgroundCompiling) {
  for (bool background : {true, false}) {
    gl::GlProgram::CompileInBackground(background);
    LogCapture log;
    auto mesh = [](unsigned features) {
      return std::make_unique<gl::GlProgram>("mesh", gl::WithHeader(gl::kMeshVertex, gl::Dialect::Desktop330, false, gl::MeshDefines(features)),
                                             gl::WithHeader(gl::kMeshFragment, gl::Dialect::Desktop330, true, gl::MeshDefines(features)));
    };
    std::vector<std::unique_ptr<gl::GlProgram>> programs;
    for (unsigned f : {0u, gl::kMeshLit, gl::kMeshLit | gl::kMeshFog | gl::kMeshShadowed, gl::kMeshTextured | gl::kMeshFog}) programs.push_back(mesh(f));
    gl::GlProgram broken("broken", gl::WithHeader(gl::kMeshVertex, gl::Dialect::Desktop330, false),
                         gl::WithHeader("out vec4 colour; void main() { colour = undeclared; }", gl::Dialect::Desktop330, true));
    programs.push_back(mesh(gl::kMeshTextured));
    for (auto& p : programs) {
      EXPECT_TRUE(p->valid()) << background;
      EXPECT_NE(p->uniform("uColor"), -1) << background;
    }
    EXPECT_FALSE(broken.valid());
    EXPECT_EQ(log.count("shader \"broken\": fragment stage does not compile"), 1) << background;
    EXPECT_EQ(log.count("error:"), 1) << background;

    renderer.reset();
    renderer = std::make_unique<gl::GlRenderer>(*window);
    ASSERT_TRUE(renderer->ok());
    Camera* cam = camera(Color::black());
    GameObject* b = box("Unlit/#ff0000", {0, 0, 0});
    redraw();
    ExpectNear(at(0.5f, 0.5f), {255, 0, 0});
    cam->gameObject().SetActive(false);
    b->SetActive(false);
  }
  gl::GlProgram::CompileInBackground(true);
}

// The shaders are written to the common part of GLSL 3.30 and GLSL ES 3.00;
// here they go through an ES 3.0 driver.
TEST(GlslEs, EveryShaderCompilesAsEs300) {
  CA_SKIP_WITHOUT_DISPLAY();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);  // left up, as the game's window leaves it
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* w = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
  if (!ctx) {
    if (w) SDL_DestroyWindow(w);
    SDL_GL_ResetAttributes();
    GTEST_SKIP() << "no OpenGL ES 3.0 driver: " << SDL_GetError();
  }
  struct Shader {
    std::string name;
    const char* vertex;
    const char* fragment;
    std::string defines;
  };
  std::vector<Shader> shaders = {{"shadow depth", gl::kShadowVertex, gl::kShadowFragment, ""},
                                 {"upscale", gl::kUpscaleVertex, gl::kUpscaleFragment, ""},
                                 {"ui", gl::kUiVertex, gl::kUiFragment, ""}};
  // Every combination of the mesh's and the sky's switches.
  for (unsigned f = 0; f < gl::kMeshFeatureCombinations; ++f)
    shaders.push_back({"mesh " + std::to_string(f), gl::kMeshVertex, gl::kMeshFragment, gl::MeshDefines(f)});
  for (unsigned f = 0; f < gl::kSkyFeatureCombinations; ++f)
    shaders.push_back({"sky " + std::to_string(f), gl::kSkyVertex, gl::kSkyFragment, gl::SkyDefines(f)});
  for (const Shader& s : shaders) {
    std::string error;
    GLuint vs = gl::CompileShader(GL_VERTEX_SHADER, gl::WithHeader(s.vertex, gl::Dialect::Es300, false, s.defines), &error);
    EXPECT_NE(vs, 0u) << s.name << ": " << error;
    GLuint fs = gl::CompileShader(GL_FRAGMENT_SHADER, gl::WithHeader(s.fragment, gl::Dialect::Es300, true, s.defines), &error);
    EXPECT_NE(fs, 0u) << s.name << ": " << error;
    glDeleteShader(vs);
    glDeleteShader(fs);
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_GL_ResetAttributes();
}

}  // namespace

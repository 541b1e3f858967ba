// The OpenGL renderer in a real (hidden) window: what each camera sees.
#include <gtest/gtest.h>

#include <functional>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderer.h"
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
    c->transform().localPosition = {0, 0, -10};
    c->backgroundColor = background;
    c->depth = depth;
    return c;
  }
  GameObject* box(const char* material, Vector3 at, int layer = 0) {
    GameObject* o = GameObject::Create("Box");
    o->layer = layer;
    o->transform().localPosition = at;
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
  box("Lit/#ffffff", {0, 0, 0})->transform().localScale = {3, 3, 3};
  Rgb dark = at(0.5f, 0.5f);
  EXPECT_NEAR(dark.r, 51, 6);  // no sun: ambient only
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform().setEulerAngles({0, 0, 0});  // shining along +Z, straight onto the front face
  redraw();
  EXPECT_GE(at(0.5f, 0.5f).r, 250);
}

// A 2 m box on a white plane, seen from straight above; the sun comes down at
// 45° from -X, so the box's shadow covers the ground from x = 1 to x = 3.
TEST_F(GlRender, TheSunsShadowDarkensTheGroundBehindABox) {
  GameObject::Create("Env")->AddComponent<RenderSettings>()->ambientLight = {0.2f, 0.2f, 0.2f, 1};
  Camera* cam = camera(Color::black());
  cam->transform().localPosition = {0, 10, 0};
  cam->transform().setEulerAngles({90, 0, 0});
  GameObject* plane = GameObject::Create("Ground");
  plane->transform().localScale = {3, 1, 3};
  plane->AddComponent<MeshFilter>()->mesh = AssetLoader<Mesh>::Load("Plane");
  auto* ground = plane->AddComponent<MeshRenderer>();
  ground->material = AssetLoader<Material>::Load("Lit/#ffffff");
  GameObject* b = box("Lit/#ffffff", {0, 1, 0});
  b->transform().localScale = {2, 2, 2};
  auto* caster = b->GetComponent<MeshRenderer>();
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform().setEulerAngles({45, 90, 0});
  auto* sun = sunObject->AddComponent<Light>();

  auto seen = [&](Vector3 world) {
    Vector3 v = cam->WorldToViewportPoint(world, 160.0f / 90.0f);
    return at(v.x, 1 - v.y).r;
  };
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

TEST_F(GlRender, LayerCullDistancesHideFarObjects) {
  Camera* cam = camera(Color::black());
  box("Unlit/#ffffff", {0, 0, 30}, 14)->transform().localScale = {8, 8, 1};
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
  GameObject* o = GameObject::Create("Puff");
  auto* p = o->AddComponent<ParticleSystem>();
  p->Stop();
  p->shape = ParticleShape::Box;
  p->boxSize = {0, 0, 0};
  p->startSpeed = 0;
  p->startSize = 4;
  p->endSize = 4;
  p->startLifetime = 0.5f;
  p->startColor = p->endColor = Color::white();
  p->Emit(1);
  EXPECT_GT(at(0.5f, 0.5f).r, 200);
  EXPECT_EQ(renderer->stats().particles, 1);
  engine.runFor(0.6f);
  redraw();
  EXPECT_EQ(at(0.5f, 0.5f).r, 0);
}

TEST_F(GlRender, ScreenshotsAreMultiplesOfTheScreen) {
  camera({0, 0, 1});
  auto p = renderer->Capture(3);
  EXPECT_EQ(p.width, 480);
  EXPECT_EQ(p.height, 270);
  EXPECT_TRUE(renderer->Capture(1000).rgba.empty());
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
  struct Pair {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const Pair shaders[] = {{"mesh", gl::kMeshVertex, gl::kMeshFragment},
                          {"shadow depth", gl::kShadowVertex, gl::kShadowFragment},
                          {"sky", gl::kSkyVertex, gl::kSkyFragment},
                          {"ui", gl::kUiVertex, gl::kUiFragment}};
  for (const Pair& s : shaders) {
    std::string error;
    GLuint vs = gl::CompileShader(GL_VERTEX_SHADER, gl::WithHeader(s.vertex, gl::Dialect::Es300, false), &error);
    EXPECT_NE(vs, 0u) << s.name << ": " << error;
    GLuint fs = gl::CompileShader(GL_FRAGMENT_SHADER, gl::WithHeader(s.fragment, gl::Dialect::Es300, true), &error);
    EXPECT_NE(fs, 0u) << s.name << ": " << error;
    glDeleteShader(vs);
    glDeleteShader(fs);
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(w);
  SDL_GL_ResetAttributes();
}

}  // namespace

// The ground the road hides: left out of the drawn terrain, walled where it
// is cut, and never where it shows; the ground cars meet stays whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/object/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/Display.h"
#include "track/HiddenGround.h"
#include "track/Terrain.h"

namespace {

using namespace ca;

constexpr float kHalfWidth = 9;      // the road and its verges, either side of the centre line
constexpr float kSheet = 0.022f;     // the sheet's lowest top
constexpr float kGround = -0.02f;    // the terrain's flat level

// A road's joints: a straight along z, or a bend of radius `r` turning right
// from the +z heading, every few metres.
std::vector<Vector4> Straight(float x, float z0, float z1) {
  std::vector<Vector4> joints;
  for (float z = z0; z <= z1 + 1e-3f; z += 8) joints.push_back({x, z, 1, 0});
  return joints;
}
std::vector<Vector4> Bend(float r, float degrees) {
  std::vector<Vector4> joints;
  const int steps = static_cast<int>(degrees / 5);
  for (int i = 0; i <= steps; ++i) {
    float a = static_cast<float>(i) * 5 * 3.14159265f / 180;
    // Centred on (r, 0): starting at the origin heading +z, bending towards +x.
    Vector2 at{r - r * std::cos(a), r * std::sin(a)}, right{std::cos(a), -std::sin(a)};
    float stretch = i == 0 || i == steps ? 1.0f : 1.0f / std::cos(2.5f * 3.14159265f / 180);
    joints.push_back({at.x, at.y, right.x * stretch, right.y * stretch});
  }
  return joints;
}

// The centre line's signed distance (right positive) and whether the point lies alongside the strip.
float SideOf(const std::vector<Vector4>& strip, Vector2 p, bool* alongside) {
  float best = 1e9f, side = 0;
  *alongside = false;
  for (size_t i = 0; i + 1 < strip.size(); ++i) {
    Vector2 a{strip[i].x, strip[i].y}, b{strip[i + 1].x, strip[i + 1].y}, d = b - a;
    float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
    float tc = std::clamp(t, 0.0f, 1.0f);
    Vector2 q = a + d * tc, off = p - q;
    if (off.magnitude() < best) {
      best = off.magnitude();
      side = (d.x * off.y - d.y * off.x) < 0 ? best : -best;
      *alongside = t >= 0 && t <= 1;
    }
  }
  return side;
}

// The terrain a course lays round a road along `strip`, drawn cut and whole.
struct Ground {
  Terrain terrain;
  std::shared_ptr<Mesh> whole, drawn;
  explicit Ground(std::vector<std::vector<Vector4>> strips, float hills = 38) {
    terrain.size = {240, 240};
    terrain.cellSize = 12;
    terrain.seed = 5;
    terrain.hillHeight = hills;
    terrain.flatRadius = 28;
    terrain.rise = 90;
    for (const auto& s : strips)
      for (const Vector4& j : s) terrain.keepFlat.push_back({j.x, 0, j.y});
    terrain.covered = std::move(strips);
    terrain.coveredHalfWidth = kHalfWidth;
    terrain.coveredHeight = kSheet;
    whole = terrain.build();
    drawn = terrain.drawn(*whole);
  }
};

// Where a drawn ground triangle lies over point p, its barycentric weights.
bool Over(const Mesh& m, size_t t, Vector2 p, float w[3]) {
  const auto& v = m.vertices();
  const int* i = &m.triangles()[t];
  Vector2 a{v[i[0]].x, v[i[0]].z}, b{v[i[1]].x, v[i[1]].z}, c{v[i[2]].x, v[i[2]].z};
  auto cross = [](Vector2 u, Vector2 s) { return u.x * s.y - u.y * s.x; };
  float area = cross(b - a, c - a);
  if (std::fabs(area) < 1e-6f) return false;
  w[1] = cross(p - a, c - a) / area;
  w[2] = cross(b - a, p - a) / area;
  w[0] = 1 - w[1] - w[2];
  return w[0] >= -1e-5f && w[1] >= -1e-5f && w[2] >= -1e-5f;
}

// The ground's colour and height at p as the mesh draws it, if it draws ground there.
bool Sample(const Mesh& m, Vector2 p, Color* color, float* height) {
  for (size_t t = 0; t + 2 < m.triangles().size(); t += 3) {
    const int* i = &m.triangles()[t];
    const auto& v = m.vertices();
    float w[3];
    if (!Over(m, t, p, w)) continue;
    // A wall stands upright: it covers no ground seen from above.
    Vector3 n = Vector3::Cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]);
    if (std::fabs(n.y) < 1e-6f) continue;
    const auto& c = m.colors();
    *color = {c[i[0]].r * w[0] + c[i[1]].r * w[1] + c[i[2]].r * w[2], c[i[0]].g * w[0] + c[i[1]].g * w[1] + c[i[2]].g * w[2],
              c[i[0]].b * w[0] + c[i[1]].b * w[1] + c[i[2]].b * w[2], 1};
    *height = v[i[0]].y * w[0] + v[i[1]].y * w[1] + v[i[2]].y * w[2];
    return true;
  }
  return false;
}

struct Case {
  const char* name;
  std::vector<std::vector<Vector4>> strips;
};

std::vector<Case> Cases() {
  std::vector<Vector4> loop;
  for (int i = 0; i <= 72; ++i) {
    float a = static_cast<float>(i % 72) * 5 * 3.14159265f / 180;
    float stretch = 1.0f / std::cos(2.5f * 3.14159265f / 180);
    loop.push_back({50 * std::sin(a), 50 * std::cos(a), std::sin(a) * stretch, std::cos(a) * stretch});
  }
  return {{"a straight", {Straight(3, -100, 100)}},
          {"a bend", {Bend(30, 90)}},
          {"a lap", {loop}},
          {"two roads side by side", {Straight(-11, -90, 90), Straight(11, -90, 90)}}};
}

TEST(HiddenGround, LeavesOutOnlyGroundWellUnderTheRoadAndDrawsTheRestAsBefore) {
  Engine engine;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Ground g(c.strips);
    int hidden = 0, underRoad = 0;
    for (float x = -110; x <= 110; x += 0.7f)
      for (float z = -110; z <= 110; z += 0.7f) {
        Vector2 p{x, z};
        float side = 1e9f;
        bool alongside = false, anyAlongside = false;
        for (const auto& s : c.strips) {
          bool a = false;
          float d = std::fabs(SideOf(s, p, &a));
          if (d < side) side = d, alongside = a;
          anyAlongside |= a;
        }
        Color before, after;
        float hb = 0, ha = 0;
        ASSERT_TRUE(Sample(*g.whole, p, &before, &hb));
        bool drawn = Sample(*g.drawn, p, &after, &ha);
        if (side < kHalfWidth - 2.5f && alongside) ++underRoad, hidden += !drawn;
        // Beside the road, and under its edge as far as a look from outside reaches: the ground as it was.
        if (side > kHalfWidth - 0.75f) {
          ASSERT_TRUE(drawn) << "a hole where the ground shows, at " << x << ", " << z;
          EXPECT_NEAR(after.r, before.r, 1e-4f) << x << ", " << z;
          EXPECT_NEAR(after.g, before.g, 1e-4f) << x << ", " << z;
          EXPECT_NEAR(after.b, before.b, 1e-4f) << x << ", " << z;
          EXPECT_NEAR(ha, hb, 1e-4f) << x << ", " << z;
        }
      }
    EXPECT_GT(hidden, underRoad * 3 / 4) << "most of the ground well under the road is left out";
  }
}

// No crack anywhere: every edge is shared by two triangles but the grid's
// border and the walls' tops, and every wall stands from the ground to just
// under the sheet.
TEST(HiddenGround, TheDrawnGroundIsClosedAndEveryCutIsWalledUpToTheSheet) {
  Engine engine;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Ground g(c.strips);
    const Mesh& m = *g.drawn;
    ASSERT_TRUE(m.IsConsistent());
    const auto& v = m.vertices();
    std::map<std::pair<int, int>, int> uses;
    for (size_t t = 0; t + 2 < m.triangles().size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        int a = m.triangles()[t + k], b = m.triangles()[t + (k + 1) % 3];
        ++uses[{std::min(a, b), std::max(a, b)}];
      }
    int walls = 0;
    for (const auto& [edge, n] : uses) {
      const Vector3 a = v[static_cast<size_t>(edge.first)], b = v[static_cast<size_t>(edge.second)];
      bool border = (std::fabs(a.x) > 119.9f && std::fabs(b.x) > 119.9f && a.x == b.x) ||
                    (std::fabs(a.z) > 119.9f && std::fabs(b.z) > 119.9f && a.z == b.z);
      // Only the walls' tops lie at the sheet's height, just under it.
      bool wallTop = std::fabs(a.y - kSheet) < 0.002f && std::fabs(b.y - kSheet) < 0.002f;
      if (wallTop) {
        ++walls;
        EXPECT_LT(a.y, kSheet);
      }
      bool upright = a.x == b.x && a.z == b.z;  // a wall's corner, two walls' where two cuts touch
      if (border || wallTop) EXPECT_EQ(n, 1);
      else if (upright) EXPECT_TRUE(n == 2 || n == 4);
      else EXPECT_EQ(n, 2) << "an open edge at " << a.x << ", " << a.z << " - " << b.x << ", " << b.z;
    }
    EXPECT_GT(walls, 10);
  }
}

TEST(HiddenGround, RoadOverSlopesOrBadCoverCutsNothingItCannotHide) {
  Engine engine;
  // A road laid where the ground is not flat (no flat ground kept): nothing is cut.
  Ground hills({Straight(0, -100, 100)});
  hills.terrain.keepFlat.clear();
  auto whole = hills.terrain.build();
  EXPECT_EQ(hills.terrain.drawn(*whole)->triangles(), whole->triangles());
  // Nonsense cover: single joints, joints on one spot, huge and tiny widths, a sheet below the ground.
  Ground flat({});
  auto grid = flat.whole;
  for (auto [width, height] : {std::pair{1e30f, kSheet}, {-5.0f, kSheet}, {kHalfWidth, -1.0f}, {kHalfWidth, kSheet}}) {
    GroundCover cover{{{{0, 0, 1, 0}}, {{0, 0, 1, 0}, {0, 0, 1, 0}}, {{0, 0, 1e30f, 0}, {1e30f, 1e30f, 1, 0}}, {{-1e30f, 0, 0, 0}, {1e30f, 0, 0, 0}}},
                      width, height};
    auto drawn = CutHiddenGround(*grid, cover, kGround);
    EXPECT_TRUE(drawn->IsConsistent());
    EXPECT_GE(drawn->triangles().size(), grid->triangles().size() / 2);
  }
}

TEST(HiddenGround, TheDrawnGroundIsCutAndTheGroundCarsMeetIsTheWholeGrid) {
  Engine engine;
  // Set before waking, as a scene file does.
  GameObject* p = GameObject::Create("Course");
  p->SetActive(false);
  GameObject* course = GameObject::Create("Terrain2");
  course->transform().SetParent(&p->transform());
  course->AddComponent<MeshFilter>();
  Terrain* cut = course->AddComponent<Terrain>();
  Ground g({Straight(0, -100, 100)});
  cut->size = g.terrain.size;
  cut->cellSize = g.terrain.cellSize;
  cut->seed = g.terrain.seed;
  cut->hillHeight = g.terrain.hillHeight;
  cut->flatRadius = g.terrain.flatRadius;
  cut->rise = g.terrain.rise;
  cut->keepFlat = g.terrain.keepFlat;
  cut->covered = g.terrain.covered;
  cut->coveredHalfWidth = kHalfWidth;
  cut->coveredHeight = kSheet;
  p->SetActive(true);
  const Mesh& drawn = *course->GetComponent<MeshFilter>()->mesh.get();
  const Mesh& solid = *course->GetComponent<MeshCollider>()->sharedMesh.get();
  EXPECT_EQ(solid.vertices(), g.whole->vertices());
  EXPECT_EQ(solid.triangles(), g.whole->triangles());
  EXPECT_NE(drawn.triangles(), solid.triangles());
  EXPECT_EQ(drawn.triangles(), g.drawn->triangles());
}

// In a window: the road over the ground seen from its edge, low and far, and
// from above, draws the same with the hidden ground cut as with it whole, and
// the background never shows through.
TEST(HiddenGround, SeenFromTheRoadsEdgeNothingChangesAndNothingShowsThrough) {
  CA_SKIP_WITHOUT_DISPLAY();
  Engine engine;
  auto window = SdlWindow::Open({"hidden ground", 640, 360, false, false});
  ASSERT_TRUE(window);
  gl::GlRenderer renderer(*window);
  ASSERT_TRUE(renderer.ok());
  std::vector<Vector4> road = Bend(30, 90), straight = Straight(-30, -100, 0);
  road.insert(road.begin(), {0, -8, 1, 0});
  Ground g({road, straight});
  // The road: a sheet at its lowest height over the whole strip, open at the ends.
  auto sheet = std::make_shared<Mesh>();
  std::vector<Vector3> sv;
  std::vector<int> st;
  for (const auto& s : {road, straight})
    for (size_t i = 0; i < s.size(); ++i) {
      Vector3 at{s[i].x, kSheet, s[i].y}, right{s[i].z * kHalfWidth, 0, s[i].w * kHalfWidth};
      sv.push_back(at - right);
      sv.push_back(at + right);
      if (i == 0) continue;
      int l = static_cast<int>(sv.size()) - 2, l0 = l - 2;
      st.insert(st.end(), {l0, l, l0 + 1, l0 + 1, l, l + 1});
    }
  sheet->SetVertices(sv);
  sheet->SetTriangles(st);
  sheet->RecalculateNormals();
  GameObject* roadObject = GameObject::Create("Road");
  roadObject->AddComponent<MeshFilter>()->mesh = Asset<Mesh>("Road", sheet);
  roadObject->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Unlit/#404048");
  GameObject* ground = GameObject::Create("Ground");
  auto* filter = ground->AddComponent<MeshFilter>();
  ground->AddComponent<MeshRenderer>()->material = AssetLoader<Material>::Load("Unlit/#ffffff");
  Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  const Color background{1, 0, 1, 1};
  cam->backgroundColor = background;
  cam->farClipPlane = 1000;
  struct View {
    Vector3 at, euler;
  };
  // Beside the straight looking across it, low; far down its length at the
  // verge's edge; beside the bend's outside; and from above the road.
  const View views[] = {{{-30 + kHalfWidth + 3, 0.25f, -50}, {1, -90, 0}},
                        {{-30 + kHalfWidth + 0.5f, 0.1f, -100}, {0.2f, 0, 0}},
                        {{-30 - kHalfWidth - 2, 0.4f, 20}, {0.5f, 150, 0}},
                        {{30 - 30 * 0.7071f + 8, 0.2f, 30 * 0.7071f - 8}, {0.3f, 315, 0}},
                        {{-30, 6, -70}, {15, 0, 0}}};
  for (const View& view : views) {
    cam->transform().setLocalPosition(view.at);
    cam->transform().setEulerAngles(view.euler);
    filter->mesh = Asset<Mesh>("Whole", g.whole);
    auto before = renderer.Capture(1);
    filter->mesh = Asset<Mesh>("Cut", g.drawn);
    auto after = renderer.Capture(1);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    int showing = 0, differ = 0;
    for (size_t i = 0; i + 3 < after.rgba.size(); i += 4) {
      bool was = before.rgba[i] == 255 && before.rgba[i + 1] == 0 && before.rgba[i + 2] == 255;
      bool is = after.rgba[i] == 255 && after.rgba[i + 1] == 0 && after.rgba[i + 2] == 255;
      showing += is && !was;
      int most = 0;
      for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(before.rgba[i + k] - after.rgba[i + k]));
      differ += most > 2;
    }
    EXPECT_EQ(showing, 0) << "the background shows through the cut, seen from " << view.at.x << ", " << view.at.y << ", " << view.at.z;
    EXPECT_LE(differ, 0) << "seen from " << view.at.x << ", " << view.at.y << ", " << view.at.z;
  }
}

}  // namespace

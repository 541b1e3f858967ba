#include "track/HiddenGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/Vector2.h"
#include "engine/mesh/Mesh.h"

namespace ca {

namespace {

// The cut stays kCutInset inside the sheet's edge, so the short looks under
// the edge still meet the ground they met before. A piece is left out only if
// points every kEdgeStep along its edges and every kInsideStep across it lie
// kCheckInset inside the edge, so none of it comes nearer the edge than that
// less a quarter of a metre (half a step); a piece too large to check that
// finely stays.
constexpr float kCutInset = 2.0f;
constexpr float kCheckInset = 1.0f;
constexpr float kEdgeStep = 0.5f;
constexpr float kInsideStep = 2.0f;
constexpr int kMostSteps = 64;
constexpr float kSquare = 16.0f;   // metres a side of the squares the cover is looked up by
constexpr int kMostSquares = 64;   // a piece of cover spread wider is left out (the ground stays)
constexpr float kWallGap = 0.001f;  // the wall's top stays this far under the sheet

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }
uint64_t EdgeKey(int a, int b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) | static_cast<uint32_t>(std::max(a, b));
}

// The cover shrunk by `inset` on every side: convex quads between joints.
class Cover {
 public:
  Cover(const GroundCover& cover, float inset) {
    const float side = cover.halfWidth - inset;
    if (!(side > 0)) return;
    for (const std::vector<Vector4>& strip : cover.strips) {
      const size_t n = strip.size();
      if (n < 2) continue;
      std::vector<Vector2> at(n), across(n);
      for (size_t i = 0; i < n; ++i) at[i] = {strip[i].x, strip[i].y}, across[i] = {strip[i].z, strip[i].w};
      if (!(n > 2 && (at.front() - at.back()).magnitude() < 0.01f)) {
        // The open ends close down to the ground: keep off them as off the sides.
        PullIn(at[0], at[1], inset);
        PullIn(at[n - 1], at[n - 2], inset);
      }
      for (size_t i = 0; i + 1 < n; ++i)
        add({at[i] - across[i] * side, at[i] + across[i] * side, at[i + 1] + across[i + 1] * side, at[i + 1] - across[i + 1] * side});
    }
  }

  bool empty() const { return quads_.empty(); }

  bool contains(Vector2 p) const {
    auto it = squares_.find(Square(Cell(p.x), Cell(p.y)));
    if (it == squares_.end()) return false;
    for (int q : it->second)
      if (Inside(quads_[static_cast<size_t>(q)], p)) return true;
    return false;
  }

 private:
  using Quad = std::array<Vector2, 4>;

  static void PullIn(Vector2& end, Vector2 next, float by) {
    Vector2 d = next - end;
    float length = d.magnitude();
    end = length > by ? end + d * (by / length) : next;
  }
  // Inside all four sides or on one (so the joint two quads share is
  // covered); a quad that is not convex counts only the part inside every side.
  static bool Inside(const Quad& q, Vector2 p) {
    for (size_t k = 0; k < 4; ++k)
      if (!(Cross(q[(k + 1) % 4] - q[k], p - q[k]) >= 0)) return false;
    return true;
  }
  static int Cell(float x) { return static_cast<int>(std::floor(std::clamp(x / kSquare, -1e8f, 1e8f))); }
  static uint64_t Square(int x, int z) { return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z); }

  void add(Quad q) {
    float area = 0;
    for (size_t k = 0; k < 4; ++k) area += Cross(q[k], q[(k + 1) % 4]);
    if (!(std::fabs(area) > 1e-4f)) return;
    if (area < 0) std::reverse(q.begin(), q.end());
    float x0 = q[0].x, x1 = q[0].x, z0 = q[0].y, z1 = q[0].y;
    for (const Vector2& p : q) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
    const int cx0 = Cell(x0), cx1 = Cell(x1), cz0 = Cell(z0), cz1 = Cell(z1);
    if (static_cast<int64_t>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMostSquares) return;
    const int index = static_cast<int>(quads_.size());
    quads_.push_back(q);
    for (int x = cx0; x <= cx1; ++x)
      for (int z = cz0; z <= cz1; ++z) squares_[Square(x, z)].push_back(index);
  }

  std::vector<Quad> quads_;
  std::unordered_map<uint64_t, std::vector<int>> squares_;
};

// Whether all of a convex polygon lies inside `cover`, by points along its
// edges and across it (see kCheckInset).
bool Covered(const Cover& cover, const std::vector<Vector2>& polygon) {
  const size_t n = polygon.size();
  for (size_t k = 0; k < n; ++k) {
    Vector2 a = polygon[k], b = polygon[(k + 1) % n];
    float steps = std::max(1.0f, std::ceil((b - a).magnitude() / kEdgeStep));
    if (!(steps <= kMostSteps)) return false;
    for (int s = 0; s < static_cast<int>(steps); ++s)
      if (!cover.contains(a + (b - a) * (static_cast<float>(s) / steps))) return false;
  }
  for (size_t k = 1; k + 1 < n; ++k) {
    Vector2 a = polygon[0], b = polygon[k], c = polygon[k + 1];
    float longest = std::max({(b - a).magnitude(), (c - b).magnitude(), (a - c).magnitude()});
    int steps = std::max(1, static_cast<int>(std::ceil(longest / kInsideStep)));
    if (steps > kMostSteps) return false;
    for (int i = 1; i < steps; ++i)
      for (int j = 1; i + j < steps; ++j) {
        float u = static_cast<float>(i) / steps, v = static_cast<float>(j) / steps;
        if (!cover.contains(a + (b - a) * u + (c - a) * v)) return false;
      }
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> CutHiddenGround(const Mesh& ground, const GroundCover& cover, float flatLevel) {
  auto drawn = std::make_shared<Mesh>();
  std::vector<Vector3> position = ground.vertices();
  std::vector<Vector3> normal = ground.normals();
  std::vector<Color> color = ground.colors();
  const std::vector<int>& triangles = ground.triangles();
  const size_t original = position.size();
  const bool normals = normal.size() == original, colors = color.size() == original;
  const float wallTop = cover.height - kWallGap;
  const Cover cut(cover, kCutInset), check(cover, kCheckInset);
  if (cut.empty() || !(wallTop > flatLevel) || !ground.IsConsistent()) {
    drawn->SetVertices(std::move(position));
    if (normals) drawn->SetNormals(std::move(normal));
    if (colors) drawn->SetColors(std::move(color));
    drawn->SetTriangles(triangles);
    return drawn;
  }

  // Only flat ground facing straight up is cut: there any split of a triangle
  // draws the same colours and light as the whole.
  std::vector<char> flat(original), inside(original);
  for (size_t i = 0; i < original; ++i) {
    flat[i] = position[i].y == flatLevel && (!normals || normal[i].y > 0.99999f);
    inside[i] = flat[i] && cut.contains(Flat(position[i]));
  }

  // Where an edge from a vertex inside the cut to one outside leaves it: one
  // point for the edge, whichever triangle asks, so neighbours share it.
  std::unordered_map<uint64_t, int> crossings;
  std::unordered_map<int, uint64_t> crossingEdge;
  auto crossing = [&](int in, int out) {
    auto [it, added] = crossings.try_emplace(EdgeKey(in, out), static_cast<int>(position.size()));
    if (!added) return it->second;
    const Vector3 a = position[static_cast<size_t>(in)], b = position[static_cast<size_t>(out)];
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
      float mid = (lo + hi) / 2;
      (cut.contains(Flat(a + (b - a) * mid)) ? lo : hi) = mid;
    }
    Vector3 p = a + (b - a) * lo;
    p.y = flatLevel;
    position.push_back(p);
    if (normals) {
      const Vector3 na = normal[static_cast<size_t>(in)], nb = normal[static_cast<size_t>(out)];
      normal.push_back((na + (nb - na) * lo).normalized());
    }
    if (colors) {
      const Color ca = color[static_cast<size_t>(in)], cb = color[static_cast<size_t>(out)];
      color.push_back({ca.r + (cb.r - ca.r) * lo, ca.g + (cb.g - ca.g) * lo, ca.b + (cb.b - ca.b) * lo, ca.a + (cb.a - ca.a) * lo});
    }
    crossingEdge[it->second] = it->first;
    return it->second;
  };

  std::vector<int> kept;
  kept.reserve(triangles.size());
  // A convex polygon of a triangle's boundary as triangles, fanned from a
  // crossing if it has one (at most one lies on each edge, so no triangle of
  // the fan is flat).
  auto fan = [&](const std::vector<int>& polygon) {
    const size_t n = polygon.size();
    size_t start = 0;
    while (start < n && static_cast<size_t>(polygon[start]) < original) ++start;
    if (start == n) start = 0;
    for (size_t k = 1; k + 1 < n; ++k)
      kept.insert(kept.end(), {polygon[start], polygon[(start + k) % n], polygon[(start + k + 1) % n]});
  };
  auto covered = [&](const std::vector<int>& polygon) {
    std::vector<Vector2> points;
    for (int i : polygon) points.push_back(Flat(position[static_cast<size_t>(i)]));
    return Covered(check, points);
  };

  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    int in = 0, level = 0;
    for (int c : corner) in += inside[static_cast<size_t>(c)], level += flat[static_cast<size_t>(c)];
    if (in == 0) {
      kept.insert(kept.end(), corner, corner + 3);
      continue;
    }
    // The boundary, with the crossing of every edge between flat corners on either side of the cut.
    std::vector<int> ring, keep, drop;
    for (int k = 0; k < 3; ++k) {
      const int a = corner[k], b = corner[(k + 1) % 3];
      ring.push_back(a);
      (inside[static_cast<size_t>(a)] ? drop : keep).push_back(a);
      if (flat[static_cast<size_t>(a)] && flat[static_cast<size_t>(b)] && inside[static_cast<size_t>(a)] != inside[static_cast<size_t>(b)]) {
        int p = inside[static_cast<size_t>(a)] ? crossing(a, b) : crossing(b, a);
        ring.push_back(p);
        keep.push_back(p);
        drop.push_back(p);
      }
    }
    if (level < 3) fan(ring);                       // touches sloping ground: stays whole
    else if (in == 3) { if (!covered(ring)) fan(ring); }
    else fan(covered(drop) ? keep : ring);
  }

  // The edges the cut left open (not the ground's own border), each walled
  // up to just under the sheet, facing the ground that stays.
  std::unordered_map<uint64_t, int> uses;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++uses[EdgeKey(triangles[t + k], triangles[t + (k + 1) % 3])];
  auto border = [&](int a, int b) {
    if (static_cast<size_t>(a) >= original) std::swap(a, b);
    if (static_cast<size_t>(a) >= original) return false;  // a chord across a triangle
    uint64_t edge = EdgeKey(a, b);
    if (static_cast<size_t>(b) >= original) {
      edge = crossingEdge[b];
      if (static_cast<uint64_t>(static_cast<uint32_t>(a)) != (edge >> 32) && static_cast<uint32_t>(a) != static_cast<uint32_t>(edge)) return false;
    }
    auto it = uses.find(edge);
    return it != uses.end() && it->second == 1;
  };
  std::unordered_map<uint64_t, int> keptUses;
  for (size_t t = 0; t + 2 < kept.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++keptUses[EdgeKey(kept[t + k], kept[t + (k + 1) % 3])];
  std::unordered_map<int, int> tops;
  auto top = [&](int bottom) {
    auto [it, added] = tops.try_emplace(bottom, static_cast<int>(position.size()));
    if (added) {
      position.push_back({position[static_cast<size_t>(bottom)].x, wallTop, position[static_cast<size_t>(bottom)].z});
      if (normals) normal.push_back(normal[static_cast<size_t>(bottom)]);
      if (colors) color.push_back(color[static_cast<size_t>(bottom)]);
    }
    return it->second;
  };
  const size_t keptCount = kept.size();
  for (size_t t = 0; t + 2 < keptCount; t += 3)
    for (int k = 0; k < 3; ++k) {
      const int a = kept[t + k], b = kept[t + (k + 1) % 3];
      if (keptUses[EdgeKey(a, b)] != 1 || border(a, b)) continue;
      const int ta = top(a), tb = top(b);
      kept.insert(kept.end(), {b, a, ta, b, ta, tb});
    }

  drawn->SetVertices(std::move(position));
  if (normals) drawn->SetNormals(std::move(normal));
  if (colors) drawn->SetColors(std::move(color));
  drawn->SetTriangles(std::move(kept));
  return drawn;
}

}  // namespace ca

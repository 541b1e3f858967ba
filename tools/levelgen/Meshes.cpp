#include "tools/levelgen/Meshes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

namespace {

constexpr double kDeckRim = 0.05;  // of the slope's length, at each end

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A coordinate as it is, whole numbers written without a point.
Json Exact(double v) { return v == std::floor(v) ? Json(static_cast<long long>(v)) : Json(v); }

struct MeshOut {
  Json vertices = Json::array(), normals = Json::array(), uv = Json::array(), triangles = Json::array();
  std::vector<Vec3> points;

  // A flat face: its own vertices, so its normal is its own; triangles fan
  // from the first corner and face `outward` like the engine's primitives.
  void face(std::vector<Vec3> corners, std::vector<std::pair<double, double>> uvs, Vec3 outward) {
    double len = outward.length();
    Vec3 n = outward * (1.0 / len);
    int base = static_cast<int>(points.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      points.push_back(corners[i]);
      // Unrounded, as the texture coordinates: a strip's corner at 1/32 of
      // the cube must lie where its coordinates say.
      vertices.push_back(Json::array({Exact(corners[i].x), Exact(corners[i].y), Exact(corners[i].z)}));
      normals.push_back(Vec(n));
      uv.push_back(Json::array({uvs[i].first, uvs[i].second}));
    }
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      int a = base, b = base + static_cast<int>(i), c = base + static_cast<int>(i) + 1;
      if (Dot(Cross(points[b] - points[a], points[c] - points[a]), n) < 0) std::swap(b, c);
      triangles.insert(triangles.end(), {a, b, c});
    }
  }
};

}  // namespace

std::string WedgeMesh(bool underDeck) {
  const Vec3 a{-0.5, 0, 0}, b{0.5, 0, 0}, c{0.5, 0, 1}, d{-0.5, 0, 1}, e{-0.5, 1, 1}, f{0.5, 1, 1};
  // Under a deck, which its rails close at the sides, the slope shows only
  // through the gap under the deck's ends: a rim at each end is left of it
  // (the rims' corners on the sides' edges lie under the rails).
  const double s0 = kDeckRim, s1 = 1 - kDeckRim;
  const Vec3 a0 = a + (e - a) * s0, a1 = a + (e - a) * s1, b0 = b + (f - b) * s0, b1 = b + (f - b) * s1;
  MeshOut m;
  if (!underDeck) {
    m.face({a, b, f, e}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, -1});  // the slope
  } else {
    m.face({a, b, b0, a0}, {{0, 0}, {1, 0}, {1, s0}, {0, s0}}, {0, 1, -1});
    m.face({a1, b1, f, e}, {{0, s1}, {1, s1}, {1, 1}, {0, 1}}, {0, 1, -1});
  }
  m.face({a, d, c, b}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, -1, 0});  // underside
  m.face({d, e, f, c}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 0, 1});   // the drop at the back
  m.face({a, e, d}, {{0, 0}, {1, 1}, {1, 0}}, {-1, 0, 0});
  m.face({b, c, f}, {{0, 0}, {1, 0}, {1, 1}}, {1, 0, 0});
  return MeshFile(m.vertices, m.normals, m.uv, m.triangles);
}

std::string StripsMesh(int strips) {
  // The six faces in the cube's order, each with the cube's axes: up along z
  // on the top and bottom, else along y; right across it, seen from outside.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  MeshOut m;
  for (Vec3 n : normals) {
    Vec3 up = std::abs(n.y) > 0.5 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 right = Cross(up, n * -1.0);
    Vec3 c = n * 0.5;
    auto at = [&](double s, double t) { return c + right * (s - 0.5) + up * (t - 0.5); };
    // Strips across whichever of the face's axes runs along z.
    bool alongUp = std::abs(up.z) > 0.5, alongRight = std::abs(right.z) > 0.5;
    int cuts = alongUp || alongRight ? strips : 1;
    for (int i = 0; i < cuts; ++i) {
      double a = static_cast<double>(i) / cuts, b = static_cast<double>(i + 1) / cuts;
      double s0 = alongRight ? a : 0, s1 = alongRight ? b : 1, t0 = alongUp ? a : 0, t1 = alongUp ? b : 1;
      m.face({at(s0, t0), at(s0, t1), at(s1, t1), at(s1, t0)}, {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}}, n);
    }
  }
  return MeshFile(m.vertices, m.normals, m.uv, m.triangles);
}

int StripsAlong(double length) {
  // Powers of two, so the courses share a few meshes.
  int strips = 1;
  while (length / strips > kStripLength + 1e-9) strips *= 2;
  return strips;
}

std::string MeshFile(Json vertices, Json normals, Json uv, Json triangles) {
  Json j;
  j["vertices"] = std::move(vertices);
  j["normals"] = std::move(normals);
  j["uv"] = std::move(uv);
  j["triangles"] = std::move(triangles);
  return j.dump() + "\n";
}

}  // namespace levelgen

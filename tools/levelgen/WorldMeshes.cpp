#include "tools/levelgen/WorldMeshes.h"

#include <utility>
#include <vector>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

namespace {

struct Rgb {
  double r, g, b;
};

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Flat-shaded triangles: each gets its own three vertices, its normal and colour.
struct Builder {
  Json vertices = Json::array(), normals = Json::array(), colors = Json::array(), uv = Json::array(),
       triangles = Json::array();
  int count = 0;
  // A triangle facing away from `inside`, wound as the engine's meshes are
  // (the cross product of its first two edges points out of the front).
  void tri(Vec3 a, Vec3 b, Vec3 c, Rgb col, Vec3 inside) {
    Vec3 n = Cross(b - a, c - a);
    double len = n.length();
    if (len < 1e-12) return;
    n = n * (1.0 / len);
    Vec3 mid = (a + b + c) * (1.0 / 3);
    Vec3 out = mid - inside;
    if (n.x * out.x + n.y * out.y + n.z * out.z < 0) {
      std::swap(b, c);
      n = n * -1.0;
    }
    for (Vec3 p : {a, b, c}) {
      vertices.push_back(Vec(p));
      normals.push_back(Vec(n));
      colors.push_back(Json::array({Num(col.r), Num(col.g), Num(col.b), 1}));
      uv.push_back(Json::array({Num(p.x + p.z), Num(p.y)}));
    }
    triangles.insert(triangles.end(), {count, count + 1, count + 2});
    count += 3;
  }
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgb col, Vec3 inside) {
    tri(a, b, c, col, inside);
    tri(a, c, d, col, inside);
  }
  // A box between two corners.
  void box(Vec3 lo, Vec3 hi, Rgb col) {
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    Vec3 centre = (lo + hi) * 0.5;
    quad(p[0], p[4], p[6], p[2], col, centre);  // -x
    quad(p[1], p[3], p[7], p[5], col, centre);  // +x
    quad(p[0], p[1], p[5], p[4], col, centre);  // -y
    quad(p[2], p[6], p[7], p[3], col, centre);  // +y
    quad(p[0], p[2], p[3], p[1], col, centre);  // -z
    quad(p[4], p[5], p[7], p[6], col, centre);  // +z
  }
  // A cone or prism of `sides` round the y axis from `y0` (radius r0) to `y1` (radius r1).
  void ring(int sides, double y0, double r0, double y1, double r1, Rgb col, bool cap) {
    for (int i = 0; i < sides; ++i) {
      double a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
      Vec3 b0{r0 * std::sin(a0), y0, r0 * std::cos(a0)}, b1{r0 * std::sin(a1), y0, r0 * std::cos(a1)};
      Vec3 t0{r1 * std::sin(a0), y1, r1 * std::cos(a0)}, t1{r1 * std::sin(a1), y1, r1 * std::cos(a1)};
      Vec3 axis{0, (y0 + y1) / 2, 0};
      if (r1 < 1e-9) tri(b0, b1, t0, col, axis);
      else quad(b0, b1, t1, t0, col, axis);
      if (cap) tri(Vec3{0, y0, 0}, b1, b0, {col.r * 0.7, col.g * 0.7, col.b * 0.7}, Vec3{0, y1, 0});
    }
  }
  std::string json() const {
    Json j;
    j["vertices"] = vertices;
    j["normals"] = normals;
    j["colors"] = colors;
    j["uv"] = uv;
    j["triangles"] = triangles;
    return j.dump() + "\n";
  }
};

const Rgb kBark{0.36, 0.24, 0.15};

// About 1 m tall, standing on the origin.
std::string Pine() {
  Builder b;
  b.ring(6, 0, 0.05, 0.25, 0.04, kBark, false);
  b.ring(8, 0.18, 0.3, 0.55, 0.0, {0.13, 0.36, 0.17}, true);
  b.ring(8, 0.4, 0.24, 0.78, 0.0, {0.16, 0.42, 0.19}, true);
  b.ring(8, 0.62, 0.17, 1.0, 0.0, {0.2, 0.48, 0.22}, true);
  return b.json();
}

std::string Oak() {
  Builder b;
  b.ring(6, 0, 0.06, 0.4, 0.05, kBark, false);
  // A rounded crown: a wide band between two cones.
  b.ring(9, 0.3, 0.1, 0.5, 0.38, {0.26, 0.46, 0.16}, false);
  b.ring(9, 0.5, 0.38, 0.75, 0.34, {0.3, 0.52, 0.18}, false);
  b.ring(9, 0.75, 0.34, 1.0, 0.0, {0.35, 0.58, 0.2}, false);
  return b.json();
}

// A boulder about a metre across, half sunk.
std::string Rock() {
  Builder b;
  const Vec3 top{0.05, 0.62, -0.04}, bottom{0, -0.2, 0};
  const Vec3 rim[6] = {{0.5, 0.2, 0.05}, {0.2, 0.28, 0.46}, {-0.28, 0.16, 0.4}, {-0.52, 0.24, -0.04}, {-0.2, 0.1, -0.48}, {0.3, 0.3, -0.38}};
  for (int i = 0; i < 6; ++i) {
    const Vec3& a = rim[i];
    const Vec3& c = rim[(i + 1) % 6];
    double shade = 0.44 + 0.05 * (i % 3);
    const Vec3 inside{0, 0.2, 0};
    b.tri(a, c, top, {shade, shade * 0.97, shade * 0.92}, inside);
    b.tri(c, a, bottom, {shade * 0.8, shade * 0.78, shade * 0.74}, inside);
  }
  return b.json();
}

// Over the unit square x -0.5..0.5, y -0.5..0.5, z -0.5..0.5: posts a tenth
// wide at each side and a beam across the top fifth, white, for the material to tint.
std::string Arch() {
  Builder b;
  const Rgb white{1, 1, 1};
  b.box({-0.5, -0.5, -0.5}, {-0.44, 0.5, 0.5}, white);
  b.box({0.44, -0.5, -0.5}, {0.5, 0.5, 0.5}, white);
  b.box({-0.5, 0.3, -0.5}, {0.5, 0.5, 0.5}, white);
  return b.json();
}

}  // namespace

std::map<std::string, std::string> WorldMeshes() {
  return {{"meshes/Pine.json", Pine()}, {"meshes/Oak.json", Oak()}, {"meshes/Rock.json", Rock()}, {"meshes/Arch.json", Arch()}};
}

}  // namespace levelgen

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/levelgen/CourseShape.h"
#include "tools/levelgen/Meshes.h"
#include "tools/levelgen/RoadProfile.h"

namespace levelgen {

namespace {

using namespace road;

constexpr double kSame = 0.01;         // metres: points closer than this are one
constexpr double kLongestSegment = 16;  // long straights are cut, so the ground squares cull them
constexpr double kSideInset = 0.01;     // the kerbs' sides take the kerb's colour, not the border's

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Flat(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
Vec3 Unit(Vec3 v) { return v * (1.0 / v.length()); }
Vec3 RightOf(Vec3 along) { return {along.z, 0, -along.x}; }  // as Cursor::right

// One face of the cross-section, from its left edge to its right: metres
// from the centre line (right positive), height, texture u; its normal is
// `out` across the road and `up`.
struct Face {
  double side0, y0, u0, side1, y1, u1;
  double out, up;
};

std::vector<Face> Profile(double width) {
  const double edge = width / 2, kerb = edge - kKerbWidth, verge = edge + kVergeWidth;
  const double outer = kVergeToKerb + kSideInset, inner = kKerbToAsphalt - kSideInset;
  return {
      {-verge, kVergeTop, 0, -edge, kVergeTop, kVergeToKerb, 0, 1},
      {-edge, kVergeTop, outer, -edge, kKerbTop, outer, -1, 0},
      {-edge, kKerbTop, kVergeToKerb, -kerb, kKerbTop, kKerbToAsphalt, 0, 1},
      {-kerb, kKerbTop, inner, -kerb, kAsphaltTop, inner, 1, 0},
      // The asphalt in two halves, so the texture is laid exactly along the centre line.
      {-kerb, kAsphaltTop, kKerbToAsphalt, 0, kAsphaltTop, 0.5, 0, 1},
      {0, kAsphaltTop, 0.5, kerb, kAsphaltTop, 1 - kKerbToAsphalt, 0, 1},
      {kerb, kAsphaltTop, 1 - inner, kerb, kKerbTop, 1 - inner, -1, 0},
      {kerb, kKerbTop, 1 - kKerbToAsphalt, edge, kKerbTop, 1 - kVergeToKerb, 0, 1},
      {edge, kKerbTop, 1 - outer, edge, kVergeTop, 1 - outer, 1, 0},
      {edge, kVergeTop, 1 - kVergeToKerb, verge, kVergeTop, 1, 0, 1},
  };
}

// Where the cross-section stands along the road: on the centre line, spread
// along the mitre between the two segments it joins (so neighbouring
// segments share their edges: no gap, no overlap), `v` tiles along the road.
struct Joint {
  Vec3 at, across;
  double stretch = 1, v = 0;
};

struct MeshOut {
  Json vertices = Json::array(), normals = Json::array(), uv = Json::array(), triangles = Json::array();
  std::vector<Vec3> points;

  int vertex(Vec3 p, Vec3 n, double u, double v) {
    points.push_back(p);
    vertices.push_back(Vec(p));
    normals.push_back(Vec(n));
    uv.push_back(Json::array({Num(u), Num(v)}));
    return static_cast<int>(points.size()) - 1;
  }
  // Wound as the engine's meshes are: the front is where `n` points.
  void quad(int a, int b, int c, int d, Vec3 n) {
    for (auto [p, q, r] : {std::array{a, b, c}, std::array{a, c, d}}) {
      if (Dot(Cross(points[q] - points[p], points[r] - points[p]), n) < 0) std::swap(q, r);
      triangles.insert(triangles.end(), {p, q, r});
    }
  }
};

// A stretch of centre line laid as one piece of mesh; a loop's last point is its first.
struct Part {
  std::vector<Vec3> points;
  bool loop = false;
};

// The centre line, its long segments cut, and cut where it turns too sharply
// for the road to follow (back on itself, or so tight the verge on the inside
// would fold over): each part is laid on its own, its ends closed.
std::vector<Part> Parts(const std::vector<Vec3>& line, double width) {
  std::vector<Vec3> corners;
  for (const Vec3& p : line)
    if (corners.empty() || Flat(corners.back(), p) > kSame) corners.push_back({p.x, 0, p.z});
  if (corners.size() < 2) return {};
  const bool closed = corners.size() > 2 && Flat(corners.front(), corners.back()) <= kSame;
  std::vector<Vec3> points;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    Vec3 a = corners[i], b = corners[i + 1];
    int pieces = std::max(1, static_cast<int>(std::ceil(Flat(a, b) / kLongestSegment)));
    for (int k = 0; k < pieces; ++k) points.push_back(a + (b - a) * (static_cast<double>(k) / pieces));
  }
  if (!closed) points.push_back(corners.back());  // a closed line's last point is its first
  const size_t n = points.size();
  // How far the verge on the inside of a joint is cut short by its mitre.
  const double reach = width / 2 + kVergeWidth;
  auto turn = [&](size_t i) {
    if (!closed && (i == 0 || i == n - 1)) return 0.0;
    Vec3 p = points[(i + n - 1) % n], q = points[i], r = points[(i + 1) % n];
    return std::acos(std::clamp(Dot(Unit(q - p), Unit(r - q)), -1.0, 1.0));
  };
  auto shortened = [&](size_t i) { return reach * std::tan(std::min(turn(i), kPi / 2) / 2); };
  auto sharp = [&](size_t i) {
    if (!closed && (i == 0 || i == n - 1)) return false;
    size_t before = (i + n - 1) % n, after = (i + 1) % n;
    return turn(i) > kPi / 2 + 1e-9 || shortened(i) + shortened(before) > Flat(points[before], points[i]) ||
           shortened(i) + shortened(after) > Flat(points[i], points[after]);
  };
  // A closed line cut somewhere starts at a cut; one never cut goes round whole.
  size_t start = 0;
  bool cut = false;
  for (size_t i = 0; closed && i < n && !cut; ++i)
    if (sharp(i)) start = i, cut = true;
  std::vector<Part> parts(1);
  parts.back().loop = closed && !cut;
  const size_t count = closed ? n + 1 : n;  // round to the first point again
  for (size_t k = 0; k < count; ++k) {
    size_t i = (start + k) % n;
    parts.back().points.push_back(points[i]);
    if (k > 0 && k + 1 < count && sharp(i)) parts.push_back({{points[i]}, false});
  }
  return parts;
}

// The joints of a part, `v` in whole tiles from end to end.
std::vector<Joint> Joints(const Part& part) {
  const std::vector<Vec3>& points = part.points;
  const bool loop = part.loop;
  const size_t n = points.size();
  std::vector<Joint> joints(n);
  double length = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) length += Flat(points[i - 1], points[i]);
    Vec3 in = i > 0 ? Unit(points[i] - points[i - 1]) : loop ? Unit(points[0] - points[n - 2]) : Vec3{};
    Vec3 out = i + 1 < n ? Unit(points[i + 1] - points[i]) : loop ? Unit(points[1] - points[0]) : Vec3{};
    Vec3 along = in.length() == 0 ? out : out.length() == 0 ? in : Unit(in + out);
    joints[i].at = points[i];
    joints[i].across = RightOf(along);
    // The mitre is longer than the road is wide by the half angle's secant.
    joints[i].stretch = in.length() == 0 || out.length() == 0 ? 1.0 : 1.0 / Dot(along, in);
    joints[i].v = length;
  }
  double tiles = std::max(1.0, std::round(length / kTileLength));
  for (Joint& j : joints) j.v *= tiles / length;
  return joints;
}

void Lay(MeshOut& mesh, const std::vector<Joint>& joints, bool loop, const std::vector<Face>& profile) {
  const Vec3 up{0, 1, 0};
  auto place = [](const Joint& j, double side, double y) { return j.at + j.across * (side * j.stretch) + Vec3{0, y, 0}; };
  for (const Face& f : profile) {
    int last0 = -1, last1 = -1;
    for (const Joint& j : joints) {
      Vec3 n = j.across * f.out + up * f.up;
      int a = mesh.vertex(place(j, f.side0, f.y0), n, f.u0, j.v);
      int b = mesh.vertex(place(j, f.side1, f.y1), n, f.u1, j.v);
      if (last0 >= 0) mesh.quad(last0, last1, b, a, n);
      last0 = a, last1 = b;
    }
  }
  // The open ends: each top face closed down to the ground.
  if (loop) return;
  for (bool front : {true, false}) {
    const Joint& j = front ? joints.front() : joints.back();
    const Joint& next = front ? joints[1] : joints[joints.size() - 2];
    Vec3 n = Unit(j.at - next.at);
    for (const Face& f : profile) {
      if (f.up == 0) continue;
      int a = mesh.vertex(place(j, f.side0, f.y0), n, f.u0, j.v), b = mesh.vertex(place(j, f.side1, f.y1), n, f.u1, j.v);
      int c = mesh.vertex(place(j, f.side1, 0), n, f.u1, j.v), d = mesh.vertex(place(j, f.side0, 0), n, f.u0, j.v);
      mesh.quad(a, b, c, d, n);
    }
  }
}

}  // namespace

std::vector<std::vector<std::array<double, 4>>> RoadJoints(const CourseShape& shape) {
  std::vector<std::vector<std::array<double, 4>>> strips;
  for (const std::vector<Vec3>& line : shape.roads)
    for (const Part& part : Parts(line, shape.roadWidth)) {
      auto& strip = strips.emplace_back();
      for (const Joint& j : Joints(part)) strip.push_back({j.at.x, j.at.z, j.across.x * j.stretch, j.across.z * j.stretch});
    }
  return strips;
}

std::string DressRoad(Json& roadGroup, const CourseShape& shape, const std::string& meshName) {
  MeshOut mesh;
  const std::vector<Face> profile = Profile(shape.roadWidth);
  for (const std::vector<Vec3>& line : shape.roads)
    for (const Part& part : Parts(line, shape.roadWidth)) Lay(mesh, Joints(part), part.loop, profile);
  if (mesh.points.empty()) return {};
  Json surface = Object("Surface");
  AddMesh(surface, meshName, "Road");
  AddChild(roadGroup, std::move(surface));
  return MeshFile(std::move(mesh.vertices), std::move(mesh.normals), std::move(mesh.uv), std::move(mesh.triangles));
}

}  // namespace levelgen

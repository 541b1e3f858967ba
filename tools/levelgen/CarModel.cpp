#include "tools/levelgen/CarModel.h"

#include <algorithm>
#include <vector>

namespace levelgen {

namespace {

using Shape = CarLook::Shape;

const char* const kGlass = "#1c2734";
const char* const kTrim = "#232323";
const char* const kUnderside = "#151515";
const char* const kHeadLight = "#fff2c0";
const char* const kRearLight = "#5c1010";
const char* const kBrakeLight = "#ff2a1a";
const char* const kChrome = "#b9bec6";
// How far a lens or a wheel arch stands off the panel it lies on. They are
// drawn before the panel, so the depth buffer has to tell the two apart:
// 1 cm it does out to about 200 m.
const double kLift = 0.01;

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Centroid(const std::vector<Vec3>& pts) {
  Vec3 c;
  for (const Vec3& p : pts) c = c + p;
  return c * (1.0 / static_cast<double>(pts.size()));
}

// Flat-shaded, vertex-coloured faces; the engine's winding (clockwise seen
// from the front) is taken from the side each face looks to. What lies on
// top of another face (a lens on a panel, an arch on the side, a bumper over
// the nose) goes first in the triangle list: drawn before the face under
// it, it wins the depth test there, so those pixels are shaded once, not twice.
struct ColouredMesh {
  Json vertices = Json::array(), normals = Json::array(), colors = Json::array();
  Json onTop = Json::array(), triangles = Json::array();
  std::vector<Vec3> points;

  // A flat convex polygon looking towards `outward` (roughly); `top`: it
  // lies over other faces.
  void face(const std::vector<Vec3>& corners, const std::string& colour, Vec3 outward, bool top = false) {
    Vec3 n;  // Newell's normal, turned to the outward side
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec3& a = corners[i];
      const Vec3& b = corners[(i + 1) % corners.size()];
      n = n + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    if (n.length() < 1e-9) return;  // no area
    if (Dot(n, outward) < 0) n = n * -1.0;
    n = n * (1.0 / n.length());
    int base = static_cast<int>(points.size());
    for (const Vec3& p : corners) {
      points.push_back(p);
      vertices.push_back(Vec(p));
      normals.push_back(Vec(n));
      colors.push_back(colour);
    }
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      int a = base, b = base + static_cast<int>(i), c = base + static_cast<int>(i) + 1;
      if (Dot(Cross(points[b] - points[a], points[c] - points[a]), n) < 0) std::swap(b, c);
      Json& list = top ? onTop : triangles;
      list.insert(list.end(), {a, b, c});
    }
  }
  // A window: the polygon's middle, shrunk to `keep` of its size, is glass;
  // the band round it is the frame. The two meet edge to edge, so no pixel
  // is drawn twice and no distance makes them fight over the depth test.
  void framed(const std::vector<Vec3>& corners, double keep, const std::string& frame, const std::string& glass, Vec3 outward) {
    Vec3 c = Centroid(corners);
    std::vector<Vec3> in;
    for (const Vec3& p : corners) in.push_back(c + (p - c) * keep);
    for (size_t i = 0; i < corners.size(); ++i) {
      size_t n = (i + 1) % corners.size();
      face({corners[i], corners[n], in[n], in[i]}, frame, outward);
    }
    face(in, glass, outward);
  }
  // An axis-aligned box from `lo` to `hi`; `top`: it stands out of the body.
  void box(Vec3 lo, Vec3 hi, const std::string& colour, bool top = false) {
    Vec3 c = (lo + hi) * 0.5;
    auto at = [&](int x, int y, int z) { return Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
    face({at(0, 0, 0), at(0, 1, 0), at(0, 1, 1), at(0, 0, 1)}, colour, Vec3{lo.x, c.y, c.z} - c, top);
    face({at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1)}, colour, Vec3{hi.x, c.y, c.z} - c, top);
    face({at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)}, colour, Vec3{c.x, lo.y, c.z} - c, top);
    face({at(0, 1, 0), at(1, 1, 0), at(1, 1, 1), at(0, 1, 1)}, colour, Vec3{c.x, hi.y, c.z} - c, top);
    face({at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)}, colour, Vec3{c.x, c.y, lo.z} - c, top);
    face({at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)}, colour, Vec3{c.x, c.y, hi.z} - c, top);
  }
  std::string text() const {
    Json j;
    j["vertices"] = vertices;
    j["normals"] = normals;
    j["colors"] = colors;
    Json all = onTop;
    all.insert(all.end(), triangles.begin(), triangles.end());
    j["triangles"] = all;
    return j.dump() + "\n";
  }
};

// Where the body and cabin run along the car.
struct Layout {
  double halfWidth, halfLength, bottom, top;  // the lower body
  double cabinFront, cabinRear, roof, cabinHalf;  // the cabin's foot and roof
  double windscreenRake, rearRake;  // metres the windscreen and rear window lean
};

Layout LayoutOf(const CarLook& c) {
  Layout l;
  l.halfWidth = c.body.x / 2;
  l.halfLength = c.body.z / 2;
  l.bottom = c.bottom;
  l.top = c.wheelRadius * 0.9 + c.body.y;
  l.cabinFront = -c.cabinShift + c.cabin.z / 2;
  l.cabinRear = -c.cabinShift - c.cabin.z / 2;
  if (c.shape == Shape::Hatchback || c.shape == Shape::Van) l.cabinRear = -l.halfLength + 0.12;
  l.cabinFront = std::min(l.cabinFront, l.halfLength - 0.5);
  l.cabinRear = std::max(l.cabinRear, -l.halfLength + 0.1);
  l.roof = l.top + c.cabin.y;
  l.cabinHalf = c.cabin.x / 2;
  double length = l.cabinFront - l.cabinRear;
  l.windscreenRake = std::min(length * 0.35, c.cabin.y * (c.shape == Shape::Coupe ? 1.4 : c.shape == Shape::Van ? 0.6 : 1.0));
  l.rearRake = std::min(length * 0.25, c.cabin.y * (c.shape == Shape::Coupe ? 1.3 : c.shape == Shape::Hatchback ? 0.25 :
                                                    c.shape == Shape::Van ? 0.1 : 0.7));
  return l;
}

// A cross-section of the lower body at `z`: six points round from the
// bottom left, the top a little narrower than the sides.
struct Station {
  double z, bottom, top;
};
std::vector<Vec3> Section(const Layout& l, const Station& s) {
  double w = l.halfWidth, shoulder = s.top - (s.top - s.bottom) * 0.3, topW = w * 0.88;
  return {{-w, s.bottom, s.z}, {-w, shoulder, s.z}, {-topW, s.top, s.z},
          {topW, s.top, s.z},  {w, shoulder, s.z},  {w, s.bottom, s.z}};
}

}  // namespace

std::string CarBodyMesh(const CarLook& c) {
  Layout l = LayoutOf(c);
  double h = l.top - l.bottom, L = l.halfLength;
  // Front to back: bumper nose, bonnet, the foot of the windscreen, the
  // cabin's rear, the boot lid, the tail.
  std::vector<Station> st = {{L, l.bottom + 0.22 * h, l.bottom + 0.62 * h},
                             {L - 0.18, l.bottom, l.top - 0.12 * h},
                             {l.cabinFront, l.bottom, l.top},
                             {l.cabinRear, l.bottom, l.top},
                             {-L + 0.16, l.bottom, l.top - 0.05 * h},
                             {-L, l.bottom + 0.2 * h, l.top - 0.18 * h}};
  ColouredMesh m;
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    std::vector<Vec3> a = Section(l, st[i]), b = Section(l, st[i + 1]);
    double midY = (st[i].bottom + st[i].top) / 2;
    for (size_t k = 0; k < a.size(); ++k) {
      size_t n = (k + 1) % a.size();
      std::vector<Vec3> quad = {a[k], a[n], b[n], b[k]};
      Vec3 centre = Centroid(quad);
      Vec3 outward = centre - Vec3{0, midY, centre.z};
      bool under = k == a.size() - 1, top = k == 2;
      // A pickup's bed: the top behind the cabin is the dark load floor.
      bool bed = top && c.shape == Shape::Pickup && st[i].z <= l.cabinRear + 1e-6;
      m.face(quad, under ? kUnderside : bed ? kTrim : c.paint, under ? Vec3{0, -1, 0} : outward);
    }
  }
  m.face(Section(l, st.front()), c.paint, {0, 0, 1});
  m.face(Section(l, st.back()), c.paint, {0, 0, -1});
  if (c.shape == Shape::Pickup) {  // the bed's walls and tailgate lip
    double wall = 0.08;
    m.box({-l.halfWidth * 0.88, l.top, -L + 0.05}, {-l.halfWidth * 0.88 + wall, l.top + 0.18, l.cabinRear}, c.paint);
    m.box({l.halfWidth * 0.88 - wall, l.top, -L + 0.05}, {l.halfWidth * 0.88, l.top + 0.18, l.cabinRear}, c.paint);
    m.box({-l.halfWidth * 0.88, l.top - 0.18 * h, -L}, {l.halfWidth * 0.88, l.top + 0.18, -L + 0.08}, c.paint);
  }

  // Grille and head lights on the nose, the rear lights' lenses on the tail.
  const Station& nose = st.front();
  double noseH = nose.top - nose.bottom, lightY = nose.bottom + noseH * 0.55, lightW = std::min(0.34, l.halfWidth * 0.36);
  for (int side : {-1, 1}) {
    double x = side * (l.halfWidth - 0.08 - lightW / 2);
    m.face({{x - lightW / 2, lightY - 0.07, L + kLift}, {x + lightW / 2, lightY - 0.07, L + kLift},
            {x + lightW / 2, lightY + 0.07, L + kLift}, {x - lightW / 2, lightY + 0.07, L + kLift}},
           kHeadLight, {0, 0, 1}, true);
  }
  double grille = l.halfWidth - 0.14 - lightW;
  m.face({{-grille, lightY - 0.09, L + kLift}, {grille, lightY - 0.09, L + kLift}, {grille, lightY + 0.05, L + kLift},
          {-grille, lightY + 0.05, L + kLift}},
         kTrim, {0, 0, 1}, true);
  const Station& tail = st.back();
  double tailY = tail.top - (tail.top - tail.bottom) * 0.3;
  for (int side : {-1, 1}) {
    double x = side * (l.halfWidth - 0.06 - lightW / 2);
    m.face({{x - lightW / 2, tailY - 0.06, -L - kLift}, {x + lightW / 2, tailY - 0.06, -L - kLift},
            {x + lightW / 2, tailY + 0.06, -L - kLift}, {x - lightW / 2, tailY + 0.06, -L - kLift}},
           kRearLight, {0, 0, -1}, true);
  }

  // Bumpers across the nose and the tail.
  double bumper = std::max(0.12, h * 0.28);
  m.box({-l.halfWidth * 1.02, l.bottom + 0.04, L - 0.2}, {l.halfWidth * 1.02, l.bottom + 0.04 + bumper, L + 0.06}, kTrim, true);
  m.box({-l.halfWidth * 1.02, l.bottom + 0.04, -L - 0.06}, {l.halfWidth * 1.02, l.bottom + 0.04 + bumper, -L + 0.2}, kTrim, true);

  // Wheel arches: a dark half ring on each side over each wheel.
  const int segments = 6;
  double centreY = c.wheelRadius + 0.05, inner = c.wheelRadius * 1.08, outer = c.wheelRadius * 1.3;
  for (int side : {-1, 1})
    for (double zc : {c.wheelBase / 2, -c.wheelBase / 2})
      for (int i = 0; i < segments; ++i) {
        double a0 = kPi * i / segments, a1 = kPi * (i + 1) / segments;
        double x = side * (l.halfWidth + kLift);
        auto at = [&](double r, double a) { return Vec3{x, std::max(l.bottom, centreY + r * std::sin(a)), zc + r * std::cos(a)}; };
        m.face({at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1)}, kUnderside, {static_cast<double>(side), 0, 0}, true);
      }

  if (c.shape == Shape::Coupe) {  // a rear wing on two posts
    double wingY = l.top + 0.2;
    m.box({-l.halfWidth * 0.92, wingY, -L + 0.04}, {l.halfWidth * 0.92, wingY + 0.05, -L + 0.34}, kTrim);
    for (int side : {-1, 1})
      m.box({side * l.halfWidth * 0.6 - 0.04, l.top - 0.02, -L + 0.14}, {side * l.halfWidth * 0.6 + 0.04, wingY, -L + 0.22}, kTrim);
  }
  if (c.shape == Shape::Buggy) {  // a bull bar on the nose
    m.box({-l.halfWidth * 0.8, l.bottom + 0.1, L + 0.07}, {l.halfWidth * 0.8, l.bottom + 0.16, L + 0.14}, kChrome);
    for (int side : {-1, 1})
      m.box({side * l.halfWidth * 0.5 - 0.03, l.bottom + 0.1, L + 0.07}, {side * l.halfWidth * 0.5 + 0.03, nose.top, L + 0.14}, kChrome);
  }
  return m.text();
}

std::string CarCabinMesh(const CarLook& c) {
  Layout l = LayoutOf(c);
  double base = l.top, roof = l.roof, bw = l.cabinHalf, rw = bw * 0.82;
  if (c.shape == Shape::Van) rw = bw * 0.94;
  Vec3 centre{0, (base + roof) / 2, (l.cabinFront + l.cabinRear) / 2};
  // The side profile: windscreen foot, roof front, roof rear, rear window foot.
  double zs[4] = {l.cabinFront, l.cabinFront - l.windscreenRake, l.cabinRear + l.rearRake, l.cabinRear};
  double ys[4] = {base, roof, roof, base};
  auto at = [&](int i, int side) { return Vec3{side * (ys[i] == base ? bw : rw), ys[i], zs[i]}; };
  ColouredMesh m;
  auto outwardOf = [&](const std::vector<Vec3>& pts) { return Centroid(pts) - centre; };
  auto window = [&](const std::vector<Vec3>& pts, double keep) { m.framed(pts, keep, c.paint, kGlass, outwardOf(pts)); };
  window({at(0, -1), at(0, 1), at(1, 1), at(1, -1)}, 0.86);  // windscreen
  std::vector<Vec3> roofPanel = {at(1, -1), at(1, 1), at(2, 1), at(2, -1)};
  m.face(roofPanel, c.paint, outwardOf(roofPanel));
  window({at(2, -1), at(2, 1), at(3, 1), at(3, -1)}, 0.8);  // rear window
  for (int side : {-1, 1}) {
    std::vector<Vec3> whole = {at(0, side), at(1, side), at(2, side), at(3, side)};
    // Long cabins get two side windows with a pillar between them.
    double length = l.cabinFront - l.cabinRear;
    if (length < 1.6 || c.shape == Shape::Buggy) {
      window(whole, 0.78);
      continue;
    }
    double split = (zs[1] + zs[2]) / 2;
    auto onRoof = [&](double z) { return Vec3{side * rw, roof, z}; };
    auto onBase = [&](double z) { return Vec3{side * bw, base, z}; };
    // The pillar stands upright; each window is framed on its own side of it.
    std::vector<Vec3> pillar = {onBase(split + 0.06), onRoof(split + 0.06), onRoof(split - 0.06), onBase(split - 0.06)};
    m.face(pillar, c.paint, outwardOf(whole));
    std::vector<Vec3> front = {at(0, side), at(1, side), onRoof(split + 0.06), onBase(split + 0.06)};
    std::vector<Vec3> rear = {onBase(split - 0.06), onRoof(split - 0.06), at(2, side), at(3, side)};
    m.framed(front, 0.8, c.paint, kGlass, outwardOf(whole));
    m.framed(rear, 0.8, c.paint, kGlass, outwardOf(whole));
  }
  if (c.shape == Shape::Buggy) {  // a roll bar behind the cabin
    double z = l.cabinRear - 0.12;
    for (int side : {-1, 1}) m.box({side * bw * 0.9 - 0.04, base, z - 0.04}, {side * bw * 0.9 + 0.04, roof + 0.12, z + 0.04}, kTrim);
    m.box({-bw * 0.9 - 0.04, roof + 0.08, z - 0.04}, {bw * 0.9 + 0.04, roof + 0.16, z + 0.04}, kTrim);
  }
  return m.text();
}

std::string CarBrakeLightsMesh(const CarLook& c) {
  Layout l = LayoutOf(c);
  double h = l.top - l.bottom, L = l.halfLength;
  double tailBottom = l.bottom + 0.2 * h, tailTop = l.top - 0.18 * h;
  double tailY = tailTop - (tailTop - tailBottom) * 0.3, lightW = std::min(0.34, l.halfWidth * 0.36) + 0.02;
  ColouredMesh m;
  for (int side : {-1, 1}) {
    double x = side * (l.halfWidth - 0.06 - (lightW - 0.02) / 2);
    m.face({{x - lightW / 2, tailY - 0.07, -L - 2 * kLift}, {x + lightW / 2, tailY - 0.07, -L - 2 * kLift},
            {x + lightW / 2, tailY + 0.07, -L - 2 * kLift}, {x - lightW / 2, tailY + 0.07, -L - 2 * kLift}},
           kBrakeLight, {0, 0, -1});
  }
  return m.text();
}

// Few triangles on purpose: sixteen wheels are in view in a race, and the
// software renderers of the cheapest phones pay for every triangle.
std::string WheelMesh() {
  const int n = 10;  // two per spoke of five
  const double tyre = 0.5, rim = 0.34, face = 0.5;
  ColouredMesh m;
  auto ring = [](double r, double a, double x) { return Vec3{x, r * std::sin(a), r * std::cos(a)}; };
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n, mid = (a0 + a1) / 2;
    Vec3 out{0, std::sin(mid), std::cos(mid)};
    // The tread, in alternating shades so the spin shows.
    m.face({ring(tyre, a0, -face), ring(tyre, a1, -face), ring(tyre, a1, face), ring(tyre, a0, face)},
           i % 2 ? "#1b1b1b" : "#262626", out);
    for (int side : {-1, 1}) {
      double x = side * face;
      Vec3 sideways{static_cast<double>(side), 0, 0};
      m.face({ring(tyre, a0, x), ring(tyre, a1, x), ring(rim, a1, x), ring(rim, a0, x)}, "#202020", sideways);
      // The rim: a chrome spoke and a dark gap in turn, meeting at the hub.
      m.face({Vec3{x, 0, 0}, ring(rim, a0, x), ring(rim, a1, x)}, i % 2 ? "#30343a" : kChrome, sideways);
    }
  }
  return m.text();
}

}  // namespace levelgen

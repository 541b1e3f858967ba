/*
 * Draws the menu's icons, stars and choice plates from formulas and returns them as PNG bytes
 * keyed by path. A picture is a function from (u, v) to a colour, which Png calls once for each
 * pixel. Inside it, shapes are signed distances: Fill turns a distance into coverage, With scales
 * a colour's alpha by it, and Over stacks the layers from back to front. Smooth edges come from
 * the soft band in Fill alone, as no pixel is sampled twice. Nothing is shared between pictures.
 */
#include "tools/levelgen/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// Private to this file, like the race textures' copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace levelgen {

namespace {

// Straight alpha: r, g and b are not multiplied by a, so With can fade a layer by touching a
// alone.
struct Rgba {
  double r, g, b, a;
};

// Paints (u, v) in 0..1 with v up; shapes are coverage values 0..1.
using Painter = std::function<Rgba(double u, double v)>;

Rgba Over(Rgba top, Rgba bottom) {
  double a = top.a + bottom.a * (1 - top.a);
  // Two fully transparent layers would otherwise divide by zero in mix.
  if (a <= 0) return {0, 0, 0, 0};
  // Weights each colour by what it contributes, then divides the total alpha back out. A
  // half-transparent top over an opaque bottom gives a = 1 and an even blend of the two.
  auto mix = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Rgba With(Rgba c, double coverage) { return {c.r, c.g, c.b, c.a * std::clamp(coverage, 0.0, 1.0)}; }

// Coverage of a shape from its signed distance (negative inside), smoothed over `soft`.
double Fill(double distance, double soft = 0.006) { return std::clamp(0.5 - distance / soft, 0.0, 1.0); }

double Circle(double u, double v, double cx, double cy, double r) { return std::hypot(u - cx, v - cy) - r; }

// hw and hh are half extents, and `round` is the corner radius: the box is shrunk by it and the
// distance then reduced by it, so the outer size stays the same. The hypot term measures points
// outside, the min term the depth inside.
double Box(double u, double v, double cx, double cy, double hw, double hh, double round = 0) {
  double dx = std::fabs(u - cx) - hw + round, dy = std::fabs(v - cy) - hh + round;
  return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - round;
}

// Signed distance to a five-pointed star of outer radius r around (cx, cy),
// point up: the distance to its ten edges, negative inside.
double Star(double u, double v, double cx, double cy, double r) {
  const double pi = 3.14159265358979;
  double px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    // Corners lie 36 degrees apart, starting straight up; even ones are tips, odd ones the notches
    // at 0.42 of the radius.
    double a = pi / 2 + i * pi / 5, radius = i % 2 == 0 ? r : r * 0.42;
    px[i] = cx + radius * std::cos(a);
    py[i] = cy + radius * std::sin(a);
  }
  double best = 1e9;
  bool inside = false;
  // j trails i by one and starts at 9, so the last corner joins the first.
  for (int i = 0, j = 9; i < 10; j = i++) {
    double ex = px[i] - px[j], ey = py[i] - py[j];
    // Clamping the projection to 0..1 keeps the nearest point on the edge itself, not on its
    // extended line.
    double t = std::clamp(((u - px[j]) * ex + (v - py[j]) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    best = std::min(best, std::hypot(u - (px[j] + t * ex), v - (py[j] + t * ey)));
    // Even-odd test along a ray towards +u. The first condition holds only if the edge's ends
    // differ in height, so ey is not zero in the division.
    if ((py[i] > v) != (py[j] > v) && u < px[j] + (v - py[j]) * ex / ey) inside = !inside;
  }
  return inside ? -best : best;
}

std::string Png(int width, int height, const Painter& paint) {
  // Widened before multiplying, so the product is not formed in int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Files list rows top first.
      Rgba c = paint((x + 0.5) / width, 1 - (y + 0.5) / height);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 becomes 128. The clamp keeps
      // the result within a byte.
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
      p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0, 1.0) * 255 + 0.5);
    }
  std::string out;
  // Appends whatever bytes the encoder hands over to `out`; the stride of width * 4 means rows are
  // packed without padding.
  stbi_write_png_to_func([](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

// An icon tile: a vertical gradient in a rounded square.
Rgba Tile(double u, double v, Rgba top, Rgba bottom) {
  Rgba g{bottom.r + (top.r - bottom.r) * v, bottom.g + (top.g - bottom.g) * v, bottom.b + (top.b - bottom.b) * v, 1};
  return With(g, Fill(Box(u, v, 0.5, 0.5, 0.48, 0.48, 0.12)));
}

Rgba Wheel(double u, double v, double cx, double cy, double r, Rgba under) {
  Rgba c = Over(With({0.08, 0.08, 0.1, 1}, Fill(Circle(u, v, cx, cy, r))), under);
  return Over(With({0.75, 0.75, 0.8, 1}, Fill(Circle(u, v, cx, cy, r * 0.42))), c);
}

// A monster truck: a red body high over two big wheels.
Rgba Truck(double u, double v) {
  Rgba c = Tile(u, v, {0.35, 0.7, 1, 1}, {0.95, 0.75, 0.35, 1});
  c = Over(With({0.45, 0.3, 0.15, 1}, Fill(Box(u, v, 0.5, 0.12, 0.46, 0.06))), c);
  c = Over(With({0.85, 0.12, 0.1, 1}, Fill(Box(u, v, 0.5, 0.5, 0.32, 0.08, 0.03))), c);
  c = Over(With({0.85, 0.12, 0.1, 1}, Fill(Box(u, v, 0.56, 0.62, 0.15, 0.07, 0.03))), c);
  c = Over(With({0.6, 0.85, 1, 1}, Fill(Box(u, v, 0.6, 0.62, 0.08, 0.045, 0.01))), c);
  c = Wheel(u, v, 0.28, 0.32, 0.14, c);
  return Wheel(u, v, 0.72, 0.32, 0.14, c);
}

// A stunt bike leaping off a ramp.
Rgba Bike(double u, double v) {
  Rgba c = Tile(u, v, {0.2, 0.15, 0.45, 1}, {0.9, 0.3, 0.5, 1});
  // The larger of two distances is their intersection: the box, cut by a line falling to the
  // right. The line meets the box's top, 0.31, at u = 0.1 and is down to 0.1 at u = 0.45.
  double ramp = std::max(v - 0.1 - (0.45 - u) * 0.6, Box(u, v, 0.22, 0.2, 0.23, 0.11));
  c = Over(With({0.95, 0.8, 0.2, 1}, Fill(ramp)), c);
  c = Over(With({0.1, 0.1, 0.12, 1}, Fill(Box(u, v, 0.62, 0.62, 0.17, 0.035, 0.02))), c);
  c = Over(With({0.1, 0.85, 0.4, 1}, Fill(Box(u, v, 0.6, 0.69, 0.08, 0.05, 0.02))), c);
  c = Over(With({0.95, 0.95, 0.95, 1}, Fill(Circle(u, v, 0.63, 0.8, 0.05))), c);
  c = Wheel(u, v, 0.45, 0.58, 0.09, c);
  return Wheel(u, v, 0.8, 0.6, 0.09, c);
}

// A parking sign over a striped parking bay.
Rgba Parking(double u, double v) {
  Rgba c = Tile(u, v, {0.3, 0.32, 0.36, 1}, {0.15, 0.16, 0.18, 1});
  for (double x : {0.18, 0.5, 0.82}) c = Over(With({1, 1, 1, 0.9}, Fill(Box(u, v, x, 0.2, 0.015, 0.14))), c);
  c = Over(With({0.1, 0.35, 0.85, 1}, Fill(Box(u, v, 0.5, 0.62, 0.24, 0.24, 0.05))), c);
  // The letter P: a stem and a bowl with a hole.
  double stem = Box(u, v, 0.43, 0.62, 0.045, 0.17);
  // Taking the larger of a disc and a negated smaller disc cuts the hole.
  double bowl = std::max(Circle(u, v, 0.52, 0.69, 0.1), -Circle(u, v, 0.52, 0.69, 0.045));
  // Keeps only the part right of u = 0.43, the stem's centre.
  bowl = std::max(bowl, -(u - 0.43));
  // The smaller distance joins both shapes before one Fill, so no seam shows where they overlap.
  c = Over(With({1, 1, 1, 1}, Fill(std::min(stem, bowl))), c);
  return c;
}

Rgba StarLook(double u, double v, bool earned) {
  // Both looks share this outline. Adding to d shrinks the inner star, leaving a rim. The softness
  // of 0.02 is about 1.3 pixels at 64 wide, where the default would be under half a pixel.
  double d = Star(u, v, 0.5, 0.48, 0.47);
  if (earned) return Over(With({1, 0.82, 0.15, 1}, Fill(d + 0.04, 0.02)), With({0.75, 0.45, 0.05, 1}, Fill(d, 0.02)));
  return Over(With({0.25, 0.27, 0.32, 1}, Fill(d + 0.05, 0.02)), With({0.55, 0.58, 0.65, 1}, Fill(d, 0.02)));
}

// A choice control's face: a rounded plate, bright with a light rim when chosen.
Rgba ChoiceLook(double u, double v, bool chosen) {
  // Distances are in the unit square, but the picture is 160 by 64, so the 0.14 corner comes out
  // about 22 pixels wide and 9 tall.
  double d = Box(u, v, 0.5, 0.5, 0.48, 0.44, 0.14);
  Rgba rim = chosen ? Rgba{1, 0.95, 0.8, 1} : Rgba{0.42, 0.47, 0.55, 1};
  Rgba face = chosen ? Rgba{1, 0.55, 0.1, 1} : Rgba{0.2, 0.25, 0.33, 1};
  return Over(With(face, Fill(d + 0.05, 0.02)), With(rim, Fill(d, 0.02)));
}

}  // namespace

std::map<std::string, std::string> GenerateMenuPictures() {
  std::map<std::string, std::string> files;
  files["sprites/Promo1.png"] = Png(256, 256, Truck);
  files["sprites/Promo2.png"] = Png(256, 256, Bike);
  files["sprites/Promo3.png"] = Png(256, 256, Parking);
  files["sprites/StarOn.png"] = Png(64, 64, [](double u, double v) { return StarLook(u, v, true); });
  files["sprites/StarOff.png"] = Png(64, 64, [](double u, double v) { return StarLook(u, v, false); });
  files["sprites/ChoiceOn.png"] = Png(160, 64, [](double u, double v) { return ChoiceLook(u, v, true); });
  files["sprites/ChoiceOff.png"] = Png(160, 64, [](double u, double v) { return ChoiceLook(u, v, false); });
  return files;
}

}  // namespace levelgen

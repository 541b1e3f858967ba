#include "tools/levelgen/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/levelgen/RoadProfile.h"

// Private to this file, so the tool links next to the engine's own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace levelgen {

namespace {

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Shade(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Value noise from a fixed hash, so every run draws the same pictures.
double Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

// Tileable noise over a grid of `cellsU` by `cellsV` cells.
double Noise(double u, double v, int cellsU, int cellsV, int seed) {
  double x = u * cellsU, y = v * cellsV;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) { return Hash(((i % cellsU) + cellsU) % cellsU, ((j % cellsV) + cellsV) % cellsV, seed); };
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * s(fx);
  double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * s(fx);
  return a + (b - a) * s(fy);
}

double Noise(double u, double v, int cells, int seed) { return Noise(u, v, cells, cells, seed); }

double Grain(double u, double v, int seed) {
  return 0.5 * Noise(u, v, 8, seed) + 0.3 * Noise(u, v, 32, seed + 1) + 0.2 * Noise(u, v, 64, seed + 2);
}

using Painter = std::function<Rgb(double u, double v)>;

// Each texel the average of `samples` × `samples` points of the painting, so
// the hard edges of stripes and checks come out smooth instead of stepped.
std::string Png(int width, int height, const Painter& paint, int samples = 1) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb c{0, 0, 0};
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          Rgb p = paint((x + (sx + 0.5) / samples) / width, (y + (sy + 0.5) / samples) / height);
          c = {c.r + p.r, c.g + p.g, c.b + p.b};
        }
      c = Shade(c, 1.0 / (samples * samples));
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
    }
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                         &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

std::string Png(int size, const Painter& paint, int samples = 1) { return Png(size, size, paint, samples); }

// A five-pointed star on a clear ground, with a darker rim, for the user
// interface; edges are smoothed over about a pixel.
std::string StarPng(int size, Rgb fill, Rgb rim, double alpha) {
  const double pi = 3.14159265358979323846;
  auto inside = [&](double x, double y) {
    // Distance outside the star's outline, in tile units (negative inside).
    double angle = std::atan2(x, y), r = std::hypot(x, y);
    double sector = 2 * pi / 5, a = std::fmod(angle + 2 * pi + sector / 2, sector) - sector / 2;
    double outer = 0.47, inner = 0.2;
    // The edge from an outer point (angle 0) to an inner one (half a sector).
    double px = 0, py = outer, qx = inner * std::sin(sector / 2), qy = inner * std::cos(sector / 2);
    double ex = qx - px, ey = qy - py, len = std::hypot(ex, ey);
    double sx = r * std::sin(std::abs(a)), sy = r * std::cos(std::abs(a));
    return ((sy - py) * ex - (sx - px) * ey) / len;
  };
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u = (x + 0.5) / size - 0.5, v = 0.5 - (y + 0.5) / size;
      double d = inside(u, v) * size;  // in pixels
      double cover = std::clamp(0.5 - d, 0.0, 1.0);
      Rgb c = Mix(fill, rim, std::clamp((d + 0.06 * size) / (0.04 * size), 0.0, 1.0));
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 1.0) * 255 + 0.5);
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 1.0) * 255 + 0.5);
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 1.0) * 255 + 0.5);
      p[3] = static_cast<uint8_t>(cover * alpha * 255 + 0.5);
    }
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), n); },
                         &out, size, size, 4, rgba.data(), size * 4);
  return out;
}

// Diagonal bands: `width` of the tile per band, alternating two colours.
Painter Stripes(Rgb a, Rgb b, int bands, int seed) {
  return [=](double u, double v) {
    bool odd = static_cast<int>(std::floor((u + v) * bands)) % 2 != 0;
    return Shade(odd ? b : a, 0.85 + 0.15 * Grain(u, v, seed));
  };
}

Painter Chevrons(Rgb a, Rgb b, int rows, int seed) {
  return [=](double u, double v) {
    double w = v * rows + std::abs(u - 0.5) * 2;
    bool odd = static_cast<int>(std::floor(w)) % 2 != 0;
    return Shade(odd ? b : a, 0.85 + 0.15 * Grain(u, v, seed));
  };
}

Painter Checks(Rgb a, Rgb b, int cells, int seed) {
  return [=](double u, double v) {
    bool odd = (static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2 != 0;
    return Shade(odd ? b : a, 0.9 + 0.1 * Grain(u, v, seed));
  };
}

// Panels with dark seams, like poured concrete or plates.
Painter Panels(Rgb base, int cells, double seam, int seed, bool rivets) {
  return [=](double u, double v) {
    double fu = u * cells - std::floor(u * cells), fv = v * cells - std::floor(v * cells);
    Rgb c = Shade(base, 0.8 + 0.3 * Grain(u, v, seed));
    if (fu < seam || fv < seam) c = Shade(c, 0.55);
    if (rivets) {
      for (double cu : {0.12, 0.88})
        for (double cv : {0.12, 0.88})
          if (std::hypot(fu - cu, fv - cv) < 0.045) c = Shade(base, 1.35);
    }
    return c;
  };
}

// Courses of bricks, each row shifted by half a brick.
Painter Bricks(Rgb brick, Rgb mortar, int rows, int seed) {
  return [=](double u, double v) {
    double row = v * rows;
    int r = static_cast<int>(row);
    double col = u * rows / 2 + (r % 2 ? 0.5 : 0.0);
    double fr = row - r, fc = col - std::floor(col);
    if (fr < 0.12 || fc < 0.06) return Shade(mortar, 0.9 + 0.2 * Grain(u, v, seed));
    return Shade(brick, 0.75 + 0.35 * Hash(static_cast<int>(col), r, seed) * 0.5 + 0.2 * Grain(u, v, seed + 3));
  };
}

// The road across (u: verge, kerb, asphalt, kerb, verge, as the road's mesh
// lays them) and one tile along it (v). Lines and block edges are soft over
// about a texel, and wide enough that smaller mipmaps fade them rather than
// break them up.
constexpr int kRoadAcross = 512, kRoadAlong = 256;

Painter RoadSurface() {
  using namespace road;
  // How much of [0, on) of every `period` covers `x`, softened over `texel` at its edges.
  auto band = [](double x, double period, double on, double texel) {
    double f = x - period * std::floor(x / period);
    double d = f < on ? std::min(f, on - f) : -std::min(f - on, period - f);  // distance to an edge, positive inside
    return std::clamp(d / texel + 0.5, 0.0, 1.0);
  };
  const double texelAcross = 1.0 / kRoadAcross, texelAlong = kTileLength / kRoadAlong;  // in u, in metres
  const double perMetre = (1 - 2 * kKerbToAsphalt) / kAsphaltWidth;  // u per metre of asphalt
  return [=](double u, double v) {
    double side = std::min(u, 1 - u);  // the same both sides of the middle
    double along = v * kTileLength;    // metres into the tile
    if (side < kVergeToKerb) {
      double n = 0.5 * Noise(u, v, 16, 8, 72) + 0.3 * Noise(u, v, 64, 32, 73) + 0.2 * Noise(u, v, 128, 64, 74);
      Rgb gravel = Mix(Rgb{0.5, 0.45, 0.36}, Rgb{0.66, 0.6, 0.5}, n);
      // Darker towards the grass at the outer edge.
      return Shade(gravel, 0.82 + 0.18 * std::clamp(side / (0.3 * kVergeToKerb), 0.0, 1.0));
    }
    if (side < kKerbToAsphalt) {
      double white = band(along, 2 * kKerbBlock, kKerbBlock, texelAlong);
      return Shade(Mix(Rgb{0.8, 0.1, 0.1}, Rgb{0.94, 0.94, 0.92}, white), 0.9 + 0.1 * Noise(u, v, 64, 32, 75));
    }
    double n = 0.5 * Noise(u, v, 16, 8, 21) + 0.3 * Noise(u, v, 64, 32, 22) + 0.2 * Noise(u, v, 128, 64, 23);
    Rgb c = Mix(Rgb{0.2, 0.2, 0.22}, Rgb{0.32, 0.32, 0.34}, n);
    // Solid edge lines just inside the kerbs and a dashed centre line.
    const double halfLine = 0.13 * perMetre, edgeLine = kKerbToAsphalt + 0.45 * perMetre;
    double paint = band(side - edgeLine + halfLine, 1, 2 * halfLine, texelAcross);
    double centre = band(u - 0.5 + halfLine, 1, 2 * halfLine, texelAcross);
    paint = std::max(paint, std::min(centre, band(along, kTileLength, kDashLength, texelAlong)));
    return Mix(c, Rgb{0.92, 0.92, 0.86}, paint);
  };
}

}  // namespace

std::map<std::string, std::string> GenerateTextures() {
  const Rgb white{0.95, 0.95, 0.93}, black{0.08, 0.08, 0.09}, orange{0.96, 0.45, 0.08}, blue{0.12, 0.32, 0.78},
      yellow{0.98, 0.82, 0.12}, red{0.82, 0.1, 0.1};
  std::map<std::string, std::string> t;
  t["textures/Grass.png"] = Png(128, [](double u, double v) {
    double n = Grain(u, v, 11);
    return Mix(Rgb{0.22, 0.42, 0.16}, Rgb{0.36, 0.58, 0.22}, n);
  });
  t["textures/Road.png"] = Png(kRoadAcross, kRoadAlong, RoadSurface());
  t["textures/Concrete.png"] = Png(128, Panels({0.66, 0.66, 0.64}, 2, 0.02, 74, false), 3);
  // The cloud cover of the sky (its red channel): soft heaps with gaps between.
  t["textures/Clouds.png"] = Png(256, [](double u, double v) {
    double n = 0.5 * Noise(u, v, 4, 75) + 0.3 * Noise(u, v, 8, 76) + 0.2 * Noise(u, v, 16, 77);
    return Rgb{n, n, n};
  });
  t["textures/Billboard1.png"] = Png(128, [=](double u, double v) {
    Rgb c = v > 0.5 ? blue : white;
    if (std::hypot(u - 0.25, v - 0.5) < 0.18) c = yellow;
    if (v > 0.35 && v < 0.65 && u > 0.5 && u < 0.92 && std::fmod(u * 20, 1.0) < 0.7) c = v > 0.5 ? white : blue;
    return c;
  }, 3);
  t["textures/Billboard2.png"] = Png(128, [=](double u, double v) {
    Rgb c = std::fmod(u * 3 + v, 1.0) < 0.5 ? red : Rgb{0.1, 0.1, 0.12};
    if (v > 0.3 && v < 0.7 && u > 0.1 && u < 0.9) c = white;
    if (v > 0.42 && v < 0.58 && u > 0.16 && u < 0.84 && std::fmod(u * 14, 1.0) < 0.6) c = red;
    return c;
  }, 3);
  t["textures/Billboard3.png"] = Png(128, [=](double u, double v) {
    Rgb c = Mix(orange, yellow, v);
    if (std::abs(u - 0.5) + std::abs(v - 0.5) < 0.3) c = black;
    if (std::abs(u - 0.5) + std::abs(v - 0.5) < 0.2) c = white;
    return c;
  }, 3);
  // Decks, rails and walls are seen close up from the car: smoothed, so their
  // edges do not show steps, and the decks sharper.
  t["textures/Hazard.png"] = Png(128, Stripes(yellow, black, 4, 31), 3);
  t["textures/Grid.png"] = Png(128, Checks(white, black, 8, 41), 3);
  t["textures/MegaRamp1.png"] = Png(256, Chevrons(orange, white, 4, 51), 3);
  t["textures/MegaRamp2.png"] = Png(256, Stripes(blue, yellow, 3, 52), 3);
  t["textures/MegaRamp3.png"] = Png(256, Checks(red, black, 4, 53), 3);
  t["textures/MegaBase1.png"] = Png(128, Panels({0.62, 0.62, 0.6}, 2, 0.03, 61, false), 3);
  t["textures/MegaBase2.png"] = Png(128, Bricks({0.58, 0.3, 0.2}, {0.75, 0.72, 0.66}, 8, 62), 3);
  t["textures/MegaBase3.png"] = Png(128, Panels({0.3, 0.33, 0.38}, 2, 0.02, 63, true), 3);
  // The result screen's stars: one earned, one still to earn.
  t["sprites/StarEarned.png"] = StarPng(128, {1.0, 0.84, 0.2}, {0.8, 0.5, 0.05}, 1.0);
  t["sprites/StarEmpty.png"] = StarPng(128, {0.35, 0.38, 0.45}, {0.2, 0.22, 0.27}, 0.85);
  return t;
}

}  // namespace levelgen

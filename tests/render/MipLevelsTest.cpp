// How far a read from the nearest mip level strays from the blend of two.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/MipLevels.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlResources.h"

namespace {

using namespace ca;

std::shared_ptr<Texture> Painted(int width, int height, const std::function<int(int x, int y)>& grey) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The cast keeps only the low eight bits, so a painter has to return 0 to 255.
      auto v = static_cast<uint8_t>(grey(x, y));
      rgba.insert(rgba.end(), {v, v, v, 255});
    }
  return std::make_shared<Texture>(width, height, std::move(rgba));
}

// Soft hills of ±10 levels, four across: like the grass, nothing sharp.
int SoftNoise(int x, int y) {
  // One wave is 32 texels long. The amplitudes 6 and 4 add up to at most 10, so the greys stay
  // within 118 to 138.
  const double k = 2 * 3.14159265358979 / 32;
  return static_cast<int>(std::lround(128 + 6 * std::sin(k * x) * std::cos(k * y) + 4 * std::sin(k * 0.5 * (x + y))));
}

TEST(NearestMipStray, SoftPicturesStrayLittleAndSharpOnesByMuchOfTheirContrast) {
  struct Case {
    const char* name;
    std::shared_ptr<Texture> texture;
    // Both bounds are inclusive, in grey levels out of 255.
    int least, most;
  };
  // The nearest level is furthest from the blend halfway between two levels, where it is off by
  // half their difference. The check goes from 0 or 255 to about 127.5, which gives about 63.75.
  // The stripes survive until a texel covers eight, then 20 and 230 merge into 125: a step of 105,
  // so about 52.
  const Case cases[] = {
      {"one colour", Texture::Solid({0.3f, 0.6f, 0.2f, 1}, 64), 0, 0},
      {"soft noise", Painted(128, 128, SoftNoise), 1, gl::kUnseenMipStray},
      {"stripes four texels wide", Painted(128, 128, [](int x, int) { return (x / 4) % 2 ? 230 : 20; }), 50, 128},
      {"a one-texel check (grey one level down)", Painted(64, 64, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }), 63, 64},
      {"a thin line on a flat ground", Painted(128, 64, [](int x, int) { return x == 60 ? 200 : 40; }), 20, 80},
  };
  for (const Case& c : cases) {
    int stray = NearestMipStray(*c.texture);
    EXPECT_GE(stray, c.least) << c.name;
    EXPECT_LE(stray, c.most) << c.name;
  }
}

TEST(MinifyingFilter, OnlyASoftPictureOnASoftwareRasteriserLeavesTheBlend) {
  // The same two pictures as in the test above, one within kUnseenMipStray and one straying by at
  // least 50.
  auto soft = Painted(128, 128, SoftNoise);
  auto stripes = Painted(128, 128, [](int x, int) { return (x / 4) % 2 ? 230 : 20; });
  // GL_LINEAR_MIPMAP_NEAREST reads four texels from one level, where the full blend reads eight
  // from two.
  EXPECT_EQ(gl::MinifyingFilter(*soft, true), GL_LINEAR_MIPMAP_NEAREST);
  EXPECT_EQ(gl::MinifyingFilter(*stripes, true), GL_LINEAR_MIPMAP_LINEAR);
  // Graphics hardware blends the levels at no cost: every picture keeps the blend there.
  EXPECT_EQ(gl::MinifyingFilter(*soft, false), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(gl::MinifyingFilter(*stripes, false), GL_LINEAR_MIPMAP_LINEAR);
}

}  // namespace

/*
 * Builds a texture's mip chain and measures how far neighbouring levels differ when both are read
 * bilinearly. HalvedLevel() makes each level from the one above it, and NearestMipStray() compares
 * the pairs and returns half the largest channel difference found, in 0 to 255 steps. That half is
 * the most that picking the nearer level can differ from blending the two.
 */
#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Texture.h"

namespace ca {

namespace {

struct Level {
  int width, height;
  std::vector<float> rgba;
  float at(int x, int y, int channel, bool repeat) const {
    // The remainder of a negative number is negative in C++, hence the added width: with width 4,
    // x = -1 becomes 3 when repeating and 0 when clamping.
    x = repeat ? ((x % width) + width) % width : std::clamp(x, 0, width - 1);
    y = repeat ? ((y % height) + height) % height : std::clamp(y, 0, height - 1);
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
  }
  // Bilinear, at (u, v) in the texture's coordinates.
  float read(float u, float v, int channel, bool repeat) const {
    // Texel centres lie at half steps, so with width 4, u = 0.125 reads texel 0 exactly. At u = 0,
    // x is -0.5, and floor gives -1 where a plain cast would give 0; the result is an even mix of
    // texels -1 and 0.
    float x = u * width - 0.5f, y = v * height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float low = at(x0, y0, channel, repeat) * (1 - fx) + at(x0 + 1, y0, channel, repeat) * fx;
    float high = at(x0, y0 + 1, channel, repeat) * (1 - fx) + at(x0 + 1, y0 + 1, channel, repeat) * fx;
    return low * (1 - fy) + high * fy;
  }
};

Level Floats(int width, int height, const std::vector<uint8_t>& rgba) { return {width, height, {rgba.begin(), rgba.end()}}; }

}  // namespace

std::vector<uint8_t> HalvedLevel(const uint8_t* rgba, int width, int height) {
  int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  std::vector<uint8_t> level(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* rows[2] = {rgba + static_cast<size_t>(std::min(2 * y, height - 1)) * width * 4,
                              rgba + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width * 4};
    for (int x = 0; x < w; ++x) {
      // The limits matter for a side of 1, where the same texel is counted twice. With an odd side
      // such as 5, the new side is 2 and the last column is not read.
      size_t x0 = static_cast<size_t>(std::min(2 * x, width - 1)) * 4, x1 = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
      uint8_t* out = &level[(static_cast<size_t>(y) * w + x) * 4];
      for (size_t c = 0; c < 4; ++c)
        out[c] = static_cast<uint8_t>((rows[0][x0 + c] + rows[0][x1 + c] + rows[1][x0 + c] + rows[1][x1 + c] + 2) / 4);
    }
  }
  return level;
}

int NearestMipStray(const Texture& texture, int enough) {
  // The levels a software rasteriser is given (see gl::Upload), as floats.
  std::vector<Level> chain{Floats(texture.width(), texture.height(), texture.pixels())};
  std::vector<uint8_t> above = texture.pixels();
  for (int w = texture.width(), h = texture.height(); w > 1 || h > 1;) {
    // Needs the size of the level above, so w and h are halved only afterwards. Sides stop at 1
    // separately: 8x2 goes to 4x1, 2x1 and 1x1.
    above = HalvedLevel(above.data(), w, h);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    chain.push_back(Floats(w, h, above));
  }
  bool repeat = texture.wrapMode == WrapMode::Repeat;
  float most = 0;
  // Coarsest first: a picture with broad contrast stops early there.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const Level &level = chain[i], &next = chain[i + 1];
    // Both reads are bilinear, the coarser one's corners on the finer one's
    // texel edges: their difference is largest at the finer level's texel
    // centres or edges.
    for (int y = 0; y < level.height * 2; ++y)
      for (int x = 0; x < level.width * 2; ++x) {
        // Even steps fall on texel edges and odd ones on texel centres.
        float u = x / (level.width * 2.0f), v = y / (level.height * 2.0f);
        for (int c = 0; c < 4; ++c) most = std::max(most, std::fabs(level.read(u, v, c, repeat) - next.read(u, v, c, repeat)));
      }
    // Once the limit is passed the result is only known to exceed it, not to be the maximum: with
    // a limit of 4, a difference of 9 stops here and returns 5.
    if (most * 0.5f > static_cast<float>(enough)) break;
  }
  // Rounded up, so a fractional difference is not understated; a 1x1 texture has no pair to
  // compare and gives 0.
  return static_cast<int>(std::ceil(most * 0.5f));
}

}  // namespace ca

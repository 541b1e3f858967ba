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
    x = repeat ? ((x % width) + width) % width : std::clamp(x, 0, width - 1);
    y = repeat ? ((y % height) + height) % height : std::clamp(y, 0, height - 1);
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel];
  }
  // Bilinear, at (u, v) in the texture's coordinates.
  float read(float u, float v, int channel, bool repeat) const {
    float x = u * width - 0.5f, y = v * height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float low = at(x0, y0, channel, repeat) * (1 - fx) + at(x0 + 1, y0, channel, repeat) * fx;
    float high = at(x0, y0 + 1, channel, repeat) * (1 - fx) + at(x0 + 1, y0 + 1, channel, repeat) * fx;
    return low * (1 - fy) + high * fy;
  }
};

Level Halved(const Level& l) {
  Level h{std::max(l.width / 2, 1), std::max(l.height / 2, 1), {}};
  h.rgba.resize(static_cast<size_t>(h.width) * h.height * 4);
  int sx = l.width > 1 ? 2 : 1, sy = l.height > 1 ? 2 : 1;
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x)
      for (int c = 0; c < 4; ++c) {
        float sum = 0;
        for (int j = 0; j < sy; ++j)
          for (int i = 0; i < sx; ++i) sum += l.at(x * sx + i, y * sy + j, c, false);
        h.rgba[(static_cast<size_t>(y) * h.width + x) * 4 + c] = sum / static_cast<float>(sx * sy);
      }
  return h;
}

}  // namespace

int NearestMipStray(const Texture& texture, int enough) {
  std::vector<Level> chain{{texture.width(), texture.height(), std::vector<float>(texture.pixels().begin(), texture.pixels().end())}};
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(Halved(chain.back()));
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
        float u = x / (level.width * 2.0f), v = y / (level.height * 2.0f);
        for (int c = 0; c < 4; ++c) most = std::max(most, std::fabs(level.read(u, v, c, repeat) - next.read(u, v, c, repeat)));
      }
    if (most * 0.5f > static_cast<float>(enough)) break;
  }
  return static_cast<int>(std::ceil(most * 0.5f));
}

}  // namespace ca

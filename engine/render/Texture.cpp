/*
 * Holds a picture as four bytes a pixel in one array, built from a colour, a decoded file or given
 * bytes. Every route ends in the constructor, which makes the array match the size, and the pixel
 * accessors count on that when they index it. Writing a pixel changes only this array; the version
 * number moves separately, through Apply().
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>

#include "engine/base/Log.h"

namespace ca {

namespace {
// Clamps before scaling so the cast cannot wrap, then rounds to the nearest: 0.5 becomes 127.5 and
// is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rgba_(std::move(rgba)) {
  // Missing bytes are filled with 255 and surplus ones cut: a 2 × 2 texture given no bytes becomes
  // 16 bytes of opaque white.
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4, 255);
}

std::shared_ptr<Texture> Texture::Solid(Color c, int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = ToByte(c.r);
    px[i + 1] = ToByte(c.g);
    px[i + 2] = ToByte(c.b);
    px[i + 3] = ToByte(c.a);
  }
  return std::make_shared<Texture>(size, size, std::move(px));
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds, which the row size below
  // relies on.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("texture \"" + file.string() + "\" cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error"));
    return nullptr;
  }
  // Files list rows top first; we keep the bottom row first, as texture coordinates count.
  size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> px(row * h);
  // With three rows, y = 0 copies file row 2 and y = 2 copies file row 0.
  for (int y = 0; y < h; ++y) std::copy_n(data + row * (h - 1 - y), row, px.data() + row * y);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(px));
}

Color Texture::GetPixel(int x, int y) const {
  // Reading outside the picture gives the nearest edge pixel, whereas SetPixel ignores such a
  // position.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

}  // namespace ca

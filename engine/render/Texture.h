#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GpuResource.h"
#include "engine/math/Color.h"

namespace ca {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 picture, generated or read from a PNG file. Rows run bottom to
// top, so pixel (0, 0) is at texture coordinate (0, 0).
class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba);
  // A texture of one colour.
  static std::shared_ptr<Texture> Solid(Color c, int size = 4);
  // Reads a PNG (or any stb_image format); null and a logged error when it cannot.
  static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Sends changed pixels to the graphics backend on the next draw.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  GpuSlot gpu;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 1;
};

}  // namespace ca

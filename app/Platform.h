#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/RenderQuality.h"

namespace ca {
class Engine;
}

struct PlatformOptions {
  bool headless = false;
  std::string screenshotFile;  // taken at exit when set
  // This run's graphics; without them the window follows the game's settings, changes included.
  std::optional<ca::RenderQuality> graphics;
};

// The backends a run uses (window, renderer, audio, input), chosen once at start.
class Platform {
 public:
  virtual ~Platform() = default;
  // Seconds the next frame covers: real time in a window, a fixed 1/60 headless.
  virtual float nextFrameLength() = 0;
  // Called once after the last frame.
  virtual void finish() {}
};

std::unique_ptr<Platform> CreatePlatform(ca::Engine& engine, const PlatformOptions& options);

#include "app/Platform.h"

#include "engine/core/Log.h"

namespace {

// No window, no sound: frames of a fixed length, so runs repeat exactly.
class HeadlessPlatform : public Platform {
 public:
  float nextFrameLength() override { return 1.0f / 60.0f; }
};

}  // namespace

std::unique_ptr<Platform> CreatePlatform(ca::Engine&, const PlatformOptions& options) {
  if (!options.headless) ca::Log::Warning("no window backend yet: running headless");
  return std::make_unique<HeadlessPlatform>();
}

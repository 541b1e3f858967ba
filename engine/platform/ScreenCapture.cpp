/*
 * Passes screenshot requests to a single installed handler after checking the size. SetHandler()
 * replaces the previous handler, and an empty one brings back the headless answer.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/base/Log.h"

namespace ca {

namespace {
ScreenCapture::Handler& Installed() {
  static ScreenCapture::Handler h;
  return h;
}
}  // namespace

void ScreenCapture::SetHandler(Handler handler) { Installed() = std::move(handler); }

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, int superSize) {
  // Checked before the handler, so a wrong size is an error even when headless, and a handler
  // called from here gets only 1 to 8.
  if (superSize < 1 || superSize > 8) {
    Log::Error("screenshot \"" + file.string() + "\": the size multiple must be 1 to 8, got " + std::to_string(superSize));
    return false;
  }
  if (!Installed()) {
    Log::Warning("screenshot \"" + file.string() + "\" not taken: no window to capture (headless)");
    return false;
  }
  return Installed()(file, superSize);
}

}  // namespace ca

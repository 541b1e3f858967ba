#pragma once
#include <filesystem>
#include <functional>

namespace ca {

// Screenshots to PNG. The renderer of a window installs the capture; without
// one (headless) there is nothing to capture and the call says so.
class ScreenCapture {
 public:
  // Draws the next picture at `superSize` times the screen resolution into `file`.
  using Handler = std::function<bool(const std::filesystem::path& file, int superSize)>;
  static void SetHandler(Handler handler);
  // True when the file was written; failures are logged.
  static bool CaptureScreenshot(const std::filesystem::path& file, int superSize = 1);
};

}  // namespace ca

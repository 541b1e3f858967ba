#include "app/Platform.h"

#include <SDL.h>

#include "core/GameSettings.h"
#include "core/StringTable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiGlOverlay.h"
#include "engine/ui/UiInput.h"

namespace {

// What both platforms share: the user interface's touch handling and the
// sound sources' hand-over to a device (a real one or none).
class PlatformBase : public Platform {
 public:
  explicit PlatformBase(ca::Engine& engine, std::string screenshotFile)
      : engine_(engine), screenshotFile_(std::move(screenshotFile)) {}
  // Derived platforms call this first thing in their destructor, while their systems still exist.
  void detach() {
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) engine_.removeSystem(*it);
    systems_.clear();
  }
  void finish() override {
    if (!screenshotFile_.empty()) ca::ScreenCapture::CaptureScreenshot(screenshotFile_, 1);
  }

 protected:
  void add(ca::EngineSystem& s) {
    engine_.addSystem(&s);
    systems_.push_back(&s);
  }
  ca::Engine& engine_;

 private:
  std::string screenshotFile_;
  std::vector<ca::EngineSystem*> systems_;
};

// No window, no sound: frames of a fixed length, so runs repeat exactly.
class HeadlessPlatform final : public PlatformBase {
 public:
  HeadlessPlatform(ca::Engine& engine, std::string screenshotFile) : PlatformBase(engine, std::move(screenshotFile)) {
    add(ui_);
    add(renderer_);
    add(audio_);
  }
  ~HeadlessPlatform() override { detach(); }
  float nextFrameLength() override { return 1.0f / 60.0f; }

 private:
  ca::UiInput ui_;
  ca::NullRenderer renderer_;
  ca::NullAudioDevice device_;
  ca::AudioSystem audio_{device_};
};

// Keeps the renderer at the game settings' graphics quality, so a change in
// the settings shows from the next frame.
class GraphicsFollower final : public ca::EngineSystem {
 public:
  explicit GraphicsFollower(ca::gl::GlRenderer& renderer) : renderer_(renderer) {}
  int rank() const override { return ca::SystemRank::Renderer; }
  // Before the frame is drawn.
  void late() override {
    ca::GraphicsQuality now = ca::GameSettings::Current().graphics;
    if (applied_ && *applied_ == now) return;
    applied_ = now;
    renderer_.setQuality(*ca::RenderQuality::Named(ca::EnumNames<ca::GraphicsQuality>::names[static_cast<int>(now)]));
  }

 private:
  ca::gl::GlRenderer& renderer_;
  std::optional<ca::GraphicsQuality> applied_;
};

// A window with OpenGL, SDL input and sound (or silence when there is no
// sound output); frames last as long as they really take, paced by vsync.
class WindowedPlatform final : public PlatformBase {
 public:
  WindowedPlatform(ca::Engine& engine, std::unique_ptr<ca::SdlWindow> window, std::string screenshotFile,
                   std::optional<ca::RenderQuality> graphics)
      : PlatformBase(engine, std::move(screenshotFile)),
        window_(std::move(window)),
        input_([w = window_.get()] { return w->pixelsPerPoint(); }, [&engine] { engine.requestQuit(); }),
        renderer_(*window_),
        device_(ca::SdlAudioDevice::Open()),
        audio_(device_ ? static_cast<ca::AudioDevice&>(*device_) : silence_) {
    if (graphics) renderer_.setQuality(*graphics);
    else add(follower_);
    renderer_.addOverlay(&overlay_);
    // The font holds the letters of every text of the game's language from the
    // first frame, so none that code shows later (a result screen's) grows it in play.
    overlay_.painter().setLaterTexts([] {
      std::string all;
      for (std::string_view key : ca::StringTable::Keys()) all += ca::StringTable::Get(key);
      return all;
    });
    add(input_);
    add(ui_);
    add(renderer_);
    add(audio_);
    last_ = SDL_GetPerformanceCounter();
  }
  ~WindowedPlatform() override {
    detach();
    renderer_.removeOverlay(&overlay_);
  }

  float nextFrameLength() override {
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    // The first frame and frames after a stall count as one ordinary frame's worth at most a quarter second.
    if (first_) {
      first_ = false;
      return 1.0f / 60.0f;
    }
    return static_cast<float>(std::min(seconds, 0.25));
  }

 private:
  std::unique_ptr<ca::SdlWindow> window_;
  ca::SdlInput input_;
  ca::UiInput ui_;
  ca::gl::GlRenderer renderer_;
  GraphicsFollower follower_{renderer_};
  ca::UiGlOverlay overlay_;
  std::unique_ptr<ca::SdlAudioDevice> device_;
  ca::NullAudioDevice silence_;
  ca::AudioSystem audio_;
  Uint64 last_ = 0;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<Platform> CreatePlatform(ca::Engine& engine, const PlatformOptions& options) {
  if (!options.headless) {
    if (auto window = ca::SdlWindow::Open({})) return std::make_unique<WindowedPlatform>(engine, std::move(window), options.screenshotFile, options.graphics);
    ca::Log::Error("no window could be opened: running headless");
  }
  return std::make_unique<HeadlessPlatform>(engine, options.screenshotFile);
}

#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace ca {

// The game's window with its OpenGL 3.3 core context.
class SdlWindow {
 public:
  struct Settings {
    std::string title = "Crash Arena";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool visible = true;
  };
  // Null, with the reason logged, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<SdlWindow> Open(const Settings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Pixels of the drawing surface (more than the window size on high-density screens).
  void drawableSize(int& width, int& height) const;
  void swap();
  SDL_Window* handle() const { return window_; }
  // Window size over drawable size: scales mouse coordinates to pixels.
  float pixelsPerPoint() const;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace ca

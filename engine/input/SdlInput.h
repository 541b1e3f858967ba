#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/input/Input.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;
struct _SDL_Sensor;
typedef struct _SDL_Sensor SDL_Sensor;

namespace ca {

// Feeds the window's events into Input at the start of each frame: keys (the
// device's back key as Escape), the left mouse button as one touch, touch
// fingers, the scroll wheel, and game controllers (left stick and d-pad
// steer, triggers drive, A handbrake and the GamepadA key, X boost, Start is
// Escape), and the "Tilt" axis from the device's accelerometer or a
// controller's motion sensor. Closing the window calls `onQuit`.
class SdlInput final : public EngineSystem {
 public:
  // `pixelsPerPoint` turns window coordinates into pixels (high-density screens).
  SdlInput(std::function<float()> pixelsPerPoint, std::function<void()> onQuit);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  int rank() const override { return SystemRank::Devices; }
  void frameStart() override;
  // One event (public for tests that feed synthetic events).
  void handle(const SDL_Event& e);

  // The touch id the mouse uses.
  static constexpr int kMouseFinger = 0;

 private:
  void ageTouches();
  void publishTouches();
  void press(int finger, Vector2 pixel);
  void move(int finger, Vector2 pixel);
  void release(int finger, Vector2 pixel);
  void feedControllers();
  void openAccelerometer();
  void feedTilt();
  Vector2 mousePixel(int x, int y) const;
  int fingerFor(int64_t sdlFinger);

  std::function<float()> pixelsPerPoint_;
  std::function<void()> onQuit_;
  struct TouchState {
    Touch touch;
    bool endPending = false;  // lifted in the frame it began: it ends next frame
  };
  std::vector<TouchState> touches_;
  std::map<int64_t, int> fingerIds_;
  int nextFinger_ = 1;
  std::map<int32_t, SDL_GameController*> controllers_;
  bool sensors_ = false;
  SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace ca

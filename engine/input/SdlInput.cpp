/*
 * Turns SDL events and polled device state into calls on Input. In each frame frameStart() first
 * ages the touches left from the last one, then drains the event queue through handle(), publishes
 * the touch list and polls the controllers and tilt sensors. Keys and scrolling go to Input
 * straight from handle(), but touches gather in touches_ and reach Input when publishTouches()
 * runs. Both pointer sources, mouse and fingers, share press(), move() and release(), told apart
 * by finger id.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/input/Tilt.h"
#include "engine/render/Screen.h"

namespace ca {

namespace {

// Letters and digits map by offset, which needs consecutive values in both enums: SDLK_c is two
// past SDLK_a, so it becomes KeyCode::A + 2. A key outside the table gives nullopt, and handle()
// then sets no key.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return std::nullopt;
  }
}

// A stick or trigger reading in -1..1 (0..1 for triggers), with a dead zone.
float AxisValue(SDL_GameController* c, SDL_GameControllerAxis a) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
  // SDL's range is -32768 to 32767, so a stick pushed fully to the negative side would come out
  // just below -1.
  v = std::clamp(v, -1.0f, 1.0f);
  constexpr float dead = 0.15f;
  if (std::fabs(v) < dead) return 0;
  // Rescales what lies beyond the dead zone so that the output grows from 0 without a jump: 0.575
  // gives (0.575 - 0.15) / 0.85 = 0.5, and 1 stays 1.
  return (v - std::copysign(dead, v)) / (1 - dead);
}

ScreenTurn TurnOf(SDL_DisplayOrientation o) {
  switch (o) {
    case SDL_ORIENTATION_LANDSCAPE: return ScreenTurn::LandscapeRightSideUp;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenTurn::LandscapeLeftSideUp;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenTurn::PortraitUpsideDown;
    default: return ScreenTurn::Portrait;
  }
}

}  // namespace

SdlInput::SdlInput(std::function<float()> pixelsPerPoint, std::function<void()> onQuit)
    : pixelsPerPoint_(std::move(pixelsPerPoint)), onQuit_(std::move(onQuit)) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    Log::Warning(std::string("no game controllers: ") + SDL_GetError());
  // Stops SDL from also reporting a finger as a mouse, which would make two touches out of one.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  openAccelerometer();
}

SdlInput::~SdlInput() {
  // The controller handles belong to the subsystem, so they are closed before it is shut down.
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

// The device's own accelerometer (a phone's; desktops rarely have one).
void SdlInput::openAccelerometer() {
  // Remembered so that the destructor shuts the sensor subsystem down just when this call started
  // it.
  sensors_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!sensors_) return;
  // The first accelerometer that opens is used; one that fails to open is passed over.
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accelerometer_ = SDL_SensorOpen(i))) {
      Log::Info(std::string("tilt steering from the accelerometer: ") + (SDL_SensorGetName(accelerometer_) ? SDL_SensorGetName(accelerometer_) : "unnamed"));
      return;
    }
}

void SdlInput::frameStart() {
  // Has to come before the events: run after them, it would turn a touch that began in this frame
  // into Stationary before anyone saw Began.
  ageTouches();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  publishTouches();
  feedControllers();
  feedTilt();
}

// Moves each touch on by one frame. A tap pressed and lifted within frame 1 is published as Began
// in frame 1, as Ended in frame 2, and is gone in frame 3.
void SdlInput::ageTouches() {
  std::erase_if(touches_, [](const TouchState& t) { return t.touch.phase == TouchPhase::Ended; });
  for (TouchState& t : touches_) {
    if (t.endPending) {
      t.touch.phase = TouchPhase::Ended;
      t.endPending = false;
    } else {
      t.touch.phase = TouchPhase::Stationary;
    }
  }
}

void SdlInput::publishTouches() {
  std::vector<Touch> out;
  for (const TouchState& t : touches_) out.push_back(t.touch);
  Input::SetTouches(std::move(out));
}

void SdlInput::press(int finger, Vector2 pixel) {
  Input::SetLastDevice(InputDevice::Touch);
  release(finger, pixel);  // a press without a release (lost focus) ends the old touch
  // A touch that release() has just ended stays listed until it ages out, so two entries can share
  // a finger id for a while. release() tells them apart by phase and endPending.
  touches_.push_back({Touch{finger, pixel, TouchPhase::Began}, false});
}

// Without a live touch for the finger nothing happens, so moving the mouse with no button held
// leaves no trace.
void SdlInput::move(int finger, Vector2 pixel) {
  for (TouchState& t : touches_)
    if (t.touch.fingerId == finger && t.touch.phase != TouchPhase::Ended) {
      t.touch.position = pixel;
      // A touch that moves in the frame it began keeps Began, at its newest position, so that the
      // press is not lost.
      if (t.touch.phase != TouchPhase::Began) t.touch.phase = TouchPhase::Moved;
    }
}

void SdlInput::release(int finger, Vector2 pixel) {
  for (TouchState& t : touches_)
    if (t.touch.fingerId == finger && t.touch.phase != TouchPhase::Ended && !t.endPending) {
      t.touch.position = pixel;
      // Setting Ended here would overwrite Began before publishTouches() ran, and readers would
      // miss the press.
      if (t.touch.phase == TouchPhase::Began)
        t.endPending = true;
      else
        t.touch.phase = TouchPhase::Ended;
    }
}

// Window coordinates count down from the top in points, while the result counts up from the bottom
// in pixels. With a height of 1200 and a scale of 2, y = 100 becomes 1200 - 200 = 1000.
Vector2 SdlInput::mousePixel(int x, int y) const {
  float s = pixelsPerPoint_ ? pixelsPerPoint_() : 1.0f;
  return {static_cast<float>(x) * s, static_cast<float>(Screen::height) - static_cast<float>(y) * s};
}

// Gives SDL's 64-bit finger ids small numbers from 1 up, clear of kMouseFinger. A lifted finger
// loses its entry, so its next contact gets a new number even if SDL uses the same id again.
int SdlInput::fingerFor(int64_t sdlFinger) {
  auto it = fingerIds_.find(sdlFinger);
  if (it != fingerIds_.end()) return it->second;
  int id = nextFinger_++;
  fingerIds_[sdlFinger] = id;
  return id;
}

void SdlInput::handle(const SDL_Event& e) {
  // SDL gives finger positions as fractions of the window with y down: ny = 0.25 on a screen 800
  // high becomes 600.
  auto fingerPixel = [](float nx, float ny) {
    return Vector2{nx * static_cast<float>(Screen::width), (1 - ny) * static_cast<float>(Screen::height)};
  };
  switch (e.type) {
    case SDL_QUIT:
      if (onQuit_) onQuit_();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key is set down once.
      if (e.key.repeat) break;
      // Set before the mapping, so a key that MapKey() does not know still marks the keyboard as
      // the device in use.
      if (e.type == SDL_KEYDOWN) Input::SetLastDevice(InputDevice::Keyboard);
      if (auto k = MapKey(e.key.keysym.sym)) Input::SetKey(*k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) press(kMouseFinger, mousePixel(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) release(kMouseFinger, mousePixel(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) move(kMouseFinger, mousePixel(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports both values negated; the factor turns them back.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::AddScroll({static_cast<float>(e.wheel.x) * dir, static_cast<float>(e.wheel.y) * dir});
      break;
    }
    case SDL_FINGERDOWN: press(fingerFor(e.tfinger.fingerId), fingerPixel(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: move(fingerFor(e.tfinger.fingerId), fingerPixel(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERUP: {
      int id = fingerFor(e.tfinger.fingerId);
      release(id, fingerPixel(e.tfinger.x, e.tfinger.y));
      // Comes after release(), which still needs the number this entry holds.
      fingerIds_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index, but the removed event carries an instance id, so
        // the map is keyed by instance id.
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
        // Controller sensors start switched off, and feedTilt() reads just those that are enabled.
        if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL)) SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
        Log::Info(std::string("game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // With the last controller gone feedControllers() returns early, so a stick held at that
        // moment would otherwise leave its axis stuck.
        for (const char* axis : {"Horizontal", "Vertical", "Handbrake", "Boost", "Tilt", "LookHorizontal", "LookVertical"})
          Input::SetAxis(axis, 0);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) Input::SetLastDevice(InputDevice::Gamepad);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
          e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
        Input::SetKey(KeyCode::Escape, down);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) Input::SetKey(KeyCode::GamepadA, down);
      // The d-pad moves the menus' focus as the arrow keys do; driving reads it as an axis.
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::SetKey(KeyCode::UpArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::SetKey(KeyCode::DownArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::SetKey(KeyCode::LeftArrow, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::SetKey(KeyCode::RightArrow, down); break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

// Merges the connected controllers into one set of axes, taking the strongest reading for each.
void SdlInput::feedControllers() {
  // Leaves the axes as they are, instead of writing zeros over them in each frame.
  if (controllers_.empty()) return;
  float h = 0, v = 0, brake = 0, boost = 0, lookH = 0, lookV = 0;
  for (auto& [id, c] : controllers_) {
    auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) ? 1.0f : 0.0f; };
    float stick = AxisValue(c, SDL_CONTROLLER_AXIS_LEFTX);
    float pad = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // The triggers work against each other: 1 on the right and 0.25 on the left give 0.75.
    float drive = AxisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - AxisValue(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    float padDrive = button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // Compares by size but keeps the sign: of -0.8 and 0.5 it picks -0.8. On a tie the first one
    // wins.
    auto stronger = [](float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; };
    h = stronger(h, stronger(stick, pad));
    v = stronger(v, stronger(drive, padDrive));
    brake = std::max({brake, button(SDL_CONTROLLER_BUTTON_A), button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)});
    boost = std::max({boost, button(SDL_CONTROLLER_BUTTON_X), button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)});
    // The right stick looks around (right and up positive), as the garage's orbit camera reads it.
    lookH = stronger(lookH, AxisValue(c, SDL_CONTROLLER_AXIS_RIGHTX));
    // SDL counts stick y as positive downwards, hence the minus.
    lookV = stronger(lookV, -AxisValue(c, SDL_CONTROLLER_AXIS_RIGHTY));
  }
  // A controller lying at rest must not claim to be the last device, or it would take over from
  // the keyboard in each frame.
  if (h != 0 || v != 0 || brake != 0 || boost != 0 || lookH != 0 || lookV != 0) Input::SetLastDevice(InputDevice::Gamepad);
  Input::SetAxis("Horizontal", h);
  Input::SetAxis("Vertical", v);
  Input::SetAxis("Handbrake", brake);
  Input::SetAxis("Boost", boost);
  Input::SetAxis("LookHorizontal", lookH);
  Input::SetAxis("LookVertical", lookV);
}

// The "Tilt" axis: the stronger lean of the device and of any controller
// with a motion sensor; left alone when there is neither.
void SdlInput::feedTilt() {
  // Empty means that no sensor gave a reading, which differs from 0, a level device.
  std::optional<float> tilt;
  auto lean = [&](float value) {
    if (!tilt || std::fabs(value) > std::fabs(*tilt)) tilt = value;
  };
  float data[3] = {0, 0, 0};
  // This sensor's axes are fixed to the device's body, so the direction of screen right has to
  // follow the display's present orientation.
  if (accelerometer_ && SDL_SensorGetData(accelerometer_, data, 3) == 0)
    lean(TiltFromAcceleration({data[0], data[1], data[2]}, ScreenRightInSensorAxes(TurnOf(SDL_GetDisplayOrientation(0)))));
  for (auto& [id, c] : controllers_)
    if (SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL) && SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, data, 3) == 0)
      lean(TiltFromAcceleration({data[0], data[1], data[2]}, ScreenRightInSensorAxes(ScreenTurn::Portrait)));
  if (tilt) Input::SetAxis("Tilt", *tilt);
}

}  // namespace ca

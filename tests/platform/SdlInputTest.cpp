// Window events into the engine's input: keys, the back key, the mouse as one
// touch, fingers, the wheel, quitting. Events go through SDL's own queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Screen.h"

namespace {

using namespace ca;

// Tests build SDL events by hand, push them through frame and read the outcome from the static
// Input class. The SdlInput under test is the link between the two.
class SdlEvents : public ::testing::Test {
 protected:
  // Input and Screen are static, so both are set afresh for each test. The size is in pixels, and
  // the first callback supplies 2 pixels per window point; the second counts quit requests instead
  // of ending anything.
  void SetUp() override {
    Input::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    input = std::make_unique<SdlInput>([] { return 2.0f; }, [this] { ++quits; });
  }
  void TearDown() override {
    // The quit callback holds a pointer to this fixture, so the SdlInput goes first, while the
    // fixture is still whole.
    input.reset();
    Input::Reset();
  }
  // One frame: the engine starts it, then the window's events arrive.
  void frame(std::initializer_list<SDL_Event> events) {
    // NewFrame has to come before the events: it ages the previous frame's presses, touches and
    // scroll, and run afterwards it would age the new ones too.
    Input::NewFrame();
    // The loop copies each event because list elements are const and SDL_PushEvent takes a
    // non-const pointer. SDL copies the event into its queue, so the local may go away.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    input->frameStart();
  }
  static SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates go into the member that belongs to the event type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  std::unique_ptr<SdlInput> input;
  int quits = 0;
};

TEST_F(SdlEvents, KeysAndTheBackKey) {
  frame({key(SDLK_w, true), key(SDLK_AC_BACK, true)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  frame({key(SDLK_w, false)});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  // Escape went down a frame ago and no release was sent, so it is still held but no longer newly
  // pressed.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  SDL_Event repeat = key(SDLK_SPACE, true);
  // This marks the event as the keyboard's auto-repeat. Such events are ignored, so Space does not
  // even count as held.
  repeat.key.repeat = 1;
  frame({repeat});
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlEvents, TheMouseIsOneTouchInPixelsFromTheBottomLeft) {
  frame({mouse(SDL_MOUSEBUTTONDOWN, 100, 50)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
  // Point (100, 50) from the top left is pixel (200, 100); measured from the bottom, y becomes 720
  // - 100 = 620.
  EXPECT_EQ(Input::touches()[0].position, Vector2(200, 620));  // two pixels per point
  frame({mouse(SDL_MOUSEMOTION, 110, 50)});
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
  frame({});
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
  frame({mouse(SDL_MOUSEBUTTONUP, 110, 60)});
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame of its release, so it takes one more frame for the
  // count to drop to 0.
  frame({});
  EXPECT_EQ(Input::touchCount(), 0);
  // A click inside one frame still shows as a press, then a release the next frame.
  frame({mouse(SDL_MOUSEBUTTONDOWN, 10, 10), mouse(SDL_MOUSEBUTTONUP, 10, 10)});
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
  frame({});
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlEvents, FingersScrollAndQuit) {
  SDL_Event a{}, b{};
  a.type = b.type = SDL_FINGERDOWN;
  a.tfinger.fingerId = 1001;
  a.tfinger.x = 0.25f;
  a.tfinger.y = 0.5f;
  b.tfinger.fingerId = 2002;
  b.tfinger.x = 0.75f;
  b.tfinger.y = 0.0f;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 3;
  frame({a, b, wheel});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_NE(Input::touches()[0].fingerId, Input::touches()[1].fingerId);
  // Finger positions are fractions of the window measured from the top left, so the pixels per
  // point play no part: 0.25 * 1280 = 320 and (1 - 0.5) * 720 = 360. For the second finger, y = 0
  // is the top edge and gives 720.
  EXPECT_EQ(Input::touches()[0].position, Vector2(320, 360));
  EXPECT_EQ(Input::touches()[1].position, Vector2(960, 720));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  // Copying the press keeps its finger id, which is how the release finds the right touch.
  SDL_Event up = a;
  up.type = SDL_FINGERUP;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  frame({up, quit});
  // The extra frame drops the ended finger, leaving one, and shows that scroll lasts a single
  // frame.
  frame({});
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  EXPECT_EQ(quits, 1);
}

}  // namespace

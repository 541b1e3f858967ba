// The engine's small services: random numbers, input state, the log.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"

using namespace ca;

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
  // The fixed seed makes the draws the same on every run, so the check that all three values turn
  // up cannot fail by chance.
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(500, 503);
    ASSERT_GE(v, 500);
    ASSERT_LT(v, 503);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
  // When the bounds are reversed the first argument is returned, just as for an empty range.
  EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(RandomTest, ASeedRepeatsTheSequence) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::Range(-1.0f, 1.0f));
  Random::InitState(42);
  // Exact comparison of floats is right here: the same seed has to repeat the same values, not
  // merely close ones.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(-1.0f, 1.0f), first[i]);
  for (float f : first) {
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
}

TEST(InputTest, DownAndUpLastOneFrame) {
  // Input state is static, so the test resets it on entry and again at the end to keep keys and
  // axes from leaking between tests.
  Input::Reset();
  Input::SetKey(KeyCode::A, true);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  // No axis has been set yet, so the value comes from the held key: A pulls Horizontal to -1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  Input::NewFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  Input::SetKey(KeyCode::A, false);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  Input::SetAxis("Horizontal", 0.25f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f) << "a source's axis wins over the keys";
  Input::AddScroll({0, 2});
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
  // Scroll belongs to a single frame, like the down and up edges, while a held key lasts.
  Input::NewFrame();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
  Input::Reset();
}

TEST(LogTest, CaptureSeesLevelsAndText) {
  LogCapture log;
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info: hello", "warning: careful", "error: broken"}));
}

// The game in a real window on the test scene: a screenshot at exit, checked
// pixel by pixel, and scripted taps on its buttons.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "support/Display.h"
#include "support/Program.h"
#include "support/TempContent.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 3> at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

bool Near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 8) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

// Pixels in a box (x0..x1, y0..y1 from the top left) that match a colour.
int Count(const Picture& p, int x0, int y0, int x1, int y1, std::array<int, 3> colour, int tolerance = 8) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Near(p.at(x, y), colour, tolerance);
  return n;
}

// Bright, near-white pixels: the ink of white text over the blue sky.
int Ink(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      auto c = p.at(x, y);
      n += c[0] > 180 && c[1] > 180 && c[2] > 200;
    }
  return n;
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    CA_SKIP_WITHOUT_DISPLAY();
    shot = content.dir() / "shot.png";
    script = content.dir() / "taps.script";
  }
  // Runs the game on the test scene; returns the state dump.
  nlohmann::json run(const std::string& scriptText) {
    std::ofstream(script) << scriptText;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ProgramResult r = RunProgram("--content '" CA_TEST_FIXTURES "/render' --data-dir '" + (content.dir() / "data").string() +
                                 "' --scene RenderTest --frames 12 --screenshot '" + shot.string() + "' --script '" +
                                 script.string() + "' --dump-state --watch Marker --watch HiddenMarker");
    EXPECT_EQ(r.code, 0) << r.why();
    return nlohmann::json::parse(r.out, nullptr, false);
  }
  Picture load() {
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(shot.string().c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
      p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
      stbi_image_free(data);
    }
    return p;
  }
  TempContent content;
  std::filesystem::path shot, script;
};

TEST_F(GameWindow, TheScreenshotShowsMeshSkyTextsAndAHalfFilledBar) {
  run("frames 2\n");
  Picture p = load();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  const std::array<int, 3> sky{0x33, 0x66, 0xe6}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0};
  // Not blank: the red box in the middle, the sky around it.
  EXPECT_TRUE(Near(p.at(640, 360), red));
  EXPECT_TRUE(Near(p.at(100, 360), sky));
  EXPECT_TRUE(Near(p.at(1180, 360), sky));
  EXPECT_GT(Count(p, 540, 260, 740, 460, red), 190 * 190);
  // Ink where the texts are, none below them.
  EXPECT_GT(Ink(p, 20, 20, 720, 90), 2000);    // "Crash Arena 滞空时间"
  EXPECT_GT(Ink(p, 960, 20, 1260, 90), 1200);  // "滞空时间"
  EXPECT_EQ(Ink(p, 20, 120, 720, 200), 0);
  // The bar (400 wide from x = 20) is green for its first half and sky after it.
  EXPECT_GT(Count(p, 22, 645, 218, 695, green), 190 * 48);
  EXPECT_EQ(Count(p, 222, 645, 418, 695, green), 0);
  EXPECT_GT(Count(p, 222, 645, 418, 695, sky), 190 * 48);
  // The button's yellow, with its dark label in the middle.
  EXPECT_TRUE(Near(p.at(1070, 630), yellow));
  EXPECT_GT(Count(p, 1120, 630, 1200, 690, {50, 50, 50}, 40), 150);
}

TEST_F(GameWindow, ATapOnTheButtonCallsItsOperationAndOneOnAnInactiveButtonDoesNot) {
  nlohmann::json before = run("frames 2\n");
  ASSERT_TRUE(before.is_object());
  EXPECT_EQ(before["watch"]["Marker"]["active"], false);
  nlohmann::json after = run("frames 2\ntap UI/HiddenButton\ntap UI/Button\nframes 2\n");
  ASSERT_TRUE(after.is_object());
  EXPECT_EQ(after["watch"]["Marker"]["active"], true);
  EXPECT_EQ(after["watch"]["HiddenMarker"]["active"], false);
}

}  // namespace

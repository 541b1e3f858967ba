// The menu scene in a real window: the main menu's panels and texts reach
// the screen (pixels, not only the object tree), in either language; the
// garage's car stands lit on its turntable.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <stb_image.h>

#include "support/Display.h"
#include "support/Program.h"
#include "support/TempDir.h"

namespace {

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<int, 3> at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels in a box (from the top left) within `tolerance` of a colour.
  int count(int x0, int y0, int x1, int y1, std::array<int, 3> c, int tolerance = 12) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = at(x, y);
        n += std::abs(p[0] - c[0]) <= tolerance && std::abs(p[1] - c[1]) <= tolerance && std::abs(p[2] - c[2]) <= tolerance;
      }
    return n;
  }
};

Shot Screenshot(const std::string& options) {
  TempDir dir;
  std::filesystem::path file = dir / "menu.png";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The publisher SDK's simulated answers: no house ad covers the menu.
  ProgramResult r = RunProgram("--data-dir '" + (dir / "data").string() + "' --ads reward " + options + " --screenshot '" +
                               file.string() + "'");
  EXPECT_EQ(r.code, 0) << r.why();
  Shot s;
  int channels = 0;
  if (stbi_uc* data = stbi_load(file.string().c_str(), &s.width, &s.height, &channels, 4)) {
    s.rgba.assign(data, data + static_cast<size_t>(s.width) * s.height * 4);
    stbi_image_free(data);
  }
  return s;
}

TEST(MenuScreen, TheMainMenuDrawsItsPanelsAndTextsInAWindow) {
  CA_SKIP_WITHOUT_DISPLAY();
  for (const char* language : {"zh", "en"}) {
    SCOPED_TRACE(language);
    Shot s = Screenshot(std::string("--frames 8 --language ") + language);
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    const std::array<int, 3> orange{0xff, 0x8a, 0x1c}, bar{0x0b, 0x1a, 0x2c}, gold{0xff, 0xd0, 0x30}, white{255, 255, 255};
    // The top bar across the top, the gold coin in it.
    EXPECT_GT(s.count(0, 0, 400, 80, bar), 400 * 70);
    EXPECT_GT(s.count(460, 20, 500, 60, gold), 600);
    // The play button, orange, with its white label in the middle.
    EXPECT_GT(s.count(430, 350, 850, 430, orange), 300 * 60);
    EXPECT_GT(s.count(540, 365, 740, 420, white, 40), 300);
    // The title's orange ink above it, and the free-gold button's label below.
    EXPECT_GT(s.count(400, 195, 880, 285, orange, 30), 3000);
    EXPECT_GT(s.count(560, 480, 720, 525, white, 40), 150);
    // The figures: 300 gold beside the coin.
    EXPECT_GT(s.count(500, 40, 600, 70, white, 40), 60);
  }
}

// The first car, red, rolls onto the turntable and stands there in the
// sun: the lit disc around it, its shadow on the disc, the car's paint.
TEST(MenuScreen, TheGarageShowsTheCarLitOnItsTurntableInAWindow) {
  CA_SKIP_WITHOUT_DISPLAY();
  TempDir scripts;
  std::filesystem::path script = scripts / "garage.txt";
  std::ofstream(script) << "tap MenuCanvas/Menus/MainMenu/Play\nwait 4\nquit\n";
  Shot s = Screenshot("--language en --script '" + script.string() + "'");
  ASSERT_EQ(s.width, 1280);
  ASSERT_EQ(s.height, 720);
  const std::array<int, 3> disc{74, 98, 137}, shade{20, 28, 46}, paint{240, 80, 70};
  EXPECT_GT(s.count(260, 390, 1020, 620, disc), 40000) << "the sunlit turntable";
  // Below the horizon, where only the disc and the car are.
  EXPECT_GT(s.count(425, 420, 836, 503, shade, 10), 1000) << "the car's shadow on it";
  EXPECT_GT(s.count(380, 280, 900, 520, paint, 40), 5000) << "the red car on it";
  EXPECT_EQ(s.count(0, 240, 1280, 300, {0x0f, 0x22, 0x38}, 2), 0) << "the flat menu backdrop is away";
}

}  // namespace

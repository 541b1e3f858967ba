// The layer check of the test command: includes point down only.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

// The code is the script's exit status, or -1 when the shell did not exit normally; out holds
// standard output and standard error together.
struct CheckResult {
  int code;
  std::string out;
};

// Each test writes a small source tree into its own temporary folder and then runs the real
// check-layers script on it.
class LayerCheck : public ::testing::Test {
 protected:
  void write(const std::string& file, const std::string& text) {
    std::filesystem::path p = tree / file;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  CheckResult check() {
    // The script is found relative to the content folder: its sibling scripts/ holds check-layers.
    std::string script = (std::filesystem::path(CA_CONTENT_DIR).parent_path() / "scripts" / "check-layers").string();
    // The single quotes keep paths with spaces in one piece, and 2>&1 sends error messages into
    // the pipe as well.
    FILE* pipe = popen(("'" + script + "' '" + tree.path().string() + "' 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  TempDir tree;
};

// Includes within the same folder and system headers pass too. Headers such as race/Timer.h are
// never written to the tree, so an include of an absent file is no failure.
TEST_F(LayerCheck, PassesIncludesThatPointDown) {
  write("engine/base/Log.h", "#pragma once\n#include <string>\n");
  write("engine/physics/Body.h", "#pragma once\n#include \"engine/base/Log.h\"\n#include \"engine/physics/Shape.h\"\n");
  write("race/Timer.cpp", "#include \"race/Timer.h\"\n#include \"core/MConstants.h\"\n#include \"drive/CarController.h\"\n");
  write("hud/Hud.cpp", "#include \"race/Timer.h\"\n#include \"engine/physics/Body.h\"\n");
  CheckResult r = check();
  EXPECT_EQ(r.code, 0) << r.out;
  // Success is silent.
  EXPECT_EQ(r.out, "");
}

struct BadInclude {
  const char* name;
  const char* file;
  const char* include;
};

// Combines the fixture's helpers with a parameter, so that each bad include runs as a test of its
// own.
class LayerCheckFails : public LayerCheck, public ::testing::WithParamInterface<BadInclude> {};

TEST_P(LayerCheckFails, OnAnIncludeUpOrSideways) {
  write("engine/base/Log.h", "#pragma once\n");
  // The spaces around the # are legal in C++, and the script has to recognise the include in spite
  // of them.
  write(GetParam().file, std::string("#pragma once\n  #  include \"") + GetParam().include + "\"\n");
  CheckResult r = check();
  EXPECT_EQ(r.code, 1) << r.out;
  // The message must name both the offending file and the include as written.
  EXPECT_NE(r.out.find(std::string(GetParam().file) + ": includes \"" + GetParam().include + "\""), std::string::npos) << r.out;
}

TEST_F(LayerCheck, FailsOnASourceFileInAFolderWithNoLayer) {
  // The include itself points down, as race/Timer.cpp shows in the passing test, so only the
  // unknown folder can cause the failure.
  write("garages/Shop.cpp", "#include \"core/MConstants.h\"\n");
  CheckResult r = check();
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("garages/Shop.cpp: its folder is in no layer"), std::string::npos) << r.out;
}

// Each case's name becomes the suffix of its test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerCheckFails,
    ::testing::Values(BadInclude{"BottomIncludesTheFrameLoop", "engine/base/Log.h", "engine/core/Engine.h"},
                      BadInclude{"PhysicsIncludesRender", "engine/physics/MeshCollider.h", "engine/render/Mesh.h"},
                      BadInclude{"EngineIncludesTheGame", "engine/object/GameObject.cpp", "race/Timer.h"},
                      BadInclude{"RaceIncludesTheHud", "race/Timer.cpp", "hud/HudMenuManager.h"},
                      BadInclude{"CoreIncludesAds", "core/GameScene.cpp", "ads/AntiaddictionComponent.h"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

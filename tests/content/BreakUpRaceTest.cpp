// A lap race in which two opponents break apart, run from the command line
// as a player's headless run goes: the same seed and script give the same
// state bit for bit, with the loose parts flying, and after the wrecks have
// come to rest and been driven into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Program.h"
#include "support/TempDir.h"

namespace {

nlohmann::json JsonOf(const ProgramResult& r) {
  size_t brace = r.out.find('{');
  return brace == std::string::npos ? nlohmann::json() : nlohmann::json::parse(r.out.substr(brace), nullptr, false);
}

// Level 6 with the autopilot: Opponent2 breaks apart after 12 s, Opponent3
// after 18 s; the dump after `frames` watches both, the player's car and the
// first loose cabin and wheel.
ProgramResult RaceWithBreakUps(int frames) {
  TempDir data;
  std::filesystem::path script = data / "break.script";
  std::ofstream(script) << "wait 12\n"
                           "call Opponent2(Clone) CarDestruction.BreakApart\n"
                           "wait 6\n"
                           "call Opponent3(Clone) CarDestruction.BreakApart\n";
  return RunProgram("--headless --mode LEVEL --level 6 --autopilot --seed 0 --frames " + std::to_string(frames) +
                    " --dump-state --data-dir '" + data.path().string() + "' --script '" + script.string() +
                    "' --watch Car1 --watch 'Opponent2(Clone)' --watch 'Opponent3(Clone)' --watch 'Opponent2(Clone)/Cabin'"
                    " --watch 'Cabin (loose)' --watch 'FLModel (loose)'");
}

TEST(BreakUpRace, TheSameRunTwiceGivesTheSameStateBitForBit) {
  for (int frames : {1260, 2400}) {
    SCOPED_TRACE(frames);
    ProgramResult first = RaceWithBreakUps(frames);
    ASSERT_EQ(first.code, 0) << first.why();
    ProgramResult second = RaceWithBreakUps(frames);
    ASSERT_EQ(second.code, 0) << second.why();
    EXPECT_EQ(first.out, second.out);
    nlohmann::json dump = JsonOf(first);
    ASSERT_TRUE(dump.is_object()) << first.out;
    EXPECT_EQ(dump["watch"]["Opponent2(Clone)/Cabin"]["active"], false) << "it broke apart";
    if (frames == 1260) {
      EXPECT_TRUE(dump["watch"]["FLModel (loose)"].is_object()) << "a wheel that broke off, 3 s later";
    }
  }
}

}  // namespace

// The crash-arena program as a user runs it: options, scripts, the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Program.h"
#include "support/TempContent.h"

namespace {

// Each test starts the whole program as a child run and judges it only by exit code and printed
// output. SetUp writes a small content folder, base() turns it into the shared arguments, and a
// test adds its own options before handing the line to RunProgram. Dumps are parsed as JSON
// straight from standard output, so nothing else may be printed there.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    content.file("scenes/build.json", R"({"scenes": ["Start"]})");
    content.scene("Start", R"({"objects": [{"name": "Hidden", "active": false, "children": [{"name": "Leaf"}]}]})");
  }
  std::string base() const {
    return "--headless --content '" + content.dir().string() + "' --data-dir '" + (content.dir() / "data").string() + "'";
  }
  TempContent content;
};

TEST_F(CommandLine, HelpListsTheOptions) {
  ProgramResult r = RunProgram("--help");
  EXPECT_EQ(r.code, 0) << r.why();
  for (const char* option : {"--headless", "--data-dir", "--seed", "--scene", "--frames", "--seconds", "--script",
                             "--dump-state", "--watch"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(CommandLine, BadValuesExitWithTwo) {
  // Every entry follows a valid base(), so only the added part can cause the refusal. --frames and
  // --seconds are each accepted alone further down; here it is the pair that is refused.
  for (const char* args : {"--frames x", "--frames -2", "--frames 3 --seconds 1", "--seed -1", "--no-such-option",
                           "--script no/such/file"})
    EXPECT_EQ(RunProgram(base() + " " + args).code, 2) << args;
}

TEST_F(CommandLine, ABadScriptLineExitsWithTwoBeforeRunning) {
  // The first line is valid and the second is not, so a check of the opening line alone would miss
  // it.
  content.file("bad.script", "wait 1\nkey down Hyper\n");
  EXPECT_EQ(RunProgram(base() + " --dump-state --script '" + (content.dir() / "bad.script").string() + "'").code, 2);
}

TEST_F(CommandLine, DumpStateAfterFramesOrSecondsOrAQuittingScript) {
  nlohmann::json frames = nlohmann::json::parse(RunProgram(base() + " --frames 30 --dump-state").out);
  EXPECT_EQ(frames["scene"], "Start");
  EXPECT_EQ(frames["frame"], 30);
  // A frame lasts 1/60 s here: 30 frames make 0.5 s, and the 2 s run below makes 120 frames.
  EXPECT_NEAR(frames["time"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(frames["timeScale"], 1.0);

  nlohmann::json seconds = nlohmann::json::parse(RunProgram(base() + " --seconds 2 --dump-state").out);
  EXPECT_EQ(seconds["frame"], 120);

  content.file("quit.script", "frames 5\nquit\n");
  // No --frames or --seconds is given, so the script's quit is what ends this run.
  nlohmann::json quit = nlohmann::json::parse(RunProgram(base() + " --dump-state --script '" + (content.dir() / "quit.script").string() + "'").out);
  EXPECT_EQ(quit["frame"], 6) << "five frames pass, the sixth reads quit and ends";
}

TEST_F(CommandLine, WatchShowsInactiveObjectsAndNullForMissingOnes) {
  nlohmann::json dump =
      nlohmann::json::parse(RunProgram(base() + " --frames 1 --dump-state --watch Hidden/Leaf --watch Nowhere").out);
  EXPECT_EQ(dump["watch"]["Hidden/Leaf"]["active"], true);
  // Leaf is switched on itself, but its parent Hidden is not, so the two flags differ.
  EXPECT_EQ(dump["watch"]["Hidden/Leaf"]["activeInHierarchy"], false);
  EXPECT_EQ(dump["watch"]["Hidden/Leaf"]["components"][0]["type"], "Transform");
  EXPECT_TRUE(dump["watch"]["Nowhere"].is_null());
}

TEST_F(CommandLine, ABrokenStartSceneIsAClearFailure) {
  // Replaces the Start scene from SetUp. The command line stays valid, so the expected code is 1
  // and not 2.
  content.scene("Start", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  ProgramResult r = RunProgram(base() + " --frames 1");
  EXPECT_EQ(r.code, 1);
}

}  // namespace

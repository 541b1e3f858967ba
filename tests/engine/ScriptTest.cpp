// Automation scripts: the parser's errors, and a played script driving a real engine.
#include <gtest/gtest.h>

#include <memory>

#include "Spy.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TempContent.h"

using namespace ca;

namespace {

TEST(ScriptParse, ReadsEveryCommand) {
  auto commands = Script::Parse(
      "# a comment\n"
      "wait 0.5\n"
      "frames 3\n"
      "key down Up   # held\n"
      "key tap Space\n"
      "key up w\n"
      "tap HUD/Pause\n"
      "call Spy.Say hello there\n"
      "call Level/Car Spy.Ping\n"
      "\n"
      "quit\n",
      "s.txt");
  // Eleven lines give nine commands, since the comment line and the blank line produce none.
  ASSERT_EQ(commands.size(), 9u);
  EXPECT_FLOAT_EQ(commands[0].seconds, 0.5f);
  EXPECT_EQ(commands[1].frames, 3);
  // The script says "Up   # held": the trailing comment is cut off and the short name stands for
  // UpArrow. The lower-case "w" further down likewise gives KeyCode::W.
  EXPECT_EQ(commands[2].key, KeyCode::UpArrow);
  EXPECT_EQ(commands[3].kind, ScriptCommand::Kind::KeyTap);
  EXPECT_EQ(commands[4].key, KeyCode::W);
  EXPECT_EQ(commands[5].path, "HUD/Pause");
  EXPECT_EQ(commands[6].component, "Spy");
  // Everything after the operation is one argument, with its inner space kept, not a list of
  // words.
  EXPECT_EQ(commands[6].argument, "hello there");
  EXPECT_EQ(commands[7].path, "Level/Car");
  EXPECT_EQ(commands[7].operation, "Ping");
  // A call without an argument leaves this unset, so it can be told apart from one that has an
  // argument.
  EXPECT_FALSE(commands[7].argument);
  EXPECT_EQ(commands[8].kind, ScriptCommand::Kind::Quit);
  EXPECT_EQ(commands[8].line, 11);
}

TEST(ScriptParse, ErrorsNameTheLineAndWhatWasExpected) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  // One malformed line per case, paired with the part of the message that tells the writer of a
  // script what to put there. Component types and operations are checked while parsing, so a wrong
  // name is found before anything is played.
  for (Case c : {Case{"wait", "expected \"wait SECONDS\""}, Case{"wait -1", "seconds >= 0"},
                 Case{"wait soon", "got \"soon\""}, Case{"frames 2.5", "whole number of frames"},
                 Case{"key press A", "expected down, up or tap"}, Case{"key down Hyper", "unknown key \"Hyper\""},
                 Case{"tap", "expected \"tap OBJECT/PATH\""}, Case{"call Nope.Run", "unknown component type \"Nope\""},
                 Case{"call Spy.Fly", "Spy has no operation \"Fly\""}, Case{"call Some/Path", "COMPONENT.OPERATION"},
                 Case{"jump 3", "unknown command \"jump\""}, Case{"quit now", "expected \"quit\""}}) {
    try {
      Script::Parse(std::string("wait 1\n") + c.line + "\n", "my.script");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("my.script:2: "), std::string::npos) << m;
      EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
    }
  }
}

TEST(ScriptPlay, WaitsInFramesAndSecondsAndFeedsKeysAndCalls) {
  TempContent content;
  content.scene("S", R"({"objects": [{"name": "A", "components": [{"type": "Spy", "label": "a"}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  Spy::calls().clear();
  // Frames 1 and 2 pass, Space is tapped in frame 3, and the one-second wait takes 60 frames of
  // 1/60 s. The call, the key press and quit all happen in frame 63, as commands that do not wait
  // run on within the same frame.
  ScriptPlayer player(Script::Parse("frames 2\nkey tap Space\nwait 1\ncall Spy.Count 7\nkey down Up\nquit\n", "t"));
  engine.addSystem(&player);
  bool spaceDownSeen = false;
  int spaceFrames = 0;
  // The limit of 500 frames ends the loop when the script never reaches quit. The exact frame
  // count below then fails.
  while (!engine.quitRequested() && Time::frameCount < 500) {
    engine.runFrame(1.0f / 60);
    if (Input::GetKeyDown(KeyCode::Space)) {
      spaceDownSeen = true;
      EXPECT_EQ(Time::frameCount, 3) << "two frames pass first";
    }
    if (Input::GetKey(KeyCode::Space)) ++spaceFrames;
  }
  EXPECT_TRUE(spaceDownSeen);
  EXPECT_EQ(spaceFrames, 1) << "a tapped key is held for one frame";
  EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
  EXPECT_EQ(Time::frameCount, 63) << "wait 1 lets 60 frames pass";
  EXPECT_NE(std::find(Spy::calls().begin(), Spy::calls().end(), "a.Count(7)"), Spy::calls().end());
  // The player was registered by address and is a local declared after the engine, so it is
  // destroyed first. Removing it keeps the engine from holding a dead pointer during its own
  // shutdown.
  engine.removeSystem(&player);
}

TEST(ScriptPlay, TheFirstLineRunsAfterTheScenesStarts) {
  TempContent content;
  content.scene("S", R"({"objects": [{"name": "A", "components": [{"type": "Spy", "label": "a"}]}]})");
  Engine engine{Engine::Settings{content.dir()}};
  engine.scenes().loadNow("S");
  // Drops the Awake and OnEnable recorded by the load. Start is still to come, in the first frame.
  Spy::calls().clear();
  ScriptPlayer player(Script::Parse("call Spy.Ping\n", "t"));
  engine.addSystem(&player);
  engine.runFrame(1.0f / 60);
  std::vector<std::string> expected{"a.Start", "a.Ping"};
  std::vector<std::string> seen;
  // Keeps only the two calls whose order matters, so other hooks recorded in the same frame, such
  // as Update, do not affect the comparison.
  for (const std::string& c : Spy::calls())
    if (c == "a.Start" || c == "a.Ping") seen.push_back(c);
  EXPECT_EQ(seen, expected);
  engine.removeSystem(&player);
}

}  // namespace

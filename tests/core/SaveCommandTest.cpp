// The save tool as a user runs it: crash-arena save show FILE, save write FILE.
#include <gtest/gtest.h>

#include <fstream>

#include "core/PlayerDataSerializeable.h"
#include "core/save/SaveCodec.h"
#include "support/Program.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;

namespace {

// Runs the real program on files in a temporary folder and checks its exit codes, its output and
// the files it leaves. The JSON from a show is fed back into a write, which must reproduce the
// original bytes. Paths are single-quoted because the commands also carry input redirections.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(SaveCommand, ShowsAndWritesFilesAndRefusesBadInputWithCodeTwo) {
  TempDir dir;
  PlayerDataSerializeable p;
  p.PlayerGold = 4321;
  p.CarsList = {{1, 0, 400, 2, 90, 18, 40, 30, false, false}};
  p.StarsList = {3, 1};
  const std::vector<uint8_t> bytes = SaveCodec::Encode(p);
  TempDir::Write(dir / "GameState.Gd", bytes);

  ProgramResult shown = RunProgram("save show " + Quoted(dir / "GameState.Gd"));
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(shown.out), SaveCodec::ToJson(p));

  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program reads it.
  std::ofstream(dir / "in.json") << shown.out;
  ProgramResult written = RunProgram("save write " + Quoted(dir / "copy.Gd") + " < " + Quoted(dir / "in.json"));
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(TempDir::Read(dir / "copy.Gd"), bytes);

  std::ofstream(dir / "bad.json") << R"({"PlayerGold": "many"})";
  ProgramResult refused = RunProgram("save write " + Quoted(dir / "never.Gd") + " < " + Quoted(dir / "bad.json"));
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("PlayerGold: expected a 32-bit integer"), std::string::npos) << refused.err;
  // The input is rejected before a target file appears.
  EXPECT_FALSE(std::filesystem::exists(dir / "never.Gd"));

  // The JSON text from the previous step serves here as a file in the wrong format.
  ProgramResult notASave = RunProgram("save show " + Quoted(dir / "bad.json"));
  EXPECT_EQ(notASave.code, 2);
  EXPECT_NE(notASave.err.find("not an MS-NRBF stream"), std::string::npos) << notASave.err;
  EXPECT_EQ(notASave.out, "");

  // Naming no action also counts as bad input.
  EXPECT_EQ(RunProgram("save").code, 2);
}

}  // namespace

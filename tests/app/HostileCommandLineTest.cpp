// Odd and hostile command lines: each is refused with exit code 2 before
// anything runs (no log is written), or bounded; special files where a save
// file belongs are treated as damaged without blocking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "support/Program.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Table-driven checks of refused input, followed by two tests on damaged files. Each Case builds
// its arguments from a fresh TempDir, and one loop runs the program and checks exit code, message,
// message length and the absence of a log. The later tests prepare a folder first, a content copy
// with a broken scene or a data folder holding named pipes, and then look at what the program
// reports and leaves behind.
struct Case {
  const char* what;
  std::function<std::string(const TempDir&)> args;  // after --headless --data-dir DIR, unless they name their own
  const char* says;
};

// The quotes keep a path with spaces as one argument; a path holding a single quote itself would
// end the quoting early.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Script(const TempDir& dir, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before any program reads it.
  std::ofstream(dir / "input.script", std::ios::binary) << text;
  // --frames 1 keeps the run short should the script be accepted after all.
  return "--frames 1 --script " + Quoted(dir / "input.script");
}

TEST(HostileCommandLine, EachIsRefusedWithExitCodeTwoBeforeAnythingRuns) {
  // The trailing space matters, because the cases append their options directly. The lambdas
  // capture the string by copy.
  const std::string race = "--content '" CA_TEST_FIXTURES "/race' ";
  const Case cases[] = {
      {"--seconds nan", [](const TempDir&) { return std::string("--seconds nan"); }, "expected a finite number"},
      {"--seconds inf", [](const TempDir&) { return std::string("--seconds inf"); }, "expected a finite number"},
      {"--watch with a path that is not UTF-8", [](const TempDir&) { return std::string("--frames 1 --dump-state --watch 'A/\xff\xfe'"); },
       "expected an object path in UTF-8"},
      {"--script /dev/zero", [](const TempDir&) { return std::string("--frames 1 --script /dev/zero"); },
       "/dev/zero: more than 1 MiB, more than a script can be"},
      {"--script with a 50 MB line", [](const TempDir& d) { return Script(d, "frames 1\nbogus " + std::string(50'000'000, 'x') + "\n"); },
       "more than a script can be"},
      {"--script with a long bad line", [](const TempDir& d) { return Script(d, "bogus " + std::string(900'000, 'x') + "\n"); },
       "input.script:1: unknown command"},
      {"--data-dir \"\"", [](const TempDir&) { return std::string("--data-dir '' --frames 1"); }, "expected a folder, got an empty path"},
      {"--level 999", [race](const TempDir&) { return race + "--mode LEVEL --level 999 --frames 1"; },
       "--level 999: the scene has no such level in this mode"},
      {"--car 999", [race](const TempDir&) { return race + "--mode LEVEL --car 999 --frames 1"; }, "--car 999: the scene has cars 1 to 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so a log found in it can't stem from an earlier case.
    TempDir data;
    std::string args = c.args(data);
    // The empty --data-dir case must stand alone; adding the usual folder would give the option
    // twice.
    bool ownDataDir = args.starts_with("--data-dir");
    ProgramResult r = RunProgram("--headless " + (ownDataDir ? "" : "--data-dir " + Quoted(data.path()) + " ") + args);
    EXPECT_EQ(r.code, 2) << r.why().substr(0, 2000);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 2000);
    // With 900,000 characters in one bad line, a message that echoed its input would go far beyond
    // this bound.
    EXPECT_LT(r.err.size(), 2000u) << "the message quotes the input whole";
    EXPECT_FALSE(fs::exists(data / "crash-arena.log")) << "refused only after the game started";
  }
}

TEST(HostileCommandLine, ValidateReportsANumberOutOfRangeInTheRaceScene) {
  // The game's content with its race scene damaged.
  TempDir content;
  // The test overwrites a scene, so it works on a copy and leaves the content other tests use
  // untouched.
  fs::copy(CA_CONTENT_DIR, content.path(), fs::copy_options::recursive);
  // 1e999 is valid JSON syntax but larger than a double can hold (about 1.8e308), so the failure
  // concerns the range and not the grammar.
  std::ofstream(content / "scenes" / "Crash_Arena_Env.json", std::ios::trunc)
      << R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})";
  ProgramResult r = RunProgram("--content " + Quoted(content.path()) + " validate --mode LEVEL");
  EXPECT_EQ(r.code, 1) << r.why();
  EXPECT_NE(r.out.find("the number 1e999 is out of range"), std::string::npos) << r.out;
}

TEST(HostileCommandLine, AFifoWhereASaveFileBelongsIsKeptAsideWithoutBlocking) {
  TempDir data;
  // Opening a pipe for reading normally waits until a writer opens it. None ever does here, so a
  // program that simply opened the file would hang.
  ASSERT_EQ(::mkfifo((data / "GameState.Gd").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((data / "Promodata.Gd").c_str(), 0600), 0);

  // Showing must leave the pipe in place: the game run below still has to find it and set it
  // aside.
  ProgramResult shown = RunProgram("save show " + Quoted(data / "GameState.Gd"));
  EXPECT_EQ(shown.code, 2) << shown.why();
  EXPECT_NE(shown.err.find("is not a regular file"), std::string::npos) << shown.err;

  ProgramResult run = RunProgram("--headless --scene UIScene --frames 2 --data-dir " + Quoted(data.path()));
  EXPECT_EQ(run.code, 0) << run.why();
  for (const char* file : {"GameState.Gd", "Promodata.Gd"}) {
    // The pipe itself must turn up under the new name, still a pipe, while a regular file takes
    // over the old one.
    EXPECT_TRUE(fs::is_fifo(data / (std::string(file) + ".unreadable"))) << file;
    EXPECT_TRUE(fs::is_regular_file(data / file)) << file << ": the defaults were saved";
  }
}

}  // namespace

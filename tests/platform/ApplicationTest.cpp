// Links open only for http, https and market, never through a shell; quitting; screenshots headless.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScreenCapture.h"
#include "support/TempContent.h"

namespace {

using namespace ca;

// Each URL is paired with its verdict and printed when the two differ. HTTPS in capitals passes,
// so letter case in the scheme does not matter; https:example.com fails because the two slashes
// are missing. A semicolon is allowed, while a space or a line break is refused.
TEST(OpenUrl, OnlyWebAndStoreLinksAreOpenable) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.game", true},
      {"http://example.com", true},
      {"HTTPS://example.com/a;b", true},
      {"market://details?id=com.example.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"intent://x", false},
      {"https:example.com", false},
      {"--help", false},
      {"https://example.com/ x", false},
      {"https://example.com/\nrm", false},
      {"", false},
      {"example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableUrl(c.url), c.ok) << c.url;
  // Scheme and characters are acceptable here, so the refusal of these 3008 characters rests on
  // length.
  EXPECT_FALSE(Application::IsOpenableUrl("https://" + std::string(3000, 'a')));
}

// A small script takes the place of the real opener and records what it receives. If a shell ever
// parsed the link, the part after the semicolon would run touch and leave the file "pwned" behind,
// and the recorded argument would differ from the link.
TEST(OpenUrl, TheLinkReachesTheOpenerAsOneArgumentWithoutAShell) {
  TempContent dir;
  std::filesystem::path log = dir.dir() / "args.txt";
  std::filesystem::path opener = dir.dir() / "opener.sh";
  // Writes how many arguments it got and each on its own line.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log.string() << "'\n";
  // The script is started as a program, so it needs the execute bit, which a newly written file
  // does not have.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application::SetUrlOpener(opener.string());
  // A shell would expand ${IFS} to white space, so the link can carry a working touch command
  // without a literal space, which IsOpenableUrl refuses.
  const std::string url = "https://example.com/a;touch${IFS}" + (dir.dir() / "pwned").string() + "&b=$(id)|`x`";
  EXPECT_TRUE(Application::OpenURL(url));
  // The opener runs as a process of its own, so its log may appear after OpenURL has returned;
  // this waits up to 200 times 10 ms, or 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The redirection creates the log before printf fills it, so the file existing does not yet mean
  // that its lines are there.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(log);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists(dir.dir() / "pwned"));

  LogCapture captured;
  std::filesystem::remove(log);
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(captured.contains("only http, https and market links are opened"));
  Application::SetUrlOpener(std::string((dir.dir() / "no-such-opener").string()));
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(captured.contains("cannot start"));
  // The opener is set for the whole process; without this, later tests would inherit the missing
  // program.
  Application::SetUrlOpener("xdg-open");
}

// Quit is static and takes no engine, yet the request shows up on the live one. No frame runs
// here, so the flag is set by the call itself.
TEST(Quit, EndsTheGameAfterTheFrame) {
  Engine engine;
  EXPECT_FALSE(engine.quitRequested());
  Application::Quit();
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Screenshots, WithoutAWindowNothingIsWrittenAndTheLogSaysSo) {
  TempContent dir;
  LogCapture log;
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot(dir.dir() / "a.png", 4));
  EXPECT_TRUE(log.contains("no window to capture"));
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot(dir.dir() / "a.png", 0));
  EXPECT_FALSE(std::filesystem::exists(dir.dir() / "a.png"));
}

}  // namespace

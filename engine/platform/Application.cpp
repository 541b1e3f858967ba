/*
 * Checks a link and hands it to an external program, xdg-open unless SetUrlOpener names another.
 * OpenURL turns away whatever IsOpenableUrl rejects before a process is started, then spawns the
 * opener and returns without waiting for it. Quit only raises a flag.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"

extern char** environ;

namespace ca {

namespace {
std::string& Opener() {
  static std::string program = "xdg-open";
  return program;
}

constexpr size_t kMaxUrl = 2048;
}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrl) return false;
  // Visible ASCII only: no spaces, no control characters, nothing an opener could read as an option.
  for (char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "market") return rest.size() > 2 && rest.substr(0, 2) == "//";
  return false;
}

void Application::SetUrlOpener(std::string program) { Opener() = std::move(program); }

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("link not opened: only http, https and market links are opened, got \"" + url.substr(0, 200) + "\"");
    return false;
  }
  std::string program = Opener();
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // No shell is involved, so an & in the link stays part of the one argument. Failure comes back
  // as the return value, not through errno.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::Error("link not opened: cannot start \"" + program + "\": " + std::strerror(err));
    return false;
  }
  // The opener runs on its own; reap it when it exits so it leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  Log::Info("opened link \"" + url + "\"");
  // True means the opener was started; its exit status is dropped.
  return true;
}

void Application::Quit() { quitRequested_ = true; }

}  // namespace ca

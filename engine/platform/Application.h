#pragma once
#include <string>
#include <string_view>

namespace ca {

// What the game asks of the operating system.
class Application {
 public:
  // Opens a web or store link with the desktop's opener. Only http, https and
  // market links are opened, and never through a shell: the link is one
  // argument of the opener. False (and logged) for anything else.
  static bool OpenURL(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);
  // The program that opens links ("xdg-open" unless set, e.g. by tests).
  static void SetUrlOpener(std::string program);
  // Ends the game after the current frame.
  static void Quit();
  static bool QuitRequested() { return quitRequested_; }
  // A new engine starts without a quit request.
  static void ClearQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace ca

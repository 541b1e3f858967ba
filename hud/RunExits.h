#pragma once
#include <optional>
#include <string>

namespace ca {

// The ways out of a run that the result screen and the pause menu share.
class RunExits {
 public:
  static constexpr const char* MenuScene = "UIScene";

  // The scene of environment 1, 2 or 3; nothing for any other number.
  static std::optional<std::string> EnvironmentScene(int environment);
  // Loads the scene of the record's CurrentEnvironment; without a progress
  // store, or for a number outside 1..3, loads nothing and logs why.
  static void LoadRecordedEnvironment(const char* caller);
  // Shows the HUD's loading overlay, when there is one.
  static void ShowLoading();
  // The listener's volume back to 1 when the record has the sound on;
  // otherwise (or without a record) it stays as it is.
  static void RestoreSound();
  // Time scale 0.001 (the run creeps on, it does not stop) and silence.
  static void Freeze();
};

}  // namespace ca

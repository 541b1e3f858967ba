#pragma once

namespace ca {

// One environment of the progress record; part of the save file like PlayerCar.
struct PlayerEnvironment {
  static constexpr const char* ClassName = "PlayerEnvironment";

  int ID = 0;  // environment number, 1-based: the entry's index + 1
  int UnlockPrice = 0;  // gold
  bool isLocked = false;

  template <class Visit>
  static void Members(Visit&& v) {
    v("ID", &PlayerEnvironment::ID);
    v("UnlockPrice", &PlayerEnvironment::UnlockPrice);
    v("isLocked", &PlayerEnvironment::isLocked);
  }
  bool operator==(const PlayerEnvironment&) const = default;
};

}  // namespace ca

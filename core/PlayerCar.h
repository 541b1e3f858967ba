#pragma once

namespace ca {

// One garage car of the progress record. The class name, member names,
// types and order are part of the save file.
struct PlayerCar {
  static constexpr const char* ClassName = "PlayerCar";

  int ID = 0;  // car number, 1-based: the entry's index + 1
  int UnlockPrice = 0;   // gold
  int UpgradePrice = 0;  // cash per upgrade step
  int UpgradeLevel = 0;  // steps bought
  float Speed = 0;       // garage bar values; the race does not read them
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;

  template <class Visit>
  static void Members(Visit&& v) {
    v("ID", &PlayerCar::ID);
    v("UnlockPrice", &PlayerCar::UnlockPrice);
    v("UpgradePrice", &PlayerCar::UpgradePrice);
    v("UpgradeLevel", &PlayerCar::UpgradeLevel);
    v("Speed", &PlayerCar::Speed);
    v("Acceleration", &PlayerCar::Acceleration);
    v("Control", &PlayerCar::Control);
    v("N2O", &PlayerCar::N2O);
    v("isLocked", &PlayerCar::isLocked);
    v("isFullyUpgraded", &PlayerCar::isFullyUpgraded);
  }
  bool operator==(const PlayerCar&) const = default;
};

}  // namespace ca

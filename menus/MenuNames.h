#pragma once
#include "engine/object/FieldTraits.h"

namespace ca {

// The four full-screen menus; each value is also its panel's index in the navigator's menusList.
enum class MenuNames { MAIN_MENU = 0, VEHICLE_MENU = 1, MODE_SELCT_MENU = 2, ENVIORNMENT_SELECTION = 3 };

// The eleven popups; each value is also its panel's index in the navigator's subMenusList.
enum class SubMenuNames {
  SETTING_MENU = 0,
  CAR_UNLOCK_POPUP = 1,
  CAR_UPGRADE_POPUP = 2,
  OUT_OF_CASH = 3,
  ENV_UNLOCK_POPUP = 4,
  LOADING = 5,
  CONGRATS_POPUP = 6,
  FREE_GOLD_POPUP = 7,
  LEVEL_UP = 8,
  LEVEL_UNLOCK_POPUP = 9,
  NO_VIDEO_POPUP = 10,
};

}  // namespace ca

CA_ENUM_NAMES(ca::MenuNames, "MAIN_MENU", "VEHICLE_MENU", "MODE_SELCT_MENU", "ENVIORNMENT_SELECTION")
CA_ENUM_NAMES(ca::SubMenuNames, "SETTING_MENU", "CAR_UNLOCK_POPUP", "CAR_UPGRADE_POPUP", "OUT_OF_CASH",
              "ENV_UNLOCK_POPUP", "LOADING", "CONGRATS_POPUP", "FREE_GOLD_POPUP", "LEVEL_UP", "LEVEL_UNLOCK_POPUP",
              "NO_VIDEO_POPUP")

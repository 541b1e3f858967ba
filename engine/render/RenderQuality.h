#pragma once
#include <optional>
#include <string_view>

namespace ca {

// How much drawing a frame gets: the player's graphics setting.
struct RenderQuality {
  // The 3D view is drawn at this fraction of the window's size and scaled up;
  // the user interface is always drawn at full size.
  float renderScale = 1.0f;
  bool shadows = true;
  // The haze of the distance and the clouds of the sky.
  bool effects = true;
  // Most anisotropic filtering of textures seen at a slant (1: none), where
  // the driver has it in hardware.
  float anisotropy = 1.0f;

  // "low", "medium" or "high"; nothing for another name.
  static std::optional<RenderQuality> Named(std::string_view name);
};

}  // namespace ca

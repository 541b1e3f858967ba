#pragma once

// The road's cross-section, shared by the mesh that lays it and the texture
// painted across it: from the left, a gravel verge, a raised kerb, the
// asphalt with its edge lines and dashed centre line, a kerb and a verge.
namespace levelgen::road {

constexpr double kVergeWidth = 3.0;  // beyond the road's edge
constexpr double kKerbWidth = 0.8;   // inside the road's edge
// Heights of the tops above the ground.
constexpr double kAsphaltTop = 0.04, kKerbTop = 0.055, kVergeTop = 0.022;

// Across the texture (u): the verge ends and the kerb begins here, the kerb
// ends and the asphalt begins there; the right half mirrors the left.
constexpr double kVergeToKerb = 0.16, kKerbToAsphalt = 0.2;
// The asphalt's width the texture is painted for; wider roads stretch it.
constexpr double kAsphaltWidth = 10.4;

// Along the texture (v): one tile is about this many metres of road; each
// stretch of road fits a whole number of tiles, so a lap's lines meet.
constexpr double kTileLength = 8.0;
constexpr double kDashLength = 3.5;  // of the tile, the rest a gap
constexpr double kKerbBlock = 1.0;   // red and white blocks along the kerb

}  // namespace levelgen::road

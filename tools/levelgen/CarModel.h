#pragma once
#include <string>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

// The look of a car, in the car's own frame (origin on the ground under its
// middle, +z forward): a low-poly shell over the simple collision box.
struct CarLook {
  enum class Shape { Hatchback, Sedan, Coupe, Pickup, Van, Buggy };
  Shape shape = Shape::Sedan;
  std::string paint;               // "#rrggbb"
  Vec3 body, cabin;                // sizes of the collision body and of the cabin
  double cabinShift = 0;           // metres the cabin sits behind the body's middle
  double bottom = 0;               // height of the body's underside
  double wheelBase = 0, track = 0, wheelRadius = 0;
};

// meshes/NAME.json texts, vertex-coloured (drawn with a white lit material):
// the lower body with bonnet, boot or bed, bumpers, wheel arches and the
// lenses of the head and rear lights.
std::string CarBodyMesh(const CarLook& look);
// The cabin: windscreen, side and rear windows between paint-coloured pillars, and the roof.
std::string CarCabinMesh(const CarLook& look);
// The lit brake lights: two lenses just behind the rear lights (unlit red).
std::string CarBrakeLightsMesh(const CarLook& look);
// One wheel, one unit across and one unit wide along x, centred: a tyre
// with a tread and a five-spoke rim on both faces (scaled per car).
std::string WheelMesh();

}  // namespace levelgen

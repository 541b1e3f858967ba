#pragma once
#include <string>

#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/Nodes.h"

namespace levelgen {

// The objects a course's pieces place on and beside the road: health kits,
// hammers over a bridge, punches beside a narrow lane, loose props, car
// switch zones, swinging signs, birds, start ribbons, wind zones, filming and
// car-switching ramps, the lap race's explosion and a level's weather. They
// take no length of the course: a piece stands at the cursor, or over the
// next `l` metres, which the description then lays as road.
class TrackObjects {
 public:
  // `levelPath` is the course object's path from the scene root; everything
  // goes under its "Objects" group.
  TrackObjects(std::string levelPath, double roadWidth);

  static bool IsTrackObject(const std::string& kind);
  // One piece at `at`, facing along the course; throws SpecError naming `where`.
  void lay(const Piece& p, const Cursor& at, Json& objects, const std::string& where);
  // A ramp's own camera (cam=1), and the cars a switching ramp (switch=N)
  // hands over at its lip: `foot` is where the slope starts, `l` and `h` its size.
  void rampCamera(const Piece& ramp, const Cursor& foot, double l, double h, double w, Json& objects);
  // A second trigger for the last ramp camera, where the car lands at `at`.
  void rampTrigger(const Cursor& at, double w, Json& objects);
  // What the lap race's barrier blows apart: crates that fly and a wall that goes.
  void explosion(Vec3 at, double heading, Json& objects);
  // A day that may turn rainy: the weather drawn at the start, birds on a clear day.
  void weather(Vec3 centre, Json& objects);

  // The scene's rain effect, which every rainy level turns on.
  static constexpr const char* kRainEffect = "Weather/Rain";

 private:
  std::string path(const std::string& name) const { return levelPath_ + "/Objects/" + name; }
  std::string numbered(const char* prefix, int& counter) const;
  void healthKit(const Piece& p, const Cursor& at, Json& objects);
  void hammers(const Piece& p, const Cursor& at, Json& objects);
  void punches(const Piece& p, const Cursor& at, Json& objects);
  void props(const Piece& p, const Cursor& at, Json& objects);
  void switcher(const Piece& p, const Cursor& at, Json& objects, const std::string& where);
  void sign(const Piece& p, const Cursor& at, Json& objects);
  void birds(const Piece& p, const Cursor& at, Json& objects);
  void startHider(const Piece& p, const Cursor& at, Json& objects);
  void wind(const Piece& p, const Cursor& at, Json& objects);
  Json birdFlock(const std::string& name, Vec3 centre, int n);

  std::string levelPath_;
  double roadWidth_;
  int kits_ = 0, hammers_ = 0, punches_ = 0, props_ = 0, switchers_ = 0, signs_ = 0, birds_ = 0, hiders_ = 0,
      winds_ = 0, ramps_ = 0;
};

}  // namespace levelgen

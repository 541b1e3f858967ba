#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/levelgen/CourseShape.h"
#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/Nodes.h"
#include "tools/levelgen/TrackObjects.h"

namespace levelgen {

// The materials and sizes a course is built with.
struct Style {
  std::string deck;  // driving surfaces of ramps
  std::string body;  // ramp bodies and supports
  double roadWidth;
  double rampWidth;
  double railsFrom;  // ramps at least this high get side rails
  static Style For(LevelSpec::Kind kind);
};

// Lays a course's pieces end to end from the start line (the origin, facing
// +z) and builds its object: start points, road, ramps, the checkpoint chain
// with its targets, time-check zones, a lap race's line, checker, barrier,
// waypoints and opponent spawners, and the story camera with the mission
// information. `path` is the object's path from the scene root.
class CourseBuilder {
 public:
  CourseBuilder(const LevelSpec& course, std::string path);
  // Throws SpecError when the pieces make no valid course.
  Json build();
  // What the built course draws besides the shared assets (its road's mesh),
  // by file name under the content folder.
  const std::map<std::string, std::string>& files() const { return files_; }

  // Sideways offsets of the start points on the start line.
  static constexpr double kStartOffsets[] = {-3, 3, -7, 7};
  static constexpr double kStartHeight = 1.0;

 private:
  struct Gate {
    Cursor at;
    bool finish = false;
  };
  void lay(const Piece& p, const std::string& where);
  void straight(double length);
  void turn(double angle, double radius, const std::string& where);
  // A point of the road's centre line; `from` starts a stretch of road,
  // which goes on from the last one when it starts where that ended.
  void roadPoint(Vec3 p, bool from);
  // A kicker of `length` from the cursor stands on the road when one leads up
  // to it: the road, its kerbs and its lines run on under and beside it. Not
  // tabletops: under a long tower the hidden road cost a tenth of the frame.
  void roadUnder(double length);
  void kicker(const Piece& p);
  void tabletop(const Piece& p);
  void addGate(const Gate& g, const std::string& name, const std::string& next, bool first, int index);
  void placeGates();
  void timeCheck();
  void lapRace();
  void opponents();
  void startPoints();
  void storyCamera();
  void freeArena();
  // A slope of length `l` rising by `h` from `foot` along `yaw`: wedge body and deck.
  void slope(const std::string& name, Vec3 foot, double yaw, double w, double h, double l);
  // The mesh a box `length` metres long along z (a deck, a rail) is drawn
  // from: the cube, or the cube cut into strips (see StripsMesh), whose file
  // is written with the course.
  std::string boxMesh(double length);
  void rails(const std::string& name, Vec3 centre, double yaw, double pitch, double w, double length);
  void waypoint(Vec3 p);
  void grow(Vec3 p);
  // The terrain, road dressing and scenery round the finished course.
  void dress();
  Json& group(const std::string& name);
  std::string child(const std::string& groupName, const std::string& name) const;
  std::string where(size_t pieceIndex) const;

  const LevelSpec& spec_;
  std::string path_;
  Style style_;
  Cursor cursor_;
  TrackObjects objects_;
  Json root_;
  std::vector<Gate> gates_;
  std::vector<Vec3> waypoints_;
  std::vector<std::vector<Vec3>> roads_;
  std::map<std::string, std::string> files_;
  int pieceNumber_ = 0;
  int zones_ = 0;
  Vec3 min_{0, 0, 0}, max_{0, 0, 0};
};

}  // namespace levelgen

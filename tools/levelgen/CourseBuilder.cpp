#include "tools/levelgen/CourseBuilder.h"

#include <algorithm>
#include <cstdio>

#include "tools/levelgen/Meshes.h"
#include "tools/levelgen/RoadProfile.h"

namespace levelgen {

namespace {

std::string Numbered(const std::string& prefix, int n, int width = 2) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, n);
  return prefix + buf;
}

// Gates and zones stand across the road: an arch with a deeper trigger between its posts.
constexpr double kGateHeight = 6.0;
constexpr double kGateSheet = 0.8;
constexpr double kTriggerDepth = 4.0;
constexpr double kDeck = 0.06;  // deck slabs lie this thick on ramp bodies
constexpr double kSlab = 1.0;   // thickness of the solid under a slope
// A convex hull collides this far outside its points (the physics' default).
constexpr double kHullMargin = 0.04;
constexpr double kOccluderInset = 0.05;  // how far a deck's occluder keeps off the deck's edges

// Lap races: where the checker, barrier and line stand on the start straight,
// and where the finish gate waits on the last approach.
constexpr double kCheckerAt = 6, kBarrierAt = 10, kLapLineAt = 14, kFinishBefore = 12;
constexpr double kLapStraight = 24;  // the shortest first and last straight of a lap
constexpr double kOpponentLane = 3.5;  // opponents keep right of the racing line
constexpr double kArenaHalf = 160;     // the free area's wall, half its side
// The finish camera, in metres from the finish gate: along the road, to its side, up.
constexpr double kFinishCameraAhead = 32, kFinishCameraSide = 9, kFinishCameraHeight = 5;

}  // namespace

Style Style::For(LevelSpec::Kind kind) {
  switch (kind) {
    case LevelSpec::Kind::Mega: return {"MegaRamp", "MegaBase", 14, 12, 6};
    case LevelSpec::Kind::Free: return {"Ramp", "MegaBase", 12, 10, 6};
    case LevelSpec::Kind::Level: break;
  }
  return {"Ramp", "MegaBase", 12, 9, 6};
}

CourseBuilder::CourseBuilder(const LevelSpec& course, std::string path)
    : spec_(course), path_(std::move(path)), style_(Style::For(course.kind)), objects_(path_, style_.roadWidth) {}

std::string CourseBuilder::where(size_t pieceIndex) const {
  return spec_.file + ": " + (spec_.kind == LevelSpec::Kind::Free ? "features" : "course") + " piece " +
         std::to_string(pieceIndex + 1) + " (\"" + spec_.pieces[pieceIndex].text + "\")";
}

Json& CourseBuilder::group(const std::string& name) {
  for (Json& c : Children(root_))
    if (c["name"] == name) return c;
  return AddChild(root_, Object(name));
}

std::string CourseBuilder::child(const std::string& groupName, const std::string& name) const {
  return path_ + "/" + groupName + "/" + name;
}

void CourseBuilder::grow(Vec3 p) {
  min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
  max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void CourseBuilder::waypoint(Vec3 p) {
  if (!waypoints_.empty() && (p - waypoints_.back()).length() < 1.0) return;
  waypoints_.push_back(p);
}

Json CourseBuilder::build() {
  std::string name = path_.substr(path_.rfind('/') + 1);
  root_ = Object(name);
  root_["active"] = false;
  // Groups in a fixed order, so the file reads the same every time.
  for (const char* g : {"Starts", "Road", "Ramps", "Checkpoints", "Targets", "Zones"}) group(g);

  if (spec_.kind == LevelSpec::Kind::Free) {
    freeArena();
    dress();
    return root_;
  }
  startPoints();
  AddChild(group("Road"), Box("StartGrid", {0, 0.03, 0}, {16, kDeck, 8}, 0, "StartGrid", false));
  waypoint(cursor_.at(0, 0, 0.5));
  for (size_t i = 0; i < spec_.pieces.size(); ++i) lay(spec_.pieces[i], where(i));
  if (spec_.isLapRace()) lapRace();
  placeGates();
  if (spec_.story) storyCamera();
  dress();
  if (spec_.rain) objects_.weather((min_ + max_) * 0.5, group("Objects"));

  Json level{{"type", "Level"}};
  Json starts = Json::array();
  for (int i = 1; i <= spec_.starts; ++i) starts.push_back(child("Starts", Numbered("Start", i, 1)));
  level["LastKnownPosition"] = starts;
  level["isTimedMission"] = spec_.timed;
  level["isSurvivalMission"] = spec_.survival;
  level["time"] = Num(spec_.time);
  if (spec_.story) level["storyCamera"] = path_ + "/StoryCamera";
  Components(root_).push_back(level);
  return root_;
}

void CourseBuilder::dress() {
  CourseShape shape;
  shape.roads = roads_;
  shape.line = waypoints_;
  shape.min = min_;
  shape.max = max_;
  shape.roadWidth = style_.roadWidth;
  shape.seed = static_cast<unsigned>(spec_.kind) * 1000u + static_cast<unsigned>(spec_.number) + 7u;
  if (spec_.kind == LevelSpec::Kind::Free) {
    shape.freeArea = true;
    shape.arenaHalf = kArenaHalf;
    shape.min = {-kArenaHalf, 0, -kArenaHalf};
    shape.max = {kArenaHalf, 0, kArenaHalf};
  }
  const std::string roadMesh = path_.substr(path_.rfind('/') + 1) + "Road";
  std::string mesh = DressRoad(group("Road"), shape, roadMesh);
  if (!mesh.empty()) files_["meshes/" + roadMesh + ".json"] = std::move(mesh);
  MarkStatic(group("Road"));
  MarkStatic(group("Ramps"));
  PlaceScenery(root_, shape);
  AddTerrain(root_, shape);
}

void CourseBuilder::startPoints() {
  for (int i = 0; i < spec_.starts; ++i) {
    Vec3 p = cursor_.at(0, kStartOffsets[i], kStartHeight);
    AddChild(group("Starts"), Object(Numbered("Start", i + 1, 1), p));
  }
}

void CourseBuilder::lay(const Piece& p, const std::string& where) {
  bool finished = !gates_.empty() && gates_.back().finish;
  if (p.kind == "finish") {
    if (spec_.isLapRace()) throw SpecError(where + ": a lap race finishes on its own after the last lap");
    if (finished) throw SpecError(where + ": a course has one finish");
    if (gates_.empty()) throw SpecError(where + ": the chain needs a gate before the finish");
    gates_.push_back({cursor_, true});
    return;
  }
  if (p.kind == "gate") {
    if (finished) throw SpecError(where + ": gates after the finish are never reached");
    gates_.push_back({cursor_, false});
    return;
  }
  if (p.keys.count("x") || p.keys.count("z") || p.keys.count("yaw"))
    throw SpecError(where + ": x=, z= and yaw= place the free area's features only");
  if (TrackObjects::IsTrackObject(p.kind)) objects_.lay(p, cursor_, group("Objects"), where);
  else if (p.kind == "straight") straight(p.arg(0, 0));
  else if (p.kind == "turn") turn(p.arg(0, 0), p.get("r", 30), where);
  else if (p.kind == "kicker") kicker(p);
  else if (p.kind == "tabletop") tabletop(p);
  else if (p.kind == "timecheck") timeCheck();
}

void CourseBuilder::roadPoint(Vec3 p, bool from) {
  if (from && !roads_.empty()) {
    Vec3 end = roads_.back().back();
    if (std::hypot(p.x - end.x, p.z - end.z) < 0.01) return;
  }
  if (from || roads_.empty()) roads_.emplace_back();
  roads_.back().push_back(p);
}

void CourseBuilder::roadUnder(double length) {
  if (roads_.empty()) return;
  Vec3 end = roads_.back().back(), here = cursor_.at(0);
  if (std::hypot(here.x - end.x, here.z - end.z) < 0.01) roadPoint(cursor_.at(length), false);
}

void CourseBuilder::straight(double length) {
  roadPoint(cursor_.at(0), true);
  for (double d = 10; d < length; d += 10) waypoint(cursor_.at(d, 0, 0.5));
  grow(cursor_.at(0, -style_.roadWidth, 0));
  cursor_.advance(length);
  grow(cursor_.at(0, style_.roadWidth, 0));
  waypoint(cursor_.at(0, 0, 0.5));
  roadPoint(cursor_.at(0), false);
}

void CourseBuilder::turn(double angle, double radius, const std::string& where) {
  // The far verge on the inside of the bend must not fold over.
  const double tightest = style_.roadWidth / 2 + road::kVergeWidth + 1;
  if (radius < tightest)
    throw SpecError(where + ": the radius r must be at least " + std::to_string(static_cast<int>(std::ceil(tightest))) +
                    " m for the road's width");
  // The road follows the arc closely; the waypoints and the course's extent
  // take chords of at most 15 degrees.
  roadPoint(cursor_.at(0), true);
  Cursor fine = cursor_;
  int fineSteps = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / 5.0)));
  for (int i = 0; i < fineSteps; ++i) {
    double step = angle / fineSteps;
    fine.heading += step / 2;
    fine.advance(2 * radius * std::sin(Rad(std::abs(step)) / 2));
    fine.heading += step / 2;
    roadPoint(fine.at(0), false);
  }
  int steps = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / 15.0)));
  double step = angle / steps;
  double chord = 2 * radius * std::sin(Rad(std::abs(step)) / 2);
  for (int i = 0; i < steps; ++i) {
    cursor_.heading += step / 2;
    cursor_.advance(chord);
    cursor_.heading += step / 2;
    grow(cursor_.at(0, -style_.roadWidth, 0));
    grow(cursor_.at(0, style_.roadWidth, 0));
    waypoint(cursor_.at(0, 0, 0.5));
  }
  cursor_.heading = std::fmod(cursor_.heading + 360.0, 360.0);
}

void CourseBuilder::slope(const std::string& name, Vec3 foot, double yaw, double w, double h, double l) {
  Json& ramps = group("Ramps");
  Json body = Object(name, foot, {0, yaw, 0}, {w, h, l});
  // A railed ramp's deck hides its slope.
  AddMesh(body, h >= style_.railsFrom ? "WedgeUnderDeck" : "Wedge", style_.body);
  AddChild(ramps, std::move(body));

  Cursor c{foot.x, foot.z, yaw};
  double pitch = Deg(std::atan2(h, l));
  double along = std::sqrt(h * h + l * l);
  Vec3 normal = c.forward() * (-std::sin(Rad(pitch))) + Vec3{0, std::cos(Rad(pitch)), 0};
  Vec3 middle = foot + c.forward() * (l / 2) + Vec3{0, h / 2, 0};
  // What cars drive on: a slab whose top face is the slope, exact to the
  // wheels' rays, its ends buried in the ground and under the next piece.
  AddChild(ramps, Box(name + "Slope", middle - normal * (kSlab / 2), {w, kSlab, along}, yaw, "", true, -pitch));
  // What a car meets at the body's sides and back: the wedge under the slab,
  // its slope half way into the slab so no wheel ray ever reaches it, its
  // sides and back drawn in by the hull's margin.
  const double below = kSlab / 2, coreFoot = below / std::sin(Rad(pitch));
  const double coreLength = l - coreFoot - kHullMargin, coreHeight = coreLength * h / l;
  if (coreHeight > kHullMargin && coreLength > kHullMargin) {
    Json core = Object(name + "Core", foot + c.forward() * coreFoot, {0, yaw, 0}, {w - 2 * kHullMargin, coreHeight, coreLength});
    Components(core).push_back(Json{{"type", "MeshCollider"}, {"sharedMesh", "Wedge"}, {"convex", true}});
    AddChild(ramps, std::move(core));
  }
  // The deck lies on the slope, lifted by half its thickness along the slope's normal.
  AddChild(ramps, SolidBox(name + "Deck", middle + normal * (kDeck / 2 + 0.02), {w, kDeck, along}, yaw, style_.deck, kOccluderInset,
                           -pitch, boxMesh(along)));
  if (h >= style_.railsFrom) rails(name, foot + c.forward() * (l / 2) + Vec3{0, h / 2, 0} + normal * 0.5, yaw, -pitch, w, along);
  grow(foot + c.forward() * l + Vec3{0, h, 0});
}

std::string CourseBuilder::boxMesh(double length) {
  int strips = StripsAlong(length);
  if (strips == 1) return "Cube";
  std::string mesh = "Cube" + std::to_string(strips);
  files_["meshes/" + mesh + ".json"] = StripsMesh(strips);
  return mesh;
}

void CourseBuilder::rails(const std::string& name, Vec3 centre, double yaw, double pitch, double w, double length) {
  Cursor c{centre.x, centre.z, yaw};
  for (int side : {-1, 1}) {
    Vec3 at = centre + c.right() * (side * (w / 2 + 0.25));
    AddChild(group("Ramps"),
             Box(name + (side < 0 ? "RailL" : "RailR"), at, {0.5, 1.0, length}, yaw, "Rail", true, pitch, boxMesh(length)));
  }
}

void CourseBuilder::kicker(const Piece& p) {
  double h = p.get("h", 2), l = p.get("l", 10), w = p.get("w", style_.rampWidth);
  std::string name = Numbered("Kicker", ++pieceNumber_, 3);
  roadUnder(l);
  slope(name, cursor_.at(0), cursor_.heading, w, h, l);
  if (p.keys.count("cam") || p.keys.count("switch")) objects_.rampCamera(p, cursor_, l, h, w, group("Objects"));
  waypoint(cursor_.at(l, 0, h + 0.5));
  cursor_.advance(l);
}

void CourseBuilder::tabletop(const Piece& p) {
  double h = p.get("h", 4), up = p.get("up", h * 4), top = p.get("top", 20), down = p.get("down", h * 4);
  double w = p.get("w", style_.rampWidth);
  std::string name = Numbered("Table", ++pieceNumber_, 3);
  slope(name + "Up", cursor_.at(0), cursor_.heading, w, h, up);
  if (p.keys.count("cam") || p.keys.count("switch")) objects_.rampCamera(p, cursor_, up, h, w, group("Objects"));
  waypoint(cursor_.at(up, 0, h + 0.5));
  Json top_ = Box(name + "Top", cursor_.at(up + top / 2, 0, h / 2), {w, h, top}, cursor_.heading, style_.body, true);
  AddChild(group("Ramps"), std::move(top_));
  AddChild(group("Ramps"), SolidBox(name + "TopDeck", cursor_.at(up + top / 2, 0, h + kDeck / 2 + 0.02), {w, kDeck, top},
                                    cursor_.heading, style_.deck, kOccluderInset, 0, boxMesh(top)));
  if (h >= style_.railsFrom) rails(name + "Top", cursor_.at(up + top / 2, 0, h + 0.5), cursor_.heading, 0, w, top);
  waypoint(cursor_.at(up + top, 0, h + 0.5));
  Cursor end = cursor_;
  end.advance(up + top + down);
  slope(name + "Down", end.at(0), cursor_.heading + 180, w, h, down);
  cursor_ = end;
  if (p.keys.count("cam") || p.keys.count("switch")) objects_.rampTrigger(cursor_, w, group("Objects"));
  waypoint(cursor_.at(0, 0, 0.5));
}

void CourseBuilder::timeCheck() {
  std::string name = Numbered("TimeCheck", ++zones_, 1);
  Json z = Object(name, cursor_.at(0, 0, kGateHeight / 2), {0, cursor_.heading, 0},
                  {style_.roadWidth + 4, kGateHeight, kGateSheet});
  AddMesh(z, "Arch", "TimeCheck");
  AddBoxCollider(z, true, {1, 1, kTriggerDepth / kGateSheet});
  Components(z).push_back(Json{{"type", "TimerCheck"}});
  AddChild(group("Zones"), std::move(z));
}

void CourseBuilder::addGate(const Gate& g, const std::string& name, const std::string& next, bool first, int index) {
  Json gate = Object(name, g.at.at(0, 0, kGateHeight / 2), {0, g.at.heading, 0},
                     {style_.roadWidth + 4, kGateHeight, kGateSheet});
  AddMesh(gate, "Arch", g.finish ? "FinishGate" : "Checkpoint");
  AddBoxCollider(gate, true, {1, 1, kTriggerDepth / kGateSheet});
  std::string targetName = g.finish ? "TFinish" : Numbered("T", index);
  Json cp{{"type", "CheckPoint"}, {"nextPoint", next}, {"target", child("Targets", targetName)}};
  if (first) cp["isStartPoint"] = true;
  if (g.finish) cp["isFinishPoint"] = true;
  Components(gate).push_back(cp);
  AddChild(group("Checkpoints"), std::move(gate));
  AddChild(group("Targets"), Object(targetName, g.at.at(0, 0, 0.5), {0, g.at.heading, 0}));
}

void CourseBuilder::placeGates() {
  std::vector<Gate> chain = gates_;
  if (spec_.isLapRace()) {
    if (gates_.empty()) throw SpecError(spec_.file + ": a lap needs at least one gate");
    chain.clear();
    for (int lap = 0; lap < spec_.laps; ++lap) chain.insert(chain.end(), gates_.begin(), gates_.end());
    Cursor approach;  // the lap closes at the start line
    approach.advance(-kFinishBefore);
    chain.push_back({approach, true});
  } else if (chain.empty() || !chain.back().finish) {
    throw SpecError(spec_.file + ": the course has no \"finish\"");
  }

  std::vector<std::string> names;
  for (size_t i = 0; i < chain.size(); ++i) names.push_back(chain[i].finish ? "Finish" : Numbered("CP", static_cast<int>(i + 1)));
  for (size_t i = 0; i < chain.size(); ++i) {
    std::string next = chain[i].finish ? path_ + "/FinishFx" : child("Checkpoints", names[i + 1]);
    addGate(chain[i], names[i], next, i == 0, static_cast<int>(i + 1));
  }

  // What the finish gate turns on: a banner and a burst of confetti.
  const Cursor& end = chain.back().at;
  Json fx = Object("FinishFx", end.at(0, 0, 0), {0, end.heading, 0});
  fx["active"] = false;
  Components(fx).push_back(Json{{"type", "ParticleSystem"}, {"loop", false}, {"duration", 2}, {"burst", 200},
                                {"emissionRate", 0}, {"startLifetime", 3}, {"startSpeed", 12}, {"startSize", 0.4},
                                {"endSize", 0.2}, {"gravityModifier", 0.5}, {"shape", "Cone"}, {"coneAngle", 35},
                                {"startColor", "#ffd24a"}, {"endColor", "#ff4a8a"}, {"material", "Particle"}});
  // The finish gate goes when it is passed; the banner stands on posts of its own.
  const double bannerWidth = style_.roadWidth + 6, bannerTop = kGateHeight + 2.25;
  AddChild(fx, Box("Banner", {0, kGateHeight + 1.5, 0}, {bannerWidth, 1.5, 0.3}, 0, "FinishBanner", false));
  for (int side : {-1, 1})
    AddChild(fx, Box(side < 0 ? "PostL" : "PostR", {side * (bannerWidth / 2 + 0.2), bannerTop / 2, 0}, {0.4, bannerTop, 0.4}, 0,
                     "Rail", false));
  // The finish switches the chase camera off; this one takes over, from
  // ahead and beside the road, looking back at the gate and the car rolling
  // out past it.
  Vec3 eye{kFinishCameraSide, kFinishCameraHeight, kFinishCameraAhead};
  Json camera = Object("FinishCamera", eye, LookRotation(eye, {0, 1.5, kFinishCameraAhead * 0.4}));
  Components(camera).push_back(Json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 2500}, {"depth", 5}});
  AddChild(fx, std::move(camera));
  AddChild(root_, std::move(fx));
}

void CourseBuilder::lapRace() {
  // The lap must close: back at the start line, facing along it, with
  // straights long enough for the line and for the finish approach.
  double gap = std::hypot(cursor_.x, cursor_.z);
  double heading = std::fmod(cursor_.heading + 360.0, 360.0);
  if (gap > 0.5 || std::min(heading, 360.0 - heading) > 0.5)
    throw SpecError(spec_.file + ": the lap does not close: it ends " + std::to_string(gap) +
                    " m from the start line, heading " + std::to_string(heading));
  const Piece& first = spec_.pieces.front();
  const Piece& last = spec_.pieces.back();
  if (first.kind != "straight" || first.arg(0, 0) < kLapStraight || last.kind != "straight" || last.arg(0, 0) < kLapStraight)
    throw SpecError(spec_.file + ": a lap starts and ends with a straight of at least " + std::to_string(int(kLapStraight)) + " m");

  Cursor start;
  Json& line = group("LapLine");
  double width = style_.roadWidth + 8;
  auto trigger = [&](const std::string& name, double at) {
    Json t = Object(name, start.at(at, 0, 4));
    AddBoxCollider(t, true, {width, 8, 3});
    return t;
  };
  Json checker = trigger("Checker", kCheckerAt);
  Components(checker).push_back(Json{{"type", "FinishPointMechanism"}, {"isfinishLineCorectChecker", true},
                                     {"hurdle", child("LapLine", "Hurdle")}});
  AddChild(line, std::move(checker));
  AddChild(line, Box("Hurdle", start.at(kCheckerAt, 0, 6.5), {width, 0.6, 0.6}, 0, "Hurdle", false));
  objects_.explosion(start.at(kBarrierAt, width / 2 + 5, 0), 0, group("Objects"));
  Json barrier = trigger("Barrier", kBarrierAt);
  Components(barrier).push_back(Json{{"type", "FinishLineController"}, {"cylinder", child("LapLine", "Marker")}});
  AddChild(line, std::move(barrier));
  Json marker = Object("Marker", start.at(kBarrierAt, width / 2 + 1, 3), {}, {1.2, 3, 1.2});
  AddMesh(marker, "Cylinder", "Marker");
  AddChild(line, std::move(marker));
  Json lapLine = trigger("LapLine", kLapLineAt);
  Components(lapLine).push_back(Json{{"type", "FinishPointMechanism"}, {"isfinishLineCorectChecker", false}});
  AddChild(line, std::move(lapLine));
  AddChild(line, Box("LapStripe", start.at(kLapLineAt, 0, 0.05), {style_.roadWidth, kDeck, 2}, 0, "StartGrid", false));
  AddChild(line, Box("LapBanner", start.at(kLapLineAt, 0, kGateHeight + 1.5), {width, 1.5, 0.3}, 0, "FinishBanner", false));
  for (int side : {-1, 1})
    AddChild(line, Box(side < 0 ? "PostL" : "PostR", start.at(kLapLineAt, side * width / 2, (kGateHeight + 2) / 2),
                       {0.5, kGateHeight + 2, 0.5}, 0, "Rail", false));
  opponents();
}

void CourseBuilder::opponents() {
  Json& wps = group("Waypoints");
  Components(wps).push_back(Json{{"type", "WaypointsContainer"}});
  // The opponents' path: the lap's centre line shifted into their lane.
  for (size_t i = 0; i < waypoints_.size(); ++i) {
    const Vec3& p = waypoints_[i];
    const Vec3& q = waypoints_[(i + 1) % waypoints_.size()];
    Vec3 d = q - p;
    double len = std::hypot(d.x, d.z);
    if (len < 1e-6) continue;
    Vec3 right{d.z / len, 0, -d.x / len};
    AddChild(wps, Object(Numbered("W", static_cast<int>(i + 1), 3), p + right * kOpponentLane));
  }
  if (spec_.opponents == 0) return;
  Json& spawners = group("Opponents");
  Cursor start;
  for (int i = 0; i < spec_.opponents; ++i) {
    // Behind the player's start points, in two lanes.
    Vec3 at = start.at(-10.0 - 8.0 * (i / 2), (i % 2 == 0 ? 1 : -1) * kOpponentLane, 0.5);
    Json s = Object(Numbered("Spawner", i + 1, 1), at);
    Components(s).push_back(Json{{"type", "EnemySelfCreater"},
                                 {"eneyVehicle", Json::array({"OpponentTemplates/Opponent1", "OpponentTemplates/Opponent2",
                                                              "OpponentTemplates/Opponent3"})},
                                 {"waypointsContainer", path_ + "/Waypoints"}});
    AddChild(spawners, std::move(s));
  }
}

void CourseBuilder::storyCamera() {
  // From beside the course and above it, looking at its middle.
  Vec3 centre = (min_ + max_) * 0.5;
  centre.y = max_.y * 0.3;
  Vec3 along = Vec3{cursor_.x, 0, cursor_.z};
  double length = std::max({along.length(), max_.x - min_.x, max_.z - min_.z, 60.0});
  Vec3 axis = along.length() > 1 ? along * (1.0 / along.length()) : Vec3{0, 0, 1};
  Vec3 side{axis.z, 0, -axis.x};  // to the right of the way from the start to the end, so it runs left to right
  Vec3 eye = centre + side * (0.5 * length) + Vec3{0, 0.22 * length + max_.y, 0} - axis * (0.1 * length);
  Json cam = Object("StoryCamera", eye, LookRotation(eye, centre));
  cam["active"] = false;
  Components(cam).push_back(Json{{"type", "Camera"}, {"fieldOfView", 55}, {"farClipPlane", 3000}, {"depth", 10}});

  // The mission information for this level, shown over the story camera's view.
  Json canvas = Object("MissionText");
  Components(canvas).push_back(Json{{"type", "Canvas"}, {"sortingOrder", 20}});
  // Above the speed gauge and the steering arrows at the bottom of the HUD.
  Json panel = Object("Panel");
  Components(panel).push_back(Json{{"type", "RectTransform"}, {"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}},
                                   {"anchoredPosition", {0, 200}}, {"sizeDelta", {900, 170}}});
  Components(panel).push_back(Json{{"type", "Image"}, {"color", "#000000b0"}, {"raycastTarget", false}});
  Json text = Object("Text");
  Components(text).push_back(Json{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                  {"sizeDelta", {-40, -20}}});
  const bool mega = spec_.kind == LevelSpec::Kind::Mega;
  const std::string number = std::to_string(spec_.number);
  const std::string en = (mega ? "MEGA " : "LEVEL ") + number + ": " + spec_.title + "\n" + *spec_.story;
  const std::string zh = (mega ? "超级坡道 " + number : "第 " + number + " 关") + "：" + spec_.titleZh + "\n" + spec_.storyZh;
  Components(text).push_back(Json{{"type", "Text"}, {"text", en}, {"fontSize", 30}, {"alignment", "MiddleCenter"},
                                  {"color", "#ffffff"}, {"raycastTarget", false}});
  Components(text).push_back(Json{{"type", "LocalizedText"}, {"zh", zh}, {"en", en}});
  AddChild(panel, std::move(text));
  AddChild(canvas, std::move(panel));
  AddChild(cam, std::move(canvas));
  AddChild(root_, std::move(cam));
}

void CourseBuilder::freeArena() {
  // An open square with a low wall round it; the start line of every level
  // lies inside, since free driving starts from the current level's start points.
  constexpr double half = kArenaHalf;
  Json& walls = group("Ramps");
  for (int i = 0; i < 4; ++i) {
    double yaw = 90.0 * i;
    Cursor c{0, 0, yaw};
    AddChild(walls, Box(Numbered("Wall", i + 1, 1), c.at(half, 0, 1.5), {2 * half + 4, 3, 2}, yaw, "Wall", true));
  }
  for (size_t i = 0; i < spec_.pieces.size(); ++i) {
    const Piece& p = spec_.pieces[i];
    if (p.kind == "gate" || p.kind == "finish" || p.kind == "turn")
      throw SpecError(where(i) + ": the free area has no checkpoints or turns");
    if (!p.keys.count("x") || !p.keys.count("z")) throw SpecError(where(i) + ": a feature needs x= and z=");
    double x = p.get("x", 0), z = p.get("z", 0);
    if (std::max(std::abs(x), std::abs(z)) > half - 20) throw SpecError(where(i) + ": outside the arena");
    // Free driving starts on the levels' start line, which ramps must leave clear.
    if ((p.kind == "kicker" || p.kind == "tabletop") && std::hypot(x, z) < 25)
      throw SpecError(where(i) + ": too near the start line at the middle");
    cursor_ = Cursor{x, z, p.get("yaw", 0)};
    Piece placed = p;
    placed.keys.erase("x");
    placed.keys.erase("z");
    placed.keys.erase("yaw");
    lay(placed, where(i));
  }
  AddChild(root_, Object("SpawnPoint", {0, kStartHeight, -14}));
  Json tour = Object("Tour");
  Components(tour).push_back(Json{{"type", "WaypointsContainer"}});
  for (size_t i = 0; i < spec_.tour.size(); ++i)
    AddChild(tour, Object(Numbered("P", static_cast<int>(i + 1)), {spec_.tour[i].first, 0.5, spec_.tour[i].second}));
  AddChild(root_, std::move(tour));
}

}  // namespace levelgen

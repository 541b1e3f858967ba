/*
 * Builds the JSON scene nodes that stand on and beside a course. lay() picks a builder by the
 * piece's kind; the builder takes a numbered name, places a root node at the cursor, hangs boxes
 * and components under it in local coordinates and moves the finished subtree into the caller's
 * `objects`. Components refer to other nodes by path strings from path(), so a name given to a
 * node and the name in such a path have to change together. The counters live in the object and
 * keep names apart; ramps_ also ties rampTrigger() to the rampCamera() call before it.
 */
#include "tools/levelgen/TrackObjects.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace levelgen {

namespace {

// Layers the race camera draws only nearby: props, birds, small scenery.
constexpr int kPropLayer = 14, kBirdLayer = 16, kSceneryLayer = 21;
// Both the upper limit for a switcher's "car" and the modulus for a ramp's waiting cars, so the
// prefab numbers must run from 1 without a gap.
constexpr int kCars = 5;  // car prefabs Car1..Car5

// Sets the layer on this node alone; the children already inside it get no layer key here.
Json Layered(Json node, int layer) {
  node["layer"] = layer;
  return node;
}

// For hammer heads, fists and props. The explosion's crates get a plain Rigidbody instead, since
// they are meant to fly.
Json KinematicBody(double mass) { return Json{{"type", "Rigidbody"}, {"mass", Num(mass)}, {"isKinematic", true}}; }

// A world direction `degrees` to the right of the heading, scaled.
Vec3 Direction(const Cursor& at, double degrees) {
  // Only the heading matters, so the position stays at zero. Going through Cursor keeps the angle
  // convention of the course: heading 30 and 90 degrees more give the forward of heading 120.
  Cursor c{0, 0, at.heading + degrees};
  return c.forward();
}

}  // namespace

TrackObjects::TrackObjects(std::string levelPath, double roadWidth)
    : levelPath_(std::move(levelPath)), roadWidth_(roadWidth) {}

// Holds the same nine kinds that lay() tests. A new kind needs an entry here and a branch there,
// because lay() passes over a kind it has no branch for without an error.
bool TrackObjects::IsTrackObject(const std::string& kind) {
  static const std::set<std::string> kinds = {"healthkit", "hammers", "punches", "props", "switcher",
                                              "sign", "birds", "starthider", "wind"};
  return kinds.count(kind) > 0;
}

// Counts up before use, so the first name ends in 1: HealthKit1, HealthKit2. The method can be
// const because the counter comes in by reference from the caller.
std::string TrackObjects::numbered(const char* prefix, int& counter) const { return prefix + std::to_string(++counter); }

// Adds at most one root node to `objects`. `where` goes to switcher() alone, the builder that
// checks its own input and needs it for the error text.
void TrackObjects::lay(const Piece& p, const Cursor& at, Json& objects, const std::string& where) {
  if (p.kind == "healthkit") healthKit(p, at, objects);
  else if (p.kind == "hammers") hammers(p, at, objects);
  else if (p.kind == "punches") punches(p, at, objects);
  else if (p.kind == "props") props(p, at, objects);
  else if (p.kind == "switcher") switcher(p, at, objects, where);
  else if (p.kind == "sign") sign(p, at, objects);
  else if (p.kind == "birds") birds(p, at, objects);
  else if (p.kind == "starthider") startHider(p, at, objects);
  else if (p.kind == "wind") wind(p, at, objects);
}

// The capsule is twice as high as its radius, which makes it a sphere, and its centre 1.2 up lets
// it just touch the road. The component's capCollider path is the kit's own, as the collider sits
// on the same node.
void TrackObjects::healthKit(const Piece& p, const Cursor& at, Json& objects) {
  std::string name = numbered("HealthKit", kits_);
  Json kit = Object(name, at.at(p.get("ahead", 0), p.get("side", 0), 1.2), {0, at.heading, 0});
  Components(kit).push_back(Json{{"type", "CapsuleCollider"}, {"isTrigger", true}, {"radius", 1.2}, {"height", 2.4}});
  Components(kit).push_back(Json{{"type", "HealthKit"}, {"healthToIncrease", Num(p.get("amount", 30))},
                                 {"Inner", path(name + "/Inner")}, {"capCollider", path(name)}});
  // A white box with a red cross, turning slowly to catch the eye.
  Json inner = Object("Inner");
  Components(inner).push_back(Json{{"type", "Rotator"}, {"_Angle", 25}, {"_Period", 0.4}});
  AddChild(inner, Box("Case", {0, 0, 0}, {1.1, 0.8, 0.6}, 0, "Lit/#f4f4f4", false));
  // The case is 0.6 deep, so its near face lies at -0.3. The bars reach from -0.33 to -0.29 and
  // stand out a little; flush with the face they would flicker against it.
  AddChild(inner, Box("CrossH", {0, 0, -0.31}, {0.7, 0.2, 0.04}, 0, "Unlit/#e02828", false));
  AddChild(inner, Box("CrossV", {0, 0, -0.31}, {0.2, 0.6, 0.04}, 0, "Unlit/#e02828", false));
  AddChild(kit, std::move(inner));
  AddChild(objects, std::move(kit));
}

// Children use the bridge's own axes, z running along the course from the cursor. With n below 1
// the loop is skipped and the rails stand without hammers.
void TrackObjects::hammers(const Piece& p, const Cursor& at, Json& objects) {
  // A narrow bridge with rails, and hammers swinging across it out of step.
  double l = p.get("l", 40), w = p.get("w", 9);
  int n = static_cast<int>(p.get("n", 2));
  std::string name = numbered("HammerBridge", hammers_);
  Json bridge = Object(name, at.at(0), {0, at.heading, 0});
  for (int side : {-1, 1}) {
    // The rail's inner face falls exactly on the edge of the bridge: for w = 9 it covers 4.5 to
    // 5.0, and the outer edge block continues from 5.0 to 6.4.
    AddChild(bridge, Box(side < 0 ? "RailL" : "RailR", {side * (w / 2 + 0.25), 0.5, l / 2}, {0.5, 1.0, l}, 0, "Rail", true));
    AddChild(bridge, Box(side < 0 ? "EdgeL" : "EdgeR", {side * (w / 2 + 1.2), -0.6, l / 2}, {1.4, 1.4, l}, 0, "MegaBase", false));
  }
  for (int i = 0; i < n; ++i) {
    // The middle of each of n equal stretches: l = 40 and n = 2 give 10 and 30.
    double d = l * (i + 0.5) / n;
    Json gantry = Object("Hammer" + std::to_string(i + 1), {0, 0, d});
    for (int side : {-1, 1})
      AddChild(gantry, Box(side < 0 ? "PostL" : "PostR", {side * (w / 2 + 0.9), 4.6, 0}, {0.8, 9.2, 0.8}, 0, "Lit/#5a5f68", true));
    // Ends flush with the outer faces of the posts, which lie at w / 2 + 1.3 on both sides.
    AddChild(gantry, Box("Beam", {0, 9.4, 0}, {w + 2.6, 0.8, 0.9}, 0, "Lit/#5a5f68", false));
    // Raised at the first key of the swing, so a hammer waiting for its start hangs clear of the road.
    Json pivot = Object("Pivot", {0, 8.8, 0}, {0, 0, 65});
    Components(pivot).push_back(Json{{"type", "Animator"}, {"controller", "HammerSwing"}});
    Components(pivot).push_back(Json{{"type", "ControlHammer"}, {"isRandome", true}});
    // Centred half its length down, so that its top end is at the pivot and the swing turns about
    // it. The head's lowest point is 7.6 below the pivot, 1.2 above the road when hanging
    // straight. At the raised 65 degrees the head's centre is about 5.9 up and 6.2 to the side,
    // beyond the half width of 4.5.
    AddChild(pivot, Box("Arm", {0, -3.3, 0}, {0.35, 6.6, 0.35}, 0, "Lit/#3d4047", false));
    Json head = Object("Head", {0, -6.8, 0}, {}, {1.6, 1.6, 2.4});
    AddMesh(head, "Cube", "Lit/#b8322a");
    AddBoxCollider(head);
    Components(head).push_back(KinematicBody(800));
    Components(head).push_back(Json{{"type", "ObstacleHit"}});
    // Built from the inside out: each node is moved into its parent, so anything added to it after
    // the move would not reach the scene.
    AddChild(pivot, std::move(head));
    AddChild(gantry, std::move(pivot));
    AddChild(bridge, std::move(gantry));
  }
  AddChild(objects, std::move(bridge));
}

void TrackObjects::punches(const Piece& p, const Cursor& at, Json& objects) {
  // Fists in the side walls of a narrow lane, shooting in from left and right
  // in turn; a careful driver on the middle of the lane passes untouched.
  double l = p.get("l", 40), w = p.get("w", 8), reach = p.get("reach", 1.8), speed = p.get("speed", 1.2);
  bool manual = p.get("manual", 0) != 0;
  int n = static_cast<int>(p.get("n", 3));
  std::string name = numbered("PunchLane", punches_);
  Json lane = Object(name, at.at(0), {0, at.heading, 0});
  for (int side : {-1, 1})
    AddChild(lane, Box(side < 0 ? "KerbL" : "KerbR", {side * (w / 2 + 0.3), 0.07, l / 2}, {0.6, 0.14, l}, 0, "Hurdle", true));
  for (int i = 0; i < n; ++i) {
    // Even indexes punch from the right, odd ones from the left, starting on the right.
    int side = i % 2 == 0 ? 1 : -1;
    double d = l * (i + 0.5) / n;
    std::string punch = "Punch" + std::to_string(i + 1);
    Json unit = Object(punch, {0, 0, d});
    AddChild(unit, Box("Housing", {side * (w / 2 + 1.9), 1.3, 0}, {2.2, 2.6, 2.4}, 0, "Lit/#4a4f57", true));
    // For w = 8 the fist rests with its centre at 4.8 and, being 1.6 wide, its inner face at 4.0,
    // level with the lane's edge. A reach of 1.8 brings that face to 2.2 from the middle, which is
    // the room a car has on that side. A larger reach or a smaller w narrows it.
    double rest = side * (w / 2 + 0.8);
    // Rest and Reach are siblings of the fist, not its children; as children they would move along
    // with it and could not mark fixed ends.
    AddChild(unit, Object("Rest", {rest, 1.2, 0}));
    AddChild(unit, Object("Reach", {rest - side * reach, 1.2, 0}));
    Json fist = Object("Fist", {rest, 1.2, 0}, {}, {1.6, 1.4, 1.8});
    AddMesh(fist, "Cube", "Lit/#f2b630");
    AddBoxCollider(fist);
    Components(fist).push_back(KinematicBody(300));
    Components(fist).push_back(Json{{"type", "ObstacleHit"}});
    std::string base = path(name + "/" + punch);
    // The wait grows by 0.9 with each punch, so three of them start at 0.4, 1.3 and 2.2 and do not
    // strike together.
    Components(fist).push_back(Json{{"type", "PunchController"}, {"target", base + "/Fist"}, {"startPos", base + "/Rest"},
                                    {"endPos", base + "/Reach"}, {"Speed", Num(speed)}, {"startEaseType", "easeInExpo"},
                                    {"endEaseType", "linear"}, {"startWait", Num(0.4 + 0.9 * i)},
                                    {"isManualPunchController", manual}});
    AddChild(unit, std::move(fist));
    // The zone is set back from its own punch by `ahead`, so for the first punch it can begin
    // before the lane does: l = 40 and n = 3 put that punch at 6.7 and its zone at -7.3.
    if (manual) {
      // Fired a little before the car arrives: at racing speed it is past
      // before the fist is out, a slow car is met by it.
      Json zone = Object("Zone", {0, 2, -p.get("ahead", 14)});
      AddBoxCollider(zone, true, {w, 4, 2});
      Components(zone).push_back(Json{{"type", "ManualPunchController"}, {"punchController", base + "/Fist"}});
      AddChild(unit, std::move(zone));
    }
    AddChild(lane, std::move(unit));
  }
  AddChild(objects, std::move(lane));
}

void TrackObjects::props(const Piece& p, const Cursor& at, Json& objects) {
  // A row of crates and cones at the road's edge, fixed until a car hits them.
  int n = static_cast<int>(p.get("n", 6));
  double side = p.get("side", 1);
  // `side` is a factor, not just a sign: 1 and -1 put the row 0.9 inside the right or left edge
  // (5.1 from the middle on a road 12 wide), 0 puts it on the middle.
  double lateral = side * (roadWidth_ / 2 - 0.9);
  std::string name = numbered("Props", props_);
  Json row = Object(name, at.at(p.get("ahead", 0), lateral, 0), {0, at.heading, 0});
  for (int i = 0; i < n; ++i) {
    // Every third prop is a cone. Both kinds share the running number, so n = 6 gives Crate1,
    // Crate2, Cone3, Crate4, Crate5 and Cone6.
    bool crate = i % 3 != 2;
    Json prop = crate ? Object("Crate" + std::to_string(i + 1), {0, 0.5, i * 1.3}, {0, 12.0 * i, 0})
                      : Object("Cone" + std::to_string(i + 1), {0, 0.45, i * 1.3}, {}, {0.6, 0.9, 0.6});
    AddMesh(prop, crate ? "Cube" : "Cylinder", crate ? "Lit/#a8743a" : "Lit/#ff7a1a");
    AddBoxCollider(prop);
    Components(prop).push_back(KinematicBody(crate ? 40 : 8));
    Components(prop).push_back(Json{{"type", "StaticObjectController"}});
    // The layer goes on each prop, not on the row that groups them.
    AddChild(row, Layered(std::move(prop), kPropLayer));
  }
  AddChild(objects, std::move(row));
}

void TrackObjects::switcher(const Piece& p, const Cursor& at, Json& objects, const std::string& where) {
  int car = static_cast<int>(p.get("car", 2));
  // The cast has already cut off a fraction, so 2.7 counts as 2. The check comes before the
  // counter and `objects` are touched, so a rejected piece leaves nothing behind.
  if (car < 1 || car > kCars) throw SpecError(where + ": \"car\" is 1 to " + std::to_string(kCars));
  // The zone across the road; the car it hands over stands parked in the
  // lane ahead and drives on at the old car's speed.
  std::string name = numbered("Switcher", switchers_);
  // The zone's origin is 2 above the road, and the heights of its children count from there: the
  // sparkle at -2 lies on the road, the posts reach from the road to 6, the parked car is placed 1
  // above it.
  Json zone = Object(name, at.at(0, 0, 2), {0, at.heading, 0});
  AddBoxCollider(zone, true, {roadWidth_ + 4, 4, 3});
  // Both paths name children added further down. The parked car is always named "Car", whatever
  // its prefab, so this path does not depend on `car`.
  Components(zone).push_back(Json{{"type", "VehicleSwitcher"}, {"currentCarController", path(name + "/Car")},
                                  {"Particles", path(name + "/Sparkle")}});
  for (int side : {-1, 1})
    AddChild(zone, Box(side < 0 ? "PostL" : "PostR", {side * (roadWidth_ / 2 + 1.5), 1, 0}, {0.5, 6, 0.5}, 0, "Lit/#9b4dff", false));
  AddChild(zone, Box("Banner", {0, 4, 0}, {roadWidth_ + 3.5, 0.8, 0.2}, 0, "Lit/#9b4dff", false));
  Json sparkle = Object("Sparkle", {0, -2, 0});
  // 40 particles a second living 1.5 seconds make about 60 at a time, below the limit of 80.
  Components(sparkle).push_back(Json{{"type", "ParticleSystem"}, {"shape", "Box"}, {"boxSize", Vec(roadWidth_, 0.2, 2)},
                                     {"emissionRate", 40}, {"startLifetime", 1.5}, {"startSpeed", 2}, {"startSize", 0.25},
                                     {"endSize", 0.05}, {"startColor", "#c9a0ff"}, {"endColor", "#ffffff00"},
                                     {"material", "ParticleAdditive"}, {"maxParticles", 80}});
  AddChild(zone, std::move(sparkle));
  Json parked{{"prefab", "Car" + std::to_string(car)}, {"name", "Car"}, {"position", Vec(0, -1, 9)}};
  AddChild(zone, std::move(parked));
  AddChild(objects, std::move(zone));
}

void TrackObjects::sign(const Piece& p, const Cursor& at, Json& objects) {
  // A board hanging from a post beside the road, swinging in the wind.
  double side = p.get("side", 1);
  std::string name = numbered("Sign", signs_);
  Json post = Object(name, at.at(p.get("ahead", 0), side * (roadWidth_ / 2 + 3.5), 0), {0, at.heading, 0});
  AddChild(post, Box("Pole", {0, 2.75, 0}, {0.25, 5.5, 0.25}, 0, "Lit/#5a5f68", true));
  // Negating `side` points the arm and the board back towards the road from whichever side the
  // post stands on.
  AddChild(post, Box("Arm", {-side * 1.2, 5.3, 0}, {2.4, 0.15, 0.15}, 0, "Lit/#5a5f68", false));
  Json board = Object("Board", {-side * 1.6, 5.2, 0});
  // The turning sits on the board, whose origin is just under the arm, and the plate hangs below
  // that origin; so the plate swings from the arm instead of spinning about its own middle.
  Components(board).push_back(Json{{"type", "Rotator"}, {"_Angle", 12}, {"_Period", 0.3}});
  AddChild(board, Box("Plate", {0, -0.8, 0}, {2.0, 1.2, 0.08}, 0, "Lit/#2a6fd6", false));
  AddChild(board, Box("Stripe", {0, -0.8, -0.05}, {1.6, 0.25, 0.02}, 0, "Unlit/#ffd24a", false));
  AddChild(post, std::move(board));
  AddChild(objects, Layered(std::move(post), kSceneryLayer));
}

Json TrackObjects::birdFlock(const std::string& name, Vec3 centre, int n) {
  // Each bird bobs about the ground's height; its body flies high above that.
  Json flock = Object(name);
  for (int i = 0; i < n; ++i) {
    // Steps of 2.4 radians with radii of 4, 8 and 12 in turn scatter the birds without random
    // numbers, so the same input gives the same flock.
    Vec3 at = centre + Vec3{std::cos(i * 2.4) * 4 * (1 + i % 3), 0, std::sin(i * 2.4) * 4 * (1 + i % 3)};
    // Only x and z come from the centre; its height has no effect. The flock node has no position
    // of its own, so these are coordinates within whatever node it is added to.
    Json bird = Object("Bird" + std::to_string(i + 1), {at.x, 0, at.z});
    // The vertical speed differs for every bird, which keeps the flock from bobbing in step.
    Components(bird).push_back(Json{{"type", "MovingBird"}, {"horizontalSpeed", Num(0.035 + 0.004 * (i % 3))},
                                    {"verticalSpeed", Num(1.2 + 0.15 * i)}, {"amplitude", 1.5}});
    Json body = Object("Body", {0, 16 + 1.3 * (i % 4), 0});
    AddChild(body, Box("Wings", {0, 0, 0}, {1.4, 0.06, 0.35}, 0, "Lit/#2b2b30", false));
    AddChild(body, Box("Trunk", {0, 0, 0.05}, {0.22, 0.18, 0.7}, 0, "Lit/#2b2b30", false));
    AddChild(bird, std::move(body));
    AddChild(flock, Layered(std::move(bird), kBirdLayer));
  }
  return flock;
}

void TrackObjects::birds(const Piece& p, const Cursor& at, Json& objects) {
  // The heading matters only for finding the centre; the flock itself is not turned.
  AddChild(objects, birdFlock(numbered("Birds", birds_), at.at(p.get("ahead", 0), p.get("side", 25)), static_cast<int>(p.get("n", 5))));
}

void TrackObjects::startHider(const Piece& p, const Cursor& at, Json& objects) {
  // A ribbon across the road that the car breaks as it leaves the start.
  Json ribbon = Object(numbered("StartRibbon", hiders_), at.at(p.get("ahead", 12), 0, 1.5), {0, at.heading, 0});
  // The origin is 1.5 up and the box 3 high, so it reaches down to the road; the posts, offset by
  // -0.5, stand on it too.
  AddBoxCollider(ribbon, true, {roadWidth_ + 2, 3, 2});
  Components(ribbon).push_back(Json{{"type", "StartHider"}});
  AddChild(ribbon, Box("Tape", {0, -0.3, 0}, {roadWidth_ + 1, 0.25, 0.04}, 0, "Unlit/#ff3b6b", false));
  for (int side : {-1, 1})
    AddChild(ribbon, Box(side < 0 ? "PostL" : "PostR", {side * (roadWidth_ / 2 + 0.6), -0.5, 0}, {0.3, 2, 0.3}, 0, "Lit/#f4f4f4", false));
  AddChild(objects, std::move(ribbon));
}

void TrackObjects::wind(const Piece& p, const Cursor& at, Json& objects) {
  // A gust across a jump, from `dir` degrees right of the way ahead.
  double l = p.get("l", 40);
  std::string name = numbered("Wind", winds_);
  // Centred l / 2 ahead and 9 up, so the box of length l and height 18 starts at the cursor and at
  // road level.
  Json zone = Object(name, at.at(l / 2, 0, 9), {0, at.heading, 0});
  AddBoxCollider(zone, true, {roadWidth_ + 16, 18, l});
  Components(zone).push_back(Json{{"type", "WindArea"}, {"strength", Num(p.get("s", 3000))}, {"direction", Vec(Direction(at, p.get("dir", 90)))}});
  // Windsocks on both ends show where the gust blows.
  for (int end : {0, 1}) {
    // -9 undoes the zone's height and sets the sock at road level. With l = 40 the two stand at
    // -20 and 20, the ends of the box, both on the left.
    Json sock = Object(end == 0 ? "SockIn" : "SockOut", {-(roadWidth_ / 2 + 3), -9, -l / 2 + end * l});
    AddChild(sock, Box("Pole", {0, 2.5, 0}, {0.2, 5, 0.2}, 0, "Lit/#d8d8d8", false));
    Json flag = Object("Flag", {0, 4.6, 0}, {0, Round(p.get("dir", 90)) + 90, 0});
    Components(flag).push_back(Json{{"type", "Rotator"}, {"_Angle", 15}, {"_Period", 0.12}});
    AddChild(flag, Box("Cloth", {0, 0, 0.9}, {0.5, 0.5, 1.8}, 0, "Unlit/#ff5a1a", false));
    AddChild(sock, std::move(flag));
    AddChild(zone, Layered(std::move(sock), kSceneryLayer));
  }
  AddChild(objects, std::move(zone));
}

void TrackObjects::rampCamera(const Piece& ramp, const Cursor& foot, double l, double h, double w, Json& objects) {
  int cars = static_cast<int>(ramp.get("switch", 0));
  // Raises ramps_ first; the camera's side, the choice of waiting cars and a later rampTrigger()
  // all read the new value.
  std::string name = numbered("RampCam", ramps_);
  // The trigger covers the upper half of the slope, so the car is filmed as it takes off.
  Json trigger = Object(name, foot.at(l * 0.75, 0, h * 0.75 + 1), {0, foot.heading, 0});
  // Half the slope long and centred at three quarters of it, so it ends at the lip. For l = 20 and
  // h = 4 it runs from 10 to 20 along and from 2.5 to 5.5 up, while the slope under it climbs from
  // 2 to 4.
  AddBoxCollider(trigger, true, {w, 3, l * 0.5});
  // Both paths lead to the same node, which carries the Camera and the SmoothLookAt. It is a
  // sibling of the trigger, hence the name joined without a slash.
  Json controller{{"type", "RampController"}, {"camera", path(name + "Camera")}, {"smooth", path(name + "Camera")}};
  if (cars > 0) {
    controller["isVehicleSwitcher"] = true;
    Json list = Json::array();
    for (int i = 1; i <= cars; ++i) list.push_back(path(name + "Cars/Car" + std::to_string(i)));
    controller["currentCarController"] = list;
  }
  Components(trigger).push_back(controller);
  AddChild(objects, std::move(trigger));

  // Beside the landing, a little above the flight, looking back at the lip.
  Vec3 eye = foot.at(l + 16, (ramps_ % 2 == 0 ? -1 : 1) * (w / 2 + 12), h + 4);
  // Odd ramps are filmed from the right and even ones from the left, starting on the right. For w
  // = 10 the eye is 17 to the side, 16 beyond the lip and 4 above it.
  Json camera = Object(name + "Camera", eye, LookRotation(eye, foot.at(l, 0, h)));
  Components(camera).push_back(Json{{"type", "Camera"}, {"fieldOfView", 50}, {"farClipPlane", 2000}, {"depth", 5}});
  Components(camera).push_back(Json{{"type", "SmoothLookAt"}, {"damping", 6}, {"enabled", false}});
  AddChild(objects, std::move(camera));

  if (cars == 0) return;
  // The cars a switching ramp hands over wait, hidden, just above its lip.
  Json waiting = Object(name + "Cars");
  for (int i = 1; i <= cars; ++i) {
    // Stays within 1 to kCars and starts one further at each ramp: ramp 1 offers Car3, Car4, Car5,
    // Car1, ramp 2 begins with Car4. More than five cars on a ramp repeat prefabs.
    int prefab = 1 + (ramps_ + i) % kCars;
    // The node is named by its place in the list, not by its prefab, because the controller's
    // paths above count the same way. All the cars share one position, which works only while they
    // are inactive.
    Json car{{"prefab", "Car" + std::to_string(prefab)}, {"name", "Car" + std::to_string(i)}, {"active", false},
             {"position", Vec(foot.at(l + 1.5, 0, h + 1.0))}, {"rotation", Vec(0, foot.heading, 0)}};
    AddChild(waiting, std::move(car));
  }
  AddChild(objects, std::move(waiting));
}

// Reads ramps_ without raising it, so it has to follow the rampCamera() call of its own ramp and
// come before the next one; otherwise the path names another ramp.
void TrackObjects::rampTrigger(const Cursor& at, double w, Json& objects) {
  // Where the car lands off a tabletop: the ramp's camera films it again if it has stopped.
  std::string ramp = "RampCam" + std::to_string(ramps_);
  Json trigger = Object(ramp + "Landing", at.at(-4, 0, 1.5), {0, at.heading, 0});
  // With the centre 4 back and a length of 6, the box covers the stretch from 7 to 1 before `at`,
  // from the road up to 3.
  AddBoxCollider(trigger, true, {w, 3, 6});
  Components(trigger).push_back(Json{{"type", "RampTrigger"}, {"ramp", path(ramp)}});
  AddChild(objects, std::move(trigger));
}

// The names are fixed, not numbered, so one `objects` group has room for one explosion; a second
// would share its paths.
void TrackObjects::explosion(Vec3 at, double heading, Json& objects) {
  // A stack of crates and a fence beside the barrier: the barrier's stop blows them apart.
  Json blast = Object("Explosion", at, {0, heading, 0});
  Json list = Json::array(), gone = Json::array();
  for (int i = 0; i < 6; ++i) {
    std::string crate = "Crate" + std::to_string(i + 1);
    // Three columns and, by integer division, two rows: crate i = 4 stands in the middle column at
    // height 1.5, turned by 60 degrees.
    Json box = Object(crate, {(i % 3 - 1) * 1.1, 0.5 + (i / 3) * 1.0, 0}, {0, 15.0 * i, 0});
    AddMesh(box, "Cube", "Lit/#a8743a");
    AddBoxCollider(box);
    // Not kinematic, unlike the loose props, so physics moves these crates from the start and the
    // upper row rests on the lower.
    Components(box).push_back(Json{{"type", "Rigidbody"}, {"mass", 10}});
    AddChild(blast, Layered(std::move(box), kPropLayer));
    list.push_back(path("Explosion/" + crate));
  }
  AddChild(blast, Box("Fence", {0, 1, 2.2}, {4, 2, 0.3}, 0, "Hurdle", true));
  gone.push_back(path("Explosion/Fence"));
  Json flash = Object("Flash", {0, 1, 0});
  flash["active"] = false;
  // No steady emission and no loop: the 120 particles come in a single burst once the node is
  // active.
  Components(flash).push_back(Json{{"type", "ParticleSystem"}, {"loop", false}, {"duration", 1}, {"burst", 120},
                                   {"emissionRate", 0}, {"startLifetime", 1.2}, {"startSpeed", 9}, {"startSize", 0.8},
                                   {"endSize", 0.1}, {"shape", "Sphere"}, {"startColor", "#ffc040"},
                                   {"endColor", "#ff302000"}, {"material", "ParticleAdditive"}});
  AddChild(blast, std::move(flash));
  // The crates and the fence go in separate lists, since the crates are to fly and the fence is to
  // vanish.
  Components(blast).push_back(Json{{"type", "ExplosionController"}, {"particle", path("Explosion/Flash")},
                                   {"partsToExplode", list}, {"partsToDeactive", gone}});
  AddChild(objects, std::move(blast));
}

void TrackObjects::weather(Vec3 centre, Json& objects) {
  Json w = Object("Weather");
  // The birds lie in this level's Objects group and need path(); the rain belongs to the scene, so
  // its path is used as it stands, without the level's prefix.
  Components(w).push_back(Json{{"type", "WeatherEffcetManager"}, {"clearDaySkyBox", "Sky"}, {"rainyDaySkyBox", "RainySky"},
                               {"clearDayEffect", path("Weather/Birds")}, {"rainEffect", kRainEffect}});
  // Takes the plain name "Birds" under Weather, which the path above expects, and leaves the
  // birds_ counter of the course's own flocks alone.
  AddChild(w, birdFlock("Birds", centre, 6));
  AddChild(objects, std::move(w));
}

}  // namespace levelgen

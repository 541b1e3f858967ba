/*
 * Turns a JSON list of cars into the text of prefab and mesh files, keyed by their paths.
 * BuildCars parses the list, ReadCar checks an entry and fills a CarSpec, and from that Prefab
 * makes the object tree while LookOf extracts what the mesh builders need. Prefab and BuildCars
 * share no list of mesh names: they build the same names separately from the car's name, so a
 * change in one needs the same change in the other. Bad input stops the run with a SpecError that
 * says where it was found.
 */
#include "tools/levelgen/CarBuilder.h"

#include <fstream>
#include <set>

#include "tools/levelgen/CarModel.h"
#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/Nodes.h"

namespace levelgen {

namespace {

// One car as read from the file. The values here are the defaults for keys left out; name and
// paint have none and must be given. Vectors are width, height and length, in that order.
struct CarSpec {
  std::string name, paint;
  CarLook::Shape shape = CarLook::Shape::Sedan;
  bool opponent = false;
  double mass = 1200;
  Vec3 body{1.8, 0.7, 4.2};
  Vec3 cabin{1.5, 0.55, 2.0};
  double cabinShift = -0.2;  // metres the cabin sits behind the body's middle
  double wheelBase = 2.6, track = 0, wheelRadius = 0.35, wheelWidth = 0.3;  // track 0: the wheels just outside the body
  double suspension = 0.25, spring = 35000, damper = 4500, grip = 1.0;
  std::string drive = "RearWheels";
  double torque = 2000, maxSpeed = 170, brake = 1200, steer = 35;
  double aiSpeed = 110, aiCorner = 45;
};

// Counts from 1 in messages, so the first entry of the list is reported as car 1.
std::string Where(const std::string& file, size_t i) { return file + ": car " + std::to_string(i + 1); }

Vec3 ReadVec(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw SpecError(where + ": expected [x, y, z]");
  return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

CarSpec ReadCar(const Json& j, const std::string& where) {
  // A misspelt key is an error, where otherwise the default would quietly be used. A new setting
  // must be added here as well as read below, or files that use it are refused.
  static const std::set<std::string> known = {"name", "paint", "shape", "opponent", "mass", "body", "cabin", "cabinShift",
                                              "wheelBase", "track", "wheelRadius", "wheelWidth", "suspension", "spring",
                                              "damper", "grip", "drive", "torque", "maxSpeed", "brake", "steer",
                                              "aiSpeed", "aiCorner"};
  if (!j.is_object()) throw SpecError(where + ": expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) throw SpecError(where + ": unknown key \"" + it.key() + "\"");
  CarSpec c;
  // A missing key leaves the default untouched. Zero is refused too, which keeps track = 0 free to
  // mean that no track was given.
  auto num = [&](const char* key, double& v) {
    if (!j.contains(key)) return;
    if (!j[key].is_number() || !(j[key].get<double>() > 0)) throw SpecError(where + ": \"" + key + "\" must be a positive number");
    v = j[key].get<double>();
  };
  try {
    // at() throws for a missing key and get() for a wrong type, so one catch answers both
    // mistakes.
    c.name = j.at("name").get<std::string>();
    c.paint = j.at("paint").get<std::string>();
  } catch (const Json::exception&) {
    throw SpecError(where + ": \"name\" and \"paint\" are needed, as strings");
  }
  if (j.contains("shape")) {
    static const std::map<std::string, CarLook::Shape> shapes = {
        {"hatchback", CarLook::Shape::Hatchback}, {"sedan", CarLook::Shape::Sedan}, {"coupe", CarLook::Shape::Coupe},
        {"pickup", CarLook::Shape::Pickup},       {"van", CarLook::Shape::Van},     {"buggy", CarLook::Shape::Buggy}};
    // A shape that is not a string is treated like an unknown name, so both get the message that
    // lists the choices.
    auto it = j["shape"].is_string() ? shapes.find(j["shape"].get<std::string>()) : shapes.end();
    if (it == shapes.end()) throw SpecError(where + ": \"shape\" is hatchback, sedan, coupe, pickup, van or buggy");
    c.shape = it->second;
  }
  // Exactly a # and six hex digits: "#12ab3F" passes, "#fff" fails on its length. The digit search
  // starts at 1 to step over the #.
  if (c.paint.size() != 7 || c.paint[0] != '#' || c.paint.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    throw SpecError(where + ": \"paint\" is a colour \"#rrggbb\"");
  if (j.contains("opponent")) c.opponent = j["opponent"].get<bool>();
  if (j.contains("body")) c.body = ReadVec(j["body"], where + ": \"body\"");
  if (j.contains("cabin")) c.cabin = ReadVec(j["cabin"], where + ": \"cabin\"");
  // Read without num because this value may be negative, as its default is.
  if (j.contains("cabinShift")) c.cabinShift = j["cabinShift"].get<double>();
  if (j.contains("drive")) c.drive = j["drive"].get<std::string>();
  if (c.drive != "FrontWheels" && c.drive != "RearWheels" && c.drive != "AllWheels")
    throw SpecError(where + ": \"drive\" is FrontWheels, RearWheels or AllWheels");
  num("mass", c.mass);
  num("wheelBase", c.wheelBase);
  num("track", c.track);
  num("wheelRadius", c.wheelRadius);
  num("wheelWidth", c.wheelWidth);
  num("suspension", c.suspension);
  num("spring", c.spring);
  num("damper", c.damper);
  num("grip", c.grip);
  num("torque", c.torque);
  num("maxSpeed", c.maxSpeed);
  num("brake", c.brake);
  num("steer", c.steer);
  num("aiSpeed", c.aiSpeed);
  num("aiCorner", c.aiCorner);
  // Has to follow the reading of body and wheelWidth. The defaults give 1.8 + 0.3 * 0.7 = 2.01, so
  // the wheel centres are 1.005 from the middle, just beyond the body's side at 0.9.
  if (c.track == 0) c.track = c.body.x + c.wheelWidth * 0.7;
  return c;
}

// Passes on shape, paint and measurements. Mass, springs, torque and the like stay behind, so
// tuning them does not alter the meshes.
CarLook LookOf(const CarSpec& c) {
  CarLook look;
  look.shape = c.shape;
  look.paint = c.paint;
  look.body = c.body;
  look.cabin = c.cabin;
  look.cabinShift = c.cabinShift;
  // For a wheel radius of 0.35 this is 0.217, against 0.315 for the underside of the collision box
  // in Prefab.
  look.bottom = c.wheelRadius * 0.62;  // the shell hangs a little below the collision box, over the axles
  look.wheelBase = c.wheelBase;
  look.track = c.track;
  look.wheelRadius = c.wheelRadius;
  return look;
}

// A drawn part of the car from its generated mesh, in the car's own frame.
Json Part(const std::string& name, const std::string& mesh, const std::string& material, bool shadows = true) {
  Json part = Object(name);
  AddMesh(part, mesh, material);
  // back() is the mesh component that AddMesh has just appended, so nothing may be added in
  // between.
  if (!shadows) Components(part).back()["castShadows"] = false;
  return part;
}

// Builds the tree from the root down. Component fields refer to other objects by relative paths
// such as "./FL" or "..", so renaming or moving a child means changing the paths that lead to it.
Json Prefab(const CarSpec& c) {
  // The body and the four wheels carry this tag, which tells an opponent's parts from the
  // player's. The root is tagged for the player's car only.
  const std::string bodyTag = c.opponent ? "AICarCollider" : "PlayerCollider";
  Json root = Object(c.name);
  if (!c.opponent) root["tag"] = "PlayerMain";

  // The root's origin is on the ground under the middle of the car with the
  // wheels hanging fully out; the body rides a little above the wheel tops' line.
  // The collision box is what the physics tuning knows; the shaped shell,
  // cabin and lights over it are drawn only.
  double clearance = c.wheelRadius * 0.9;
  Vec3 bodyAt{0, clearance + c.body.y / 2, 0};
  // The size is given as the object's scale. The drawn parts are therefore children of the root
  // and not of the body, where they would be stretched by it.
  Json body = Object("Body", bodyAt, {}, c.body);
  body["tag"] = bodyTag;
  AddBoxCollider(body);
  AddChild(root, std::move(body));
  // The material is plain white whatever the car; the paint goes to the mesh builders through
  // CarLook instead.
  AddChild(root, Part("Shell", c.name + "Body", "Lit/#ffffff"));
  AddChild(root, Part("Cabin", c.name + "Cabin", "Lit/#ffffff"));
  Json brakeLights = Part("BrakeLights", c.name + "BrakeLights", "Unlit/#ffffff", false);
  // Starts switched off; the LightsController below lists this object as its light.
  brakeLights["active"] = false;
  AddChild(root, std::move(brakeLights));

  const char* names[] = {"FL", "FR", "RL", "RR"};
  // With the defaults 0.35 + 0.25 = 0.6. A wheel hanging the full 0.25 below that has its centre
  // at 0.35, its own radius, and just touches the ground at 0.
  double top = c.wheelRadius + c.suspension;  // the suspension's top, where the wheel collider sits
  for (int i = 0; i < 4; ++i) {
    // Even numbers are left and odd ones right; the first two are in front. FR, number 1, comes to
    // x = 1.005 and z = 1.3 with the defaults.
    Vec3 at{(i % 2 == 0 ? -1 : 1) * c.track / 2, top, (i < 2 ? 1 : -1) * c.wheelBase / 2};
    Json w = Object(names[i], at);
    w["tag"] = bodyTag;
    Components(w).push_back(Json{{"type", "WheelCollider"}, {"radius", Num(c.wheelRadius)},
                                 {"suspensionDistance", Num(c.suspension)}, {"suspensionSpring", Num(c.spring)},
                                 {"suspensionDamper", Num(c.damper)}, {"forwardFriction", Num(c.grip)},
                                 {"sidewaysFriction", Num(c.grip)}});
    // Sliding tyres mark the road.
    if (c.opponent)
      Components(w).push_back(Json{{"type", "AiWheelSkidSource"}, {"carController", ".."}});
    else
      Components(w).push_back(Json{{"type", "WheelSkidSource"}, {"vehicle", ".."}});
    AddChild(root, std::move(w));
    // The visible wheel: the model follows the collider; the tyre and rim lie on its axle.
    Json model = Object(std::string(names[i]) + "Model", at);
    // Collider and model are siblings under the root, so the path goes up one level and down to
    // the collider's name.
    Components(model).push_back(Json{{"type", "WheelModel"}, {"wheel", std::string("../") + names[i]}});
    // All cars share one Wheel mesh, and the scale gives it this car's width and diameter: 0.3,
    // 0.7 and 0.7 with the defaults.
    Json tyre = Object("Tyre", {}, {}, {c.wheelWidth, 2 * c.wheelRadius, 2 * c.wheelRadius});
    AddMesh(tyre, "Wheel", "Lit/#ffffff");
    Components(tyre).back()["castShadows"] = false;  // the body's shadow covers the wheels'; sixteen fewer casters
    AddChild(model, std::move(tyre));
    AddChild(root, std::move(model));
  }
  // The start effect's smoke (copied onto each wheel) and skid sound.
  Json smoke = Object("WheelSmoke", {}, {-90, 0, 0});
  // This object is a pattern for the copies on the wheels, so it stays inactive and does not smoke
  // under the car itself.
  smoke["active"] = false;
  Components(smoke).push_back(Json{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"emissionRate", 14}, {"startLifetime", 1.6},
                                   {"startSpeed", 1.2}, {"startSize", 0.5}, {"endSize", 2.2}, {"coneAngle", 35},
                                   {"gravityModifier", -0.02}, {"startColor", Json::array({0.62, 0.62, 0.62, 0.55})},
                                   {"endColor", Json::array({0.75, 0.75, 0.75, 0})}, {"maxParticles", 40}});
  AddChild(root, std::move(smoke));
  Json skid = Object("StartSkid");
  Components(skid).push_back(Json{{"type", "AudioSource"}, {"clip", "Skid"}, {"playOnAwake", false}, {"spatialBlend", 1},
                                  {"minDistance", 6}, {"maxDistance", 120}});
  AddChild(root, std::move(skid));

  // The centre of mass is set by hand, below the body's middle: 0.315 + 0.7 * 0.3 = 0.525 against
  // 0.665. A lower centre makes the car harder to tip over in a bend.
  Components(root).push_back(Json{{"type", "Rigidbody"}, {"mass", Num(c.mass)}, {"angularDrag", 0.1},
                                  {"automaticCenterOfMass", false},
                                  {"centerOfMass", Vec(0, clearance + c.body.y * 0.3, 0)}});
  Json controller{{"type", "CarController"},
                  {"FrontLeftWheelCollider", "./FL"}, {"FrontRightWheelCollider", "./FR"},
                  {"RearLeftWheelCollider", "./RL"}, {"RearRightWheelCollider", "./RR"},
                  {"wheelDrive", c.drive}, {"maxEngineTorque", Num(c.torque)}, {"maxSpeed", Num(c.maxSpeed)},
                  {"brakeTorque", Num(c.brake)}, {"maxSteerAngle", Num(c.steer)}};
  if (c.opponent) controller["AIController"] = true;
  Components(root).push_back(controller);
  Components(root).push_back(Json{{"type", "CarDestruction"},
                                  {"parts", Json::array({"./Cabin", "./FLModel", "./FRModel", "./RLModel", "./RRModel"})}});
  // Placed sounds, so opponents are heard by their distance; CarSounds makes its sources.
  Components(root).push_back(Json{{"type", "CarSounds"}, {"engineClip", "EngineHum"}, {"skidClip", "Skid"},
                                  {"impactClip", "Crash"}});
  Components(root).push_back(Json{{"type", "LightsController"}, {"Lights", Json::array({"./BrakeLights"})}});
  // Each time the car is switched on (placed in the race) its wheels smoke.
  Components(root).push_back(Json{{"type", "SmokeIntanition"}, {"allWheelColliders", Json::array({"./FL", "./FR", "./RL", "./RR"})},
                                  {"wheelSmoke", "./WheelSmoke"}, {"audioSkidMarks", "./StartSkid"}});
  // An opponent has both controllers, each with its own maxSpeed: by default 170 in the
  // CarController and 110 here for the computer driver.
  if (c.opponent)
    Components(root).push_back(Json{{"type", "AiCarController"}, {"maxSpeed", Num(c.aiSpeed)}, {"cornerSpeed", Num(c.aiCorner)}});
  return root;
}

}  // namespace

// Returns path and content pairs and writes nothing itself. The first mistake throws, so a caller
// gets the files for the whole list or none at all.
std::map<std::string, std::string> BuildCars(const std::filesystem::path& file) {
  // Messages name the file under content/levels whatever folder it was read from, so they do not
  // depend on where the tool runs.
  const std::string name = "content/levels/" + file.filename().string();
  std::ifstream in(file);
  if (!in) throw SpecError(name + ": cannot be read");
  Json j;
  try {
    j = Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw SpecError(name + ": " + e.what());
  }
  if (!j.contains("cars") || !j["cars"].is_array()) throw SpecError(name + ": expected {\"cars\": [...]}");
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < j["cars"].size(); ++i) {
    CarSpec c = ReadCar(j["cars"][i], Where(name, i));
    std::string path = "prefabs/" + c.name + ".json";
    // Both the prefab and the mesh paths come from the name, so a second car of that name would
    // silently replace the files of the first.
    if (out.count(path)) throw SpecError(Where(name, i) + ": a second car named \"" + c.name + "\"");
    out[path] = Prefab(c).dump(1) + "\n";
    CarLook look = LookOf(c);
    out["meshes/" + c.name + "Body.json"] = CarBodyMesh(look);
    out["meshes/" + c.name + "Cabin.json"] = CarCabinMesh(look);
    out["meshes/" + c.name + "BrakeLights.json"] = CarBrakeLightsMesh(look);
  }
  // Added once, after the loop, because the wheels of all cars use it. An empty list of cars still
  // yields this one file.
  out["meshes/Wheel.json"] = WheelMesh();
  return out;
}

}  // namespace levelgen

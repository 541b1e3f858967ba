/*
 * Builds the JSON nodes of a scene. Object makes the bare node and leaves out default values, the
 * Add functions append components or children to it, and Box and SolidBox combine these into
 * finished slabs. Coordinates go through Vec and Num, which keep them to thousandths.
 */
#include "tools/levelgen/Nodes.h"

#include <algorithm>

namespace levelgen {

double Round(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}

Json Num(double v) {
  double r = Round(v);
  // The bound keeps the cast to an integer in range; 2.9996 rounds to 3 and is written whole.
  if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

Json Vec(Vec3 v) { return Json::array({Num(v.x), Num(v.y), Num(v.z)}); }
Json Vec(double x, double y, double z) { return Vec(Vec3{x, y, z}); }

Json Object(const std::string& name, Vec3 position, Vec3 euler, Vec3 scale) {
  Json n;
  n["name"] = name;
  if (position.x != 0 || position.y != 0 || position.z != 0) n["position"] = Vec(position);
  // Rounded before the test, so an angle of 0.0002 counts as no rotation.
  if (Round(euler.x) != 0 || Round(euler.y) != 0 || Round(euler.z) != 0) n["rotation"] = Vec(euler);
  if (scale.x != 1 || scale.y != 1 || scale.z != 1) n["scale"] = Vec(scale);
  return n;
}

// Creates the list on first use. The reference points into the node, and adding another key to the
// node may move it.
Json& Components(Json& node) {
  if (!node.contains("components")) node["components"] = Json::array();
  return node["components"];
}

Json& Children(Json& node) {
  if (!node.contains("children")) node["children"] = Json::array();
  return node["children"];
}

// Finish with the returned child before adding a sibling: growing the list may move it.
Json& AddChild(Json& node, Json child) {
  Children(node).push_back(std::move(child));
  return Children(node).back();
}

void AddMesh(Json& node, const std::string& mesh, const std::string& material) {
  Components(node).push_back(Json{{"type", "MeshFilter"}, {"mesh", mesh}});
  Components(node).push_back(Json{{"type", "MeshRenderer"}, {"material", material}});
}

void AddBoxCollider(Json& node, bool trigger, Vec3 size) {
  Json c{{"type", "BoxCollider"}};
  if (trigger) c["isTrigger"] = true;
  if (size.x != 1 || size.y != 1 || size.z != 1) c["size"] = Vec(size);
  Components(node).push_back(std::move(c));
}

Json Box(const std::string& name, Vec3 centre, Vec3 size, double yaw, const std::string& material, bool solid,
         double pitch, const std::string& mesh) {
  Json n = Object(name, centre, {pitch, yaw, 0}, size);
  if (!material.empty()) AddMesh(n, mesh, material);
  if (solid) AddBoxCollider(n);
  return n;
}

Json SolidBox(const std::string& name, Vec3 centre, Vec3 size, double yaw, const std::string& material, double inset,
              double pitch, const std::string& mesh) {
  // Passes false for `solid`, so no collider is added here.
  Json n = Box(name, centre, size, yaw, material, false, pitch, mesh);
  // In the unit cube's own measure, rounded down to the file's millimetres.
  auto across = [&](double metres) { return std::floor((1 - 2 * inset / metres) * 1000) / 1000; };
  double thinnest = std::min({size.x, size.y, size.z});
  int flatAxis = size.x == thinnest ? 0 : size.y == thinnest ? 1 : 2;
  // The flat axis gets 0. For 3 metres and an inset of 0.05 the share is 0.9667, floored to 0.966;
  // rounding up would eat into the inset.
  Vec3 rectangle{flatAxis == 0 ? 0 : across(size.x), flatAxis == 1 ? 0 : across(size.y), flatAxis == 2 ? 0 : across(size.z)};
  // A box too small for its inset gets none.
  bool spans = (flatAxis == 0 || rectangle.x > 0) && (flatAxis == 1 || rectangle.y > 0) && (flatAxis == 2 || rectangle.z > 0);
  if (spans)    Components(n).push_back(Json{{"type", "Occluder"}, {"size", Vec(rectangle)}});
  return n;
}

// Equal points give zero angles; a target 10 ahead and 10 below gives a pitch of 45.
Vec3 LookRotation(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  double flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A positive pitch tips the view down.
  return {Deg(std::atan2(-d.y, flat)), Deg(std::atan2(d.x, d.z)), 0};
}

}  // namespace levelgen

#pragma once
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr double kPi = 3.14159265358979323846;
inline double Rad(double degrees) { return degrees * kPi / 180.0; }
inline double Deg(double radians) { return radians * 180.0 / kPi; }

// A point on the ground with a heading: yaw degrees, 0 along +z, 90 along +x.
struct Cursor {
  double x = 0, z = 0, heading = 0;
  Vec3 forward() const { return {std::sin(Rad(heading)), 0, std::cos(Rad(heading))}; }
  Vec3 right() const { return {std::cos(Rad(heading)), 0, -std::sin(Rad(heading))}; }
  Vec3 at(double ahead, double side = 0, double up = 0) const {
    return Vec3{x, up, z} + forward() * ahead + right() * side;
  }
  void advance(double d) {
    x += forward().x * d;
    z += forward().z * d;
  }
};

// Numbers in the scene are kept to millimetres, so the file is stable and short.
double Round(double v);
// A rounded number, written without a fraction when it is whole.
Json Num(double v);
Json Vec(Vec3 v);
Json Vec(double x, double y, double z);

// An object node: { name, [tag], [active], position, [rotation], [scale] }.
Json Object(const std::string& name, Vec3 position = {}, Vec3 euler = {}, Vec3 scale = {1, 1, 1});
Json& Components(Json& node);
Json& Children(Json& node);
Json& AddChild(Json& node, Json child);
// MeshFilter + MeshRenderer.
void AddMesh(Json& node, const std::string& mesh, const std::string& material);
// A solid box over the object's scaled unit cube.
void AddBoxCollider(Json& node, bool trigger = false, Vec3 size = {1, 1, 1});
// A box: centre, size, yaw and pitch in degrees; without a material it is
// not drawn. `mesh`: the unit cube it is drawn from.
Json Box(const std::string& name, Vec3 centre, Vec3 size, double yaw, const std::string& material, bool solid,
         double pitch = 0, const std::string& mesh = "Cube");

// A box whose slab, `size` in metres, hides what lies behind it: an occluder
// through its middle, across its thinnest axis and kept `inset` metres off
// its edges, so it stays inside the solid after the file's rounding.
Json SolidBox(const std::string& name, Vec3 centre, Vec3 size, double yaw, const std::string& material, double inset,
              double pitch = 0, const std::string& mesh = "Cube");

// The yaw and pitch (degrees) that look from `from` to `to`.
Vec3 LookRotation(Vec3 from, Vec3 to);

}  // namespace levelgen

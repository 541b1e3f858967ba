/*
 * Turns an occluder's centre and flat size into four corner points and keeps enabled occluders in
 * a shared live list, which the culling code walks when it prepares a camera.
 */
#include "engine/render/Occluder.h"

#include <cmath>

#include "engine/base/LiveList.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(Occluder)

void Occluder::DeclareSchema(SchemaBuilder<Occluder>& s) {
  s.field("center", &Occluder::center).field("size", &Occluder::size);
}

// Opposite corners sit at indices 0 and 2, and neighbours in the array share an edge; the culling
// code relies on both. Size (4, 2, 0) round the origin gives (-2, -1), (-2, 1), (2, 1), (2, -1) in
// x and y.
std::optional<std::array<Vector3, 4>> Occluder::corners() const {
  Vector3 h = size * 0.5f;
  auto positive = [](float s) { return s > 0 && std::isfinite(s); };
  // Two half-sizes span the rectangle: u along the first, v along the second.
  Vector3 u, v;
  if (h.x == 0 && positive(h.y) && positive(h.z)) u = {0, h.y, 0}, v = {0, 0, h.z};
  else if (h.y == 0 && positive(h.x) && positive(h.z)) u = {h.x, 0, 0}, v = {0, 0, h.z};
  else if (h.z == 0 && positive(h.x) && positive(h.y)) u = {h.x, 0, 0}, v = {0, h.y, 0};
  else return std::nullopt;
  return std::array<Vector3, 4>{center - u - v, center - u + v, center + u + v, center + u - v};
}

void Occluder::reportOutside(const char* why) {
  if (reported_) return;
  reported_ = true;
  Log::Warning("occluder on \"" + gameObject().name + "\" not used: " + why);
}

void Occluder::OnEnable() { LiveList<Occluder>::add(this); }
void Occluder::OnDisable() { LiveList<Occluder>::remove(this); }
Occluder::~Occluder() { LiveList<Occluder>::remove(this); }

}  // namespace ca

#pragma once
#include <cstdint>
#include <limits>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace ca {

// Queries and settings of the running engine's physics world.
class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr uint32_t AllLayers = ~0u;
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The first hit on the segment from start to end.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static Vector3 gravity();
  static void setGravity(Vector3 g);
  // Whether queries hit triggers when they say UseGlobal (default true).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool hit);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace ca

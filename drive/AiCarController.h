#pragma once
#include <vector>

#include "drive/Driver.h"
#include "drive/WaypointsContainer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class CarController;

// A computer driver next to a CarController with its AI flag set: steers for
// the next waypoint of its path, slows for bends and inside brake zones, and
// backs out when it is stuck. Switched off, its car stands on the handbrake.
class AiCarController final : public Behaviour, public Driver {
  CA_COMPONENT(AiCarController)
 public:
  Ref<WaypointsContainer> waypointsContainer;
  float maxSpeed = 120;        // km/h it aims for on straights
  float cornerSpeed = 45;      // km/h it slows to for a right-angle bend
  float waypointRadius = 6;    // metres: a waypoint this near counts as reached
  float brakeZoneSpeed = 50;   // km/h inside a brake zone; each zone entered sets it

  int currentLap = 0;          // 1 from its start; the course's lap line raises it
  bool inBrakeZone = false;
  int currentWaypoint = 0;     // index of the waypoint it drives to
  int circuitsDriven = 0;      // times it passed its last waypoint

  // This step's input for the car (called by the car each physics step).
  CarInput Drive(CarController& car) override;
  bool Drives() const override { return isActiveAndEnabled(); }

  // Every driver that has woken and is not destroyed yet, switched on or not
  // (an opponent waits switched off until its release); its object may be
  // inactive. Cheaper than a search of the scene each frame.
  static const std::vector<AiCarController*>& Woken();
  ~AiCarController() override;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  float stuckTime_ = 0;     // seconds at a crawl while asking for speed
  float reverseTime_ = 0;   // seconds left of backing out
};

}  // namespace ca

#pragma once
#include <vector>

#include "drive/AiCarController.h"
#include "drive/WaypointsContainer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// An opponent spawner on a course: before its first frame it puts one
// computer-driven car, a copy of a template drawn at random, at its own
// place (1 unit up) and sends it along its waypoint path.
class EnemySelfCreater : public Behaviour {
  CA_COMPONENT(EnemySelfCreater)
 public:
  std::vector<Ref<AiCarController>> eneyVehicle;  // templates, each with its computer driver
  Ref<WaypointsContainer> waypointsContainer;

  void Start() override;
};

}  // namespace ca

#pragma once
#include <vector>

#include "drive/AiCarController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// One level of the race scene: start points, opponents, intro cameras,
// mission kind and time, and the optional story camera. Its object stays
// inactive until the level manager chooses it.
class Level : public Behaviour {
  CA_COMPONENT(Level)
 public:
  std::vector<Ref<AiCarController>> smartCarList;
  std::vector<Ref<GameObject>> LastKnownPosition;  // start points of the player's car
  std::vector<Ref<GameObject>> CamerasList;
  bool isTimedMission = false;
  bool isSurvivalMission = false;
  float time = 0;  // seconds
  Ref<GameObject> storyCamera;

  void OnEnable() override;
  // Shows intro camera `index` (1-based) alone.
  void ActiveCamera(int index);
  // Hides the intro cameras and switches the opponents on, one every 1.5 s.
  void DeActiveCameras();
  void activeCars();

 private:
  void hideCameras();
  int index = 0;  // the next opponent to switch on
};

}  // namespace ca

#pragma once
#include <vector>

#include "drive/DrivingControls.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Holds the run back at scene start: the driving controls go away, the
// level's story camera and mission information show for 14 seconds if the
// level has one, then StartGame releases the run, once.
class ReadyToGO : public Behaviour {
  CA_COMPONENT(ReadyToGO)
 public:
  static constexpr float StoryCameraSeconds = 14.0f;

  std::vector<Ref<GameObject>> TextArray;  // countdown texts, hidden on release
  Ref<GameObject> blackImage;
  Ref<DrivingControls> rcMobileButton;
  Ref<GameObject> MissionInfo;

  void Start() override;
  // Releases the run; later calls do nothing.
  void StartGame();

 private:
  bool released_ = false;
};

}  // namespace ca

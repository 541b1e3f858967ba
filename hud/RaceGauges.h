#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "hud/LapMeter.h"

namespace ca {

class CarController;

// The race readouts: the speed of the car the chase camera follows, and in
// a lap race the player's lap and place among the opponents. The lap panel
// shows only in lap races.
class RaceGauges final : public Behaviour {
  CA_COMPONENT(RaceGauges)
 public:
  Ref<Text> speedText;     // km/h, whole
  Ref<Text> lapText;       // "1/2"
  Ref<Text> positionText;  // "2/4"
  Ref<GameObject> lapPanel;

  // How far round the lap a point is, 0 at the lap line up to 1 just before
  // it again, along the closed path `path`; 0 without a path.
  static float LapFraction(const std::vector<Vector3>& path, Vector3 lapLine, Vector3 at);

  void Start() override;
  void Update() override;

 private:
  void findRace();
  void showRace();
  static void set(const Ref<Text>& label, const std::string& text);

  bool lapRace_ = false;
  LapMeter lap_;
  std::vector<int> nearLegs_;  // where each car was found on the lap last time: the player's, then each opponent's
};

}  // namespace ca

#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class Collider;

// One link of a level's checkpoint chain. Only the checkpoint to be reached
// next has a live trigger; the player's car passing it makes the following
// one live and green, moves the guide target and the reset point on, and
// removes this one. A finish checkpoint completes the level. Other cars pass
// through unnoticed.
class CheckPoint : public Behaviour {
  CA_COMPONENT(CheckPoint)
 public:
  Ref<GameObject> nextPoint;       // the following checkpoint; for a finish, what to show on completion
  Ref<GameObject> InnerNextPoint;  // a second visual of the following checkpoint, painted with it
  bool isFinishPoint = false;
  bool isStartPoint = false;
  Ref<GameObject> target;  // guide target while this is next, reset point once passed

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  // The trigger of a checkpoint object: its sphere collider, else its box collider.
  static Collider* TriggerOf(GameObject& point);
  static void PaintGreen(GameObject& point);

 private:
  void finish();
  void openNext();
};

}  // namespace ca

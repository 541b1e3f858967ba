#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/object/Transform.h"
#include "engine/tween/EaseType.h"

namespace ca {

// A punch that shoots out to one point and pulls back to another, by tweens.
// Automatic: rest 2 s, punch over `Speed` s, pull back over `Speed` / 3 s,
// for ever. Manual: one punch (1 s) and pull-back each time its
// ManualPunchController's zone is entered. The moved object is kinematic, so
// it knocks cars aside by physics.
class PunchController : public Behaviour {
  CA_COMPONENT(PunchController)
 public:
  static constexpr float RestSeconds = 2.0f;
  static constexpr float ManualPunchSeconds = 1.0f;

  Ref<GameObject> target;  // what moves; the cycle goes on only when it carries this behaviour
  Ref<Transform> startPos;  // rest position
  Ref<Transform> endPos;    // punch position
  float Speed = 1;          // seconds of the automatic punch; the pull-back takes a third
  EaseType startEaseType = EaseType::linear;
  EaseType endEaseType = EaseType::linear;
  float startWait = 1;
  bool isManualPunchController = false;

  void Start() override;
  void moveForward();
  void moveBack();
  void ManualMoveForward();
  void ManualMoveBack();

 private:
  // False (and logged) when a setting the move needs is missing.
  bool ready(const Ref<Transform>& goal) const;
};

}  // namespace ca

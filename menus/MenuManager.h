#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// A stand-alone front end: the back key quits the game, and two controls
// load the car and the bike scenes.
class MenuManager : public Behaviour {
  CA_COMPONENT(MenuManager)
 public:
  void Update() override;
  void playCarScene();
  void playBikeScene();
};

}  // namespace ca

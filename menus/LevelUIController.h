#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ca {

// One level control of the level selection: its number, whether it is
// playable, the next to unlock or locked, whether it is the selected level,
// and the stars earned on it.
class LevelUIController : public Behaviour {
  CA_COMPONENT(LevelUIController)
 public:
  int levelID = 1;
  Ref<GameObject> freeLockedImage;  // the next level to unlock
  Ref<GameObject> lockImage;
  Ref<GameObject> levelButton;         // a playable level
  Ref<GameObject> levelButtonCurrent;  // the selected level
  Ref<Text> levelNoText;
  std::vector<Ref<Image>> starsList;
  std::vector<Asset<Sprite>> starsSpriteList;  // 0 an earned star, 1 an empty star

  void OnEnable() override;
  void RefreshState();
  // What its controls call: the level selection's onLevelClick with this control.
  void Click();
};

}  // namespace ca

#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Gives the Text on its object the string table's text for `key` in the
// current language, when it wakes, each time it is shown and whenever the
// language changes while it shows. Scene texts that the player reads carry one.
// A text whose words belong to the scene rather than to the game (a level's
// mission) has no key and carries its words itself, in `zh` and `en`.
class LocalizedText : public Behaviour {
  CA_COMPONENT(LocalizedText)
 public:
  std::string key;
  std::string zh;
  std::string en;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void apply();
  int shownRevision_ = -1;
};

}  // namespace ca

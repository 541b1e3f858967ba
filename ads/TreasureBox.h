#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Holds the treasure-box panel, which the native side opens with a message
// (the ad box); one instance survives scene loads, later ones remove themselves.
class TreasureBox : public Behaviour {
  CA_COMPONENT(TreasureBox)
 public:
  // The name the native side addresses.
  static constexpr const char* ObjectName = "TreasureBox";
  static inline Ref<TreasureBox> Instance;

  Ref<GameObject> TreasureBoxPanel;

  void Awake() override;
  void Start() override;
  // The native side's entry point; the text is ignored.
  void ShowBoxHanler(std::string ignored = {});
};

}  // namespace ca

#pragma once
#include "engine/math/Color.h"
#include "engine/object/Asset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/Material.h"

namespace ca {

// Draws the day's weather once per scene load: clear three times in four,
// else rain with its sky, effect and a darker ambient light. A level that
// must stay clear sets isRainMode.
class WeatherEffcetManager : public Behaviour {
  CA_COMPONENT(WeatherEffcetManager)
 public:
  static constexpr int Draws = 20;
  static constexpr int ClearBelow = 15;
  static constexpr Color RainyAmbient{0.3088235f, 0.2997405f, 0.2997405f, 1};

  Asset<Material> clearDaySkyBox;
  Asset<Material> rainyDaySkyBox;
  Ref<GameObject> clearDayEffect;
  Ref<GameObject> rainEffect;
  bool isRainMode = false;  // despite its name: always a clear day

  void Start() override;
  // The weather of a draw 0..19.
  void Apply(int draw);
  bool rainy() const { return rainy_; }

 private:
  bool rainy_ = false;
};

}  // namespace ca

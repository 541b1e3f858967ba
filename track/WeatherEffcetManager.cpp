/*
 * Turns one random draw at start into clear or rainy weather, and applies it to the scene's sky,
 * ambient light and two optional effect objects. Apply() settles rainy_ first, because each later
 * choice follows from it.
 */
#include "track/WeatherEffcetManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSettings.h"

namespace ca {

CA_REGISTER_COMPONENT(WeatherEffcetManager)

void WeatherEffcetManager::DeclareSchema(SchemaBuilder<WeatherEffcetManager>& s) {
  s.field("clearDaySkyBox", &WeatherEffcetManager::clearDaySkyBox)
      .field("rainyDaySkyBox", &WeatherEffcetManager::rainyDaySkyBox)
      .field("clearDayEffect", &WeatherEffcetManager::clearDayEffect)
      .field("rainEffect", &WeatherEffcetManager::rainEffect)
      .field("isRainMode", &WeatherEffcetManager::isRainMode);
}

void WeatherEffcetManager::Start() { Apply(Random::Range(0, Draws)); }

void WeatherEffcetManager::Apply(int draw) {
  // Draws 0 to 14 are clear and 15 to 19 bring rain, unless isRainMode forces a clear day.
  rainy_ = draw >= ClearBelow && !isRainMode;
  RenderSettings* sky = RenderSettings::active();
  if (!sky) Log::Warning("WeatherEffcetManager: the scene has no RenderSettings; the sky stays as it is");
  if (sky) sky->skybox = rainy_ ? rainyDaySkyBox : clearDaySkyBox;
  if (clearDayEffect) clearDayEffect->SetActive(!rainy_);
  if (rainEffect) rainEffect->SetActive(rainy_);
  // A clear day leaves the scene's own ambient light untouched.
  if (rainy_ && sky) sky->ambientLight = RainyAmbient;
}

}  // namespace ca

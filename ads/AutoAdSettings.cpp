/*
 * Turns the native side's message into the static Platform value, by which ADManager picks the
 * black ad's format. Messages are compared whole and by case, so "SetPlatform vivo" leaves the
 * value alone.
 */
#include "ads/AutoAdSettings.h"

#include "ads/KeepFirst.h"

namespace ca {

CA_REGISTER_COMPONENT(AutoAdSettings)

void AutoAdSettings::DeclareSchema(SchemaBuilder<AutoAdSettings>& s) { s.op("Receiver", &AutoAdSettings::Receiver); }

void AutoAdSettings::Awake() { KeepFirst(*this, instance); }

void AutoAdSettings::Receiver(std::string message) {
  if (message == "SetPlatform Xm")
    Platform = XiaoMi;
  else if (message == "SetPlatform Vivo")
    Platform = VIVO;
  else if (message == "SetPlatform Oppo")
    Platform = OPPO;
  else if (message == "SetPlatform Hw")
    Platform = HuaWei;
}

}  // namespace ca

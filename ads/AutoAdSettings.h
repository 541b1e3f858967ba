#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The app-store channel the build runs in, told by the native side with a
// "SetPlatform ..." message. One object survives scene loads; a scene that
// brings another removes it, so reloads do not pile them up.
class AutoAdSettings : public Behaviour {
  CA_COMPONENT(AutoAdSettings)
 public:
  enum PlatformType { VIVO = 0, OPPO = 1, HuaWei = 2, XiaoMi = 3, RongYao = 4, HongMeng = 5 };
  static inline int Platform = VIVO;
  static inline Ref<AutoAdSettings> instance;

  void Awake() override;
  // "SetPlatform Xm", "SetPlatform Vivo", "SetPlatform Oppo", "SetPlatform Hw"; anything else changes nothing.
  void Receiver(std::string message);
};

}  // namespace ca

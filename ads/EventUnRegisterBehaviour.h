#pragma once
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Runs a registration's removal when its object is destroyed (with the scene, at the latest).
class EventUnRegisterBehaviour : public Behaviour {
  CA_COMPONENT(EventUnRegisterBehaviour)
 public:
  std::function<void()> UnRegisterEvent;

  void OnInit(std::function<void()> unRegister) { UnRegisterEvent = std::move(unRegister); }
  void OnDestroy() override {
    if (UnRegisterEvent) UnRegisterEvent();
  }
};

}  // namespace ca

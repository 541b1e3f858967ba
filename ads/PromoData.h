#pragma once
#include <vector>

#include "ads/PromoDataScript.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// The default promotion list, set in the scene.
class PromoData : public Behaviour {
  CA_COMPONENT(PromoData)
 public:
  std::vector<Ref<PromoDataScript>> PromoListList;
};

}  // namespace ca

#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// One default promoted game, set in the scene.
class PromoDataScript : public Behaviour {
  CA_COMPONENT(PromoDataScript)
 public:
  int Id = 0;
  std::string gameLink;
  bool isPromoClicked = false;
};

}  // namespace ca

#pragma once
#include "ads/AdButton.h"

namespace ca {

// A button that asks for the black ad on every tap.
class BtnBlackAD : public AdButton {
  CA_COMPONENT(BtnBlackAD)
 public:
  void OnClick() override;
};

}  // namespace ca

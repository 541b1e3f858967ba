#pragma once
#include "ads/AdButton.h"

namespace ca {

// A button that asks for the white ad on every tap.
class BtnWhiteAD : public AdButton {
  CA_COMPONENT(BtnWhiteAD)
 public:
  void OnClick() override;
};

}  // namespace ca

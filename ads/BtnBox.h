#pragma once
#include "ads/AdButton.h"

namespace ca {

// A button that asks for the ad box on every tap.
class BtnBox : public AdButton {
  CA_COMPONENT(BtnBox)
 public:
  void OnClick() override;
};

}  // namespace ca

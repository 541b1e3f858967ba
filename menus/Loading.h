#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace ca {

// The loading popup's bar. It follows the scene load the menus started
// (`Follow`), and anything else may set it through OnValueUpdate.
class Loading : public Behaviour {
  CA_COMPONENT(Loading)
 public:
  Ref<Image> fillBar;

  // The asynchronous load the bars show from now on.
  static void Follow(std::shared_ptr<AsyncOperation> load) { following_ = std::move(load); }

  void Update() override;
  void OnValueUpdate(float value);

 private:
  static inline std::shared_ptr<AsyncOperation> following_;
};

}  // namespace ca

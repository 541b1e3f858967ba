/*
 * Changes to the scene named in its field when clicked, and logs the switch.
 */
#include "menus/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"

namespace ca {

CA_REGISTER_COMPONENT(SceneLoader)

void SceneLoader::DeclareSchema(SchemaBuilder<SceneLoader>& s) { s.field("sceneName", &SceneLoader::sceneName); }

// The event's details are ignored, so every click delivered here acts alike.
void SceneLoader::OnPointerClick(const PointerEvent&) {
  SceneManager::LoadScene(sceneName);
  Log::Info("SceneLoader:场景切换到" + sceneName);
}

}  // namespace ca

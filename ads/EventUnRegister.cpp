/*
 * Gives a new component on the object a copy of the removal action, so the action still runs there
 * after this registration has gone.
 */
#include "ads/EventUnRegister.h"

#include "ads/EventUnRegisterBehaviour.h"
#include "engine/object/GameObject.h"

namespace ca {

void EventUnRegister::UnRegisterWhenObjectDestroyed(GameObject& object) {
  object.AddComponent<EventUnRegisterBehaviour>()->OnInit(unRegister_);
}

}  // namespace ca

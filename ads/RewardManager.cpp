#include "ads/RewardManager.h"

#include <exception>

#include "ads/AdRequests.h"
#include "ads/EventEx.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(RewardManager)

void RewardManager::DeclareSchema(SchemaBuilder<RewardManager>& s) { s.op("GetReward", &RewardManager::GetReward); }

void RewardManager::ShowRewardAD(std::function<void()> action) {
  ++AdRequests::rewarded;
  GameObject* host = GameObject::Find(GUID);
  if (!host) {
    host = GameObject::Create(GUID);
    host->AddComponent<RewardManager>();
  }
  currentAction = std::move(action);
  try {
    RewardManager* bridge = host->GetComponent<RewardManager>();
    if (!bridge) throw std::runtime_error(std::string("the object ") + GUID + " has no RewardManager");
    if (!handler) handler = [](const std::string&) { GetRewardGlobal(); };
    EventEx::InvokVideoEvent(*bridge, *host, handler);
  } catch (const std::exception& e) {
    // The action stays pending: a later reward of this scene still runs it.
    Log::Error(std::string("RewardManager: ") + e.what());
  }
}

void RewardManager::GetRewardGlobal() {
  if (currentAction) {
    std::function<void()> action = currentAction;
    action();
  }
  // Also a request the action made itself is dropped.
  currentAction = nullptr;
}

}  // namespace ca

/*
 * Builds the SDK's object on the first Start and publishes its ad component through the static Ad,
 * which later calls use to find it again.
 */
#include "ads/PublisherSdk.h"

#include "ads/HouseAds.h"
#include "ads/NativeMsgReceiver.h"

namespace ca {

CA_REGISTER_COMPONENT(PublisherSdk)

void PublisherSdk::DeclareSchema(SchemaBuilder<PublisherSdk>&) {}

AdComponent& PublisherSdk::Start(AdAnswer answer) {
  if (AdComponent* ad = Ad.get()) {
    ad->answer = answer;
    return *ad;
  }
  GameObject* sdk = GameObject::Create(ObjectName);
  GameObject::DontDestroyOnLoad(sdk);
  sdk->AddComponent<NativeMsgReceiver>();
  AdComponent* ad = sdk->AddComponent<AdComponent>();
  ad->answer = answer;
  HouseAds::Build(*sdk);
  // Added after the AdComponent because Awake looks that component up on the same object.
  sdk->AddComponent<PublisherSdk>();
  return *ad;
}

void PublisherSdk::Awake() { Ad = gameObject().GetComponent<AdComponent>(); }

}  // namespace ca

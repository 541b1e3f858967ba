#include "track/SelfDecativator.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(SelfDecativator)

void SelfDecativator::DeclareSchema(SchemaBuilder<SelfDecativator>& s) {
  s.field("deactiveTime", &SelfDecativator::deactiveTime).op("Deactive", &SelfDecativator::Deactive);
}

void SelfDecativator::OnEnable() {
  // Shown again before the last hide came due: the hide counts from now.
  CancelInvoke("Deactive");
  Invoke("Deactive", deactiveTime);
}

void SelfDecativator::Deactive() { gameObject().SetActive(false); }

}  // namespace ca

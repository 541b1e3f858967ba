#include "hud/BlinkImage.h"

#include "engine/object/GameObject.h"

namespace ca {

CA_REGISTER_COMPONENT(BlinkImage)
CA_REGISTER_COMPONENT(BlinkText)

void BlinkImage::DeclareSchema(SchemaBuilder<BlinkImage>& s) { s.field("flashingText", &BlinkImage::flashingText); }
void BlinkText::DeclareSchema(SchemaBuilder<BlinkText>& s) { s.field("flashingText", &BlinkText::flashingText); }

namespace {
// Deactivating the object stops the routine; the element may be gone by a
// resumption, so it is looked up each time.
template <class G>
Coroutine Blink(Ref<G> graphic) {
  for (;;) {
    if (graphic) graphic->setEnabled(true);
    co_await WaitForSeconds{BlinkImage::HalfPeriod};
    if (graphic) graphic->setEnabled(false);
    co_await WaitForSeconds{BlinkImage::HalfPeriod};
  }
}
}  // namespace

void BlinkImage::OnEnable() { StartCoroutine(Blink(flashingText)); }
void BlinkText::OnEnable() { StartCoroutine(Blink(flashingText)); }

}  // namespace ca

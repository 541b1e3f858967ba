/*
 * Plays one clip at a time by advancing a clock and posing the object's tree from it. Both Play()
 * forms set the clip, reset the clock and pose at time 0 at once, so the first pose does not wait
 * for Update(). Stopping only drops the clip: the tree keeps its last pose.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(Animation)

void Animation::DeclareSchema(SchemaBuilder<Animation>& s) {
  s.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .op("Play", &Animation::playNamed)
      .op("Stop", &Animation::Stop);
}

void Animation::Play() {
  // Without a default clip this does nothing, and a clip already playing goes on.
  if (clip) {
    playing_ = clip.shared();
    time_ = 0;
    playing_->Sample(gameObject(), 0);
  }
}

bool Animation::Play(const std::string& name) {
  if (name.empty()) {
    Play();
    return clip.get() != nullptr;
  }
  // The default clip wins over one of the same name in the list, and there the first match wins.
  std::shared_ptr<AnimationClip> found = clip && clip->name == name ? clip.shared() : nullptr;
  for (const auto& c : clips)
    if (!found && c && c->name == name) found = c.shared();
  if (!found) {
    Log::Warning("animation on \"" + gameObject().name + "\": no clip named \"" + name + "\"");
    return false;
  }
  playing_ = found;
  time_ = 0;
  playing_->Sample(gameObject(), 0);
  return true;
}

void Animation::Stop() { playing_ = nullptr; }

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  playing_->Sample(gameObject(), playing_->WrapTime(time_));
  // Tested after sampling so that the end pose is reached: with length 1 and time 1.02, the clip
  // is first posed at 1, then dropped.
  if (playing_->Finished(time_)) playing_ = nullptr;
}

}  // namespace ca

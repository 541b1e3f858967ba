#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/render/AnimationClip.h"

namespace ca {

// Plays named clips on its object's tree in game time. With
// playAutomatically it starts `clip` each time it is enabled.
class Animation : public Behaviour {
  CA_COMPONENT(Animation)
 public:
  Asset<AnimationClip> clip;  // the default clip
  std::vector<Asset<AnimationClip>> clips;
  bool playAutomatically = true;

  // Plays the default clip, or the clip of that name (it must be `clip` or in `clips`).
  void Play();
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }

  void OnEnable() override;
  void Update() override;

 private:
  void playNamed(const std::string& name) { Play(name); }
  std::shared_ptr<AnimationClip> playing_;
  float time_ = 0;
};

}  // namespace ca

#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ca {

// A sound: mono samples in -1..1 at `kSampleRate`.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<float> samples;

  float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

// How scene files name sounds: `sounds/NAME.wav` under the content folder,
// else one we generate: "EngineHum" and "Skid" (seamless loops),
// "PickChime", "Explosion", "Crash", "Click". No sound file is fetched.
namespace Sounds {
std::shared_ptr<AudioClip> Load(const std::string& name);
std::shared_ptr<AudioClip> Generate(const std::string& name);
}  // namespace Sounds

}  // namespace ca

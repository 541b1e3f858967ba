#pragma once
#include <vector>

#include "engine/base/EngineSystem.h"
#include "engine/input/Script.h"

namespace ca {

// Plays a script as input, in each frame once its Starts have run (the first
// line too: a scene's own start must not undo what the script does).
class ScriptPlayer : public EngineSystem {
 public:
  explicit ScriptPlayer(std::vector<ScriptCommand> commands);
  int rank() const override { return SystemRank::Script; }
  void startsDone() override;

 private:
  void run(const ScriptCommand& c);

  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  int waitFrames_ = 0;
  double waitUntil_ = 0;
  std::vector<KeyCode> releases_;  // tapped keys go up the frame after
};

}  // namespace ca

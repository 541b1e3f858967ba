#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneSingleton.h"
#include "engine/object/SchemaBuilder.h"
#include "engine/ui/Text.h"

namespace ca {

class Level;

// The race clock: counts the run in physics steps while it is started and not
// over; in a timed mission shows the time left of the budget and ends the run
// when it is spent (lost, or won in a survival mission). Also the star rule.
class Timer : public Behaviour {
  CA_COMPONENT(Timer)
 public:
  static inline SceneSingleton<Timer> Instance;

  Ref<Text> timerLabel;
  float time = 0;      // elapsed run time, seconds
  float tempTime = 0;  // what the label shows: time left when timed, elapsed otherwise

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void resetTime() { time = 0; }
  // 1 to 3, from how much of the level's own time (bonuses aside) was left.
  int getStars() const;

  // "{0:00} : {1:00}": whole minutes, then whole seconds of the minute.
  static std::string Format(float seconds);

 private:
  static Level* level();
  void showLabel();
  bool reportedNoOutcome_ = false;
  // The label's last text and the whole minutes and seconds it was made of:
  // the text is made again only when they change (every step asks).
  std::string shown_;
  int shownMinutes_ = 0, shownSeconds_ = 0;
  bool hasShown_ = false;
};

}  // namespace ca

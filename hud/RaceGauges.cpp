/*
 * Fills the race labels from the live state of the cars. Start looks the level over once through
 * findRace, which settles whether this is a lap race and builds the meter for its path; Update
 * then writes the speed and, in a lap race only, hands over to showRace. Places come from
 * comparing one number per car, laps done plus the share of the current lap.
 */
#include "hud/RaceGauges.h"

#include <algorithm>
#include <cmath>

#include "drive/AiCarController.h"
#include "drive/CarController.h"
#include "drive/ChaseCamera.h"
#include "race/FinishPointMechanism.h"
#include "race/Level.h"
#include "race/LevelsManager.h"

namespace ca {

CA_REGISTER_COMPONENT(RaceGauges)

void RaceGauges::DeclareSchema(SchemaBuilder<RaceGauges>& s) {
  s.field("speedText", &RaceGauges::speedText)
      .field("lapText", &RaceGauges::lapText)
      .field("positionText", &RaceGauges::positionText)
      .field("lapPanel", &RaceGauges::lapPanel);
}

float RaceGauges::LapFraction(const std::vector<Vector3>& path, Vector3 lapLine, Vector3 at) {
  return LapMeter(path, lapLine).fraction(at);
}

void RaceGauges::Start() {
  findRace();
  if (lapPanel) lapPanel->SetActive(lapRace_);
}

// A lap race is a level with a lap line; its opponents' path measures how
// far round everyone is.
void RaceGauges::findRace() {
  LevelsManager* levels = LevelsManager::instance.get();
  Level* level = levels ? levels->currentModeLevel() : nullptr;
  // Everything found earlier is dropped first, so the early return below leaves no lap race
  // behind.
  lapRace_ = false;
  lap_ = LapMeter();
  nearLegs_.clear();
  if (!level || !level->gameObject().activeInHierarchy()) return;
  Vector3 lapLine;
  for (FinishPointMechanism* line : level->gameObject().GetComponentsInChildren<FinishPointMechanism>())
    if (!line->isfinishLineCorectChecker) {
      lapRace_ = true;
      lapLine = line->transform().position();
    }
  if (auto* path = level->gameObject().GetComponentInChildren<WaypointsContainer>()) lap_ = LapMeter(path->points(), lapLine);
}

void RaceGauges::set(const Ref<Text>& label, const std::string& text) {
  // This runs on every update, so the label is written only when its text differs.
  if (label && label->text != text) label->text = text;
}

void RaceGauges::Update() {
  ChaseCamera* camera = ChaseCamera::instance.get();
  CarController* car = camera && camera->target ? camera->target->GetComponent<CarController>() : nullptr;
  set(speedText, std::to_string(car ? static_cast<int>(std::lround(car->speed)) : 0));
  if (lapRace_) showRace();
}

void RaceGauges::showRace() {
  LevelsManager* levels = LevelsManager::instance.get();
  ChaseCamera* camera = ChaseCamera::instance.get();
  if (!levels || !camera || !camera->target) return;
  // At least 1, because std::clamp needs its upper bound no lower than its lower one; a recorded 0
  // reads "1/1".
  int laps = std::max(1, levels->currentLevelsNumbersOfLaps);
  set(lapText, std::to_string(std::clamp(levels->PlayerLaps, 1, laps)) + "/" + std::to_string(laps));
  // Laps done (lap-line crossings) and the share of the lap since the line.
  const std::vector<AiCarController*>& opponents = AiCarController::Woken();
  // Sized before any element's address is taken, as growing may move the elements. Opponent i
  // keeps slot i + 1 even while inactive.
  nearLegs_.resize(opponents.size() + 1, -1);  // the player's first
  // For example, 1 lap done and a quarter of the next gives 1.25. An opponent with currentLap 2,
  // halfway round, has 2 - 1 + 0.5 = 1.5 and is placed ahead.
  float mine = static_cast<float>(levels->PlayerLaps) + lap_.fraction(camera->target->transform().position(), &nearLegs_[0]);
  int place = 1, racers = 1;
  for (size_t i = 0; i < opponents.size(); ++i) {
    AiCarController* ai = opponents[i];
    if (!ai->gameObject().activeInHierarchy()) continue;
    ++racers;
    float theirs = static_cast<float>(ai->currentLap - 1) + lap_.fraction(ai->transform().position(), &nearLegs_[i + 1]);
    // Strictly greater, so a tie leaves the player in front.
    if (theirs > mine) ++place;
  }
  set(positionText, std::to_string(place) + "/" + std::to_string(racers));
}

}  // namespace ca

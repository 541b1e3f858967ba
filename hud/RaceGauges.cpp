#include "hud/RaceGauges.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {

// The distance along the closed path to the point of it nearest `at`, and the path's length.
std::pair<float, float> AlongPath(const std::vector<Vector3>& path, Vector3 at) {
  float best = std::numeric_limits<float>::max(), bestAlong = 0, walked = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    Vector3 a = path[i], b = path[(i + 1) % path.size()];
    Vector3 d = b - a;
    float len = d.magnitude();
    float t = len > 1e-4f ? std::clamp(Vector3::Dot(at - a, d) / (len * len), 0.0f, 1.0f) : 0.0f;
    float dist = (a + d * t - at).sqrMagnitude();
    if (dist < best) {
      best = dist;
      bestAlong = walked + t * len;
    }
    walked += len;
  }
  return {bestAlong, walked};
}

}  // namespace

float RaceGauges::LapFraction(const std::vector<Vector3>& path, Vector3 lapLine, Vector3 at) {
  if (path.size() < 2) return 0;
  auto [lineAlong, length] = AlongPath(path, lapLine);
  if (length <= 0) return 0;
  float along = AlongPath(path, at).first - lineAlong;
  if (along < 0) along += length;
  return std::min(along / length, std::nextafter(1.0f, 0.0f));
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
  lapRace_ = false;
  path_.clear();
  if (!level || !level->gameObject().activeInHierarchy()) return;
  for (FinishPointMechanism* line : level->gameObject().GetComponentsInChildren<FinishPointMechanism>())
    if (!line->isfinishLineCorectChecker) {
      lapRace_ = true;
      lapLine_ = line->transform().position();
    }
  if (auto* path = level->gameObject().GetComponentInChildren<WaypointsContainer>()) path_ = path->points();
}

void RaceGauges::set(const Ref<Text>& label, const std::string& text) {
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
  int laps = std::max(1, levels->currentLevelsNumbersOfLaps);
  set(lapText, std::to_string(std::clamp(levels->PlayerLaps, 1, laps)) + "/" + std::to_string(laps));
  // Laps done (lap-line crossings) and the share of the lap since the line.
  float mine = static_cast<float>(levels->PlayerLaps) + LapFraction(path_, lapLine_, camera->target->transform().position());
  int place = 1, racers = 1;
  for (AiCarController* ai : AiCarController::Woken()) {
    if (!ai->gameObject().activeInHierarchy()) continue;
    ++racers;
    float theirs = static_cast<float>(ai->currentLap - 1) + LapFraction(path_, lapLine_, ai->transform().position());
    if (theirs > mine) ++place;
  }
  set(positionText, std::to_string(place) + "/" + std::to_string(racers));
}

}  // namespace ca

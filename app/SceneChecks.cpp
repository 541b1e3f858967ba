/*
 * Inspects the race scene that is currently loaded and returns its faults as lines of text,
 * without changing the scene. LevelProblems examines one numbered level the way the chosen mode
 * uses it, while SceneProblems compares the scene's lists with the counts it is given. Both reach
 * the scene through LevelsManager::instance, so a scene has to be loaded before they can say
 * anything useful. CheckpointChain follows the nextPoint links from the start, and CheckChain then
 * works out from the last link why the walk ended.
 */
#include "app/SceneChecks.h"

#include <set>

#include "engine/object/GameObject.h"
#include "race/CheckPoint.h"
#include "race/Level.h"
#include "race/LevelsManager.h"
#include "vehicles/VehicleSpawner.h"

namespace ca {

namespace {

// Climbs from the object through its parents, so an object also counts as inside itself.
bool Inside(const GameObject& o, const GameObject& ancestor) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

std::string Named(const GameObject& o) { return "\"" + o.name + "\""; }

// The list argument serves only to name the list in the messages. Start points are numbered from 1
// there, so a null at index 0 reads as start point 1.
void CheckStartPoints(const Level& level, const char* list, std::vector<std::string>& problems) {
  if (level.LastKnownPosition.size() < 2)
    problems.push_back(std::string(list) + " entry " + Named(level.gameObject()) + " has " +
                       std::to_string(level.LastKnownPosition.size()) + " start points, fewer than two");
  for (size_t i = 0; i < level.LastKnownPosition.size(); ++i)
    if (!level.LastKnownPosition[i])
      problems.push_back(std::string(list) + " entry " + Named(level.gameObject()) + ": start point " + std::to_string(i + 1) + " is missing");
}

// Counts the starts itself before asking for the chain, because CheckpointChain returns the same
// empty result for no start and for several. Returning early on a wrong count also keeps
// chain.back() below from being called on an empty vector.
void CheckChain(GameObject& level, std::vector<std::string>& problems) {
  std::vector<CheckPoint*> all = level.GetComponentsInChildren<CheckPoint>(true);
  int starts = 0;
  for (CheckPoint* cp : all) starts += cp->isStartPoint;
  if (starts != 1) {
    problems.push_back(Named(level) + " has " + std::to_string(starts) + " start checkpoints, expected one");
    return;
  }
  // With exactly one start the chain holds at least that checkpoint, and each link in it has a
  // CheckPoint component, so the lookups below need no null test.
  std::vector<GameObject*> chain = CheckpointChain(level);
  for (GameObject* link : chain) {
    auto* cp = link->GetComponent<CheckPoint>();
    if (!cp->target) problems.push_back("checkpoint " + Named(*link) + " has no target");
    if (!CheckPoint::TriggerOf(*link)) problems.push_back("checkpoint " + Named(*link) + " has no trigger collider");
  }
  CheckPoint* last = chain.back()->GetComponent<CheckPoint>();
  if (last->isFinishPoint) {
    if (!last->nextPoint) problems.push_back("the finish " + Named(*chain.back()) + " has nothing to show when reached (nextPoint)");
    return;
  }
  // The remaining tests follow the order in which CheckpointChain gives up, so the last branch is
  // left with a checkpoint already visited. For A to B to A the chain is A, B; the next point of B
  // is A, and the loop is reported at A.
  if (!last->nextPoint)
    problems.push_back("the chain ends at " + Named(*chain.back()) + " without reaching a finish");
  else if (!Inside(*last->nextPoint, level))
    problems.push_back("the chain leaves the level at " + Named(*chain.back()));
  else if (!last->nextPoint->GetComponent<CheckPoint>())
    problems.push_back("the next point of " + Named(*chain.back()) + " is not a checkpoint");
  else
    problems.push_back("the chain loops back at " + Named(*last->nextPoint) + " without reaching a finish");
}

}  // namespace

// Returns an empty chain on a second start checkpoint, and also when there is none, since cp then
// stays null and the walk does not begin.
std::vector<GameObject*> CheckpointChain(GameObject& level) {
  std::vector<GameObject*> chain;
  CheckPoint* cp = nullptr;
  for (CheckPoint* c : level.GetComponentsInChildren<CheckPoint>(true))
    if (c->isStartPoint) {
      if (cp) return {};
      cp = c;
    }
  // Ends the walk when a link comes up again, which would otherwise go round forever: A to B to C
  // to B gives A, B, C.
  std::set<const GameObject*> seen;
  while (cp && seen.insert(&cp->gameObject()).second) {
    chain.push_back(&cp->gameObject());
    if (cp->isFinishPoint || !cp->nextPoint || !Inside(*cp->nextPoint, level)) break;
    // Becomes null when the next object has no CheckPoint, which ends the loop with the current
    // link as the last one.
    cp = cp->nextPoint->GetComponent<CheckPoint>();
  }
  return chain;
}

// A missing manager or list entry returns at once, because everything after it reads through that
// pointer; other faults are gathered so that one call reports them together.
std::vector<std::string> LevelProblems(MConstants::GAME_MODES mode, int number) {
  std::vector<std::string> problems;
  LevelsManager* manager = LevelsManager::instance.get();
  if (!manager) return {"the race scene has no LevelsManager"};
  Level* level = LevelsManager::Entry(manager->Levels, number);
  if (!level) return {"Levels has no entry " + std::to_string(number)};
  CheckStartPoints(*level, "Levels", problems);

  // Free driving follows no checkpoints, so this mode returns before the chain is checked.
  if (mode == MConstants::GAME_MODES::FREE) {
    if (!manager->freeModeLevel) problems.push_back("freeModeLevel is not set");
    else if (!manager->freeModeLevel->activeInHierarchy()) problems.push_back("the free-driving area did not switch on");
    if (!manager->freeModeSpawnPoint) problems.push_back("freeModeSpawnPoint is not set");
    return problems;
  }
  Level* course = level;
  if (mode == MConstants::GAME_MODES::MEGA) {
    course = LevelsManager::Entry(manager->MegaLevels, number);
    if (!course) return {"MegaLevels has no entry " + std::to_string(number)};
    CheckStartPoints(*course, "MegaLevels", problems);
    // Compares the MEGA course with the Levels entry of the same number: a course with 3 start
    // points beside a level with 4 is reported, while equal or larger counts pass.
    if (course->LastKnownPosition.size() < level->LastKnownPosition.size())
      problems.push_back("MegaLevels entry " + Named(course->gameObject()) + " has fewer start points than Levels entry " +
                         Named(level->gameObject()));
  }
  if (!course->gameObject().activeInHierarchy()) problems.push_back("level " + Named(course->gameObject()) + " did not switch on");
  CheckChain(course->gameObject(), problems);
  return problems;
}

std::vector<std::string> SceneProblems(int totalLevels, int garageCars) {
  std::vector<std::string> problems;
  LevelsManager* manager = LevelsManager::instance.get();
  if (!manager) return {"the race scene has no LevelsManager"};
  // A list may be longer than the menus need but not shorter: for 15 levels, 14 entries are
  // reported and 16 pass. Null entries are reported wherever they stand, including past
  // totalLevels.
  auto covers = [&](const std::vector<Ref<Level>>& list, const char* name) {
    if (static_cast<int>(list.size()) < totalLevels)
      problems.push_back(std::string(name) + " has " + std::to_string(list.size()) + " entries for " +
                         std::to_string(totalLevels) + " levels");
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]) problems.push_back(std::string(name) + " entry " + std::to_string(i + 1) + " is missing");
  };
  covers(manager->Levels, "Levels");
  covers(manager->MegaLevels, "MegaLevels");
  if (manager->megaTextures.empty()) problems.push_back("megaTextures is empty");
  if (manager->megaBaseTextures.size() < manager->megaTextures.size())
    problems.push_back("megaBaseTextures has fewer entries than megaTextures");
  // Textures pair up by index, and the size test comes before the base list is indexed. With 3
  // textures and 2 base textures, pair 3 is reported here in addition to the line about the sizes.
  for (size_t i = 0; i < manager->megaTextures.size(); ++i)
    if (!manager->megaTextures[i] || i >= manager->megaBaseTextures.size() || !manager->megaBaseTextures[i])
      problems.push_back("mega texture pair " + std::to_string(i + 1) + " is incomplete");
  if (!manager->megaMaterial || !manager->megaBaseMaterial) problems.push_back("megaMaterial or megaBaseMaterial is not set");

  VehicleSpawner* spawner = VehicleSpawner::instance.get();
  if (!spawner) {
    problems.push_back("the race scene has no VehicleSpawner");
    return problems;
  }
  // Unlike the level lists, a car list has to match the garage exactly, so a surplus car is
  // reported as well as a lacking one.
  auto cars = [&](const std::vector<Ref<CarController>>& list, const char* name) {
    if (static_cast<int>(list.size()) != garageCars)
      problems.push_back(std::string(name) + " has " + std::to_string(list.size()) + " cars for " + std::to_string(garageCars) +
                         " garage cars");
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]) problems.push_back(std::string(name) + " entry " + std::to_string(i + 1) + " is missing");
  };
  cars(spawner->selectableVehicles, "selectableVehicles");
  cars(spawner->spVehicles, "spVehicles");
  return problems;
}

}  // namespace ca

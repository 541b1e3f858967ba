#pragma once
#include <string>
#include <vector>

#include "core/MConstants.h"

namespace ca {

class GameObject;

// What the loaded race scene must hold for a run in `mode` at level
// `number`: the level in the list that mode reads, its start points (a MEGA
// course at least as many as its level), a checkpoint chain from one start
// checkpoint to a finish inside the level, each link with a target and a
// trigger; the free-driving area and its spawn point in FREE mode. Each
// problem is one line; none means the level is sound.
std::vector<std::string> LevelProblems(MConstants::GAME_MODES mode, int number);

// What the whole scene must hold: level lists covering every level number
// the menus offer (`totalLevels`), car lists one entry per garage car
// (`garageCars`), and mega texture lists that pair up.
std::vector<std::string> SceneProblems(int totalLevels, int garageCars);

// The chain of checkpoints in `level` from its start checkpoint, in order;
// empty when there is no single start checkpoint.
std::vector<GameObject*> CheckpointChain(GameObject& level);

}  // namespace ca

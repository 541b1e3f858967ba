// A record whose values are well-formed but impossible (stars beyond 3,
// negative gold, a car, environment or level beyond its list) loads as it is
// and stays so in the file; every read that shows or indexes them is clamped.
#include <gtest/gtest.h>

#include "core/PlayerDataController.h"
#include "core/RecordBounds.h"
#include "core/save/SaveCodec.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using namespace ca;
using save::SaveCodec;

namespace {

// Each impossible number can be judged against a list sized here: car 99 against 5 cars,
// environment -3 against 3 environments, and level 400 against the 15 star entries.
PlayerDataSerializeable Impossible() {
  PlayerDataSerializeable p;
  p.PlayerGold = -50;
  p.PlayerCash = INT32_MIN;
  p.CurrentSelectedVehicle = 99;
  p.CurrentEnvironment = -3;
  p.currentSelectLevel = 400;
  p.LastUnlockedLevel = 0;
  p.CarsList.resize(5);
  p.envioronmentList.resize(3);
  // Stars are looked up by a level that counts from 1, so level 1 reads the 7, level 2 the -2 and
  // level 3 the 3. Level 16 is the first one beyond these fifteen entries.
  p.StarsList = {7, -2, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return p;
}

TEST(ImpossibleRecord, LoadsAsItIsAndReadsClamped) {
  TempDir data;
  DataFolder::Set(data.path());
  // The data folder is set and the file written before the scene loads, because the controller's
  // record is compared with this file straight afterwards.
  TempDir::Write(data / "GameState.Gd", SaveCodec::Encode(Impossible()));
  // Kept from before the load, so the later comparison catches a byte changed either by loading or
  // by saving.
  const std::vector<uint8_t> before = TempDir::Read(data / "GameState.Gd");
  Engine engine{Engine::Settings{CA_CONTENT_DIR}};
  engine.scenes().loadNow("UIScene");
  const PlayerDataSerializeable& p = *PlayerDataController::Instance->playerData;
  EXPECT_EQ(p, Impossible()) << "kept as the file holds it";
  PlayerDataController::Instance->Save();
  EXPECT_EQ(TempDir::Read(data / "GameState.Gd"), before) << "and saved back unchanged";

  // An index into an empty list has no valid answer; the row for no cars expects 0, so callers
  // still have to check for emptiness before indexing.
  const struct {
    const char* what;
    long long read, expected;
  } reads[] = {
      {"stars of 7", RecordBounds::Stars(p, 1), 3},
      {"stars of -2", RecordBounds::Stars(p, 2), 0},
      {"stars of 3", RecordBounds::Stars(p, 3), 3},
      {"a level beyond the star list", RecordBounds::Stars(p, 16), 0},
      {"level 0", RecordBounds::Stars(p, 0), 0},
      {"gold of -50", RecordBounds::Gold(p), 0},
      {"the least cash", RecordBounds::Cash(p), 0},
      {"car 99 of 5", static_cast<long long>(RecordBounds::CarIndex(p, p.CarsList.size())), 4},
      {"any car of none", static_cast<long long>(RecordBounds::CarIndex(p, 0)), 0},
      {"environment -3 of 3", static_cast<long long>(RecordBounds::EnvironmentIndex(p, p.envioronmentList.size())), 0},
      {"level 400 of 15", RecordBounds::Level(p.currentSelectLevel, 15), 15},
      {"level 0 of 15", RecordBounds::Level(p.LastUnlockedLevel, 15), 1},
  };
  for (const auto& r : reads) EXPECT_EQ(r.read, r.expected) << r.what;
}

// The sums must stop at the limit instead of overflowing, which is undefined for int. INT32_MAX -
// 100 plus 150 would pass the limit by 50, and 0 less INT32_MIN would be one above INT32_MAX, so
// both expect INT32_MAX. Debt itself is allowed: -50 less 500 is -550.
TEST(ImpossibleRecord, ABalancePlusARewardOrLessAPriceHoldsAtTheIntLimits) {
  const struct {
    const char* what;
    int (*op)(int, int);
    int balance, amount, expected;
  } cases[] = {
      {"a reward", RecordBounds::Add, 100, 150, 250},
      {"a reward on the most gold", RecordBounds::Add, INT32_MAX, 150, INT32_MAX},
      {"a reward just below the limit", RecordBounds::Add, INT32_MAX - 100, 150, INT32_MAX},
      {"a reward on the least gold", RecordBounds::Add, INT32_MIN, 150, INT32_MIN + 150},
      {"a price into debt", RecordBounds::Subtract, -50, 500, -550},
      {"a price on the least gold", RecordBounds::Subtract, INT32_MIN + 10, 500, INT32_MIN},
      {"the least price a record may hold", RecordBounds::Subtract, 0, INT32_MIN, INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op(c.balance, c.amount), c.expected) << c.what;
}

}  // namespace

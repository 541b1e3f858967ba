// The rewarded-video bridge over the publisher SDK's stand-in and the real
// native message queue: one pending action, run once when a reward arrives
// between frames, keys that end with their scene.
#include <regex>

#include "ads/EventEx.h"
#include "ads/EventUnRegisterBehaviour.h"
#include "ads/HouseAds.h"
#include "ads/VideoEvent.h"
#include "AdsWorld.h"
#include "engine/ui/Button.h"

using namespace ca;

namespace {

// The tests choose by the AdAnswer given to StartSdk whether a video pays by itself, and play the
// native side through Receiver where it doesn't.
class RewardBridge : public AdsWorld {};

TEST_F(RewardBridge, TheRewardArrivesBetweenFramesAndRunsTheActionOnce) {
  StartSdk(AdAnswer::Reward);
  int runs = 0;
  RewardManager::ShowRewardAD([&] { ++runs; });
  EXPECT_EQ(runs, 0) << "nothing runs inside the request";
  EXPECT_TRUE(RewardManager::rewardPending());
  ASSERT_NE(GameObject::Find(RewardManager::GUID), nullptr) << "the host object of this scene";
  ASSERT_EQ(Receiver().Keys().size(), 1u);
  std::string key = Receiver().Keys().front();
  // The key has the usual text form of a GUID: lower-case hex digits in groups of 8, 4, 4, 4 and
  // 12.
  EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << key;

  // The reward was queued by the request; this frame delivers it and runs the action.
  Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(RewardManager::rewardPending());

  // A second reward message for the same key finds no action.
  NativeMessages::Post(PublisherSdk::ObjectName, "OnRewardedVideoAdSuccess", key);
  Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(AdRequests::rewarded, 1);
  EXPECT_EQ(NativeCalls("ShowRewardedVideoAd"), 1);
}

// Keys and actions are not paired. Each request registers a key of its own, but there is one slot
// for the action, and the second request takes it over from the first.
TEST_F(RewardBridge, OfTwoRequestsOnlyTheSecondActionWaitsAndAnyKeyOfTheSceneRunsIt) {
  StartSdk(AdAnswer::Refuse);  // neither video pays by itself
  int first = 0, second = 0;
  RewardManager::ShowRewardAD([&] { ++first; });
  RewardManager::ShowRewardAD([&] { ++second; });
  Frame();
  EXPECT_EQ(first + second, 0) << "a refused video sends nothing";
  std::vector<std::string> keys = Receiver().Keys();
  ASSERT_EQ(keys.size(), 2u) << "each request keeps its key for the scene";
  EXPECT_EQ(GameObject::Find(RewardManager::GUID)->GetComponents<EventUnRegisterBehaviour>().size(), 2u)
      << "one unregistration per request";

  Receiver().OnRewardedVideoAdSuccess(keys[0]);  // the older video's key
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  Receiver().OnRewardedVideoAdSuccess(keys[1]);
  EXPECT_EQ(second, 1) << "the action ran once";
}

// The first frame delivers the outer reward, whose action makes the inner request. The slot is
// cleared after that action returns, so the inner reward has nothing left to run when it arrives
// in the second frame.
TEST_F(RewardBridge, AnActionThatAsksAgainLeavesNothingPending) {
  StartSdk(AdAnswer::Reward);
  int inner = 0;
  RewardManager::ShowRewardAD([&] { RewardManager::ShowRewardAD([&] { ++inner; }); });
  Frame();
  Frame();
  EXPECT_FALSE(RewardManager::rewardPending()) << "the new request is dropped with the finished one";
  EXPECT_EQ(inner, 0);
}

TEST_F(RewardBridge, AfterASceneChangeAnOldKeyOnlyWarnsAndTheNextRequestMakesANewHost) {
  StartSdk(AdAnswer::Refuse);
  int runs = 0;
  RewardManager::ShowRewardAD([&] { ++runs; });
  // Kept before the change, because the receiver forgets the key together with the scene's host
  // object.
  std::string oldKey = Receiver().Keys().front();

  ChangeScene("Second");
  EXPECT_EQ(GameObject::Find(RewardManager::GUID), nullptr);
  EXPECT_TRUE(Receiver().Keys().empty()) << "the host's unregistrations ran with the scene";
  EXPECT_TRUE(RewardManager::rewardPending()) << "the action itself outlives the scene";

  LogCapture log;
  NativeMessages::Post(PublisherSdk::ObjectName, "OnRewardedVideoAdSuccess", oldKey);
  Frame();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(log.contains("warning: NativeMsgReceiver: no event registered for key \"" + oldKey + "\""));

  // Adds 10 instead of 1 so the total tells the actions apart: 10 means the new one alone ran, 11
  // would mean the old one ran as well.
  RewardManager::ShowRewardAD([&] { runs += 10; });
  EXPECT_NE(GameObject::Find(RewardManager::GUID), nullptr);
  Receiver().OnRewardedVideoAdSuccess(Receiver().Keys().front());
  EXPECT_EQ(runs, 10);
}

TEST_F(RewardBridge, WithoutTheSdkARequestLogsAnErrorAndItsActionStaysPending) {
  LogCapture log;
  int runs = 0;
  RewardManager::ShowRewardAD([&] { ++runs; });
  Frame();
  EXPECT_TRUE(log.contains("error: RewardManager: the publisher SDK has not started: no ad component"));
  EXPECT_TRUE(RewardManager::rewardPending());
  // Runs the waiting action directly, without a key or a receiver, which shows it was kept intact
  // after the failed request.
  RewardManager::GetRewardGlobal();
  EXPECT_EQ(runs, 1);
}

TEST_F(RewardBridge, TheReceiverRefusesEmptyAndTakenKeysAndWarnsOnUnknownOnes) {
  StartSdk(AdAnswer::Reward);
  NativeMsgReceiver& receiver = Receiver();
  int calls = 0;
  auto count = [&](const std::string&) { ++calls; };
  EXPECT_FALSE(receiver.AddEvent("", count));
  EXPECT_TRUE(receiver.AddEvent("k", count));
  // The refused handler must not be stored either: "k" is answered once below, so calls ends at 1
  // and not 2.
  EXPECT_FALSE(receiver.AddEvent("k", count));
  LogCapture log;
  receiver.OnRewardedVideoAdSuccess("");
  receiver.OnRewardedVideoAdSuccess("nobody");
  EXPECT_EQ(log.count("warning: NativeMsgReceiver"), 2);
  receiver.OnRewardedVideoAdSuccess("k");
  EXPECT_EQ(calls, 1);
  receiver.RemoveEvent("k");
  receiver.OnRewardedVideoAdSuccess("k");
  EXPECT_EQ(calls, 1);
}

// Posting to a missing object raises no complaint until the frame that delivers the message; the
// second frame shows that the engine still runs.
TEST_F(RewardBridge, AMessageToAMissingObjectIsLoggedAndTheGameGoesOn) {
  LogCapture log;
  NativeMessages::Post("NoSuchHost", "OnRewardedVideoAdSuccess", "k");
  Frame();
  EXPECT_TRUE(log.contains("no such object"));
  Frame();
}

TEST_F(RewardBridge, ObjectKeysJoinTheInstanceIdAndTheArgument) {
  StartSdk(AdAnswer::Reward);
  GameObject& thing = *GameObject::Find("Thing");
  std::string got;
  EventEx::RegisterEvent(thing, thing, "revive", [&](const std::string& key) { got = key; });
  // An instance index of 12, for example, would give "12revive".
  std::string key = std::to_string(thing.id().index) + "revive";
  EXPECT_TRUE(Receiver().HasEvent(key));
  EventEx::SendVedioEvent(thing, thing, "revive");
  Frame();
  EXPECT_EQ(got, key);
}

// The house ad a player watches: five real seconds, even while the game
// creeps at a thousandth of its speed; closing it early pays nothing.
TEST_F(RewardBridge, TheHouseVideoPaysWhenWatchedToTheEndAndNotWhenClosedEarly) {
  StartSdk(AdAnswer::House);
  HouseAds& house = *PublisherSdk::Ad->gameObject().GetComponent<HouseAds>();
  // Four seconds of frames move game time by only 0.004 seconds at this scale, so the video can
  // only get ahead on unscaled time.
  Time::timeScale = 0.001f;
  int runs = 0;

  RewardManager::ShowRewardAD([&] { ++runs; });
  EXPECT_TRUE(house.videoShowing());
  for (int i = 0; i < 60 * 4; ++i) Frame();
  EXPECT_TRUE(house.videoShowing()) << "four seconds in";
  // Four of five seconds is 0.8 of the bar; the lower bound leaves room for rounding.
  EXPECT_GT(house.videoBar->fillAmount, 0.75f);
  house.videoPanel->transform().Find("Close")->gameObject().GetComponent<Button>()->Click();
  // Takes the total to six seconds, past the full length, so a video that kept running after Close
  // would have paid by now.
  for (int i = 0; i < 60 * 2; ++i) Frame();
  EXPECT_FALSE(house.videoShowing());
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(RewardManager::rewardPending());

  // Replaces the action left waiting by the closed video, so one reward brings runs to 1 and not
  // 2.
  RewardManager::ShowRewardAD([&] { ++runs; });
  // Five seconds of frames and two to spare, for rounding and for the queued reward to arrive.
  for (int i = 0; i < 60 * 5 + 2; ++i) Frame();
  EXPECT_FALSE(house.videoShowing());
  EXPECT_EQ(runs, 1);
}

}  // namespace

#pragma once
// The real menu scene on the real engine, with a progress store over a save
// file in a temporary data folder: a test enters the scene, changes the
// record as an earlier run would have, enters again and taps its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "ads/AdRequests.h"
#include "ads/PromoDataController.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/StringTable.h"
#include "drive/VehicleSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/base/Random.h"
#include "engine/input/Taps.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "support/ObjectPath.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "support/TempDir.h"

class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ca::DataFolder::Set(data.path());
    ca::MConstants::CurrentGameMode = ca::MConstants::GAME_MODES::MEGA;
    ca::MConstants::CurrentLevelNumber = 1;
    ca::MainMenuManager::isRankUp = false;
    ca::OutOfCashMenu::isCarBuy = false;
    ca::AudioListener::volume = 1;
    ca::VehicleSettings::SetControlChoice(0);
    ca::VehicleSettings::behaviorType = static_cast<int>(ca::BehaviorType::Racing);
    ca::AdRequests::Reset();
    language_ = ca::StringTable::current();
    ca::StringTable::SetLanguage(ca::Language::en);
    ca::Random::InitState(1);
  }
  void TearDown() override {
    engine.reset();
    ca::StringTable::SetLanguage(language_);
  }

  // The menu scene loaded (again): the stores wake on the first entry and
  // keep their records after it.
  void Enter() {
    if (!engine) engine = std::make_unique<ca::Engine>(ca::Engine::Settings{content});
    engine->scenes().loadNow("UIScene");
  }
  void Frame() { engine->runFrame(1 / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  ca::PlayerDataSerializeable& record() { return *ca::PlayerDataController::Instance->playerData; }
  ca::MainMenuManager& nav() { return *ca::MainMenuManager::Instance; }

  static ca::GameObject& Obj(const std::string& path) { return ObjectAt(path); }
  static bool Shown(const std::string& path) { return Obj(path).activeInHierarchy(); }
  static bool Tap(const std::string& path) { return ca::Taps::Tap(Obj(path)); }
  template <class T>
  static T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  // The unrewarded ads the menus asked the ad manager for since the last ForgetAds().
  struct Ads {
    int white = 0, black = 0, box = 0;
    bool operator==(const Ads&) const = default;
    friend void PrintTo(const Ads& a, std::ostream* os) {
      *os << "white " << a.white << ", black " << a.black << ", box " << a.box;
    }
  };
  static Ads AdsAsked() { return {ca::AdRequests::white, ca::AdRequests::black, ca::AdRequests::box}; }
  static void ForgetAds() { ca::AdRequests::Reset(); }

  static constexpr const char* Canvas = "MenuCanvas";
  static std::string Menu(const std::string& rest) { return std::string("MenuCanvas/Menus/") + rest; }
  static std::string Popup(const std::string& rest) { return std::string("MenuCanvas/Popups/") + rest; }
  // Level button `n` of the level selection, or a part of it.
  static std::string Level(int n, const std::string& part = "") {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", n);
    return Menu("EnvironmentSelection/Levels/") + name + (part.empty() ? "" : "/" + part);
  }
  // Its stars as shown: '*' lit, '.' not.
  static std::string Stars(int n) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += Get<ca::Image>(Level(n, "Stars/Star" + std::to_string(i))).sprite.name() == "StarOn" ? '*' : '.';
    return s;
  }

  TempDir data;
  std::filesystem::path content = CA_CONTENT_DIR;
  std::unique_ptr<ca::Engine> engine;

 private:
  ca::Language language_{};
};

// Links the game opens, recorded by a stand-in opener program.
class OpenedLinks {
 public:
  OpenedLinks() {
    std::filesystem::path opener = dir_ / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log().string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ca::Application::SetUrlOpener(opener.string());
  }
  ~OpenedLinks() { ca::Application::SetUrlOpener("xdg-open"); }
  // The links opened so far, once `count` of them arrived (or after 10 s), sorted:
  // each opener runs on its own, so under load a later one can write first.
  std::vector<std::string> await(size_t count) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
      lines.clear();
      std::ifstream in(log());
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

 private:
  std::filesystem::path log() const { return dir_ / "opened.txt"; }
  TempDir dir_;
};

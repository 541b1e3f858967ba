/*
 * Polls three developer keys and acts on at most one of them per update, P before R before S.
 * While developerKeys is false it does nothing.
 */
#include "hud/ScreenShotTaker.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/time/Time.h"

namespace ca {

CA_REGISTER_COMPONENT(ScreenShotTaker)

void ScreenShotTaker::DeclareSchema(SchemaBuilder<ScreenShotTaker>&) {}

std::string ScreenShotTaker::FileName(const std::tm& local) {
  char name[64];
  // std::tm counts years from 1900 and months from 0, so tm_year 125 and tm_mon 0 become
  // "2025-01". Zero padding makes the names sort by time.
  std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return name;
}

void ScreenShotTaker::Update() {
  if (!developerKeys) return;
  if (Input::GetKeyDown(KeyCode::P)) {
    Time::timeScale = PausedScale;
  } else if (Input::GetKeyDown(KeyCode::R)) {
    Time::timeScale = 1;
  } else if (Input::GetKeyDown(KeyCode::S)) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The name is only as fine as a second, so two shots within the same second share one path.
    auto file = DataFolder::path() / FileName(local);
    if (ScreenCapture::CaptureScreenshot(file, SuperSize))
      Log::Info("ScreenShotTaker: saved " + file.string());
    else
      Log::Error("ScreenShotTaker: could not save " + file.string());
  }
}

}  // namespace ca

#pragma once
#include <ctime>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// Developer keys, live only in a run started with them (--dev-keys): P
// nearly stops time, R restores it, S saves a screenshot at four times the
// screen's size into the data folder, named by the local time.
class ScreenShotTaker : public Behaviour {
  CA_COMPONENT(ScreenShotTaker)
 public:
  static inline bool developerKeys = false;
  static constexpr float PausedScale = 0.0001f;
  static constexpr int SuperSize = 4;

  void Update() override;
  // "yyyy-MM-dd_HH-mm-ss.png" of a local time.
  static std::string FileName(const std::tm& local);
};

}  // namespace ca

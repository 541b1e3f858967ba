#pragma once

namespace ca {

// The frame's clock, written by the engine and read by everyone. deltaTime is
// scaled by timeScale (and is the fixed step inside FixedUpdate).
struct Time {
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  // The longest frame the game clock accepts; slower frames run in slow motion.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float time = 0;  // game time: sum of scaled frame times
  static inline double timeAsDouble = 0;
  static inline float fixedTime = 0;
  static inline float unscaledTime = 0;
  static inline double unscaledTimeAsDouble = 0;
  static inline float realtimeSinceStartup = 0;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    maximumDeltaTime = 1.0f / 3.0f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
    timeAsDouble = unscaledTimeAsDouble = 0;
    frameCount = 0;
    inFixedTimeStep = false;
  }
};

}  // namespace ca

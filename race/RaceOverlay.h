#pragma once

namespace ca {

// What the race asks of the race scene's overlay (the HUD): show how a run
// ends, show it afresh after a revive, and offer extra time. The race
// decides; the overlay only shows. The overlay registers itself while it lives.
class RaceOverlay {
 public:
  virtual ~RaceOverlay() = default;
  virtual void ShowResult() = 0;
  virtual void ShowRevive() = 0;
  // The run goes on after a revive: full health again.
  virtual void Revived() = 0;
  // Shows the add-time prompt; false when the overlay has none.
  virtual bool OfferTime() = 0;
  // Whether the add-time prompt is up, and taking what it offers.
  virtual bool TimeOffered() const = 0;
  virtual void AddTime() = 0;

  // The overlay of the loaded race scene, or null.
  static RaceOverlay* Current() { return current_; }
  static void Register(RaceOverlay* overlay) { current_ = overlay; }
  static void Unregister(RaceOverlay* overlay) {
    if (current_ == overlay) current_ = nullptr;
  }

 private:
  static inline RaceOverlay* current_ = nullptr;
};

}  // namespace ca

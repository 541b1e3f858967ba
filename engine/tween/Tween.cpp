/*
 * Queues moves and scalings as entries in one shared list and plays them a step per frame. The
 * static calls append entries or mark them done; frameStart advances the live ones, sends the
 * completion message and alone erases entries. Because of that split, operations may start or stop
 * tweens while frameStart is still walking the list.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/base/Systems.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace ca {

TweenRunner& TweenRunner::get() { return Systems::get().owned<TweenRunner>(); }

void Tween::MoveTo(GameObject& target, const Transform& goal, float time, EaseType ease, float delay,
                   const std::string& onComplete) {
  MoveTo(target, goal.position(), time, ease, delay, onComplete);
}

void Tween::MoveTo(GameObject& target, Vector3 worldPosition, float time, EaseType ease, float delay,
                   const std::string& onComplete) {
  TweenRunner::get().entries_.push_back(
      {Ref<GameObject>(&target), TweenRunner::Kind::Move, {}, worldPosition, time, delay, 0, ease, onComplete});
}

void Tween::ScaleFrom(GameObject& target, Vector3 from, float time, EaseType ease, float delay) {
  auto& entries = TweenRunner::get().entries_;
  Vector3 to = target.transform().localScale();
  // Asked again mid-way (an object enabled twice quickly): aim at the first goal, not the half-grown scale.
  for (auto& e : entries)
    if (e.target.get() == &target && e.kind == TweenRunner::Kind::Scale && !e.done) {
      to = e.to;
      // Marked rather than erased, so indices stay valid if this runs from a completion message
      // inside frameStart.
      e.done = true;
    }
  // Applied now, not when the delay ends, so the object waits at the starting scale instead of
  // showing at full size first.
  target.transform().setLocalScale(from);
  entries.push_back({Ref<GameObject>(&target), TweenRunner::Kind::Scale, from, to, time, delay, 0, ease, {}});
}

void Tween::Stop(GameObject& target) {
  for (auto& e : TweenRunner::get().entries_)
    if (e.target.get() == &target) e.done = true;
}

int Tween::Count(const GameObject& target) {
  const auto& entries = TweenRunner::get().entries_;
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const auto& e) { return !e.done && e.target.get() == &target; }));
}

bool TweenRunner::advance(Entry& e, float dt) {
  GameObject& o = *e.target;
  e.elapsed += dt;
  if (e.elapsed < e.delay) return false;
  if (!e.started) {
    e.started = true;
    // Read only once the delay is over, so a delayed move starts from wherever the object has got
    // to by then.
    if (e.kind == Kind::Move) e.from = o.transform().position();
  }
  // With delay 0.5 and time 2, an elapsed 1.5 gives progress 0.5. A time of zero or less arrives
  // on the first step after the delay.
  float progress = e.time > 0 ? (e.elapsed - e.delay) / e.time : 1.0f;
  bool arrived = progress >= 1.0f;
  // Arrival uses the goal itself, so overshoot and rounding in the curve leave no error.
  Vector3 value = arrived ? e.to : e.from + (e.to - e.from) * Ease(e.ease, progress);
  if (e.kind == Kind::Move)
    o.transform().setPosition(value);
  else
    o.transform().setLocalScale(value);
  return arrived;
}

void TweenRunner::frameStart() {
  size_t n = entries_.size();  // tweens started by a completion begin next frame
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].done || !entries_[i].target) continue;
    // Elapsed time stands still here, so an inactive object's delay is paused as well.
    if (!entries_[i].target->activeInHierarchy()) continue;
    if (!advance(entries_[i], Time::deltaTime)) continue;
    // Set before the message goes out, so Count no longer includes this tween when the operation
    // asks.
    entries_[i].done = true;
    if (!entries_[i].onComplete.empty()) {
      Ref<GameObject> target = entries_[i].target;
      std::string operation = entries_[i].onComplete;
      target->SendMessage(operation);  // may add tweens, moving entries_
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return e.done || !e.target; });
}

}  // namespace ca

/*
 * Creates tweens and advances them once per frame. The static factories wrap a target's getter and
 * setter in functions over Vec4 and hand them to TweenRunner::Add, which owns the state; the
 * returned handle only points at it, and its chained calls write settings that Tick reads later.
 * Tick waits out the delay, takes the start value, then sets the eased value until the end. Ending
 * or killing a tween just marks its state finished, and Tick frees it at the end of its pass, so a
 * handle must not be used after that.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
TweenRunner& Runner() {
  return Engine::Current().tweens();
}

// Tweens one component and leaves the others alone: set reads the whole vector anew and replaces a
// single entry, so a MoveX and a MoveY on one transform can run together. The number travels in x
// of the Vec4, whichever axis it is for. Tick and From test the target before calling set, so ref
// is used unchecked.
Tween Axis(Transform& t, int axis, float to, float duration, bool scale) {
  Ref<Transform> ref(t);
  auto get = [ref, axis, scale]() {
    Vec3 v = scale ? ref->localScale() : ref->position();
    return Vec4(v[axis], 0, 0, 0);
  };
  auto set = [ref, axis, scale](const Vec4& v) {
    if (scale) {
      Vec3 s = ref->localScale();
      s[axis] = v.x;
      ref->SetLocalScale(s);
    } else {
      Vec3 p = ref->position();
      p[axis] = v.x;
      ref->SetPosition(p);
    }
  };
  return Tween(&Runner().Add(t, get, set, Vec4(to, 0, 0, 0), duration));
}
}  // namespace

Tween& Tween::Delay(float seconds) {
  state_->delay = seconds;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  state_->ease = ease;
  return *this;
}
Tween& Tween::Unscaled(bool value) {
  state_->unscaled = value;
  return *this;
}
Tween& Tween::From(const Vec3& value) {
  state_->from = Vec4(value, 0);
  state_->fromGiven = true;
  // Applied right away, so the target does not show its old value during the delay or until the
  // first Tick.
  if (state_->target) state_->set(state_->from);
  return *this;
}
Tween& Tween::From(float value) {
  state_->from = Vec4(value, 0, 0, 0);
  state_->fromGiven = true;
  if (state_->target) state_->set(state_->from);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  state_->onComplete = std::move(fn);
  return *this;
}

Tween Tween::Scale(Transform& target, const Vec3& to, float duration) {
  Ref<Transform> ref(target);
  return Tween(&Runner().Add(
      target, [ref] { return Vec4(ref->localScale(), 0); },
      [ref](const Vec4& v) { ref->SetLocalScale(Vec3(v)); }, Vec4(to, 0), duration));
}
Tween Tween::ScaleX(Transform& target, float to, float duration) {
  return Axis(target, 0, to, duration, true);
}
Tween Tween::Move(Transform& target, const Vec3& worldTo, float duration) {
  Ref<Transform> ref(target);
  return Tween(&Runner().Add(
      target, [ref] { return Vec4(ref->position(), 0); },
      [ref](const Vec4& v) { ref->SetPosition(Vec3(v)); }, Vec4(worldTo, 0), duration));
}
Tween Tween::MoveLocal(Transform& target, const Vec3& to, float duration) {
  Ref<Transform> ref(target);
  return Tween(&Runner().Add(
      target, [ref] { return Vec4(ref->localPosition(), 0); },
      [ref](const Vec4& v) { ref->SetLocalPosition(Vec3(v)); }, Vec4(to, 0), duration));
}
Tween Tween::MoveX(Transform& t, float to, float d) {
  return Axis(t, 0, to, d, false);
}
Tween Tween::MoveY(Transform& t, float to, float d) {
  return Axis(t, 1, to, d, false);
}
Tween Tween::MoveZ(Transform& t, float to, float d) {
  return Axis(t, 2, to, d, false);
}

Tween Tween::Color(Object& target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                   const Vec4& to, float duration) {
  return Tween(&Runner().Add(target, std::move(get), std::move(set), to, duration));
}

Tween Tween::Value(Object& target, std::function<float()> get, std::function<void(float)> set,
                   float to, float duration) {
  return Tween(&Runner().Add(
      target, [get] { return Vec4(get(), 0, 0, 0); }, [set](const Vec4& v) { set(v.x); },
      Vec4(to, 0, 0, 0), duration));
}

void Tween::Kill(const Object& target) {
  Runner().Kill(target);
}

TweenState& TweenRunner::Add(Object& target, std::function<Vec4()> get,
                             std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
  auto s = std::make_unique<TweenState>();
  s->id = nextId_++;
  s->target = Ref<Object>(&target);
  s->targetKey = &target;
  s->get = std::move(get);
  s->set = std::move(set);
  s->to = to;
  s->duration = duration;
  s->createdFrame = Time::frameCount();
  // Each state has its own heap block, so references to it survive the vector growing, even when a
  // callback adds tweens during Tick.
  tweens_.push_back(std::move(s));
  return *tweens_.back();
}

// Only marks, since a callback inside Tick may call this and erasing would shift the entries being
// walked. Tick passes over marked tweens without calling their onComplete.
void TweenRunner::Kill(const Object& target) {
  for (auto& t : tweens_)
    if (t->targetKey == &target) t->finished = true;
}

void TweenRunner::Tick() {
  // Tweens added by callbacks land past count and wait for the next Tick.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState& t = *tweens_[i];
    if (t.finished) continue;
    if (!t.target) {
      t.finished = true;
      continue;
    }
    // A tween starts counting on the frame after it was made, as waits do.
    if (t.createdFrame == Time::frameCount()) continue;
    float dt = t.unscaled ? Time::unscaledDeltaTime() : Engine::Current().clock().deltaTime;
    if (t.delay > 0) {
      t.delay -= dt;
      if (t.delay > 1e-6f) continue;
      // The time left over after the delay counts towards the tween: with 0.01 s of delay left and
      // a 0.016 s frame, 0.006 s goes into elapsed.
      dt = -t.delay;
      t.delay = 0;
    }
    if (!t.started) {
      t.started = true;
      // Read only once the delay is over, so the tween starts from wherever the target is by then.
      if (!t.fromGiven) t.from = t.get();
    }
    t.elapsed += dt;
    float k = t.duration <= 0 ? 1.0f : std::min(1.0f, t.elapsed / t.duration);
    // Rounding in the summed frame times must not cost an extra frame: 0.299995 of 0.3 s already
    // counts as done and lands exactly on the end value.
    if (t.duration > 0 && t.elapsed + 1e-5f >= t.duration) k = 1.0f;
    t.set(t.from + (t.to - t.from) * Evaluate(t.ease, k));
    if (k >= 1.0f) {
      t.finished = true;
      if (t.onComplete) t.onComplete();
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return t->finished; });
}

// Finished states stay listed until Tick erases them, and a destroyed target is only noticed
// there, so both are filtered out here.
size_t TweenRunner::activeCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const auto& t) { return !t->finished && t->target; });
}

}  // namespace engine

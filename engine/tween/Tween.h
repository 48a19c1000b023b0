#pragma once
// Tweens: a value of a target moved from its start to an end over a duration.
//   Tween::Scale(notice, Vec3(1), 0.5f).From(Vec3(0)).SetEase(Ease::OutBack);
// A tween ends early when its target is destroyed or Tween::Kill(target) is called.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

class Transform;

struct TweenState {
  uint64_t id = 0;
  Ref<Object> target;
  const Object* targetKey = nullptr;
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;
  Vec4 from{0}, to{0};
  bool fromGiven = false;
  bool started = false;
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  uint64_t createdFrame = 0;
  std::function<void()> onComplete;
  bool finished = false;
};

// A handle to a running tween, for setting it up.
class Tween {
 public:
  explicit Tween(TweenState* state) : state_(state) {}

  Tween& Delay(float seconds);
  Tween& SetEase(Ease ease);
  // Counts real time, so it runs while the game is paused.
  Tween& Unscaled(bool value = true);
  // Sets the start value at once instead of reading it when the tween starts.
  Tween& From(const Vec3& value);
  Tween& From(float value);  // for one-number tweens (Value, ScaleX, MoveX...)
  Tween& OnComplete(std::function<void()> fn);
  uint64_t id() const { return state_->id; }

  static Tween Scale(Transform& target, const Vec3& to, float duration);
  static Tween ScaleX(Transform& target, float to, float duration);
  static Tween Move(Transform& target, const Vec3& worldTo, float duration);
  static Tween MoveLocal(Transform& target, const Vec3& to, float duration);
  static Tween MoveX(Transform& target, float worldTo, float duration);
  static Tween MoveY(Transform& target, float worldTo, float duration);
  static Tween MoveZ(Transform& target, float worldTo, float duration);
  // A colour (or any four numbers) of a target, through its getter and setter.
  static Tween Color(Object& target, std::function<Vec4()> get,
                     std::function<void(const Vec4&)> set, const Vec4& to, float duration);
  static Tween Value(Object& target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
  // Ends every tween on the target where it stands.
  static void Kill(const Object& target);

 private:
  TweenState* state_;
};

class TweenRunner {
 public:
  TweenState& Add(Object& target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                  const Vec4& to, float duration);
  void Kill(const Object& target);
  void Tick();  // the tween phase of a frame
  size_t activeCount() const;

 private:
  std::vector<std::unique_ptr<TweenState>> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace engine

#pragma once
// Base of everything in a scene, and the weak reference that reads empty once it is destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Where references look to see whether their target lives: one word per object, bumped when
// the object expires, in blocks that never move; a spent word serves a new object under its
// new count. Words of objects made together sit together, and a look is a plain read, where a
// shared control block was one scattered allocation an object, written on every copy.
uint64_t* TakeLifeWord();
void GiveBackLifeWord(uint64_t* word);

class Object {
 public:
  Object() : life_(TakeLifeWord()), generation_(*life_) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { Expire(); }

  // Turns every reference to this object empty. Called when the object is really destroyed.
  void Expire() {
    if (!life_) return;
    ++*life_;
    GiveBackLifeWord(life_);
    life_ = nullptr;
  }
  bool IsAlive() const { return life_ != nullptr; }
  uint64_t InstanceId() const { return id_; }

 private:
  template <class T>
  friend class Ref;
  uint64_t* life_;
  uint64_t generation_;  // what *life_ holds while this object lives
  uint64_t id_ = NextId();
  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
};

// A weak reference. Reads as empty once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    const Object* o = target;
    if (!o || !o->life_) return;
    ptr_ = target;
    life_ = o->life_;
    generation_ = o->generation_;
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ptr_ && *life_ == generation_ ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  const uint64_t* life_ = nullptr;
  uint64_t generation_ = 0;
};

template <class T>
bool operator==(std::nullptr_t, const Ref<T>& r) {
  return !r;
}

}  // namespace engine

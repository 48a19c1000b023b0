#pragma once
// Base of everything in a scene, and the weak reference that reads empty once it is destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Turns every reference to this object empty. Called when the object is really destroyed.
  void Expire() { life_.reset(); }
  bool IsAlive() const { return life_ != nullptr; }
  std::weak_ptr<const void> Life() const { return life_; }
  uint64_t InstanceId() const { return id_; }

 private:
  std::shared_ptr<const void> life_ = std::make_shared<int>(0);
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
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->Life();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

template <class T>
bool operator==(std::nullptr_t, const Ref<T>& r) {
  return !r;
}

}  // namespace engine

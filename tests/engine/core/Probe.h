#pragma once
// A component that writes every lifecycle call it receives into a shared journal, so a test
// can read back the order in which the engine called things.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace coretest {

class Probe : public engine::Component {
 public:
  static inline std::vector<std::string> journal;

  std::string label;  // names the entries; the object's name when empty
  // Hooks run inside a call, after it is written down.
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

  // How many times `entry` ("A.Update") was written.
  static int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : journal) n += e == entry;
    return n;
  }
  // Journal entries without the per-frame noise of Update, LateUpdate and FixedUpdate.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : journal)
      if (!e.ends_with(".Update") && !e.ends_with(".LateUpdate") && !e.ends_with(".FixedUpdate"))
        out.push_back(e);
    return out;
  }

 private:
  void Note(const char* call) { journal.push_back((label.empty() ? name() : label) + "." + call); }
};

// Probes whose types run before and after the default order; the last one inherits its order.
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};
class EarlyProbeChild : public EarlyProbe {};

}  // namespace coretest

/*
 * Pools the 64-bit life words in blocks, and passes a component's enable, idle and routine
 * requests on to its scene and to the current engine's scheduler. A component keeps its own flags;
 * the scene makes the lifecycle calls that follow from them.
 */
#include "engine/core/Component.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {
// Blocks are neither freed nor resized, so a word's address holds for good; growing the outer
// vector moves only the owning pointers.
struct LifeWords {
  std::vector<std::unique_ptr<uint64_t[]>> blocks;
  size_t usedInLast = 0;
  std::vector<uint64_t*> spent;
};
constexpr size_t kWordsPerBlock = 4096;
LifeWords& Words() {
  // Never destroyed: references held by statics may still look after exit begins.
  static LifeWords* words = new LifeWords;
  return *words;
}
}  // namespace

uint64_t* TakeLifeWord() {
  // A spent word comes back with the value it last held, while one from a new block starts at
  // zero.
  LifeWords& w = Words();
  if (!w.spent.empty()) {
    uint64_t* word = w.spent.back();
    w.spent.pop_back();
    return word;
  }
  // The 4097th word taken with none spent opens a second block.
  if (w.blocks.empty() || w.usedInLast == kWordsPerBlock) {
    w.blocks.push_back(std::make_unique<uint64_t[]>(kWordsPerBlock));
    w.usedInLast = 0;
  }
  return &w.blocks.back()[w.usedInLast++];
}

void GiveBackLifeWord(uint64_t* word) {
  Words().spent.push_back(word);
}

const std::string& Component::name() const {
  return gameObject_->name;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The new flag is already stored; here only the calls are skipped.
  if (!gameObject_->activeInHierarchy() || !awoken_ || gameObject_->building_) return;
  // onEnableCalled_ keeps enable and disable calls paired.
  if (value && !onEnableCalled_) {
    gameObject_->scene().CallEnable(*this);
    gameObject_->scene().QueueStart(*this);
  } else if (!value && onEnableCalled_) {
    gameObject_->scene().CallDisable(*this);
  }
}

void Component::UpdateIdleChanged(bool idle) {
  updateIdle_ = idle;
  // Before the component is attached there is no scene to tell, so only the flag is kept.
  if (gameObject_) gameObject_->scene().UpdateIdleChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // As in the engines this mirrors, an inactive object cannot run routines.
  if (!gameObject_->activeInHierarchy()) return {};
  return Engine::Current().routines().StartOwned(std::move(routine), *this);
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Current().routines().Stop(handle);
}
void Component::StopAllRoutines() {
  Engine::Current().routines().StopAllOf(*this);
}

}  // namespace engine

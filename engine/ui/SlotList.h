#pragma once
// A list of slots cloned from a template under this container (usually the content of a
// scroll view, placed by its layout group and sized by its ContentSizeFitter): it makes
// minimumCount at creation and grows when a screen has more to show, so that everything can
// be reached by scrolling. Its children are the slots, in layout order.
//
//   {"type": "SlotList", "slotTemplate": {"template": "shop_slot"}, "minimumCount": 12}

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class SlotList : public Component {
 public:
  Ref<GameObject> slotTemplate;
  int minimumCount = 0;

  int count() const { return transform().childCount(); }
  // Clones the template until there are at least `slots` slots.
  void EnsureCount(int slots);

  // The component T of every slot, in layout order (slots without one are skipped).
  template <class T>
  std::vector<T*> Slots() const {
    std::vector<T*> out;
    for (Transform* child : transform().children())
      if (T* slot = child->gameObject().GetComponent<T>()) out.push_back(slot);
    return out;
  }

  // The component T of every slot under `container`, its slot list (when it has one) grown
  // to `needed` first: for screens that fill whatever slots a container holds.
  template <class T>
  static std::vector<T*> Grown(Transform* container, int needed) {
    if (!container) return {};
    if (auto* list = container->gameObject().GetComponent<SlotList>()) {
      list->EnsureCount(needed);
      return list->Slots<T>();
    }
    std::vector<T*> out;
    for (Transform* child : container->children())
      if (T* slot = child->gameObject().GetComponent<T>()) out.push_back(slot);
    return out;
  }

  void Awake() override;
};

}  // namespace engine

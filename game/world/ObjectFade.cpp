/*
 * Each frame this compares whether its own object is among the FadeCheck's hits with `faded`, and
 * starts one routine per material when the two differ. FadeIn and FadeOut then move the alpha over
 * many frames while Update goes on running. They share transition[0], which holds back a new
 * fade-in while a fade runs and makes a fade-out wait for the fade-in. Start must come first, as
 * it sizes `transition` and looks up the check and the shaders.
 */
#include "game/world/ObjectFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/world/FadeCheck.h"
#include "game/world/MaterialObjectFade.h"

LR_ENUM(ObjectFade::FadeType, {"Single", ObjectFade::FadeType::Single},
        {"Whole", ObjectFade::FadeType::Whole}, {"Parent", ObjectFade::FadeType::Parent},
        {"Multiple", ObjectFade::FadeType::Multiple});

LR_COMPONENT(ObjectFade) {
  type.Field("fadeType", &ObjectFade::fadeType);
  type.Field("fadeTo", &ObjectFade::fadeTo);
  type.Field("otherObjects", &ObjectFade::otherObjects);
  type.Field("faded", &ObjectFade::faded);
  type.Field("fadeCheck", &ObjectFade::fadeCheck);
  type.Field("objectRenderer", &ObjectFade::objectRenderer);
  type.Field("opaqueShader", &ObjectFade::opaqueShader);
  type.Field("transparentShader", &ObjectFade::transparentShader);
  type.Field("customFade", &ObjectFade::customFade);
  type.Field("checkParentObject", &ObjectFade::checkParentObject);
  type.Field("otherObjectsOpacity", &ObjectFade::otherObjectsOpacity);
  type.Field("selfFade", &ObjectFade::selfFade);
  type.Field("highestParent", &ObjectFade::highestParent);
}

void ObjectFade::Start() {
  if (GameManager* hub = GameManager::instance) {
    // A player found here replaces a check set in the data; without one, the data's check stays.
    if (Player* player = hub->player.Get(); player && player->controller)
      fadeCheck = player->controller->fadeCheck;
    if (!opaqueShader) opaqueShader = hub->opaqueShader;
    if (!transparentShader) transparentShader = hub->transparentShader;
  }
  objectRenderer = GetComponent<engine::MeshRenderer>();
  // One slot more than there are other objects, so index 0 exists even when that list is empty.
  transition.assign(otherObjects.size() + 1, false);
}

void ObjectFade::Update() {
  if (fadeType != FadeType::Single || !fadeCheck) return;
  const auto& hits = fadeCheck->objectHits;
  const bool hit = std::find(hits.begin(), hits.end(), &gameObject()) != hits.end();
  // Nothing to change, as for nearly all of the town's objects every frame: settled without
  // a look at the renderer (its reference is one more scattered read).
  if (hit == faded || !objectRenderer) return;
  // A hit during a fade-out is not lost: `faded` stays false, so later frames try again until the
  // transition ends.
  if (hit && !faded && !transition[0]) {
    for (engine::Material* material : objectRenderer->GetMaterials()) {
      MaterialObjectFade::MakeFade(*material);
      engine::Log::Info("Fading " + material->assetPath);
      StartRoutine(FadeIn(0, material, 1));
    }
    faded = true;
  } else if (!hit && faded) {
    // A fade-in still running gets up to 1 s to finish; at one alpha unit a second, going from 1
    // to 0.3 takes 0.7 s.
    const float delay = transition[0] ? 1.0f : 0.0f;
    for (engine::Material* material : objectRenderer->GetMaterials())
      StartRoutine(FadeOut(0, material, 1, delay));
    faded = false;
  }
}

engine::Routine ObjectFade::FadeIn(int index, engine::Material* material, float speed) {
  if (transparentShader) material->shader = transparentShader;
  transition[index] = true;
  engine::Color color = material->color;
  while (color.a > fadeTo) {
    color.a -= engine::Time::deltaTime() * speed;
    material->color = color;
    co_await engine::NextFrame();
  }
  // The last step can overshoot: 0.31 less 0.017 gives 0.293, which is put back to 0.3 here.
  color.a = fadeTo;
  material->color = color;
  transition[index] = false;
}

engine::Routine ObjectFade::FadeOut(int index, engine::Material* material, float speed,
                                    float delay) {
  if (delay > 0) {
    const float start = engine::Time::time();
    while (engine::Time::time() - start < delay && transition[index]) co_await engine::NextFrame();
  }
  transition[index] = true;
  engine::Color color = material->color;
  while (color.a < 1) {
    color.a += engine::Time::deltaTime() * speed;
    material->color = color;
    co_await engine::NextFrame();
  }
  color.a = 1;
  // The solid shader waits until alpha has reached 1, since the blend has to stay visible up to
  // then.
  if (opaqueShader) material->shader = opaqueShader;
  MaterialObjectFade::MakeOpaque(*material);
  material->color = color;
  transition[index] = false;
}

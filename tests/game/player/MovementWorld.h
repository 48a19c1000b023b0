#pragma once
// A small world for the player's movement: flat ground, the player's body with its model and
// animator, and the HUD's joystick, look field and fire button on a 1920 x 1080 screen. Tests
// add what else they need (a step, a ledge, a crate) before the first frame, and drive the
// character with fingers on the screen, frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/FixedTouchField.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

namespace movement {

using engine::Vec2;
using engine::Vec3;

inline const char* kWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player"}]},
    {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "Player", "tag": "Player", "layer": 3, "position": [0, 0.03, 0],
     "components": [
       {"type": "Rigidbody", "constraints": "FreezeRotation"},
       {"type": "CapsuleCollider", "center": [0, 0.87, 0], "radius": 0.3, "height": 1.8,
        "friction": 0},
       {"type": "Player", "controller": "Player"},
       {"type": "PlayerController", "player": "Player", "graphics": "Player/graphics",
        "forwardObject": "Player/graphics/Forward", "cameraPole": "Player/Camera Pole",
        "joystick": "Canvas/Joystick/Handle", "touchField": "Canvas/Look Field",
        "backFix": "Player/graphics", "groundEffect": {"template": "ground_dust"},
        "moveSpeed": 5, "cameraSensitivity": 6}
     ],
     "children": [
       {"name": "graphics", "layer": 3,
        "components": [
          {"type": "Animator", "controller": "anim/player.json"},
          {"type": "MultiAimConstraint", "weight": 0},
          {"type": "AnimationsRetranslator", "playerController": "Player"},
          {"type": "Footsteps", "left": "Player/graphics/Left Foot",
           "right": "Player/graphics/Right Foot"}
        ],
        "children": [
          {"name": "Forward", "position": [0, 1, 2]},
          {"name": "Left Foot", "position": [-0.12, 0, 0],
           "components": [{"type": "ParticleBurst", "count": 3}]},
          {"name": "Right Foot", "position": [0.12, 0, 0],
           "components": [{"type": "ParticleBurst", "count": 3}]}
        ]},
       {"name": "Camera Pole", "position": [0, 1.6, 0], "children": [{"name": "Mount"}]}
     ]},
    {"name": "Canvas",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Canvas", "referenceResolution": [1920, 1080]}
     ],
     "children": [
       {"name": "Look Field",
        "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [1, 1, 1, 0]},
          {"type": "FixedTouchField"}
        ]},
       {"name": "Joystick",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
           "anchoredPosition": [250, 250], "sizeDelta": [300, 300]},
          {"type": "Image"},
          {"type": "Joystick", "handle": "Canvas/Joystick/Handle"}
        ],
        "children": [
          {"name": "Handle",
           "components": [
             {"type": "RectTransform", "sizeDelta": [120, 120]},
             {"type": "Image", "raycastTarget": false}
           ]}
        ]},
       {"name": "Fire Button",
        "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
           "anchoredPosition": [-200, 200], "sizeDelta": [160, 160]},
          {"type": "Image"},
          {"type": "ButtonPressed"}
        ]}
     ]}
  ]
})";

// The joystick's centre on the screen, and its radius, in pixels.
inline constexpr Vec2 kStick{250, 250};
inline constexpr float kStickRadius = 150;
inline constexpr Vec2 kLookSpot{1400, 600};
inline constexpr Vec2 kFireSpot{1720, 200};

class MovementTest : public ::testing::Test {
 protected:
  MovementTest() { engine.assetsDirectory = LR_SOURCE_DIR "/assets"; }

  // Loads the world (after the test has changed it, if it likes) and runs the first frame.
  void Load(const engine::Json& world = engine::Json::parse(kWorld), float firstFrame = 1 / 60.f) {
    input.SetScreenSize(screen.x, screen.y);
    engine::LoadSceneJson(engine, world, "movement.json");
    player = Find("Player").GetComponent<PlayerController>();
    rb = player->rb.Get();
    graphics = player->graphics.Get();
    anim = player->anim.Get();
    engine.Frame(firstFrame);
  }
  // An extra box in the world, before Load: its top face at `top`.
  static void AddBox(engine::Json& world, const std::string& name, const std::string& tag,
                     Vec3 center, Vec3 size) {
    world["objects"].push_back(
        {{"name", name},
         {"tag", tag},
         {"position", {center.x, center.y, center.z}},
         {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}});
  }

  engine::GameObject& Find(const std::string& path) {
    engine::GameObject* o = engine.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void Frame(int frames = 1) { support::StepFrames(engine, frames); }
  void Seconds(double s) { support::StepSeconds(engine, s); }
  // Runs frames until `done` holds, at most `limit` seconds; the seconds it took.
  template <class F>
  double Until(F done, double limit = 10) {
    return support::StepUntil(engine, done, limit);
  }

  // The movement thumb: down on the joystick's centre, then pushed `offset` pixels from it.
  void Push(Vec2 offset, int finger = 0) {
    if (!input.FindTouch(finger)) {
      input.BeginTouch(finger, kStick);
      Frame();
    }
    input.MoveTouch(finger, kStick + offset);
    Frame();
  }
  void Lift(int finger = 0) {
    input.EndTouch(finger);
    Frame();
  }

  Vec3 Feet() const { return player->transform().position(); }
  Vec3 Velocity() const { return rb->velocity(); }
  static Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
  // The model's facing as a compass angle in degrees (0 along +Z, 90 along +X).
  float Heading(const engine::Transform& t) const {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
  }

  glm::ivec2 screen{1920, 1080};
  engine::Engine engine;
  engine::Input& input = engine.System<engine::Input>();
  engine::EventSystem& events = engine.System<engine::EventSystem>();
  PlayerController* player = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::Transform* graphics = nullptr;
  engine::Animator* anim = nullptr;
};

}  // namespace movement

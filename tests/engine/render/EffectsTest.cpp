/*
 * Runs effects and rigs frame by frame without a window and checks their state as numbers:
 * particles, trail points, limb positions and the lighting read from a scene. Scenes are built in
 * code or loaded from JSON, then Frames advances them in steps of a sixtieth of a second, so frame
 * counts stand for times. Effects live by their own lifetimes and may destroy their object when
 * done. A rig takes pose and time from an Animator while one drives it, and from its own clock
 * otherwise.
 */
#include "RenderWorld.h"
#include "engine/anim/Animator.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using Effects = RenderWorld;

TEST_F(Effects, BurstFliesFadesAndIsGone) {
  GameObject& dust = engine.scene().CreateObject("Dust");
  dust.transform().SetLocalPosition({0, 1, 0});
  auto* burst = dust.AddComponent<ParticleBurst>();
  burst->count = 30;
  burst->lifetime = 0.5f;
  // With no spread in lifetime or speed and no gravity, the particles age and climb alike, so one
  // bound holds for all 30.
  burst->lifetimeSpread = 0;
  burst->spread = 20;
  burst->speedSpread = 0;
  burst->gravity = 0;
  burst->Play();
  ASSERT_EQ(burst->particles().size(), 30u);
  // 15 frames are 0.25 s, half the lifetime: high enough to measure, faded and shrunk but still
  // alive. The 16 frames further down bring the age to 31/60 s, just past 0.5.
  Frames(15);
  for (auto& p : burst->particles()) {
    EXPECT_GT(p.position.y, 1.0f + 0.5f);  // upwards, within the cone
    EXPECT_LT(burst->ColorAt(p).a, burst->startColor.a);
    EXPECT_LT(burst->SizeAt(p), burst->size);
  }
  Frames(16);
  EXPECT_TRUE(burst->particles().empty());
  EXPECT_FALSE(burst->isAlive());
}

TEST_F(Effects, AOneShotEffectGoesOnceFadedOnlyWhenAskedTo) {
  Load(R"({"objects": [
      {"name": "Dust", "components": [{"type": "ParticleBurst", "count": 5, "lifetime": 0.2,
       "lifetimeSpread": 0, "playOnAwake": true, "destroyWhenDone": true}]},
      {"name": "Sparks", "components": [{"type": "ParticleBurst", "count": 5, "lifetime": 0.2,
       "lifetimeSpread": 0, "playOnAwake": true}]},
      {"name": "Idle", "components": [{"type": "ParticleBurst", "destroyWhenDone": true}]}]})");
  // A lifetime of 0.2 s is 12 frames. After 6 the dust still flies, after 16 it has ended. The
  // sparks end at the same time but stay, since they do not set destroyWhenDone.
  Frames(6);
  EXPECT_NE(engine.scene().Find("Dust"), nullptr);  // still flying
  Frames(10);
  EXPECT_EQ(engine.scene().Find("Dust"), nullptr);
  EXPECT_NE(engine.scene().Find("Sparks"), nullptr);
  EXPECT_NE(engine.scene().Find("Idle"), nullptr);  // never played: nothing to wait for
}

TEST_F(Effects, StreamEmitsAtItsRateUntilStopped) {
  GameObject& smoke = engine.scene().CreateObject("Smoke");
  auto* stream = smoke.AddComponent<ParticleBurst>();
  // No opening burst, so the particles counted come from the rate alone: 60 a second for 60
  // frames. The lifetime of 10 s outlasts the test, so none expire and the count can change by
  // emission alone.
  stream->count = 0;
  stream->rate = 60;
  stream->lifetime = 10;
  stream->Play();
  Frames(60);
  EXPECT_NEAR(double(stream->particles().size()), 60.0, 1.0);
  // Stop ends the emission but leaves the living particles, hence the same count ten frames later.
  stream->Stop();
  Frames(10);
  EXPECT_NEAR(double(stream->particles().size()), 60.0, 1.0);
}

TEST_F(Effects, ClonedEffectsWorkWithoutARenderer) {
  Load(R"({"objects": [{"name": "Sparks", "active": false, "components": [
      {"type": "ParticleBurst", "count": 5, "playOnAwake": true, "blend": "Transparent"},
      {"type": "TrailRenderer", "time": 0.2, "startWidth": 0.3},
      {"type": "CharacterRig", "pose": "run"}]}]})");
  // The template is inactive, so its playOnAwake waits; the copy plays when it is switched on.
  // Five particles after two frames show that it played once and not once per frame.
  GameObject& copy = engine.scene().Instantiate(*engine.scene().Find("Sparks"));
  copy.SetActive(true);
  Frames(2);
  EXPECT_EQ(copy.GetComponent<ParticleBurst>()->particles().size(), 5u);
  EXPECT_EQ(copy.GetComponent<ParticleBurst>()->blend, RenderMode::Transparent);
  EXPECT_FLOAT_EQ(copy.GetComponent<TrailRenderer>()->startWidth, 0.3f);
  EXPECT_EQ(copy.GetComponent<CharacterRig>()->pose, "run");
}

TEST_F(Effects, TrailPointsAgeNarrowAndExpire) {
  GameObject& bullet = engine.scene().CreateObject("Bullet");
  auto* trail = bullet.AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->startWidth = 0.2f;
  trail->endWidth = 0;
  for (int i = 0; i < 10; ++i) {
    bullet.transform().SetLocalPosition({0, 0, float(i)});
    Frames(1);
  }
  ASSERT_GE(trail->positionCount(), 2);
  // Points run from oldest at the front to newest at the back, so the back is the wide, opaque end
  // and holds the bullet's last place, z 9.
  const auto& pts = trail->points();
  EXPECT_GT(trail->WidthAt(pts.back()), trail->WidthAt(pts.front()));
  EXPECT_GT(trail->ColorAt(pts.back()).a, trail->ColorAt(pts.front()).a);
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), Vec3(0, 0, 9));
  int before = trail->positionCount();
  Frames(1);  // standing still adds nothing
  // Less or equal, since old points may expire in the very frame that adds none.
  EXPECT_LE(trail->positionCount(), before);
  trail->emitting = false;
  trail->autodestruct = true;
  // The trail destroys its own object below, after which the raw pointer must not be touched. The
  // Ref is taken while the trail lives and turns false when it goes.
  Ref<TrailRenderer> ref(trail);
  // 20 frames exceed the trail time of 0.25 s, or 15 frames, so even the newest point has expired.
  Frames(20);  // the points fade, then the bullet goes
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.scene().Find("Bullet"), nullptr);
}

TEST_F(Effects, RigPosesMoveTheLimbs) {
  GameObject& o = engine.scene().CreateObject("Runner");
  auto* rig = o.AddComponent<CharacterRig>();
  // Evaluates the rig afresh on each call, so it shows the pose set last. A name that matches no
  // part fails the test but does not stop it, and gives the origin.
  auto partAt = [&](const std::string& name) {
    for (auto& p : rig->Evaluate())
      if (p.name == name) return Vec3(p.local[3]);
    ADD_FAILURE() << "no part " << name;
    return Vec3(0);
  };
  rig->SetPose("run", 0.25f);  // a quarter cycle: left leg forward, right leg back
  EXPECT_GT(partAt("legL").z, 0.1f);
  EXPECT_LT(partAt("legR").z, -0.1f);
  // The left arm swings back while the left leg goes forward.
  EXPECT_LT(partAt("armL").z, 0.0f);
  rig->SetPose("idle");
  EXPECT_NEAR(partAt("head").y, 1.65f, 0.05f);
  rig->SetPose("defeat", 1.0f);  // lying on the ground
  EXPECT_LT(partAt("head").y, 0.4f);
  rig->SetPose("fall");
  EXPECT_GT(partAt("armR").y, 1.5f);  // arms up
  EXPECT_TRUE(CharacterRig::IsKnownPose("climb_up"));
  EXPECT_FALSE(CharacterRig::IsKnownPose("dance"));
}

TEST_F(Effects, RigShowsTheAnimatorsPose) {
  Write("anim/runner.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "isRunning", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
          {"name": "Idle", "length": 1, "loop": true, "pose": "idle"},
          {"name": "Run", "length": 0.5, "loop": true, "pose": "run"}],
        "transitions": [{"from": "Idle", "to": "Run", "duration": 0,
          "conditions": [{"parameter": "isRunning", "equals": true}]}]}]})");
  Load(R"({"objects": [{"name": "Runner",
      "components": [{"type": "Animator", "controller": "anim/runner.json"}],
      "children": [{"name": "Body", "components": [{"type": "CharacterRig"}]}]}]})");
  // The rig sits on a child and the Animator on its parent, so the rig has to find it up the
  // hierarchy.
  auto* rig = engine.scene().Find("Runner/Body")->GetComponent<CharacterRig>();
  Frames(3);
  EXPECT_EQ(rig->pose, "idle");
  engine.scene().Find("Runner")->GetComponent<Animator>()->SetBool("isRunning", true);
  Frames(16);
  EXPECT_EQ(rig->pose, "run");
  // Of the 16 frames about 15 run in the new state: 0.25 s of a 0.5 s state is half way. The
  // tolerance of 0.1 equals three frames.
  EXPECT_NEAR(rig->normalizedTime, 15 / 60.f / 0.5f, 0.1f);
}

TEST_F(Effects, RigKeepsItsOwnClockWhenTheAnimatorStops) {
  Write("anim/idle.json", R"({"type": "AnimatorController", "layers": [{"name": "Base",
      "states": [{"name": "Idle", "length": 1, "loop": true, "pose": "idle"}]}]})");
  Load(R"({"objects": [{"name": "Body", "components": [
      {"type": "Animator", "controller": "anim/idle.json"},
      {"type": "CharacterRig", "cycleSeconds": 0.5}]}]})");
  GameObject& body = *engine.scene().Find("Body");
  auto* rig = body.GetComponent<CharacterRig>();
  Frames(30);
  const float driven = rig->normalizedTime;
  // The two clocks differ on purpose: the rig's own cycle of 0.5 s would be at about 0.97 here,
  // not 0.48.
  EXPECT_NEAR(driven, 29 / 60.f, 0.05f);  // the animator's, whose state lasts a second
  body.GetComponent<Animator>()->SetEnabled(false);
  // One frame to notice, then its own clock runs on from the animator's last time.
  Frames(7);
  // Six frames of a 0.5 s cycle add 0.2, giving about 0.68. A clock that started over would show
  // about 0.2.
  EXPECT_NEAR(rig->normalizedTime, driven + 6 / 60.f / 0.5f, 1e-4f);
}

TEST_F(Effects, LightingComesFromTheSceneAndStaysWhenChanged) {
  Load(R"({"settings": {"lighting": {"ambientColor": [0.1, 0.2, 0.3, 1], "fog": true,
      "fogMode": "Linear", "fogColor": [0.5, 0.5, 0.5, 1], "fogStart": 10, "fogEnd": 80}}})");
  RenderSettings& s = RenderSettings::Main();
  EXPECT_EQ(s.ambientLight, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogMode, FogMode::Linear);
  EXPECT_FLOAT_EQ(s.fogEndDistance, 80);
  s.ambientLight = Color(1);  // as a day/night clock does
  // The scene's lighting is applied on loading and not again each frame, or these frames would
  // undo the change.
  Frames(2);
  EXPECT_EQ(RenderSettings::Main().ambientLight, Color(1));
}

TEST_F(Effects, BrokenLightingIsReportedAndChangesNothing) {
  Load(R"({"settings": {"lighting": {"fog": true, "fogDensity": -1}}})");
  RenderSettings& s = RenderSettings::Main();
  // The fog flag is valid by itself, but one bad field rejects the whole lighting block, so no
  // half of it takes effect.
  EXPECT_FALSE(s.fog);
  EXPECT_TRUE(engine.log().Contains("test.json: at /settings/lighting/fogDensity"));
  engine.ResetScene();
  Load(R"({"settings": {"lighting": {"fogMode": "Thick"}}})");
  Frames(1);
  EXPECT_TRUE(engine.log().Contains("unknown name 'Thick'"));
}

}  // namespace
}  // namespace engine

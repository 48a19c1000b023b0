/*
 * Builds a hidden panel of help text once, in the constructor, and afterwards only switches its
 * root object on and off. The canvas root holds the panel and the panel holds the lines, so one
 * SetActive on the root covers them all. GameRun calls Toggle when a frame's input has F1 pressed.
 */
#include "app/ControlsOverlay.h"

#include <iterator>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// The first entry is styled as the title. The panel's height follows the number of entries, but
// each must fit on one row.
const char* const kLines[] = {
    "Controls (F1 hides this)",
    "Mouse, left half: the joystick, like a thumb",
    "Mouse, right half: the look field, like a finger",
    "W A S D: move the joystick",
    "Arrow keys, or drag with the right mouse button: turn",
    "Space: fire",
    "Gamepad: left stick moves, right stick turns, triggers fire",
    "Esc, or the gamepad's start button: pause menu",
    "F12: screenshot",
};
constexpr float kLineHeight = 44;

}  // namespace

ControlsOverlay::ControlsOverlay(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("Controls Overlay");
  auto* rect = root.AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = 1000;  // above every screen of the game
  canvas->matchWidthOrHeight = 0.5f;

  // Nine rows of 44 plus 20 of margin above and below give 436.
  const float height = kLineHeight * float(std::size(kLines)) + 40;
  engine::GameObject& panel = scene.CreateObject("Panel", &root.transform());
  auto* panelRect = panel.AddComponent<engine::RectTransform>();
  panelRect->sizeDelta = {1100, height};
  auto* shade = panel.AddComponent<engine::Image>();
  shade->color = {0, 0, 0, 0.78f};
  shade->raycastTarget = false;

  for (size_t i = 0; i < std::size(kLines); ++i) {
    engine::GameObject& line = scene.CreateObject("Line", &panel.transform());
    auto* lineRect = line.AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so offsets run down from the panel's top edge:
    // row 0 at -20, row 8 at -372, ending at -416.
    lineRect->anchorMin = lineRect->anchorMax = {0.5f, 1};
    lineRect->pivot = {0.5f, 1};
    lineRect->anchoredPosition = {0, -20 - kLineHeight * float(i)};
    lineRect->sizeDelta = {1040, kLineHeight};
    auto* text = line.AddComponent<engine::Text>();
    text->text = kLines[i];
    text->fontSize = i == 0 ? 34 : 28;
    text->alignment = i == 0 ? engine::TextAlign::Center : engine::TextAlign::Left;
    text->color = i == 0 ? engine::Color{1, 0.85f, 0.2f, 1} : engine::Color{1, 1, 1, 1};
    text->raycastTarget = false;
  }
  root.SetActive(false);
  root_ = &root;
}

void ControlsOverlay::Toggle() {
  // Without a root there is nothing to switch, and visible() then reports false.
  if (root_) root_->SetActive(!root_->activeSelf());
}

bool ControlsOverlay::visible() const {
  return root_ && root_->activeSelf();
}

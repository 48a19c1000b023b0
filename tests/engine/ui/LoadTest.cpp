/*
 * Loads UI scenes from JSON and checks that the result behaves as authored. The first test reads a
 * full screen, finds objects by slash-separated path and plays touches through Input, running
 * engine frames so that events are dispatched and layout is done. It follows the data from JSON
 * fields to effects: a click wired to another button, a joystick's handle, a list sized to its
 * rows, an enum name and a count. The second feeds in a bad value and reads the error text.
 */
#include <gtest/gtest.h>

#include "engine/data/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A screen as designers write it: a canvas at half the screen's resolution with a fire button
// whose click presses another button, a joystick, a scroll list and a grid.
const char* kHud = R"({
  "objects": [
    { "name": "Canvas",
      "components": [ { "type": "Canvas", "referenceResolution": [960, 540], "sortingOrder": 2 },
                      { "type": "CanvasGroup", "alpha": 0.5, "interactable": true,
                        "blocksRaycasts": true, "ignoreParentGroups": false } ],
      "children": [
        { "name": "Fire",
          "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
              "anchoredPosition": [-100, 100], "sizeDelta": [120, 120] },
            { "type": "Image", "color": [1, 0, 0, 1], "raycastTarget": true },
            { "type": "Button", "interactable": true,
              "onClick": [ { "target": "Canvas/Special", "method": "Button.Press" } ] } ],
          "children": [
            { "name": "Label",
              "components": [ { "type": "RectTransform" },
                              { "type": "Text", "text": "Fire", "raycastTarget": false } ] } ] },
        { "name": "Special", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "Button" } ] },
        { "name": "Joystick",
          "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
              "anchoredPosition": [150, 150], "sizeDelta": [200, 200] },
            { "type": "Image" },
            { "type": "Joystick", "handle": "Canvas/Joystick/Handle", "handleRange": 0.5,
              "deadZone": 0.1 } ],
          "children": [ { "name": "Handle", "components": [ { "type": "RectTransform" } ] } ] },
        { "name": "List",
          "components": [
            { "type": "RectTransform", "sizeDelta": [300, 200] }, { "type": "Image" },
            { "type": "RectMask2D" },
            { "type": "ScrollRect", "content": "Canvas/List/Rows", "horizontal": false,
              "vertical": true, "movementType": "Clamped", "elasticity": 0.2,
              "inertia": false, "decelerationRate": 0.1, "onValueChanged": [] } ],
          "children": [
            { "name": "Rows",
              "components": [
                { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                  "pivot": [0.5, 1], "sizeDelta": [0, 0] },
                { "type": "VerticalLayoutGroup", "spacing": 4, "childAlignment": "UpperCenter",
                  "padding": { "left": 2, "right": 2, "top": 2, "bottom": 2 },
                  "childControlWidth": true, "childControlHeight": false,
                  "childForceExpandWidth": true, "childForceExpandHeight": false },
                { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" } ],
              "children": [
                { "name": "Row", "components": [ { "type": "RectTransform", "sizeDelta": [0, 50] } ] },
                { "name": "Row", "components": [ { "type": "RectTransform", "sizeDelta": [0, 50] } ] } ] } ] },
        { "name": "Slots",
          "components": [
            { "type": "RectTransform" },
            { "type": "GridLayoutGroup", "cellSize": [40, 40], "spacing": [5, 5],
              "startCorner": "UpperLeft", "startAxis": "Horizontal",
              "constraint": "FixedColumnCount", "constraintCount": 3 } ] } ] } ] })";

TEST(UiLoading, AuthoredScreensLoadAndWork) {
  Engine engine;
  // Set before loading, the size gives the canvas a scale of 1920 / 960 = 2; the touch positions
  // below are in pixels, so each authored unit counts double in them.
  engine.System<Input>().SetScreenSize(1920, 1080);
  // Fields with no check below, such as elasticity or deadZone, are still exercised here: a load
  // error thrown for one of them would end the test.
  LoadSceneJson(engine, Json::parse(kHud), "hud.json");
  Scene& scene = engine.scene();
  int specials = 0;
  // The path lookup has to return the object while it is still inactive, since the result is used
  // without a null check.
  scene.Find("Canvas/Special")->GetComponent<Button>()->onClick.AddListener([&] { ++specials; });
  scene.Find("Canvas/Special")->SetActive(true);
  engine.Frame(1 / 60.f);

  // The fire button sits 100 units in from the bottom-right corner, two pixels a unit.
  Input& input = engine.System<Input>();
  input.BeginTouch(0, {1920 - 200, 200});
  // The press and the release are each given a frame, so the finger is seen going down and then up
  // over the same button.
  engine.Frame(1 / 60.f);
  input.EndTouch(0);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(specials, 1) << "the fire button's click presses the special button";

  Joystick* joystick = scene.Find("Canvas/Joystick")->GetComponent<Joystick>();
  // The joystick's centre is at 150 units, 300 pixels, and its radius is 100 units, 200 pixels, so
  // this press is full right. The handle's travel is in canvas units: 100 * handleRange 0.5 = 50.
  input.BeginTouch(1, {300 + 200, 300});
  engine.Frame(1 / 60.f);
  EXPECT_EQ(joystick->Direction(), Vec2(1, 0));
  EXPECT_EQ(Vec2(scene.Find("Canvas/Joystick/Handle")->transform().localPosition()), Vec2(50, 0));

  RectTransform* rows = scene.Find("Canvas/List/Rows")->GetComponent<RectTransform>();
  // Anchors stretched across the list with no extra width give 300; the fitter takes the height
  // from padding, two rows and one gap, 108 in all.
  EXPECT_EQ(rows->size(), Vec2(300, 2 + 50 + 4 + 50 + 2));
  EXPECT_EQ(scene.Find("Canvas/List")->GetComponent<ScrollRect>()->movementType,
            ScrollRect::MovementType::Clamped);
  EXPECT_EQ(scene.Find("Canvas/Slots")->GetComponent<GridLayoutGroup>()->constraintCount, 3);
}

TEST(UiLoading, AMistakeNamesTheFileAndThePlace) {
  Engine engine;
  Json broken = Json::parse(R"({ "objects": [ { "name": "Canvas", "components": [
      { "type": "Canvas" }, { "type": "GridLayoutGroup", "startCorner": "Middle" } ] } ] })");
  // Parsing sits before the try because the text is well-formed JSON; only the loader can reject
  // "Middle". An exception of another type would escape the catch and fail the test.
  try {
    LoadSceneJson(engine, broken, "menu.json");
    FAIL() << "expected a load error";
  } catch (const LoadError& e) {
    std::string message = e.what();
    // The message must carry the file name passed in, the offending key and a name that would have
    // been accepted.
    EXPECT_NE(message.find("menu.json"), std::string::npos) << message;
    EXPECT_NE(message.find("startCorner"), std::string::npos) << message;
    EXPECT_NE(message.find("UpperLeft"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace engine

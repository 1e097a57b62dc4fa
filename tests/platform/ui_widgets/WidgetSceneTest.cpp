// Buttons and sliders in scene files: bound listeners resolved by id and called, what a dump
// writes back, and the mistakes the loader refuses.
#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/WidgetRect.h"
#include "support/TempDir.h"

namespace sq::test {
namespace {

using Lines = std::vector<std::string>;

// A canvas holding a button and a zoom slider, and an object whose operations the button calls.
// BUTTON and SLIDER are replaced by the two components' fields.
constexpr const char* kScene = R"({ "objects": [
  { "id": "canvas", "name": "HUD", "components": [
      { "type": "WidgetRect", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "offsetMin": [0, 0], "offsetMax": [0, 0] } },
      { "type": "Canvas" }, { "type": "GraphicRaycaster" } ],
    "children": [
      { "id": "shutter", "name": "Shutter", "components": [
          { "type": "WidgetRect" }, { "type": "Image" },
          { "type": "Button", "fields": BUTTON } ] },
      { "id": "zoom", "name": "Zoom", "components": [
          { "type": "WidgetRect", "fields": { "offsetMin": [-400, -50], "offsetMax": [400, 50] } },
          { "type": "Image" }, { "type": "Slider", "fields": SLIDER } ],
        "children": [
          { "id": "handle", "name": "Handle", "components": [ { "type": "WidgetRect" } ] } ] } ] },
  { "id": "rec", "name": "Rec", "components": [ { "type": "WidgetRecorder" } ] } ] })";

// The three listeners cover an integer argument, a text argument and no argument. Only the first
// names its component; the other two leave the loader to find the operation on the target object.
constexpr const char* kGoodButton = R"({ "targetGraphic": "shutter", "onClick": [
    { "target": "rec", "component": "WidgetRecorder", "operation": "NoteInt", "argument": 4 },
    { "target": "rec", "operation": "NoteText", "argument": "shot" },
    { "target": "rec", "operation": "Note" } ] })";
// The value 160 lies above the maximum, so loading has to clamp it to 100. The listener gives no
// argument and therefore receives the slider's own value.
constexpr const char* kGoodSlider = R"({ "minValue": 20, "maxValue": 100, "value": 160, "wholeNumbers": true,
    "handleRect": "handle", "onValueChanged": [ { "target": "rec", "operation": "NoteFloat" } ] })";

// Both placeholders are 6 characters long, which is the count passed to replace. The search is
// case-sensitive, so the "Button" and "Slider" type names are not matched. SLIDER is looked up
// after the button text has gone in, so that text must not contain the word in capitals. If a
// placeholder were missing from kScene, replace would throw std::out_of_range.
std::string SceneText(const std::string& button, const std::string& slider) {
    std::string s = kScene;
    s.replace(s.find("BUTTON"), 6, button);
    s.replace(s.find("SLIDER"), 6, slider);
    return s;
}

class WidgetSceneTest : public WidgetFixture {
protected:
    WidgetSceneTest() : root_(dir_.Path()), loader_(root_) {}

    // Loads from the string into the fixture's scene; no widgets.json is written to dir_ here.
    void Load(const std::string& button, const std::string& slider) {
        loader_.LoadText(scene(), SceneText(button, slider), "widgets.json");
    }

    // Declaration order matters: root_ is built from dir_'s path and loader_ from root_, and
    // members are initialised in this order and destroyed in reverse.
    TempDir dir_;
    AssetRoot root_;
    SceneLoader loader_;
};

TEST_F(WidgetSceneTest, BoundListenersAreResolvedByIdAndCalled) {
    Load(kGoodButton, kGoodSlider);
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(scene().FindByPath("/HUD/Shutter"), nullptr);
    Button* button = scene().FindByPath("/HUD/Shutter")->GetComponent<Button>();
    button->Press();
    // The order of the lines also shows that listeners run in the order the file lists them.
    EXPECT_EQ(TakeLines(), (Lines{"Rec:int 4", "Rec:text shot", "Rec:note"}));

    Slider* slider = scene().FindByPath("/HUD/Zoom")->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 100.f) << "clamped when created, without notifying";
    // The handle's anchor is the value's share of the range: (100 - 20) / (100 - 20) = 1, the far
    // end of the track.
    EXPECT_EQ(slider->handleRect->anchorMin.x, 1.f);
    EXPECT_TRUE(TakeLines().empty());
    // Whole numbers round 59.6 to 60, and the listener gets the rounded value.
    slider->SetValue(59.6f);
    EXPECT_EQ(TakeLines(), (Lines{"Rec:float 60"}));

    // A dump writes the bound listeners back as the file gave them.
    const FieldInfo<Component>* onClick = button->type().FindField("onClick");
    // The field is found by name and read through its access object below, so a null here must
    // stop the test.
    ASSERT_NE(onClick, nullptr);
    const Json saved = onClick->access->Save(*button);
    ASSERT_EQ(saved.size(), 3u);
    // Comparing the whole object also catches extra or missing keys, which the single lookups
    // below would not.
    EXPECT_EQ(saved[0], Json::parse(R"({ "target": "rec", "component": "WidgetRecorder",
                                         "operation": "NoteInt", "argument": 4 })"));
    EXPECT_EQ(saved[1]["argument"], "shot");
    EXPECT_TRUE(saved[2]["argument"].is_null());
}

// One scene the loader must refuse. In each case one widget's fields are wrong and the other's are
// good, so the error can only come from the mistake named.
struct BadScene {
    const char* name;
    const char* button;
    const char* slider;
    const char* expected;  // part of the load error
};

// All cases load into the same scene, so each one relies on the refused load before it having left
// nothing behind.
TEST_F(WidgetSceneTest, MistakesInWidgetsAreRefusedWithWhereAndWhat) {
    const BadScene cases[] = {
        {"unknown operation", R"({ "onClick": [ { "target": "rec", "component": "WidgetRecorder",
                                                   "operation": "Nope" } ] })",
         kGoodSlider, "expected onClick[0].operation to name an operation of WidgetRecorder ('Nope' is not one)"},
        {"component not on the target", R"({ "onClick": [ { "target": "rec", "component": "Slider",
                                                             "operation": "SetValue" } ] })",
         kGoodSlider, "expected onClick[0].target to have a Slider component ('Rec' has none)"},
        {"no target", R"({ "onClick": [ { "target": null, "operation": "Note" } ] })", kGoodSlider,
         "expected onClick[0].target to be the id of the object to call"},
        {"unknown target", R"({ "onClick": [ { "target": "nobody", "operation": "Note" } ] })", kGoodSlider,
         "no object 'nobody'"},
        {"argument not a plain value", R"({ "onClick": [ { "target": "rec", "operation": "Note",
                                                           "argument": [1] } ] })",
         kGoodSlider, "the operation's argument"},
        {"unknown listener key", R"({ "onClick": [ { "target": "rec", "method": "Note" } ] })", kGoodSlider,
         "known: target, component, operation, argument"},
        {"range upside down", kGoodButton, R"({ "minValue": 5, "maxValue": 1 })", "maxValue at or above minValue"},
        {"whole numbers on a fractional range", kGoodButton, R"({ "wholeNumbers": true, "maxValue": 1.5 })",
         "whole-number minValue and maxValue"},
        {"slider listener without operation", kGoodButton, R"({ "onValueChanged": [ { "target": "rec" } ] })",
         "expected onValueChanged[0].operation to name an operation"},
    };
    // The case name is added to failure messages, since all cases share the same checks.
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.button, c.slider);
            // Reached only when Load returns without throwing; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            // Matches a part of the message, so the wording around it may change. An exception of
            // another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // HUD is the parent of both widgets, so finding it would mean that objects created before
        // the error had stayed in the scene.
        EXPECT_EQ(scene().FindByPath("/HUD"), nullptr) << "nothing is left half-loaded";
    }
}

}  // namespace
}  // namespace sq::test

#pragma once
// Shared by the widget tests: a 540 x 960 screen with one 1080 x 1920 canvas taking pointer
// events (one canvas unit is half a pixel), widgets made in one line, pointer input, and a
// component whose operations note each call.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldJson.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/ui/UiInput.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// Notes every call of its operations as "<object>:<what>" in one shared list.
class Recorder : public Component {
public:
    static constexpr const char* kTypeName = "WidgetRecorder";
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Operation("Note", &Recorder::Note)
            .Operation("NoteInt", &Recorder::NoteInt)
            .Operation("NoteFloat", &Recorder::NoteFloat)
            .Operation("NoteText", &Recorder::NoteText);
    }
    static std::vector<std::string>& Lines();

    void Note();
    void NoteInt(int32_t v);
    void NoteFloat(float v);
    void NoteText(std::string v);
};

class WidgetFixture : public SceneFixture {
protected:
    static constexpr int kScreenW = 540;
    static constexpr int kScreenH = 960;

    WidgetFixture();

    /// A widget under `parent` anchored at its parent's bottom-left: `rect` is x, y, w, h in canvas
    /// units, the pivot in the middle.
    SceneObject& MakeWidget(SceneObject& parent, const std::string& name, Rect rect);
    /// A widget with a white Image, so that it takes pointer events.
    SceneObject& MakeImage(SceneObject& parent, const std::string& name, Rect rect);

    void Down(Vec2 screen) { input_->Push(UiInput::Kind::Down, screen); }
    void Move(Vec2 screen) { input_->Push(UiInput::Kind::Move, screen); }
    void Up(Vec2 screen) { input_->Push(UiInput::Kind::Up, screen); }
    /// Runs one frame, delivering the queued pointer events.
    void Deliver() { StepFrames(1); }
    /// The notes of Recorder and of test listeners since the last call.
    static std::vector<std::string> TakeLines();

    UiInput* input_ = nullptr;
    SceneObject* canvas_ = nullptr;
};

}  // namespace sq::test

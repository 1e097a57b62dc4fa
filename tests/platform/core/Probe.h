#pragma once
// Recording helpers shared by the runtime's tests: a trace of "who:step" lines, a component that
// writes every call it gets into the trace, and a system that writes its hook phases.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/TypeRegistry.h"
#include "support/SceneFixture.h"

namespace sq::test {

/// Lines recorded since the last TakeTrace / ClearTrace.
inline std::vector<std::string>& TraceLines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void Record(std::string line) { TraceLines().push_back(std::move(line)); }
inline void ClearTrace() { TraceLines().clear(); }
/// The lines so far; the trace starts empty again.
inline std::vector<std::string> TakeTrace() {
    std::vector<std::string> out;
    out.swap(TraceLines());
    return out;
}
/// Frame number of the current scene, for lines that must say when they happened.
inline std::string AtFrame(const std::string& line) {
    return line + "@" + std::to_string(Scene::Current()->time().frameCount());
}
inline std::vector<std::string> Lines(std::initializer_list<const char*> l) {
    return std::vector<std::string>(l.begin(), l.end());
}

/// Records every call as "<label>:<step>" (label defaults to the object's name). `react` runs
/// after each recorded step; it is not a field, so clones do not get it.
class Probe : public Component {
public:
    static constexpr const char* kTypeName = "Probe";
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label).Operation("Ping", &Probe::Ping).Operation("Pong", &Probe::Pong);
    }

    std::string label;
    std::function<void(Probe&, const std::string& step)> react;
    int pings = 0;

    std::string Who() const { return label.empty() ? gameObject().name() : label; }
    void Ping() {
        ++pings;
        Note("ping");
    }
    void Pong() { Note("pong"); }
    void Hit(int value) { Note("hit " + std::to_string(value)); }

    void OnCreate() override { Note("create"); }
    void OnShown() override { Note("shown"); }
    void OnHidden() override { Note("hidden"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroyed() override { Note("destroyed"); }

protected:
    void Note(const std::string& step) {
        Record(Who() + ":" + step);
        if (react) react(*this, step);
    }
};

/// Records the system hook phases as "system:<phase>".
class RecordingSystem : public SceneSystem {
public:
    void OnInput(Scene&) override { Record("system:input"); }
    void OnPhysicsStep(Scene&, float dt) override {
        Record(dt == GameTime::kFixedDeltaTime ? "system:physics" : "system:physics with a wrong dt");
    }
    void OnTweens(Scene&) override { Record("system:tweens"); }
    void OnAnimation(Scene&) override { Record("system:animation"); }
    void OnRender(Scene&) override { Record("system:render"); }
    void OnFrameEnd(Scene&) override { Record("system:frameEnd"); }
};

/// Waits, then records `line` with the frame it resumed in.
template <class Wait>
Routine RecordAfter(Wait wait, std::string line) {
    co_await wait;
    Record(AtFrame(line));
}

/// The scene fixture with an empty trace at the start of every test.
class CoreTest : public SceneFixture {
protected:
    CoreTest() { ClearTrace(); }
};

}  // namespace sq::test

#include "platform/app/StateDump.h"

#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Names and text fields come from content and play; a dump must still be valid JSON text.
void RepairStrings(nlohmann::json& j) {
    if (j.is_string()) {
        std::string& text = j.get_ref<std::string&>();
        std::string valid = Log::ValidUtf8(text);
        if (valid != text) text = std::move(valid);
    } else if (j.is_structured()) {
        for (auto& e : j) RepairStrings(e);
    }
}

nlohmann::json DumpObject(const SceneObject& o) {
    nlohmann::json j;
    j["path"] = o.Path();
    if (!o.id().empty()) j["id"] = o.id();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["activeSelf"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = Vec(o.transform().position());
    j["rotation"] = Vec(o.transform().eulerAngles());
    j["localScale"] = Vec(o.transform().localScale());
    // Widgets: where they are on the screen, in pixels from the bottom-left (x, y, width, height).
    if (const WidgetRect* r = o.GetComponent<WidgetRect>()) {
        const Rect s = r->screenRect();
        j["screenRect"] = nlohmann::json::array({s.x, s.y, s.width, s.height});
    }
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : c->type().fields) {
            try {
                fields[f.name] = f.access->Save(*c);
            } catch (const std::exception& e) {
                fields[f.name] = std::string("<unreadable: ") + e.what() + ">";
            }
        }
        RepairStrings(fields);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    for (const char* key : {"path", "id", "name", "tag"}) {
        if (j.contains(key)) RepairStrings(j[key]);
    }
    return j;
}

}  // namespace

nlohmann::json DumpState(const Scene& scene, bool includeLog) {
    nlohmann::json j;
    j["frame"] = scene.time().frameCount();
    j["time"] = scene.time().time();
    j["realtime"] = scene.time().realtime();
    j["timeScale"] = scene.time().timeScale();
    j["screen"] = nlohmann::json::array({Screen::width(), Screen::height()});
    j["hapticPulses"] = Haptics::pulses();
    nlohmann::json objs = nlohmann::json::array();
    for (const SceneObject* o : scene.AllObjects(true)) objs.push_back(DumpObject(*o));
    j["objects"] = std::move(objs);
    nlohmann::json tpls = nlohmann::json::array();
    for (const SceneObject* t : scene.templates()) tpls.push_back(t->Path());
    j["templates"] = std::move(tpls);
    if (includeLog) {
        nlohmann::json log = nlohmann::json::array();
        for (const LogEntry& e : Log::Entries()) {
            log.push_back({{"level", Log::LevelName(e.level)}, {"message", e.message}, {"frame", e.frame}});
        }
        j["log"] = std::move(log);
    }
    return j;
}

}  // namespace sq

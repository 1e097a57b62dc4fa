#include "AnimTestSupport.h"

#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/ModelCache.h"
#include "platform/render/RenderTypes.h"

namespace sq::test {
namespace {

// Packs three bytes into 24 bits and cuts those into four 6-bit digits; absent bytes count as
// zero. The single byte 0xFF gives digits 63 and 48, then padding: "/w==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i];
        const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0u;
        const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0u;
        const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        // Padding depends on whether the byte exists, not on its value, since a real zero byte
        // must still be encoded as a digit.
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

}  // namespace

// These strings are what scene fields and the "operation" of a clip event refer to, so renaming
// one breaks the JSON in the tests.
void EventProbe::Describe(TypeBuilder<EventProbe>& t) {
    t.Field("label", &EventProbe::label)
        .Operation("Ping", &EventProbe::Ping)
        .Operation("Say", &EventProbe::Say)
        .Operation("Fail", &EventProbe::Fail)
        .Operation("Jump", &EventProbe::Jump);
}

// One list for all probes keeps the order of calls across components. It is returned by reference
// so that tests can empty it midway.
std::vector<FiredEvent>& EventProbe::Fired() {
    static std::vector<FiredEvent> fired;
    return fired;
}

std::vector<std::string> EventProbe::Calls() {
    std::vector<std::string> out;
    for (const FiredEvent& f : Fired()) out.push_back(f.call);
    return out;
}

void EventProbe::Ping() { Record(label + ".Ping"); }
void EventProbe::Say(const std::string& what) { Record(label + ".Say " + what); }
// The call is recorded before the throw, so a test can see that it arrived even though it failed.
void EventProbe::Fail() {
    Record(label + ".Fail");
    throw std::runtime_error("the probe fails on purpose");
}
// Needs an Animator on the same object; the pointer is used without a check.
void EventProbe::Jump(const std::string& state) {
    Record(label + ".Jump " + state);
    GetComponent<Animator>()->PlayState(state);
}
void EventProbe::Record(const std::string& call) { Fired().push_back({call, scene().time().frameCount()}); }

std::string ProbeModelGltf() {
    // Key times and values, back to back: Move (times, translations), then Short (times, scales),
    // then Hold's translations (a constant, on Move's times).
    const std::vector<float> floats = {0.f, 1.f,   0.f, 0.f, 0.f, 0.f, 2.f, 0.f,
                                       0.f, 0.5f,  1.f, 1.f, 1.f, 3.f, 3.f, 3.f,
                                       0.f, 5.f, 0.f, 0.f, 5.f, 0.f};
    std::vector<uint8_t> bytes(floats.size() * sizeof(float));
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    using nlohmann::json;
    json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0}}}})},
        {"nodes", json::array({{{"name", "Rig"}, {"children", {1}}}, {{"name", "Arm"}}})},
        {"buffers", json::array({{{"byteLength", bytes.size()},
                                  {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}})},
        {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", bytes.size()}}})},
        {"accessors", json::array({
                          {{"bufferView", 0}, {"byteOffset", 0}, {"componentType", 5126}, {"count", 2},
                           {"type", "SCALAR"}, {"min", {0.0}}, {"max", {1.0}}},
                          {{"bufferView", 0}, {"byteOffset", 8}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
                          {{"bufferView", 0}, {"byteOffset", 32}, {"componentType", 5126}, {"count", 2},
                           {"type", "SCALAR"}, {"min", {0.0}}, {"max", {0.5}}},
                          {{"bufferView", 0}, {"byteOffset", 40}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
                          {{"bufferView", 0}, {"byteOffset", 64}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}},
                      })},
        {"animations", json::array({
                           {{"name", "Move"},
                            {"samplers", json::array({{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}}})},
                            {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}})}},
                           {{"name", "Short"},
                            {"samplers", json::array({{{"input", 2}, {"output", 3}, {"interpolation", "LINEAR"}}})},
                            {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "scale"}}}}})}},
                           {{"name", "Hold"},
                            {"samplers", json::array({{{"input", 0}, {"output", 4}, {"interpolation", "LINEAR"}},
                                                      {{"input", 2}, {"output", 3}, {"interpolation", "LINEAR"}}})},
                            {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                                                      {{"sampler", 1}, {"target", {{"node", 1}, {"path", "scale"}}}}})}},
                           {{"name", "Stretch"},
                            {"samplers", json::array({{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}},
                                                      {{"input", 0}, {"output", 3}, {"interpolation", "LINEAR"}}})},
                            {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                                                      {{"sampler", 1}, {"target", {{"node", 1}, {"path", "scale"}}}}})}},
                           {{"name", "Drift"},
                            {"samplers", json::array({{{"input", 0}, {"output", 1}, {"interpolation", "LINEAR"}},
                                                      {{"input", 2}, {"output", 3}, {"interpolation", "LINEAR"}}})},
                            {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                                                      {{"sampler", 1}, {"target", {{"node", 1}, {"path", "scale"}}}}})}},
                       })},
    };
    return doc.dump(1);
}

AnimFixture::AnimFixture() : root_(std::make_unique<AssetRoot>(dir_.Path())) {
    RegisterRenderTypes();
    RegisterAnimTypes();
    TypeRegistry::Ensure<EventProbe>();
    // Both caches are process-wide; the scene fixture empties them, and every test brings its
    // own files.
    AnimationSystem::SetAssetRoot(root_.get());
    EventProbe::Fired().clear();
    dir_.Write(kModelPath, ProbeModelGltf());
}

// Runs before the members are destroyed, so the system lets go of root_ while it still exists.
AnimFixture::~AnimFixture() { AnimationSystem::SetAssetRoot(nullptr); }

void AnimFixture::LoadScene(const std::string& sceneJson) {
    SceneLoader(*root_).LoadText(scene(), sceneJson, "test-scene.json");
}

// With empty text the Animator still names the controller path, which is how a test gets a missing
// file; a file written earlier stays. Probes are added after the Animator in label order.
Animator& AnimFixture::Spawn(const std::string& controllerJson, const std::vector<std::string>& probes) {
    if (!controllerJson.empty()) dir_.Write(kControllerPath, controllerJson);
    nlohmann::json components = nlohmann::json::array();
    components.push_back({{"type", "Animator"}, {"fields", {{"controller", kControllerPath}}}});
    for (const std::string& label : probes) {
        components.push_back({{"type", "AnimEventProbe"}, {"fields", {{"label", label}}}});
    }
    const nlohmann::json hero = {{"id", "hero"}, {"name", "Hero"}, {"model", kModelPath}, {"components", components}};
    LoadScene(nlohmann::json{{"objects", nlohmann::json::array({hero})}}.dump());
    Animator* a = scene().Find("Hero")->GetComponent<Animator>();
    if (!a) throw std::logic_error("the test scene has no Animator");
    return *a;
}

// Looks up the path anew on each call, so it also works after Hero was replaced. A clone's Arm
// needs its own path.
SceneObject& AnimFixture::Arm() {
    SceneObject* arm = scene().FindByPath("/Hero/Rig/Arm");
    if (!arm) throw std::logic_error("the probe model was not built under Hero");
    return *arm;
}

}  // namespace sq::test

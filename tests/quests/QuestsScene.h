#pragma once
// A headless quest rig built the way a scene file wires it: the event hub, the target registry
// (with its lock zone and icon template), the completion bursts, the player, the quest popup with
// its screen, the quest manager, quest givers with their dialog rigs, and photographable targets.
// Each part is one JSON piece, so a test can list the pieces in any order.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraTypes.h"
#include "camera/EffectComple.h"
#include "core/EventManager.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerManager.h"
#include "player/PlayerTypes.h"
#include "support/TestScene.h"
#include "quests/DialogIcon.h"
#include "quests/DialogNPCController.h"
#include "quests/DialogNpc.h"
#include "quests/PopupQuest.h"
#include "quests/QuestManager.h"
#include "quests/QuestNPC.h"
#include "quests/QuestTypes.h"
#include "quests/SlowTextDisplay.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "targeting/ArrowTargetManager.h"
#include "targeting/TargetIconManager.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"

namespace sq::test {

/// Everything the probes saw, in order, as text.
inline std::vector<std::string>& QuestCalls() {
    static std::vector<std::string> calls;
    return calls;
}
inline std::vector<std::string> TakeQuestCalls() {
    std::vector<std::string> out;
    out.swap(QuestCalls());
    return out;
}

/// Records the hub's active-icon event ("icon:<kind>"); listens from its first frame.
class IconEventProbe : public Component {
public:
    static constexpr const char* kTypeName = "IconEventProbe";
    void OnFirstFrame() override {
        EventManager::Instance()->AddEventActiveIcon(Callback<TypeObjectTarget>::Bind(this, &IconEventProbe::Seen));
    }
    void Seen(TypeObjectTarget kind) { QuestCalls().push_back("icon:" + std::to_string(static_cast<int>(kind))); }
};

/// Stands in for the player's interaction part: from its first frame, a take-photo event with
/// the active quest's id closes that quest.
class CloserProbe : public Component {
public:
    static constexpr const char* kTypeName = "CloserProbe";
    void OnFirstFrame() override {
        EventManager::Instance()->AddEventTakePhoto(Callback<int32_t>::Bind(this, &CloserProbe::TakePhoto));
    }
    void TakePhoto(int32_t id) {
        QuestNPC* current = QuestManager::Instance()->GetQuestCurrent();
        if (current && current->GetIDQuest() == id) current->DoneQuest(true);
    }
};

/// Behaves as a bird does: its first frame switches its target object on (it lands eating).
class LandingProbe : public Component {
public:
    static constexpr const char* kTypeName = "LandingProbe";
    static void Describe(TypeBuilder<LandingProbe>& t) { t.Field("_targetObject", &LandingProbe::_targetObject); }
    void OnFirstFrame() override { _targetObject->SetEnabled(true); }
    Ref<TargetObject> _targetObject;
};

class QuestsFixture : public SceneFixture {
protected:
    QuestsFixture() {
        RegisterUiTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterTargetingTypes();
        RegisterCameraTypes();
        RegisterPlayerTypes();
        RegisterQuestTypes();
        TypeRegistry::Ensure<EventManager>();
        TypeRegistry::Ensure<IconEventProbe>();
        TypeRegistry::Ensure<CloserProbe>();
        TypeRegistry::Ensure<LandingProbe>();
        QuestCalls().clear();
        // One-pixel pictures, one per name, for the mood icons and the quest pictures.
        const char* names[] = {"wait", "talk", "happy", "angry", "quest_a", "quest_b", "quest_c", "quest_d", "quest_e"};
        uint8_t shade = 10;
        for (const char* n : names) {
            std::filesystem::create_directories(pictures_.Path() / "pictures");
            WritePng((pictures_.Path() / "pictures" / (std::string(n) + ".png")).string(),
                     PixelBuffer{1, 1, 4, {shade, shade, shade, 255}});
            shade = static_cast<uint8_t>(shade + 30);
        }
        root_ = std::make_unique<AssetRoot>(pictures_.Path());
        UiAssets::SetRoot(root_.get());
    }
    ~QuestsFixture() override { UiAssets::SetRoot(nullptr); }

    // ---- Pieces of the scene (each one root object, or a few) ----

    static std::string HubPiece() {
        return R"({"id": "EventManager", "name": "EventManager", "components": [{"type": "EventManager"}]})";
    }
    /// Main camera at the origin looking along +Z, the registry's canvas and the registry.
    static std::string RegistryPiece() {
        return R"({"id": "MainCamera", "name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"id": "Canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [
                {"id": "LockZone", "name": "LockZone", "components": [{"type": "WidgetRect",
                    "fields": {"offsetMin": [-150, -150], "offsetMax": [150, 150]}}]},
                {"id": "Frame", "name": "Frame", "components": [{"type": "WidgetRect"}]},
                {"id": "IconLayer", "name": "IconLayer", "components": [{"type": "WidgetRect"}]}]},
            {"id": "Registry", "name": "Registry", "components": [{"type": "TargetIconManager", "fields": {
                "_targetIconTemplate": "Icon", "_iconPosSpawn": "IconLayer", "rectTransformZoneLockPhoto": "LockZone",
                "_cameraPhoto": "MainCamera", "_zoneTakePhotoDone": "Frame", "_canvas": "Canvas"}}]})";
    }
    static std::string IconTemplate() {
        return R"({"id": "Icon", "name": "Icon", "components": [{"type": "WidgetRect"}, {"type": "Image"},
                   {"type": "TargetIcon", "fields": {"_imageIcon": "Icon"}}]},
                  {"id": "Arrow", "name": "Arrow", "components": [{"type": "WidgetRect"}, {"type": "ArrowIcon"}]})";
    }
    /// The quest arrow on its canvas, from the player.
    static std::string ArrowPiece() {
        return R"({"id": "ArrowCanvas", "name": "ArrowCanvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [{"id": "Arrows", "name": "Arrows", "components": [{"type": "WidgetRect"},
                {"type": "ArrowTargetManager", "fields": {"poiterIcon": "Arrow", "playerPos": "Player"}}]}]})";
    }
    /// The completion bursts: an effect camera, two launch corners and two bursts.
    static std::string EffectsPiece() {
        return R"({"id": "Effects", "name": "Effects", "components": [{"type": "EffectComple", "fields": {
                "_cameraEffect": "EffectCamera", "transformsPosEffect1": "Corner1", "transformsPosEffect2": "Corner2",
                "particleSystems": ["BurstA", "BurstB"]}}],
             "children": [
                {"id": "EffectCamera", "name": "EffectCamera", "components": [{"type": "Camera"}]},
                {"id": "Corner1", "name": "Corner1"}, {"id": "Corner2", "name": "Corner2"},
                {"id": "BurstA", "name": "BurstA", "components": [{"type": "ParticleBurst"}]},
                {"id": "BurstB", "name": "BurstB", "components": [{"type": "ParticleBurst"}]}]})";
    }
    /// The player, 5 units due north (+Z) of the origin.
    static std::string PlayerPiece() {
        return R"({"id": "Player", "name": "Player", "position": [0, 0, 5], "components": [{"type": "PlayerManager"}]})";
    }
    /// The popup card (name and picture) with its done zone and done element, on its own canvas.
    static std::string PopupPiece(bool active = true) {
        return std::string(R"({"id": "QuestCanvas", "name": "QuestCanvas", "components": [{"type": "Canvas"}, {"type": "WidgetRect"}],
             "children": [
                {"id": "Popup", "name": "Popup", "active": )") +
               (active ? "true" : "false") + R"(, "components": [{"type": "WidgetRect"}, {"type": "PopupQuest", "fields": {
                    "_textNameQuest": "PopupName", "_imageDemo": "PopupPicture", "_popupDone": "PopupDone",
                    "_zoneDone": "DoneZone"}}],
                 "children": [
                    {"id": "PopupName", "name": "PopupName", "components": [{"type": "WidgetRect"}, {"type": "Text"}]},
                    {"id": "PopupPicture", "name": "PopupPicture", "components": [{"type": "WidgetRect"}, {"type": "Image"}]}]},
                {"id": "DoneZone", "name": "DoneZone", "active": false, "components": [{"type": "WidgetRect", "fields": {
                    "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                    "offsetMin": [40, -340], "offsetMax": [440, -220]}}]},
                {"id": "PopupDone", "name": "PopupDone", "components": [{"type": "WidgetRect", "fields": {
                    "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}}]}]},
            {"id": "QuestScreen", "name": "QuestScreen", "components": [{"type": "QuestScreen", "fields": {"_popupQuest": "Popup"}}]})";
    }
    static std::string ManagerPiece() {
        return R"({"id": "QuestManager", "name": "QuestManager", "components": [{"type": "QuestManager",
                   "fields": {"_questScreen": "QuestScreen"}}]})";
    }
    /// A quest giver `G` with its dialog rig `G.Rig` (icon `G.Icon`, bubble `G.Bubble`, label
    /// `G.Text`). `needs` is the JSON list of requirement lines.
    static std::string GiverPiece(const std::string& g, int id, const std::string& needs,
                                  const std::string& lines = R"(["Hello!", "Bring me a photo."])",
                                  const std::string& position = "[0, 0, 0]") {
        const std::string letter = g.substr(g.size() - 1);
        std::string s = R"({"id": "G", "name": "G", "position": P, "components": [{"type": "QuestNPC", "fields": {
                "_idQuest": ID, "_textNameQuest": "Quest G", "_imageDemo": "pictures/quest_L.png",
                "_dialogText": LINES, "_dialogController": "G.Rig", "_listQuestTypeObjectOnQuest": NEEDS}}]},
            {"id": "G.Rig", "name": "G.Rig", "components": [{"type": "DialogNPCController", "fields": {
                "_dialogIcon": "G.Icon", "_dialogNPC": "G.Bubble"}}],
             "children": [
                {"id": "G.Icon", "name": "G.Icon", "active": false, "components": [{"type": "WidgetRect"}, {"type": "Image"},
                    {"type": "DialogIcon", "fields": {"_iconImage": "G.Icon", "_iconWaiting": "pictures/wait.png",
                     "_iconTalking": "pictures/talk.png", "_iconHappy": "pictures/happy.png",
                     "_iconAngry": "pictures/angry.png"}}]},
                {"id": "G.Bubble", "name": "G.Bubble", "components": [{"type": "WidgetRect"}, {"type": "Image"},
                    {"type": "DialogNpc", "fields": {"_slowTextDisplay": "G.Bubble"}},
                    {"type": "SlowTextDisplay", "fields": {"textComponent": "G.Text"}}],
                 "children": [{"id": "G.Text", "name": "G.Text", "components": [{"type": "WidgetRect"}, {"type": "Text"}]}]}]})";
        Replace(s, "G", g);
        Replace(s, "ID", std::to_string(id));
        Replace(s, "LINES", lines);
        Replace(s, "NEEDS", needs);
        Replace(s, "quest_L", "quest_" + Lower(letter));
        Replace(s, "P", position);
        return s;
    }
    /// A photographable box of a kind (0 girl, 1 bird, 2 monster, 3 night monster).
    static std::string TargetPiece(const std::string& name, int kind, const std::string& position = "[0, 0, 8]") {
        return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "position": )" + position +
               R"(, "components": [{"type": "BoxCollider"}, {"type": "TargetObject", "fields": {"_typeOfThisObject": )" +
               std::to_string(kind) + "}}]}";
    }
    /// A bird: its target switched on by its own first frame.
    static std::string BirdPiece(const std::string& name) {
        return R"({"id": ")" + name + R"(", "name": ")" + name +
               R"(", "position": [2, 0, 8], "components": [{"type": "BoxCollider"},
                   {"type": "TargetObject", "fields": {"_typeOfThisObject": 1}},
                   {"type": "LandingProbe", "fields": {"_targetObject": ")" + name + R"("}}]})";
    }
    static std::string ProbePiece(const std::string& type) {
        return R"({"id": ")" + type + R"(", "name": ")" + type + R"(", "components": [{"type": ")" + type + R"("}]})";
    }

    /// The whole rig with givers A (id 1, girl), B (id 2, two birds then a girl) and C (id 3, no
    /// requirement), a girl and a bird target, in a sensible order.
    static std::vector<std::string> StandardPieces() {
        return {HubPiece(),
                RegistryPiece(),
                EffectsPiece(),
                PlayerPiece(),
                ArrowPiece(),
                PopupPiece(),
                ManagerPiece(),
                GiverPiece("GiverA", 1, R"([{"objectTarget": 0, "number": 1}])"),
                GiverPiece("GiverB", 2, R"([{"objectTarget": 1, "number": 2}, {"objectTarget": 0, "number": 1}])",
                           R"(["One", "Two"])", "[4, 0, 0]"),
                GiverPiece("GiverC", 3, "[]", R"(["Only line"])", "[-4, 0, 0]"),
                TargetPiece("GirlTarget", 0),
                BirdPiece("Bird"),
                ProbePiece("IconEventProbe"),
                ProbePiece("CloserProbe")};
    }

    /// Loads the pieces in the order given.
    void Load(const std::vector<std::string>& pieces) {
        std::string objects;
        for (const std::string& p : pieces) objects += (objects.empty() ? "" : ",\n") + p;
        LoadSceneText(scene(), R"({"templates": [)" + IconTemplate() + R"(], "objects": [)" + objects + "]}");
        hub_ = scene().Find("EventManager")->GetComponent<EventManager>();
        manager_ = scene().FindByPath("/QuestManager")->GetComponent<QuestManager>();
        registry_ = scene().Find("Registry")->GetComponent<TargetIconManager>();
        popup_ = scene().FindByPath("/QuestCanvas/Popup")->GetComponent<PopupQuest>();
        SceneObject* arrows = scene().FindByPath("/ArrowCanvas/Arrows");
        arrow_ = arrows ? arrows->GetComponent<ArrowTargetManager>() : nullptr;
    }
    void LoadStandard() { Load(StandardPieces()); }

    // ---- Reading the rig ----

    QuestNPC& Giver(const std::string& g) { return *scene().FindByPath("/" + g)->GetComponent<QuestNPC>(); }
    SceneObject& Icon(const std::string& g) { return *scene().FindByPath("/" + g + ".Rig/" + g + ".Icon"); }
    SceneObject& Bubble(const std::string& g) { return *scene().FindByPath("/" + g + ".Rig/" + g + ".Bubble"); }
    Text& Label(const std::string& g) {
        return *scene().FindByPath("/" + g + ".Rig/" + g + ".Bubble/" + g + ".Text")->GetComponent<Text>();
    }
    /// The asset path of the giver's mood icon picture ("" for none).
    std::string IconPicture(const std::string& g) {
        const auto& s = Icon(g).GetComponent<Image>()->sprite;
        return s ? s->assetPath() : "";
    }
    TargetObject& Target(const std::string& name) {
        return *scene().FindByPath("/" + name)->GetComponent<TargetObject>();
    }
    bool PopupShown() const { return popup_->gameObject().activeSelf(); }
    std::string PopupName() { return scene().FindByPath("/QuestCanvas/Popup/PopupName")->GetComponent<Text>()->text; }
    std::string PopupPicture() {
        const auto& s = scene().FindByPath("/QuestCanvas/Popup/PopupPicture")->GetComponent<Image>()->sprite;
        return s ? s->assetPath() : "";
    }
    /// Whether any completion burst is playing.
    bool BurstPlaying() {
        for (const char* b : {"/Effects/BurstA", "/Effects/BurstB"}) {
            if (scene().FindByPath(b)->GetComponent<ParticleBurst>()->isPlaying()) return true;
        }
        return false;
    }
    /// The ids of the open quests, oldest first.
    std::vector<int> OpenIds() const {
        std::vector<int> ids;
        for (const auto& q : manager_->listQuests()) ids.push_back(q.get() ? q->GetIDQuest() : -99);
        return ids;
    }

    EventManager* hub_ = nullptr;
    QuestManager* manager_ = nullptr;
    TargetIconManager* registry_ = nullptr;
    PopupQuest* popup_ = nullptr;
    ArrowTargetManager* arrow_ = nullptr;

private:
    static void Replace(std::string& s, const std::string& from, const std::string& to) {
        // Whole tokens only: "G" inside a longer word stays (the pieces use it as a placeholder).
        std::string out;
        for (size_t i = 0; i < s.size();) {
            const bool match = s.compare(i, from.size(), from) == 0;
            const bool before = i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]));
            const size_t end = i + from.size();
            const bool after = end >= s.size() || !std::isalnum(static_cast<unsigned char>(s[end]));
            if (match && before && after) {
                out += to;
                i = end;
            } else {
                out += s[i++];
            }
        }
        s = out;
    }
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    TempDir pictures_;
    std::unique_ptr<AssetRoot> root_;
};

}  // namespace sq::test

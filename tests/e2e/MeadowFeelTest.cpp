// The shipped meadow as a new player meets it, by script: every giver reached and talked to from
// every side, the context button beside the feeding table, the meadow's rim, the live view around
// a shot, the following camera, the speech bubbles near the screen's edges, and the night (the
// monster only out after dark, Old Ash's lines paced with the fade).
//
// Index: script helpers (Walk, Place, Script); by state dumps: MeadowContextButton, MeadowRim,
// MeadowPond, MeadowLiveView; by a probe that records every frame (FeelProbe, MeadowProbe,
// ExpectBubbleFits): the following camera, the speech bubbles, the night, the whole game.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "E2E.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetGeometry.h"
#include "platform/ui/WidgetRect.h"
#include "world/FollowCameraClearance.h"
#include "world/monsters/MonsterNightHide.h"

namespace sq {
namespace {

using test::GameRun;
using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;

// The givers as the scene places them (game x, z) and their scene ids.
struct Giver {
    const char* id;
    double x, z;
};
const Giver kGivers[] = {
    {"girlGiver", 0.9, 11.5},
    {"birdwatcherGiver", -7.5, 4.5},
    {"fisherGiver", 12.5, 0.2},
    {"elderGiver", -9.5, -10.5},
};

const json& ById(const json& dump, const std::string& id) {
    for (const auto& o : dump["objects"]) {
        if (o.value("id", "") == id) return o;
    }
    throw std::runtime_error("no object with id " + id);
}

const json& FieldsOf(const json& object, const std::string& type) { return GameRun::Fields(object, type); }

// A drag held past the walking threshold (a fifth of the 960 px screen) walks forward.
void Walk(std::ostringstream& s, double at, double seconds) {
    s << R"({"at": )" << at << R"(, "touch": "down", "x": 270, "y": 300},)"
      << R"({"at": )" << at + 0.02 << R"(, "touch": "move", "x": 270, "y": 520},)"
      << R"({"at": )" << at + seconds << R"(, "touch": "up", "x": 270, "y": 520},)";
}

void Place(std::ostringstream& s, double at, double x, double y, double z, double yaw) {
    s << R"({"at": )" << at << R"(, "place": {"object": "Player", "position": [)" << x << ", " << y << ", " << z
      << R"(], "yaw": )" << yaw << "}},";
}

double YawTowards(double fromX, double fromZ, double toX, double toZ) {
    return std::atan2(toX - fromX, toZ - fromZ) * 180.0 / kPi;
}

std::string Script(std::ostringstream& s, double end) {
    std::string steps = s.str();
    if (!steps.empty() && steps.back() == ',') steps.pop_back();
    return R"({"steps": [)" + steps + R"(], "end": )" + std::to_string(end) + "}";
}

// --- the context button ---

// Rowan stands beside the feeding table: walking from one reach into the other, the button shows
// the offer of the one the player is still in (it used to go away on leaving the first).
TEST(MeadowContextButton, WalkingBetweenTheFeedingTableAndRowanKeepsTheOfferOfTheReachStillEntered) {
    struct Case {
        const char* name;
        double x, z, yaw, walk;
        const char* caption;
    };
    const Case cases[] = {
        // The reported walk: from the table towards Rowan.
        {"from the table to Rowan", -3.0, 6.5, 246.0, 1.7, "Talk!"},
        {"from Rowan to the table", -6.3, 4.9, YawTowards(-6.3, 4.9, -3.5, 6.0), 0.9, "Food!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
        std::ostringstream s;
        Place(s, 0.3, c.x, 0.3, c.z, c.yaw);
        Walk(s, 0.6, c.walk);
        s << R"({"at": )" << 0.6 + c.walk + 0.2 << R"(, "dump": "end.json"})";
        ASSERT_EQ(run.Play(Script(s, 0.6 + c.walk + 0.3)), kExitOk);
        const json d = run.Dump("end.json");
        EXPECT_TRUE(ById(d, "contextButton")["activeInHierarchy"].get<bool>());
        EXPECT_EQ(FieldsOf(ById(d, "contextButtonCaption"), "Text")["text"], c.caption);
    }
}

// Every giver can be walked up to from each of eight sides and offers "Talk!" on arrival; after
// the eighth approach a click accepts the quest.
TEST(MeadowContextButton, EveryGiverIsReachedAndTalkedToFromEightSides) {
    constexpr double kStart = 3.2;  // metres out: beyond the 2.2 m reach and the player's 0.3 m
    constexpr double kWalk = 1.3;   // seconds of walking: 4.2 m, up against the giver
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    std::ostringstream s;
    double t = 0.3;
    struct Approach {
        const Giver* giver;
        int side;
        std::string before, after;
    };
    std::vector<Approach> approaches;
    std::vector<std::string> accepted;
    for (const Giver& g : kGivers) {
        for (int side = 0; side < 8; ++side) {
            const double a = side * kPi / 4.0;
            const double x = g.x + std::sin(a) * kStart, z = g.z + std::cos(a) * kStart;
            Place(s, t, x, 1.0, z, YawTowards(x, z, g.x, g.z));
            const std::string name = std::string(g.id) + "-" + std::to_string(side);
            s << R"({"at": )" << t + 0.4 << R"(, "dump": ")" << name << R"(-before.json"},)";
            Walk(s, t + 0.5, kWalk);
            s << R"({"at": )" << t + 0.5 + kWalk << R"(, "dump": ")" << name << R"(-after.json"},)";
            approaches.push_back({&g, side, name + "-before.json", name + "-after.json"});
            t += kWalk + 1.0;
        }
        s << R"({"at": )" << t << R"(, "click": "ContextButton"},)";
        s << R"({"at": )" << t + 0.3 << R"(, "dump": ")" << g.id << R"(-accepted.json"},)";
        accepted.push_back(std::string(g.id) + "-accepted.json");
        t += 0.6;
    }
    ASSERT_EQ(run.Play(Script(s, t)), kExitOk);
    for (const Approach& a : approaches) {
        SCOPED_TRACE(std::string(a.giver->id) + " from side " + std::to_string(a.side) + " (of 8, clockwise from +z)");
        // Out of the giver's reach at the start (Rowan's east side is in the feeding table's).
        const json before = run.Dump(a.before);
        EXPECT_FALSE(ById(before, "contextButton")["activeInHierarchy"].get<bool>() &&
                     FieldsOf(ById(before, "contextButtonCaption"), "Text")["text"] == "Talk!");
        const json after = run.Dump(a.after);
        EXPECT_TRUE(ById(after, "contextButton")["activeInHierarchy"].get<bool>());
        EXPECT_EQ(FieldsOf(ById(after, "contextButtonCaption"), "Text")["text"], "Talk!");
        EXPECT_EQ(FieldsOf(ById(after, "player"), "PlayerNPCCommunication")["_questNPC"], a.giver->id);
        const json& p = ById(after, "player")["position"];
        const double reach = std::hypot(p[0].get<double>() - a.giver->x, p[2].get<double>() - a.giver->z);
        EXPECT_LT(reach, 1.2) << "walked right up to the giver";
    }
    for (size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(accepted[i]);
        const json d = run.Dump(accepted[i]);
        EXPECT_EQ(FieldsOf(ById(d, kGivers[i].id), "QuestNPC")["_questState"], 1) << "the click accepted the quest";
    }
}

// --- the rim ---

// Walking straight out from the middle in eight directions: something stops the player on the
// meadow (trees, the fence, the unseen wall at the rim) and nobody walks off its edge (the
// ground ends 40 m out).
TEST(MeadowRim, NobodyWalksOffTheMeadowInAnyDirection) {
    constexpr double kFrom = 27.0;   // metres out from the middle
    constexpr double kWalk = 5.0;    // seconds: 16 m, well past the ground's edge
    constexpr double kGroundEdge = 40.0;
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    std::ostringstream s;
    double t = 0.3;
    for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * kPi / 4.0;
        Place(s, t, std::sin(a) * kFrom, 3.0, std::cos(a) * kFrom, dir * 45.0);
        Walk(s, t + 0.3, kWalk);
        s << R"({"at": )" << t + 0.4 + kWalk << R"(, "dump": "rim-)" << dir << R"(.json"},)";
        t += kWalk + 0.8;
    }
    ASSERT_EQ(run.Play(Script(s, t)), kExitOk);
    for (int dir = 0; dir < 8; ++dir) {
        SCOPED_TRACE("heading " + std::to_string(dir * 45) + " degrees");
        const json d = run.Dump("rim-" + std::to_string(dir) + ".json");
        const json& p = ById(d, "player")["position"];
        EXPECT_LT(std::hypot(p[0].get<double>(), p[2].get<double>()), kGroundEdge - 4.0) << "held inside the rim";
        EXPECT_GT(p[1].get<double>(), -1.0) << "standing on the ground, not falling";
    }
}

// --- the pond ---

// Walking at the pond from every side, the player stops with its feet at the water's edge (5.6 to
// 5.9 m from the pond's centre), not metres short of it, and never in the water.
TEST(MeadowPond, TheShoreStopsThePlayerAtTheWatersEdge) {
    constexpr double kCx = 12.0, kCz = 10.0, kFrom = 9.5, kWalk = 2.5;
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    std::ostringstream s;
    double t = 0.3;
    for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * kPi / 4.0;
        const double x = kCx + std::sin(a) * kFrom, z = kCz + std::cos(a) * kFrom;
        Place(s, t, x, 1.5, z, YawTowards(x, z, kCx, kCz));
        Walk(s, t + 0.3, kWalk);
        s << R"({"at": )" << t + 0.4 + kWalk << R"(, "dump": "pond-)" << dir << R"(.json"},)";
        t += kWalk + 0.8;
    }
    ASSERT_EQ(run.Play(Script(s, t)), kExitOk);
    for (int dir = 0; dir < 8; ++dir) {
        SCOPED_TRACE("from " + std::to_string(dir * 45) + " degrees round the pond");
        const json d = run.Dump("pond-" + std::to_string(dir) + ".json");
        const json& p = ById(d, "player")["position"];
        const double out = std::hypot(p[0].get<double>() - kCx, p[2].get<double>() - kCz);
        EXPECT_GT(out, 5.6) << "kept out of the water";
        EXPECT_LT(out, 6.2) << "up to the water's edge";
    }
}

// --- the live view ---

// The photo camera's live view is up from the frame the camera is raised (before the raise clip
// brings the controls) and again when the shot's still goes at 3.2 s.
TEST(MeadowLiveView, ShowsFromTheRaiseAndAgainAtTheEndOfTheShot) {
    GameRun run(SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json");
    constexpr double kRaise = 0.5, kShutter = 1.5;
    std::ostringstream s;
    s << R"({"at": 0.4, "dump": "walking.json"},)"
      << R"({"at": )" << kRaise << R"(, "click": "CameraButton"},)"
      << R"({"at": )" << kRaise << R"(, "dump": "raised-0.json"},)"
      << R"({"at": )" << kRaise + 0.2 << R"(, "dump": "raised-0.2.json"},)"
      << R"({"at": )" << kRaise + 0.35 << R"(, "dump": "raised-0.35.json"},)"
      << R"({"at": )" << kShutter << R"(, "click": "Shutter"},)"
      << R"({"at": )" << kShutter + 0.05 << R"(, "dump": "shot-0.05.json"},)"
      << R"({"at": )" << kShutter + 1.0 << R"(, "dump": "shot-1.json"},)"
      << R"({"at": )" << kShutter + 3.25 << R"(, "dump": "shot-3.25.json"},)"
      << R"({"at": )" << kShutter + 3.4 << R"(, "click": "ExitButton"},)"
      << R"({"at": )" << kShutter + 3.5 << R"(, "dump": "lowered.json"},)";
    ASSERT_EQ(run.Play(Script(s, kShutter + 3.6)), kExitOk);
    struct Case {
        const char* dump;
        bool live;
        bool still;
    };
    const Case cases[] = {
        {"walking.json", false, false},   {"raised-0.json", true, false},  {"raised-0.2.json", true, false},
        {"raised-0.35.json", true, false}, {"shot-0.05.json", false, false}, {"shot-1.json", false, true},
        {"shot-3.25.json", true, false},  {"lowered.json", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        const json d = run.Dump(c.dump);
        EXPECT_EQ(ById(d, "liveView")["activeInHierarchy"].get<bool>(), c.live);
        EXPECT_EQ(ById(d, "still")["activeInHierarchy"].get<bool>(), c.still);
    }
}

// --- what a probe sees every frame ---

// Obstacles a camera must never be inside: everything solid, the unseen walls included (not the
// interface, the player's own colliders or the bursts' layer).
constexpr uint32_t kSolidLayers = ~((1u << 5) | (1u << 8) | (1u << 10));

struct BubbleFrame {
    std::string giver;
    Vec2 min, max;                 // the card as drawn, pixels
    std::array<Vec2, 4> tail;      // the tail's corners as drawn
    Vec2 speaker;                  // the point it floats over
    Vec2 playerMin, playerMax;     // the player's model as seen (its bounds' corners projected)
};

struct FeelFrame {
    double t = 0.0;
    bool cameraInside = false;
    Vec3 camera{0.f};
    float ashOpacity = 1.f;
    float playerOpacity = 1.f;
    float light = 0.f;
    std::string ashText;
    bool monsterOut = false;
    int monsterRenderersOn = 0;
    std::vector<BubbleFrame> bubbles;
};

SceneObject* FindId(SceneObject& o, const std::string& id) {
    if (o.id() == id) return &o;
    for (SceneObject* c : o.children()) {
        if (SceneObject* found = FindId(*c, id)) return found;
    }
    return nullptr;
}

SceneObject* ById(Scene& scene, const std::string& id) {
    for (SceneObject* root : scene.roots()) {
        if (SceneObject* found = FindId(*root, id)) return found;
    }
    return nullptr;
}

// Records, after all updates, what the player would see.
class FeelProbe : public Component {
public:
    static constexpr const char* kTypeName = "FeelProbe";
    // After everything that places the camera and the bubbles.
    static void Describe(TypeBuilder<FeelProbe>& t) { t.Order(2000); }
    std::vector<FeelFrame>* out = nullptr;

    void OnLateUpdate() override {
        FeelFrame f;
        f.t = scene().time().realtime();
        SceneObject& cam = Find("/Player/Main Camera");
        const Camera& camera = *cam.GetComponent<Camera>();
        f.camera = cam.transform().position();
        f.cameraInside = Physics::CheckSphere(f.camera, camera.nearClipPlane, kSolidLayers);
        f.ashOpacity = cam.GetComponent<FollowCameraClearance>()->OpacityOf(Find("/Old Ash/Body"));
        f.playerOpacity = cam.GetComponent<FollowCameraClearance>()->playerOpacity();
        f.light = Find("/FollowRig/Sun").GetComponent<Light>()->intensity;
        SceneObject* ashLine = ById(scene(), "elderGiverBubbleText");
        f.ashText = ashLine ? ashLine->GetComponent<Text>()->text : "";
        SceneObject& monster = Find("/NightMonster");
        f.monsterOut = monster.GetComponent<MonsterNightHide>()->isOut();
        for (const MeshRenderer* r : monster.GetComponentsInChildren<MeshRenderer>(true)) {
            f.monsterRenderersOn += r->enabled() ? 1 : 0;
        }
        // The player's model as seen: its renderers' bounds, corner by corner.
        Vec2 pmin(1e9f), pmax(-1e9f);
        for (const MeshRenderer* r : Find("/Player/Model").GetComponentsInChildren<MeshRenderer>()) {
            if (!r->mesh) continue;
            const Bounds b = r->worldBounds();
            for (int i = 0; i < 8; ++i) {
                const Vec3 c((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                             (i & 4) ? b.max().z : b.min().z);
                const Vec3 p = camera.WorldToScreenPoint(c);
                pmin = glm::min(pmin, Vec2(p.x, p.y));
                pmax = glm::max(pmax, Vec2(p.x, p.y));
            }
        }
        for (const char* g : {"girlGiver", "birdwatcherGiver", "fisherGiver", "elderGiver"}) {
            SceneObject* bubble = ById(scene(), std::string(g) + "Bubble");
            if (!bubble || !bubble->activeInHierarchy()) continue;
            BubbleFrame b;
            b.giver = g;
            const std::array<Vec2, 4> card = WidgetGeometry::ScreenCorners(*bubble->GetComponent<WidgetRect>());
            if (Magnitude(card[2] - card[0]) < 1.f) continue;  // scaled to nothing: not drawn
            b.min = b.max = card[0];
            for (const Vec2& c : card) {
                b.min = glm::min(b.min, c);
                b.max = glm::max(b.max, c);
            }
            b.tail = WidgetGeometry::ScreenCorners(*ById(scene(), std::string(g) + "BubbleTail")->GetComponent<WidgetRect>());
            const Vec3 speaker = camera.WorldToScreenPoint(ById(scene(), std::string(g) + "Over")->transform().position());
            b.speaker = Vec2(speaker.x, speaker.y);
            b.playerMin = pmin;
            b.playerMax = pmax;
            f.bubbles.push_back(b);
        }
        out->push_back(std::move(f));
    }

private:
    SceneObject& Find(const char* path) {
        SceneObject* o = scene().FindByPath(path);
        if (!o) throw std::runtime_error(std::string("the meadow has no ") + path);
        return *o;
    }
};

class MeadowProbe : public ::testing::Test {
protected:
    int Play(const std::string& script) { return PlayFile(run.dir.Write("script.json", script).string()); }
    int PlayFile(const std::string& path) {
        run.options.scriptPath = path;
        App app;
        app.afterLoad = [this](Scene& scene) { scene.CreateObject("Feel Probe").AddComponent<FeelProbe>()->out = &frames; };
        return app.Run(run.options);
    }
    GameRun run{SQ_E2E_PHOTO_ASSETS, "scenes/meadow.json"};
    std::vector<FeelFrame> frames;
};

// A bubble as drawn: whole inside the safe area (24 canvas units in from the sides and the
// bottom, 96 from the top), clear of the player's model, its tail's tip out of the card and
// turned towards the speaker. True when the speaker is beside the card (it was moved in).
bool ExpectBubbleFits(const FeelFrame& f, const BubbleFrame& b) {
    SCOPED_TRACE(b.giver + " at " + std::to_string(f.t) + " s");
    const float k = static_cast<float>(Screen::width()) / 1080.f;  // pixels per canvas unit
    const Vec2 safeMin(24.f * k, 24.f * k);
    const Vec2 safeMax(static_cast<float>(Screen::width()) - 24.f * k, static_cast<float>(Screen::height()) - 96.f * k);
    EXPECT_GE(b.min.x, safeMin.x - 0.5f);
    EXPECT_GE(b.min.y, safeMin.y - 0.5f);
    EXPECT_LE(b.max.x, safeMax.x + 0.5f);
    EXPECT_LE(b.max.y, safeMax.y + 0.5f);
    const bool overPlayer =
        b.min.x < b.playerMax.x && b.playerMin.x < b.max.x && b.min.y < b.playerMax.y && b.playerMin.y < b.max.y;
    EXPECT_FALSE(overPlayer) << "the bubble covers the player";
    // The tail's tip: its corner farthest out of the card; it leans towards the speaker.
    const Vec2 tailMid = (b.tail[0] + b.tail[2]) * 0.5f;
    auto outside = [&b](Vec2 c) { return Magnitude(c - glm::clamp(c, b.min, b.max)); };
    Vec2 tip = b.tail[0];
    for (const Vec2& c : b.tail) {
        if (outside(c) > outside(tip)) tip = c;
    }
    EXPECT_GT(outside(tip), 5.f) << "the tail's tip shows beyond the card";
    const bool speakerOutside =
        b.speaker.x < b.min.x || b.speaker.x > b.max.x || b.speaker.y < b.min.y || b.speaker.y > b.max.y;
    if (speakerOutside) {
        const Vec2 toTip = glm::normalize(tip - tailMid);
        const Vec2 toSpeaker = glm::normalize(b.speaker - tailMid);
        EXPECT_GT(glm::dot(toTip, toSpeaker), std::cos(55.f * static_cast<float>(kPi) / 180.f))
            << "the tail points away from the speaker";
    }
    return b.speaker.x < b.min.x || b.speaker.x > b.max.x;
}

// Drags sideways in steps: 500 px turn the player by 500 × 180 / 960 degrees.
void Turn(std::ostringstream& s, double at, int sweeps) {
    for (int i = 0; i < sweeps; ++i) {
        const double t = at + i * 0.6;
        s << R"({"at": )" << t << R"(, "touch": "down", "x": 20, "y": 300},)";
        for (int k = 1; k <= 5; ++k) {
            s << R"({"at": )" << t + k * 0.08 << R"(, "touch": "move", "x": )" << 20 + k * 100 << R"(, "y": 300},)";
        }
        s << R"({"at": )" << t + 0.5 << R"(, "touch": "up", "x": 520, "y": 300},)";
    }
}

// The following camera never ends up inside anything solid: turning round beside Old Ash,
// backing into a tree, with a tree where it would hang, with the pond or the meadow's rim behind
// (and, in the night's test, with the night monster behind). Old Ash fades
// out while he is nearer to the lens than the player, and comes back when he is not.
TEST_F(MeadowProbe, TheFollowingCameraStaysOutOfEverythingSolidAndNearCharactersFade) {
    std::ostringstream s;
    // Beside Old Ash, facing away from him: he stands between the camera and the player's side.
    Place(s, 0.3, -9.0, 1.0, -9.3, 20.0);
    s << R"({"at": 1.2, "dump": "ash-behind.json"},)";
    Turn(s, 1.4, 5);
    // Backing up against a tree (Tree28, south of the spot), then out on the open meadow.
    Place(s, 5.0, -2.24, 1.0, -9.2, 0.0);
    s << R"({"at": 5.3, "touch": "down", "x": 270, "y": 700},)"
      << R"({"at": 5.32, "touch": "move", "x": 270, "y": 20},)"
      << R"({"at": 7.0, "touch": "up", "x": 270, "y": 20},)";
    Place(s, 7.5, 0.0, 1.0, 0.0, 0.0);
    // With a round tree (Tree00) just where the camera hangs, 4.6 m behind the player.
    Place(s, 9.0, -18.35, 1.5, 0.704 + 4.6, 0.0);
    // At the water's edge with the pond behind, and at the meadow's rim with the rim behind.
    Place(s, 10.0, 12.0, 1.0, 4.1, 180.0);
    Place(s, 11.0, 33.6, 3.0, 0.0, 270.0);
    ASSERT_EQ(Play(Script(s, 12.0)), kExitOk);
    ASSERT_FALSE(frames.empty());
    for (const FeelFrame& f : frames) {
        EXPECT_FALSE(f.cameraInside) << "at " << f.t << " s the camera is inside something, at " << f.camera.x << ", "
                                     << f.camera.y << ", " << f.camera.z;
    }
    // Half a second after being placed with Ash behind, he has faded out; out on the open meadow
    // he is whole.
    auto at = [&](double t) -> const FeelFrame& {
        for (const FeelFrame& f : frames) {
            if (f.t >= t) return f;
        }
        return frames.back();
    };
    EXPECT_FLOAT_EQ(at(0.9).ashOpacity, 0.f);
    EXPECT_FLOAT_EQ(at(8.9).ashOpacity, 1.f);
    // Backed up against the tree the camera is at the player's head: the player fades instead of
    // filling the screen with hair; out in the open the player is whole again.
    EXPECT_LT(at(6.9).playerOpacity, 0.5f);
    EXPECT_FLOAT_EQ(at(8.9).playerOpacity, 1.f);
}

// The speech bubbles of Lily and Finn while the player turns on the spot beside each: whole
// inside the screen's safe area, never over the player, the tail's tip turned towards the
// speaker.
TEST_F(MeadowProbe, SpeechBubblesStayWholeOnScreenClearOfThePlayerAndPointAtTheSpeaker) {
    std::ostringstream s;
    // Accept Lily's and Finn's quests (their bubbles talk from then on).
    Place(s, 0.3, 0.9, 1.0, 9.4, 0.0);
    s << R"({"at": 1.0, "click": "ContextButton"},)";
    Place(s, 1.5, 12.4, 1.0, -1.3, 0.0);
    s << R"({"at": 2.2, "click": "ContextButton"},)";
    // Turn on the spot in steps of 10 degrees, a few frames each, near Lily and near Finn.
    double t = 2.5;
    struct Spot {
        double x, z;
    };
    for (const Spot& p : {Spot{0.9, 8.6}, Spot{-1.0, 9.6}, Spot{12.4, -1.5}, Spot{14.2, 0.2}}) {
        for (int yaw = 0; yaw < 360; yaw += 10) {
            Place(s, t, p.x, 1.0, p.z, yaw);
            t += 0.1;
        }
    }
    ASSERT_EQ(Play(Script(s, t)), kExitOk);
    int seen = 0, movedIn = 0;
    for (const FeelFrame& f : frames) {
        for (const BubbleFrame& b : f.bubbles) {
            ++seen;
            movedIn += ExpectBubbleFits(f, b) ? 1 : 0;
        }
    }
    EXPECT_GT(seen, 100) << "the bubbles were on screen";
    EXPECT_GT(movedIn, 5) << "some turns put a speaker beside the edge of the screen";
}

// Old Ash's night: the monster is nowhere to be seen by day, his "getting dark" line is typed
// while the light fades (and not again once it is dark), and the monster is out from nightfall.
TEST_F(MeadowProbe, NightFallsWhileOldAshSaysSoAndOnlyThenTheMonsterComesOut) {
    std::ostringstream s;
    // A look at the monster's clearing by day, then to Old Ash.
    Place(s, 0.3, -9.6, 1.0, 19.5, 0.0);
    Place(s, 2.0, -9.5, 1.0, -12.4, 0.0);
    constexpr double kAccept = 3.0;
    s << R"({"at": )" << kAccept << R"(, "click": "ContextButton"},)";
    // Once it is dark, with the monster right behind the player.
    Place(s, kAccept + 12.0, -9.6, 1.0, 25.1, 180.0);
    ASSERT_EQ(Play(Script(s, kAccept + 40.0)), kExitOk);
    const std::string dark = "There... can you feel it getting dark?";
    const float day = frames.front().light;
    float night = day;
    for (const FeelFrame& f : frames) night = std::min(night, f.light);
    ASSERT_LT(night, day) << "night fell";
    double nightfall = -1.0, typedFrom = -1.0, typedTo = -1.0;
    for (const FeelFrame& f : frames) {
        if (nightfall < 0.0 && f.light == night) nightfall = f.t;
        // The visible part: what comes before the transparent rest.
        const std::string shown = f.ashText.substr(0, f.ashText.find("<color=#00000000>"));
        const bool typing = !shown.empty() && shown.size() < dark.size() && dark.compare(0, shown.size(), shown) == 0;
        if (typing) {
            if (typedFrom < 0.0) typedFrom = f.t;
            typedTo = f.t;
            EXPECT_GT(f.light, night) << "typed at " << f.t << " s after dark";
            EXPECT_LT(f.light, day) << "typed at " << f.t << " s before the fade began";
        }
        EXPECT_EQ(f.monsterOut, nightfall >= 0.0 && f.t > nightfall) << "at " << f.t << " s";
        EXPECT_EQ(f.monsterRenderersOn > 0, f.monsterOut) << "at " << f.t << " s";
    }
    ASSERT_GT(typedFrom, 0.0) << "Old Ash talked the night in";
    EXPECT_GT(nightfall, typedTo) << "the light goes as he finishes the line";
    EXPECT_LT(nightfall, typedTo + 1.0);
    EXPECT_GT(frames.back().t, nightfall + 30.0) << "a long night was watched";
    for (const FeelFrame& f : frames) EXPECT_FALSE(f.cameraInside) << "at " << f.t << " s";
}

// The whole game as its script plays it (assets/scripts/full-game.json): the following camera is
// never inside anything solid and every bubble on screen fits, from the first quest to the chase.
TEST_F(MeadowProbe, ThroughTheWholeGameTheCameraStaysClearAndEveryBubbleFits) {
    ASSERT_EQ(PlayFile(std::string(SQ_E2E_PHOTO_ASSETS) + "/scripts/full-game.json"), kExitOk);
    ASSERT_GT(frames.size(), 3000u) << "the whole game was played";
    int bubbles = 0;
    for (const FeelFrame& f : frames) {
        EXPECT_FALSE(f.cameraInside) << "at " << f.t << " s the camera is inside something";
        for (const BubbleFrame& b : f.bubbles) {
            ExpectBubbleFits(f, b);
            ++bubbles;
        }
    }
    EXPECT_GT(bubbles, 1000) << "the givers talked on screen";
}

}  // namespace
}  // namespace sq

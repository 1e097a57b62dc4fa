// Taking photos in the shipped game: shots scripted through the app on the photo range (the
// game's photographer, camera interface and content in front of coloured boxes; the scene is
// written by tools/scenegen/photo_range.py). A probe added after loading records, frame by frame,
// what a player would see change, and every event the photo sequence raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "E2E.h"
#include "camera/CameraPhotoController.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "player/PlayerManager.h"
#include "support/TestScene.h"
#include "quests/QuestNPC.h"
#include "targeting/TargetIconManager.h"

namespace sq {
namespace {

using test::GameRun;

constexpr const char* kRange = "scenes/photo_range.json";
// Headless runs step 1/60 s of real time per frame.
constexpr double kStep = 1.0 / 60.0;
constexpr double kEps = 1e-9;
// The photo sequence's real-time steps after the shutter, at the earliest (seconds).
constexpr double kCaptureAt = 0.1, kStillAt = 0.2, kShowAt = 1.2, kLiveAt = 3.2;
// The range's photo: a 900-unit frame zone on the 360 x 640 live view of a 1080 x 1920 canvas.
constexpr int kCropSide = 300;

// What one frame showed, read after all updates (the routine's steps have run by then).
struct FrameState {
    double realtime = 0.0;
    bool canPhoto = true;
    bool stillShown = false;
    bool liveShown = false;
    bool controlsShown = false;
    bool continueShown = false;
    bool showPhoto = false;  // the hub holds a shown photo
    bool curtainShown = false;
    bool printShown = false;     // the print in the character's hands
    bool printCarriesCrop = false;  // ...with the latest crop on its picture
    std::string modelState;
    Color shutterBorder;
    float lockFrameScale = 1.f;
};

struct ShotRecord {
    std::vector<FrameState> frames;
    std::vector<double> photoEvents;  // real time of each photo event
    std::vector<int32_t> takePhotoIds;
    std::vector<bool> readiness;      // each "the quest's targets are locked" report
    // The latest cropped picture, as the photo camera made it (rows from the bottom).
    int cropWidth = 0, cropHeight = 0, cropChannels = 0;
    std::vector<uint8_t> crop;
};

// Watches the photo camera and the hub on behalf of a test.
class ShotProbe : public Component {
public:
    static constexpr const char* kTypeName = "ShotProbe";
    ShotRecord* out = nullptr;

    void OnFirstFrame() override {
        EventManager& hub = *EventManager::Instance();
        hub.AddEventPhoto(Callback<>::Bind(this, &ShotProbe::Photo));
        hub.AddEventTakePhoto(Callback<int32_t>::Bind(this, &ShotProbe::TakePhoto));
        hub.AddEventTargetObjectQuest(Callback<bool>::Bind(this, &ShotProbe::Ready));
    }
    void OnDestroyed() override {
        if (EventManager* hub = EventManager::Existing()) {
            hub->RemoveEventPhoto(Callback<>::Bind(this, &ShotProbe::Photo));
            hub->RemoveEventTakePhoto(Callback<int32_t>::Bind(this, &ShotProbe::TakePhoto));
            hub->RemoveEventTargetObjectQuest(Callback<bool>::Bind(this, &ShotProbe::Ready));
        }
    }
    void OnLateUpdate() override {
        CameraPhotoController& photo = *CameraPhotoController::Instance();
        FrameState f;
        f.realtime = scene().time().realtime();
        f.canPhoto = photo.canPhoto();
        f.stillShown = Find("/CameraCanvas/CameraView/PhotoScreen/Still").activeInHierarchy();
        f.liveShown = Find("/CameraCanvas/CameraView/PhotoScreen/LiveView").activeInHierarchy();
        f.controlsShown = Find("/CameraCanvas/CameraControls").activeInHierarchy();
        f.continueShown = Find("/CameraCanvas/ContinueButton").activeInHierarchy();
        f.showPhoto = PlayerManager::Instance()->isShowPhoto();
        f.curtainShown = Find("/CameraCanvas/ShotCurtain").activeInHierarchy();
        SceneObject& picture = Find("/Player/Model/Root/PhotoCard/PhotoPicture");
        f.printShown = picture.activeInHierarchy();
        const Material* printMaterial = picture.GetComponent<MeshRenderer>()->material();
        f.printCarriesCrop = photo.spriteTexture() && printMaterial &&
                             printMaterial->mainTexture() == photo.spriteTexture();
        f.modelState = Find("/Player/Model").GetComponent<Animator>()->currentStateName();
        f.shutterBorder = Find("/CameraCanvas/CameraControls/Shutter/Border").GetComponent<Image>()->color;
        f.lockFrameScale = Find("/CameraCanvas/CameraControls/TargetUI/LockFrame").transform().localScale().x;
        out->frames.push_back(f);
        if (const auto& crop = photo.spriteTexture(); crop && crop.get() != lastCrop_) {
            lastCrop_ = crop.get();
            out->cropWidth = crop->width();
            out->cropHeight = crop->height();
            out->cropChannels = static_cast<int>(crop->format());
            out->crop = crop->pixels();
        }
    }

private:
    void Photo() { out->photoEvents.push_back(scene().time().realtime()); }
    void TakePhoto(int32_t id) { out->takePhotoIds.push_back(id); }
    void Ready(bool ok) { out->readiness.push_back(ok); }
    SceneObject& Find(const char* path) {
        SceneObject* o = scene().FindByPath(path);
        if (!o) throw std::runtime_error(std::string("the range has no ") + path);
        return *o;
    }

    const Texture2D* lastCrop_ = nullptr;
};

// A quest giver stand-in made active the way the quest manager does it: the registry takes its
// id and requirement list.
struct Quest {
    int32_t id;
    TypeObjectTarget kind;
    int32_t number;
};

class PhotoRange {
public:
    explicit PhotoRange(bool render = false) : run(SQ_E2E_PHOTO_ASSETS, kRange) {
        run.options.render = render;
        Log::Clear();
    }
    /// Plays the script with the probe (and the quest, if any) added after loading.
    int Play(const std::string& script, std::optional<Quest> quest = std::nullopt) {
        run.options.scriptPath = run.dir.Write("script.json", script).string();
        App app;
        app.afterLoad = [this, quest](Scene& scene) {
            scene.CreateObject("Shot Probe").AddComponent<ShotProbe>()->out = &record;
            if (!quest) return;
            QuestNPC* giver = scene.CreateObject("Test Quest").AddComponent<QuestNPC>();
            test::SetField(*giver, "_idQuest", quest->id);
            test::SetField(*giver, "_listQuestTypeObjectOnQuest",
                           Json::array({{{"objectTarget", static_cast<int>(quest->kind)}, {"number", quest->number}}}));
            TargetIconManager::Instance()->SetTargetObjectQuestData(giver);
        };
        return app.Run(run.options);
    }

    /// Index of the first frame at or after `from` for which `pred` holds, or -1.
    template <class Pred>
    int First(Pred pred, int from = 0) const {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < record.frames.size(); ++i) {
            if (pred(record.frames[i])) return static_cast<int>(i);
        }
        return -1;
    }
    /// The frame of the shutter: the first on which the photo camera refuses photos.
    int Shutter(int from = 0) const {
        return First([](const FrameState& f) { return !f.canPhoto; }, from);
    }
    double At(int frame) const { return record.frames.at(static_cast<size_t>(frame)).realtime; }

    GameRun run;
    ShotRecord record;
};

// A step that happens `waits` real-time waits after the shutter runs on the first frame at least
// `at` seconds later: each wait may end up to a frame late.
::testing::AssertionResult OnTime(double elapsed, double at, int waits) {
    if (elapsed >= at - kEps && elapsed <= at + waits * kStep + kEps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "came " << elapsed << " s after the shutter, expected " << at
                                         << " s (up to " << waits << " frames late)";
}

// Raise the camera (the raise clip shows the controls 0.4 s later) and press the shutter with a
// finger (its middle is at 540, 215 canvas units: 270, 107 pixels), so that it is taken inside a
// frame, as a player's press is.
constexpr const char* kRaiseAndShoot = R"({ "steps": [
    {"at": 0.5, "click": "CameraButton"},
    {"at": 1.5, "touch": "down", "x": 270, "y": 107},
    {"at": 1.52, "touch": "up", "x": 270, "y": 107} ], "end": 5.2 })";

TEST(PhotoShot, FollowsTheRealTimeStepsOfThePhotoSequence) {
    PhotoRange range;
    ASSERT_EQ(range.Play(kRaiseAndShoot), kExitOk);
    const ShotRecord& rec = range.record;
    const int shutter = range.Shutter();
    ASSERT_GE(shutter, 0) << "the shutter took no photo";
    const double t0 = range.At(shutter);
    EXPECT_FALSE(rec.frames[static_cast<size_t>(shutter)].controlsShown) << "the controls hide at the shutter";

    ASSERT_EQ(rec.photoEvents.size(), 1u) << "one photo event per photo";
    EXPECT_TRUE(OnTime(rec.photoEvents[0] - t0, kCaptureAt, 1));

    const int still = range.First([](const FrameState& f) { return f.stillShown; }, shutter);
    ASSERT_GE(still, 0);
    EXPECT_TRUE(OnTime(range.At(still) - t0, kStillAt, 2));

    const int shown = range.First([](const FrameState& f) { return f.showPhoto; }, shutter);
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(OnTime(range.At(shown) - t0, kShowAt, 3));
    EXPECT_EQ(rec.frames[static_cast<size_t>(shown)].modelState, "ThuMayVeIdle") << "the photo comes into the hands";

    // Between the shutter and the still the screen is dark, never the world behind the canvas;
    // the curtain is down before and after.
    for (int i = 0; i < static_cast<int>(rec.frames.size()); ++i) {
        const FrameState& f = rec.frames[static_cast<size_t>(i)];
        EXPECT_EQ(f.curtainShown, i >= shutter && i < still) << "frame " << i << " at " << f.realtime - t0 << " s";
    }
    // Whenever the print is in the hands it shows the photo just taken.
    for (size_t i = static_cast<size_t>(shown); i < rec.frames.size(); ++i) {
        if (rec.frames[i].printShown) {
            EXPECT_TRUE(rec.frames[i].printCarriesCrop) << "frame " << i;
        }
    }

    const int live = range.First([](const FrameState& f) { return f.canPhoto; }, shutter);
    ASSERT_GE(live, 0);
    EXPECT_TRUE(OnTime(range.At(live) - t0, kLiveAt, 4));
    EXPECT_FALSE(rec.frames[static_cast<size_t>(live)].stillShown) << "the still is gone";
    EXPECT_TRUE(rec.frames[static_cast<size_t>(live)].liveShown) << "the live view is back";
    // The clip's event brought the continue button up meanwhile; the controls stay hidden.
    EXPECT_TRUE(rec.frames[static_cast<size_t>(live)].continueShown);
    EXPECT_FALSE(rec.frames[static_cast<size_t>(live)].controlsShown);
}

TEST(PhotoShot, CompletesInRealTimeWhenTheGameIsPaused) {
    PhotoRange range;
    ASSERT_EQ(range.Play(R"({ "steps": [
        {"at": 0.5, "click": "CameraButton"},
        {"at": 1.2, "timeScale": 0},
        {"at": 1.5, "touch": "down", "x": 270, "y": 107},
        {"at": 1.52, "touch": "up", "x": 270, "y": 107} ], "end": 5.2 })"),
              kExitOk);
    const ShotRecord& rec = range.record;
    const int shutter = range.Shutter();
    ASSERT_GE(shutter, 0);
    const double t0 = range.At(shutter);
    ASSERT_EQ(rec.photoEvents.size(), 1u);
    EXPECT_TRUE(OnTime(rec.photoEvents[0] - t0, kCaptureAt, 1));
    const int live = range.First([](const FrameState& f) { return f.canPhoto; }, shutter);
    ASSERT_GE(live, 0) << "the sequence stood still with the game";
    EXPECT_TRUE(OnTime(range.At(live) - t0, kLiveAt, 4));
    EXPECT_FALSE(rec.frames[static_cast<size_t>(live)].stillShown);
    // The hand-over to the hub is real time too (its clip then stands still with the game).
    EXPECT_TRUE(rec.frames[static_cast<size_t>(live)].showPhoto);
}

TEST(PhotoShot, TheShutterPressedAgainWithinTheSequenceTakesNoPhoto) {
    PhotoRange range;
    // The shutter button hides with the controls, so the later presses reach the hub the way
    // the button does.
    ASSERT_EQ(range.Play(R"({ "steps": [
        {"at": 0.5, "click": "CameraButton"},
        {"at": 1.5, "touch": "down", "x": 270, "y": 107},
        {"at": 1.52, "touch": "up", "x": 270, "y": 107},
        {"at": 1.6, "call": {"object": "Player", "component": "PlayerManager", "operation": "TakePhotoActive"}},
        {"at": 4.65, "call": {"object": "Player", "component": "PlayerManager", "operation": "TakePhotoActive"}},
        {"at": 5.0, "call": {"object": "Player", "component": "PlayerManager", "operation": "TakePhotoActive"}} ],
        "end": 5.4 })"),
              kExitOk);
    const ShotRecord& rec = range.record;
    const double t0 = range.At(range.Shutter());
    ASSERT_EQ(rec.photoEvents.size(), 2u) << "presses 0.1 s and 3.1 s after the shutter are refused, one at 3.5 s "
                                             "is taken";
    EXPECT_TRUE(OnTime(rec.photoEvents[0] - t0, kCaptureAt, 1));
    // A scripted call goes in between frames, at the end of the frame before.
    EXPECT_TRUE(OnTime(rec.photoEvents[1] - (5.0 - kStep), kCaptureAt, 1));
}

TEST(PhotoShot, ContinueIsRefusedUntilTheLiveViewIsBack) {
    PhotoRange range;
    ASSERT_EQ(range.Play(R"({ "steps": [
        {"at": 0.5, "click": "CameraButton"},
        {"at": 1.5, "touch": "down", "x": 270, "y": 107},
        {"at": 1.52, "touch": "up", "x": 270, "y": 107},
        {"at": 4.0, "click": "ContinueButton"},
        {"at": 5.0, "click": "ContinueButton"} ], "end": 5.8 })"),
              kExitOk);
    const ShotRecord& rec = range.record;
    const int shutter = range.Shutter();
    ASSERT_GE(shutter, 0);
    const double t0 = range.At(shutter);
    // The continue button is up from the show-photo clip on, before the live view is back.
    const int offered = range.First([](const FrameState& f) { return f.continueShown; }, shutter);
    ASSERT_GE(offered, 0);
    EXPECT_LT(range.At(offered) - t0, 2.5) << "shown in time for the refused press";

    // Pressed 2.5 s after the shutter: refused, the photo stays in the hands.
    const int refused = range.First([&](const FrameState& f) { return f.realtime >= 4.0 - kEps; });
    ASSERT_GE(refused, 0);
    const FrameState& r = rec.frames[static_cast<size_t>(refused)];
    EXPECT_TRUE(r.showPhoto);
    EXPECT_TRUE(r.continueShown);
    EXPECT_EQ(r.modelState, "ThuMayVeIdle");

    // Pressed 3.5 s after: the photo goes away and the controls come back with the clip.
    const int accepted = range.First([&](const FrameState& f) { return f.realtime >= 5.0 - kEps; });
    ASSERT_GE(accepted, 0);
    const FrameState& a = rec.frames[static_cast<size_t>(accepted)];
    EXPECT_FALSE(a.showPhoto);
    EXPECT_FALSE(a.continueShown);
    EXPECT_EQ(a.modelState, "ContinuePhoto");
    EXPECT_TRUE(rec.frames.back().controlsShown);
}

// Average colour of a block of the crop (x, y from its bottom-left, pixels).
glm::dvec3 Average(const ShotRecord& rec, int x0, int y0, int w, int h) {
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(rec.cropWidth) + static_cast<size_t>(x)) *
                             static_cast<size_t>(rec.cropChannels);
            sum += glm::dvec3(rec.crop[i], rec.crop[i + 1], rec.crop[i + 2]);
        }
    }
    return sum / static_cast<double>(w * h);
}

TEST(PhotoCapture, TheCropShowsWhatThePhotoCameraSaw) {
    PhotoRange range(/*render=*/true);
    ASSERT_EQ(range.Play(R"({ "steps": [
        {"at": 0.5, "click": "CameraButton"},
        {"at": 1.5, "click": "Shutter"},
        {"at": 1.8, "dump": "shot.json"} ], "end": 1.8 })"),
              kExitOk);
    const ShotRecord& rec = range.record;
    ASSERT_EQ(rec.cropWidth, kCropSide);
    ASSERT_EQ(rec.cropHeight, kCropSide);
    ASSERT_EQ(rec.cropChannels, 4);
    // The red box straight ahead at eye height fills the middle of the photo...
    const glm::dvec3 middle = Average(rec, 120, 120, 60, 60);
    EXPECT_GT(middle.r, middle.g + 80.0) << "red in the middle";
    EXPECT_GT(middle.r, middle.b + 80.0);
    // ... with the sky above it and the grass below (the crop's rows run from its bottom).
    const glm::dvec3 top = Average(rec, 20, 270, 40, 20);
    EXPECT_GT(top.b, top.r) << "sky at the top of the photo";
    const glm::dvec3 bottom = Average(rec, 20, 10, 40, 20);
    EXPECT_GT(bottom.g, bottom.r + 20.0) << "grass at the bottom of the photo";
    EXPECT_GT(bottom.g, bottom.b + 20.0);

    // The same crop is on the board in the world.
    const nlohmann::json dump = range.run.Dump("shot.json");
    const auto& picture = GameRun::Fields(GameRun::Object(dump, "/PhotoBoard"), "PhotoOutPut")["_materials"][1];
    EXPECT_EQ(picture["_MainTex"]["width"], kCropSide);
    EXPECT_EQ(picture["_MainTex"]["height"], kCropSide);
}

// The shutter's ring, white at rest, red at the height of a pulse.
bool Reddened(const Color& c) { return c.g < 0.5f && c.b < 0.5f && c.r > 0.9f; }

TEST(PhotoQuest, LockingTheRequiredTargetPulsesTheShutterAndPassesTheQuest) {
    PhotoRange range;
    ASSERT_EQ(range.Play(kRaiseAndShoot, Quest{7, TypeObjectTarget::girl, 1}), kExitOk);
    const ShotRecord& rec = range.record;
    ASSERT_FALSE(rec.readiness.empty());
    EXPECT_TRUE(std::find(rec.readiness.begin(), rec.readiness.end(), true) != rec.readiness.end())
        << "locking the red box (kind girl) meets the quest";

    // While aiming (the controls up, before the shutter) the ring glows red and the lock-zone
    // frame swells, back and forth.
    const int shutter = range.Shutter();
    ASSERT_GE(shutter, 0);
    bool reddened = false;
    float smallest = 2.f, largest = 0.f;
    for (int i = 0; i < shutter; ++i) {
        const FrameState& f = rec.frames[static_cast<size_t>(i)];
        if (!f.controlsShown) continue;
        reddened = reddened || Reddened(f.shutterBorder);
        smallest = std::min(smallest, f.lockFrameScale);
        largest = std::max(largest, f.lockFrameScale);
    }
    EXPECT_TRUE(reddened);

    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.1f + 1e-4f);
    EXPECT_LT(smallest, 1.02f) << "the frame pulses, it does not just grow";

    // The verdict after the shot names the quest.
    EXPECT_EQ(rec.takePhotoIds, std::vector<int32_t>{7});
    EXPECT_EQ(Log::Count(LogLevel::Info, "photo faild"), 0);
}

TEST(PhotoQuest, ATargetBehindAWallNeverLocksAndThePhotoFails) {
    PhotoRange range;
    ASSERT_EQ(range.Play(R"({ "steps": [
        {"at": 0.5, "click": "CameraButton"},
        {"at": 1.4, "dump": "aim.json"},
        {"at": 1.5, "click": "Shutter"} ], "end": 3.0 })",
                         Quest{9, TypeObjectTarget::monster, 1}),
              kExitOk);
    const ShotRecord& rec = range.record;
    // The blue box (kind monster) is in view and inside the lock zone, but the wall hides it.
    const nlohmann::json aim = range.run.Dump("aim.json");
    EXPECT_FALSE(GameRun::Fields(GameRun::Object(aim, "/BlueTarget"), "TargetObject")["_isVisible"].get<bool>());
    EXPECT_TRUE(GameRun::Fields(GameRun::Object(aim, "/RedTarget"), "TargetObject")["_isVisible"].get<bool>());
    // The ray to the low box crosses the player's own collider, which does not hide it.
    EXPECT_TRUE(GameRun::Fields(GameRun::Object(aim, "/LowTarget"), "TargetObject")["_isVisible"].get<bool>());

    EXPECT_TRUE(std::find(rec.readiness.begin(), rec.readiness.end(), true) == rec.readiness.end());
    for (const FrameState& f : rec.frames) {
        ASSERT_FALSE(Reddened(f.shutterBorder)) << "at " << f.realtime << " s";
        ASSERT_EQ(f.lockFrameScale, 1.f) << "at " << f.realtime << " s";
    }
    EXPECT_TRUE(rec.takePhotoIds.empty());
    EXPECT_EQ(Log::Count(LogLevel::Info, "photo faild"), 1);
}

}  // namespace
}  // namespace sq

// The dialog rig: the mood icon's pictures and pulse, the speech bubble's line cycle, and the
// typewriter's timing and hidden remainder, counted in whole UTF-8 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestsScene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "quests/DialogNightLines.h"
#include "platform/render/Utf8.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ColorTags.h"

namespace sq::test {
namespace {

const std::string kOpen = "<color=#00000000>";
const std::string kClose = "</color>";

/// What the label holds with `visible` shown and `hidden` kept in place, transparent.
std::string Typed(const std::string& visible, const std::string& hidden) { return visible + kOpen + hidden + kClose; }

class DialogTest : public QuestsFixture {
protected:
    // 0.05 s frames: every typewriter step is exactly one frame.
    static constexpr double kFrame = 0.05;

    void SetUp() override {
        LoadStandard();
        SetStep(kFrame);
        StepFrames(1);
    }
    DialogNpc& BubbleOf(const std::string& g) { return *Bubble(g).GetComponent<DialogNpc>(); }
    SlowTextDisplay& TypewriterOf(const std::string& g) { return *Bubble(g).GetComponent<SlowTextDisplay>(); }
};

TEST_F(DialogTest, TwoLinesAreTypedOutAndCycleOnTheDefaultTiming) {
    // Two and three characters, in two and three bytes each.
    BubbleOf("GiverC").SettingDialogNpc({"ñé", "日本語"});
    struct At {
        int frame;  // frames of 0.05 s after the bubble was shown
        std::string label;
    };
    const At expected[] = {
        {3, ""},
        {4, Typed("", "ñé")},       // 0.2 s: the first line starts, nothing visible yet
        {5, Typed("ñ", "é")},       // 0.25 s
        {6, Typed("ñé", "")},       // 0.3 s: complete
        {46, Typed("ñé", "")},
        {47, Typed("", "日本語")},  // 2.35 s: the second line starts
        {48, Typed("日", "本語")},
        {49, Typed("日本", "語")},
        {50, Typed("日本語", "")},  // 2.5 s: complete
        {90, Typed("日本語", "")},
        {91, Typed("", "ñé")},      // 4.55 s: the first line again
        {93, Typed("ñé", "")},
    };
    int frame = 0;
    for (const At& at : expected) {
        SCOPED_TRACE(at.frame);
        StepFrames(at.frame - frame);
        frame = at.frame;
        EXPECT_EQ(Label("GiverC").text, at.label);
    }
    EXPECT_EQ(BubbleOf("GiverC").indexCurrent, 1);
}

TEST_F(DialogTest, EachStepRevealsOneWholeCharacterAndKeepsTheRestInPlaceButTransparent) {
    const char* lines[] = {"Hi!", "Café ☕", "日本語", "A 🐦 and 🐟", ""};
    const Color base(0.2f, 0.2f, 0.2f, 1.f);
    Bubble("GiverC").SetActive(true);  // routines run only on shown objects
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::vector<uint32_t> chars = DecodeUtf8(line);
        TypewriterOf("GiverC").ShowText(line, Callback<>());
        for (size_t shown = 0; shown <= chars.size(); ++shown) {
            SCOPED_TRACE(shown);
            const std::string& text = Label("GiverC").text;
            EXPECT_EQ(ColorTags::Strip(text), line) << "the whole line always takes its place";
            const std::vector<StyledChar> styled = ColorTags::Parse(text, base);
            ASSERT_EQ(styled.size(), chars.size());
            for (size_t i = 0; i < styled.size(); ++i) {
                EXPECT_EQ(styled[i].codepoint, chars[i]) << "no character is cut";
                EXPECT_EQ(styled[i].color.a, i < shown ? 1.f : 0.f) << "character " << i;
            }
            StepFrames(1);
        }
        EXPECT_EQ(ColorTags::Strip(Label("GiverC").text), line);
        StepFrames(60);  // past the pause: a line without a next-line callback stays
        EXPECT_EQ(Label("GiverC").text, Typed(line, ""));
    }
}

TEST_F(DialogTest, ASingleLineIsTypedOnceAndStays) {
    BubbleOf("GiverC").SettingDialogNpc({"Hey"});
    StepFrames(4 + 3);
    EXPECT_EQ(Label("GiverC").text, Typed("Hey", ""));
    StepFrames(200);
    EXPECT_EQ(Label("GiverC").text, Typed("Hey", ""));
    EXPECT_EQ(BubbleOf("GiverC").indexCurrent, 0);
}

TEST_F(DialogTest, AnEmptyLineWritesOnlyTheEmptyTagsAndTheNextLineFollowsAfterTheStepAndThePause) {
    BubbleOf("GiverC").SettingDialogNpc({"", "Yo"});
    StepFrames(4);
    EXPECT_EQ(Label("GiverC").text, Typed("", ""));
    StepFrames(40);  // 0.05 s + 2.0 s after the empty line began, less one frame
    EXPECT_EQ(Label("GiverC").text, Typed("", ""));
    StepFrames(1);
    EXPECT_EQ(Label("GiverC").text, Typed("", "Yo"));
}

TEST_F(DialogTest, NoLinesHideTheBubbleAndHidingItEarlyStopsTheFirstLine) {
    DialogNpc& bubble = BubbleOf("GiverC");
    bubble.SettingDialogNpc({"Hello"});
    EXPECT_TRUE(Bubble("GiverC").activeSelf());
    StepFrames(3);  // 0.15 s
    bubble.SettingDialogNpc({});
    EXPECT_FALSE(Bubble("GiverC").activeSelf());
    EXPECT_FALSE(bubble.IsScheduled("ShowText"));
    StepFrames(40);
    EXPECT_EQ(Label("GiverC").text, "") << "no line was revealed";
    EXPECT_EQ(bubble.listext, std::vector<std::string>{});
}

TEST_F(DialogTest, ANewListKeepsTheRunningCycleAndItsIndex) {
    DialogNpc& bubble = BubbleOf("GiverC");
    bubble.SettingDialogNpc({"a", "b", "c"});
    StepFrames(4 + 2 + 40);  // "a" typed (one step each way) and its pause: "b" starts
    EXPECT_EQ(Label("GiverC").text, Typed("", "b"));
    EXPECT_EQ(bubble.indexCurrent, 2);
    const std::vector<std::string> shorter = {"x", "y"};
    bubble.SettingDialogNpc(shorter);
    EXPECT_EQ(bubble.indexCurrent, 2) << "not reset";
    StepFrames(2 + 40);  // "b" ends; the next line is taken from the new list, wrapped to its start
    EXPECT_EQ(Label("GiverC").text, Typed("", "x"));
}

TEST_F(DialogTest, TimeScaleZeroHoldsTheFirstLineAndTheReveal) {
    BubbleOf("GiverC").SettingDialogNpc({"abc", "de"});
    time().SetTimeScale(0.f);
    StepFrames(20);
    EXPECT_EQ(Label("GiverC").text, "");
    time().SetTimeScale(1.f);
    StepFrames(5);  // 0.2 s, then one character
    EXPECT_EQ(Label("GiverC").text, Typed("a", "bc"));
    time().SetTimeScale(0.f);
    StepFrames(20);
    EXPECT_EQ(Label("GiverC").text, Typed("a", "bc"));
    time().SetTimeScale(1.f);
    StepFrames(1);
    EXPECT_EQ(Label("GiverC").text, Typed("ab", "c"));
}

TEST_F(DialogTest, WithoutALabelTheRevealEndsAtOnceAndNoNextLineIsAsked) {
    Scene& s = scene();
    SceneObject& o = s.CreateObject("Loose");
    SlowTextDisplay* typewriter = o.AddComponent<SlowTextDisplay>();
    int asked = 0;
    typewriter->ShowText("Hello", Callback<>::Lambda(typewriter, [&asked] { ++asked; }));
    StepFrames(100);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(typewriter->fullText(), "Hello");
    EXPECT_EQ(Errors(), 0) << LogText();
}

// A character who talks the night in gets its night lines once the sky is dark, and only while
// its bubble talks (a hidden bubble handed lines would show).
TEST_F(DialogTest, NightLinesTakeOverOnceTheSkyIsDarkWhileTheBubbleTalks) {
    Environment& sky = *scene().CreateObject("Sky").AddComponent<Environment>();
    sky.dayExposure = 0.65f;
    sky.nightExposure = 0.1f;
    sky.skyMaterial().SetFloat("_Exposure", 0.65f);
    DialogNightLines& night = *scene().CreateObject("Night").AddComponent<DialogNightLines>();
    night._dialogNpc = &BubbleOf("GiverC");
    night.skybox = &sky;
    night.nightLines = {"Dark now.", "Go and find it!"};
    const std::vector<std::string> day = {"Is it getting dark?"};
    const std::vector<std::string> dark = night.nightLines;
    struct Step {
        const char* name;
        float exposure;
        bool talk;  // the bubble gets the day lines first
        bool swapped;
        bool bubbleShown;
    };
    const Step steps[] = {
        {"dark, but the bubble is silent", 0.1f, false, false, false},
        {"talking by day", 0.65f, true, false, true},
        {"dusk", 0.3f, false, false, true},
        {"night", 0.1f, false, true, true},
        {"day again: once swapped, left alone", 0.65f, true, true, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        sky.skyMaterial().SetFloat("_Exposure", st.exposure);
        if (st.talk) BubbleOf("GiverC").SettingDialogNpc(day);
        StepFrames(1);
        EXPECT_EQ(night.swapped(), st.swapped);
        EXPECT_EQ(Bubble("GiverC").activeSelf(), st.bubbleShown);
        if (st.bubbleShown) {
            EXPECT_EQ(BubbleOf("GiverC").listext, st.swapped && !st.talk ? dark : day);
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(DialogTest, TheIconShowsThePictureOfEachStateAndStaysShown) {
    DialogIcon& icon = *Icon("GiverC").GetComponent<DialogIcon>();
    struct Case {
        NpcQuestState state;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {NpcQuestState::Wait, "pictures/angry.png", "pictures/wait.png"},
        {NpcQuestState::Talk, "pictures/wait.png", "pictures/talk.png"},
        {NpcQuestState::CanTalk, "pictures/wait.png", "pictures/talk.png"},
        {NpcQuestState::Angry, "pictures/wait.png", "pictures/angry.png"},
        {NpcQuestState::Done, "pictures/angry.png", "pictures/angry.png"},
        {static_cast<NpcQuestState>(7), "pictures/talk.png", "pictures/talk.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        icon.iconImage()->sprite = Sprite::Load(c.before);
        Icon("GiverC").SetActive(false);
        icon.ShowIcon(c.state);
        EXPECT_EQ(IconPicture("GiverC"), c.after);
        EXPECT_TRUE(Icon("GiverC").activeSelf());
    }
}

TEST_F(DialogTest, TheIconPulsesAroundTheRigsOwnScaleUntilTheRigIsHidden) {
    // Started by the rig's first frame (in SetUp), it first advances in the next frame.
    SceneObject& rig = *scene().FindByPath("/GiverA.Rig");
    SceneObject& icon = Icon("GiverA");
    EXPECT_TRUE(Tweens::IsTweening(icon));
    StepFrames(6);  // 0.3 s
    EXPECT_NEAR(icon.transform().localScale().x, 1.1f, 1e-5f);
    StepFrames(6);
    EXPECT_NEAR(icon.transform().localScale().x, 1.f, 1e-5f) << "and back";
    rig.SetActive(false);
    EXPECT_FALSE(Tweens::IsTweening(icon));
    rig.SetActive(true);
    EXPECT_FALSE(Tweens::IsTweening(icon)) << "the pulse starts on the first frame only";
}

}  // namespace
}  // namespace sq::test

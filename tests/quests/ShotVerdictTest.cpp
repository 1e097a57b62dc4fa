// The verdict card's wording, from what the target registry reports about a photo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quests/ShotVerdict.h"

namespace sq {
namespace {

using Line = ShotReport::Line;
constexpr TypeObjectTarget kGirl = TypeObjectTarget::girl, kBird = TypeObjectTarget::bird,
                           kMonster = TypeObjectTarget::monster;

TEST(ShotVerdict, SaysWhatWasMissingOrWhoseQuestClosed) {
    ShotVerdict verdict;
    verdict.kindNames = {"Lily", "bird", "the pond monster", "the night monster"};
    struct Case {
        const char* what;
        ShotReport report;
        const char* giver;
        const char* title;
        const char* detail;
    };
    const Case kCases[] = {
        {"closed", {2, true, {Line{kBird, 3, 3, false}}}, "Rowan", "Quest complete!", "For Rowan"},
        {"too few birds", {2, false, {Line{kBird, 2, 3, false}}}, "Rowan", "Not quite", "2 of 3 birds"},
        {"a bird behind a tree", {2, false, {Line{kBird, 1, 3, true}}}, "Rowan", "Not quite",
         "1 of 3 birds, one is hidden"},
        {"no girl", {1, false, {Line{kGirl, 0, 1, false}}}, "Lily", "Not quite", "Lily isn't in the frame"},
        {"monster behind a rock", {3, false, {Line{kMonster, 0, 1, true}}}, "Finn", "Not quite",
         "the pond monster is hidden"},
        {"two lines, one met", {5, false, {Line{kGirl, 1, 1, false}, Line{kBird, 0, 2, false}}}, "", "Not quite",
         "0 of 2 birds"},
        {"two lines, none met", {5, false, {Line{kGirl, 0, 1, true}, Line{kBird, 1, 2, false}}}, "", "Not quite",
         "Lily is hidden\n1 of 2 birds"},
        {"no quest open", {-1, false, {}}, "", "Nice shot!", "Look for someone with a ! to get a quest"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const ShotVerdict::Wording w = verdict.Word(c.report, c.giver);
        EXPECT_EQ(w.title, c.title);
        EXPECT_EQ(w.detail, c.detail);
        EXPECT_EQ(w.success, c.report.satisfied);
    }
}

}  // namespace
}  // namespace sq

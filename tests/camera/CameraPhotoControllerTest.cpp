#include <gtest/gtest.h>

#include <string>

#include "camera/CameraPhotoController.h"
#include "camera/CameraTypes.h"
#include "player/TestScene.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

class CameraPhotoControllerTest : public test::SceneFixture {
protected:
    CameraPhotoControllerTest() { RegisterCameraTypes(); }
};

TEST_F(CameraPhotoControllerTest, ZoomScaleIsTheLoadedFieldAndOneUntilSet) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"name": "Plain", "components": [{"type": "CameraPhotoController"}]},
        {"name": "Zoomed", "components": [{"type": "CameraPhotoController", "fields": {"_valueScaleZoom": 0.6}}]}
    ]})");
    EXPECT_EQ(scene().Find("Plain")->GetComponent<CameraPhotoController>()->GetValueScaleZoom(), 1.f);
    EXPECT_EQ(scene().Find("Zoomed")->GetComponent<CameraPhotoController>()->GetValueScaleZoom(), 0.6f);
}

TEST_F(CameraPhotoControllerTest, OwnCreationStepNeitherRegistersNorRemovesDuplicates) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"name": "First", "components": [{"type": "CameraPhotoController"}]},
        {"name": "Second", "components": [{"type": "CameraPhotoController"}]}
    ]})");
    StepFrames(1);
    // Both stay: a duplicate is not removed at creation.
    ASSERT_NE(scene().Find("First"), nullptr);
    ASSERT_NE(scene().Find("Second"), nullptr);
    // The lookup takes the first active one in scene order and keeps it.
    CameraPhotoController* first = scene().Find("First")->GetComponent<CameraPhotoController>();
    EXPECT_EQ(CameraPhotoController::Instance(), first);
    scene().Find("First")->SetActive(false);
    EXPECT_EQ(CameraPhotoController::Instance(), first);
}

TEST_F(CameraPhotoControllerTest, LookupWithoutOneInTheSceneMakesOne) {
    CameraPhotoController* made = CameraPhotoController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "CameraPhotoController");
    EXPECT_EQ(made->GetValueScaleZoom(), 1.f);
    EXPECT_EQ(CameraPhotoController::Instance(), made);
}

struct ZoomRangeCase {
    std::string fields;
    std::string mentions;  // empty: loads
};

TEST_F(CameraPhotoControllerTest, LoaderRejectsAZoomRangeThatCannotWork) {
    const ZoomRangeCase cases[] = {
        {R"({"_minValueZoom": 0})", "_minValueZoom above 0"},
        {R"({"_minValueZoom": -100})", "_minValueZoom above 0"},
        {R"({"_maxValueZoom": 0})", "_maxValueZoom"},
        {R"({"_maxValueZoom": 120})", "_maxValueZoom <= _minValueZoom"},
        {R"({"_maxValueZoom": 20, "_minValueZoom": 100})", ""},
        {R"({"_maxValueZoom": 50, "_minValueZoom": 50})", ""},
    };
    for (const ZoomRangeCase& c : cases) {
        SCOPED_TRACE(c.fields);
        Scene fresh;
        const std::string error = test::LoadError(fresh, R"({"objects": [{"name": "Cam", "components": [
            {"type": "CameraPhotoController", "fields": )" + c.fields + "}]}]}");
        if (c.mentions.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace sq

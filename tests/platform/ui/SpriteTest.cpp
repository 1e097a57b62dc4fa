// Sprites: made from textures, loaded from picture files, and as fields of scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "UiTestSupport.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTypes.h"

namespace sq::test {
namespace {

// Checks sprites cut from textures in code, loaded from a picture file, and carried as fields of
// scene objects. Google Test builds a fresh fixture for each test, so the constructor writes the
// same small picture every time, and the tests then load it by its path below the asset directory.
// Each of its six pixels has its own colour, so a flipped or shifted row shows up in a
// single-pixel read. Sprites are compared as shared pointers, which tells sharing from copying.
class SpriteTest : public UiFixture {
protected:
    SpriteTest() {
        RegisterUiTypes();
        // Does nothing when the directory is already there, so every test can repeat it.
        std::filesystem::create_directories(std::string(SQ_UI_TEST_ASSETS) + "/pictures");
        // 3 x 2 pixels, bottom row red, green, blue; top row white, black, grey.
        PixelBuffer px{3, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                 255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255}};
        WritePng(std::string(SQ_UI_TEST_ASSETS) + "/pictures/strip.png", px);
    }
    static std::shared_ptr<Texture2D> Texture(int w, int h) {
        return std::make_shared<Texture2D>(w, h, PixelFormat::RGBA8);
    }
};

TEST_F(SpriteTest, CreateChecksItsRectangle) {
    struct Case {
        const char* name;
        Rect rect;
        float pixelsPerUnit;
    };
    // Each case breaks one rule against a 4 x 4 texture: for example, x 2 plus width 3 ends at 5,
    // past the width of 4.
    const Case bad[] = {
        {"empty", Rect(0, 0, 0, 4), 100},
        {"past the right edge", Rect(2, 0, 3, 4), 100},
        {"below the bottom", Rect(0, -1, 4, 4), 100},
        {"no pixels per unit", Rect(0, 0, 4, 4), 0},
    };
    for (const Case& c : bad) {
        EXPECT_THROW(Sprite::Create(Texture(4, 4), c.rect, Vec2(0.5f), c.pixelsPerUnit), std::invalid_argument)
            << c.name;
    }
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 1, 1)), std::invalid_argument);
    auto s = Sprite::Create(Texture(4, 8), Rect(1, 2, 2, 4), Vec2(0, 1), 50);
    // The corners as fractions of the texture: 1/4 and 2/8 for the lower one, (1+2)/4 and (2+4)/8
    // for the upper. The fractions are exact in binary, so == is enough.
    EXPECT_EQ(s->uv(), Vec4(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ(s->pivot(), Vec2(0, 1));
    EXPECT_EQ(s->pixelsPerUnit(), 50.f);
    EXPECT_EQ(s->assetPath(), "");
}

TEST_F(SpriteTest, LoadedPicturesKeepTheirRowsUprightAndAreShared) {
    std::shared_ptr<Sprite> s = Sprite::Load("pictures/strip.png");
    ASSERT_EQ(s->texture()->width(), 3);
    ASSERT_EQ(s->texture()->height(), 2);
    EXPECT_EQ(s->rect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(s->assetPath(), "pictures/strip.png");
    // Row 0 of the texture is the bottom of the picture.
    EXPECT_EQ(s->texture()->GetPixelsRGBA(0, 0, 1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The corner opposite the first read; together they rule out a flip in either direction.
    EXPECT_EQ(s->texture()->GetPixelsRGBA(2, 1, 1, 1), (std::vector<uint8_t>{128, 128, 128, 255}));
    EXPECT_EQ(Sprite::Load("pictures/strip.png"), s);
    // Once nobody shows it, it is freed; the next load reads the file again.
    std::weak_ptr<Sprite> gone = s;
    // This must be the last owner: the pointer returned by the second load died with its
    // statement. If anything still held the sprite, the weak pointer would not expire.
    s.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_NE(Sprite::Load("pictures/strip.png"), nullptr);
}

TEST_F(SpriteTest, LoadFailsWithTheReason) {
    const char* bad[] = {"pictures/missing.png", "../outside.png", "fonts/DejaVuSans.ttf"};
    for (const char* path : bad) EXPECT_THROW(Sprite::Load(path), AssetError) << path;
    // Only after the loop, or the paths above would fail for want of a root instead of for their
    // own faults.
    UiAssets::SetRoot(nullptr);
    try {
        Sprite::Load("pictures/strip.png");
        FAIL() << "loaded without an asset root";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("SetRoot"), std::string::npos) << e.what();
    }
}

TEST_F(SpriteTest, SceneFilesNameSpritesByPathAndClonesShareThem) {
    const std::string file = R"({"format": 1, "objects": [
        {"name": "Canvas", "components": [{"type": "WidgetRect"}, {"type": "Canvas"}],
         "children": [{"name": "Photo", "components": [{"type": "WidgetRect"},
             {"type": "Image", "fields": {"sprite": "pictures/strip.png", "cornerRadius": 12}}]}]}]})";
    SceneLoader loader(*assets_);
    loader.LoadText(scene(), file, "sprites.json");
    SceneObject* photo = scene().Find("Photo");
    ASSERT_NE(photo, nullptr);
    Image* image = photo->GetComponent<Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->assetPath(), "pictures/strip.png");
    EXPECT_EQ(FieldTraits<std::shared_ptr<Sprite>>::Save(image->sprite), Json("pictures/strip.png"));
    // A sprite made by code (a photo) goes to clones too, and dumps say what it is.
    image->sprite = Sprite::Create(Texture(8, 8), Rect(0, 0, 8, 4));
    // The sprite now has no path to load it from, so the clone can only match by taking over the
    // pointer.
    SceneObject& copy = scene().Clone(*photo, photo->parent());
    EXPECT_EQ(copy.GetComponent<Image>()->sprite, image->sprite);
    EXPECT_EQ(FieldTraits<std::shared_ptr<Sprite>>::Save(image->sprite)["rect"], Json::array({0, 0, 8, 4}));
    EXPECT_EQ(FieldTraits<std::shared_ptr<Sprite>>::Save(nullptr), Json());

    struct Bad {
        const char* value;
        const char* says;
    };
    // The values are pasted in as raw JSON, so 12 is a number while the path brings its own
    // quotes.
    const Bad bad[] = {{"12", "asset path"}, {"\"pictures/missing.png\"", "missing.png"}};
    for (const Bad& b : bad) {
        // A new scene per case, so nothing left by one failed load reaches the next.
        Scene other;
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "I", "components": [
            {"type": "WidgetRect"}, {"type": "Image", "fields": {"sprite": )") + b.value + "}}]}]}";
        try {
            loader.LoadText(other, text, "bad.json");
            FAIL() << b.value << " loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
            // Neither bad value contains this word, so the message has to name the field as well
            // as the problem.
            EXPECT_NE(std::string(e.what()).find("sprite"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sq::test

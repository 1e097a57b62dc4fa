#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace sq {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// <tmp>/assets is the root; <tmp>/outside holds what must stay unreachable.
fs::path MakeTree(const TempDir& tmp)
{
    tmp.Write("assets/models/tree.gltf", "tree");
    tmp.Write("assets/scenes/main.json", "{\"objects\": []}\n");
    tmp.Write("outside/secret.txt", "secret");
    tmp.Write("assets2/other.txt", "sibling with a common prefix");
    fs::create_directory_symlink(tmp.Path() / "outside", tmp.Path() / "assets/linked");
    fs::create_symlink(tmp.Path() / "outside/secret.txt", tmp.Path() / "assets/secret.txt");
    fs::create_symlink(tmp.Path() / "assets/models/tree.gltf", tmp.Path() / "assets/tree-alias.gltf");
    return tmp.Path() / "assets";
}

class AssetRootTest : public ::testing::Test {
protected:
    fs::path Root() const { return tmp.Path() / "assets"; }

    TempDir tmp;
    AssetRoot root{MakeTree(tmp)};
};

TEST_F(AssetRootTest, ResolvesPathsInsideTheRoot)
{
    struct Case {
        std::string path;
        fs::path expected;
    };
    const Case cases[] = {
        {"models/tree.gltf", Root() / "models/tree.gltf"},
        {"models/not-yet-written.png", Root() / "models/not-yet-written.png"},
        {"models/../scenes/main.json", Root() / "scenes/main.json"},
        {"./models//tree.gltf", Root() / "models/tree.gltf"},
        {"tree-alias.gltf", Root() / "models/tree.gltf"}, // a link that stays inside is followed
    };
    EXPECT_EQ(root.Folder(), Root());
    for (const Case& c : cases) {
        EXPECT_EQ(root.Resolve(c.path), c.expected) << c.path;
    }
}

TEST_F(AssetRootTest, RefusesPathsThatAreNotInsideTheRoot)
{
    struct Case {
        std::string path;
        std::string shownAs;
        std::string reason;
    };
    const Case cases[] = {
        {"", "(empty path)", "asset path is empty"},
        {std::string("models/a\0b.png", 14), "models/a\\0b.png", "contains a NUL character"},
        {"/etc/passwd", "/etc/passwd", "asset path is absolute"},
        {"../outside/secret.txt", "../outside/secret.txt", "climbs out of the assets root"},
        {"models/../../outside/secret.txt", "models/../../outside/secret.txt", "climbs out of the assets root"},
        {"../assets2/other.txt", "../assets2/other.txt", "climbs out of the assets root"},
        {"linked/secret.txt", "linked/secret.txt", "leads outside the assets root"},
        {"secret.txt", "secret.txt", "leads outside the assets root"},
        {"models\\tree.gltf", "models\\tree.gltf", "contains a backslash"},
    };
    for (const Case& c : cases) {
        try {
            root.Resolve(c.path);
            ADD_FAILURE() << "accepted " << c.shownAs;
        } catch (const AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(c.shownAs + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(e.Path(), c.shownAs);
        }
    }
}

TEST_F(AssetRootTest, ReadsFilesThroughResolve)
{
    EXPECT_EQ(root.ReadText("scenes/main.json"), "{\"objects\": []}\n");
    const std::vector<std::uint8_t> bytes = root.ReadBytes("models/tree.gltf");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "tree");
    EXPECT_TRUE(root.Exists("models/tree.gltf"));
    EXPECT_TRUE(root.Exists("models"));
    EXPECT_FALSE(root.Exists("models/bush.gltf"));
    EXPECT_THROW(root.Exists("../outside/secret.txt"), AssetError);
    EXPECT_THROW(root.ReadText("linked/secret.txt"), AssetError);
    EXPECT_THROW(root.ReadBytes("/etc/hostname"), AssetError);
}

TEST_F(AssetRootTest, ReadErrorsNameThePathAndTheRoot)
{
    try {
        root.ReadText("models/bush.gltf");
        ADD_FAILURE() << "read a missing file";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "models/bush.gltf: file not found under assets root " + Root().string());
    }
    try {
        root.ReadBytes("models");
        ADD_FAILURE() << "read a folder";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "models: is a folder; expected a file under assets root " + Root().string());
    }
}

TEST_F(AssetRootTest, RelativeOfMapsAbsolutePathsBackOrRefuses)
{
    EXPECT_EQ(root.RelativeOf(Root() / "models/../scenes/main.json", "x"), "scenes/main.json");
    EXPECT_THROW(root.RelativeOf(tmp.Path() / "outside/secret.txt", "secret"), AssetError);
    EXPECT_THROW(root.RelativeOf(tmp.Path() / "assets2/other.txt", "other"), AssetError);
    EXPECT_THROW(root.RelativeOf("models/tree.gltf", "relative"), AssetError);
}

TEST(AssetRootOpen, RefusesAMissingFolderOrAFile)
{
    TempDir tmp;
    tmp.Write("file.txt", "x");
    EXPECT_THROW(AssetRoot(tmp.Path() / "missing"), AssetError);
    EXPECT_THROW(AssetRoot(tmp.Path() / "file.txt"), AssetError);
}

} // namespace
} // namespace sq

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

// The folder all game content lives in. Every asset path is relative to it, uses '/' between
// folders and may not leave it, neither with ".." nor through a symbolic link. All failures throw
// AssetError.
class AssetRoot {
public:
    // Opens an existing folder (relative folders are taken from the working directory).
    explicit AssetRoot(const std::filesystem::path& folder);

    // The absolute, canonical folder.
    const std::filesystem::path& Folder() const noexcept { return folder_; }

    // The absolute path of an asset path; throws when the path is empty, absolute, holds a NUL or a
    // backslash, or leads outside the folder. The file need not exist.
    std::filesystem::path Resolve(std::string_view relative) const;

    // Whether a file or folder exists at a valid asset path (an invalid path throws, as in Resolve).
    bool Exists(std::string_view relative) const;

    // The whole file as text, bytes unchanged.
    std::string ReadText(std::string_view relative) const;

    // The whole file as bytes.
    std::vector<std::uint8_t> ReadBytes(std::string_view relative) const;

    // The asset path of an absolute path inside the folder, e.g. for a file a model refers to;
    // throws AssetError naming `shownAs` when the path leads outside.
    std::string RelativeOf(const std::filesystem::path& absolute, std::string_view shownAs) const;

private:
    // Reads the whole file into a string or a byte vector.
    template <class Buffer>
    void ReadInto(std::string_view relative, Buffer& out) const;

    std::filesystem::path folder_;
};

} // namespace sq

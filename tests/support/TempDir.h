#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sq::test {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's absolute path.
    const std::filesystem::path& Path() const { return path_; }

    // Writes a file at a path relative to the folder, creating folders on the way; returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view text) const;

    // The same for bytes.
    std::filesystem::path Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace sq::test

#pragma once
#include <stdexcept>
#include <string>

namespace sq {

/// A content file (a scene, an animation controller, an input script) that does not fit its
/// format. The message reads "<file>: <JSON path>: expected <what would fit>", the path being
/// "(top)" for the file as a whole.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& path, const std::string& expected);
    /// The file, as the caller named it (an asset path, or a script's path on disk).
    const std::string& file() const { return file_; }
    /// Where in the file, e.g. "objects[3].components[1].size" (empty for the file as a whole).
    const std::string& path() const { return path_; }
    /// What would have fitted there.
    const std::string& expected() const { return expected_; }

private:
    std::string file_, path_, expected_;
};

}  // namespace sq

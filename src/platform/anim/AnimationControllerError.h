#pragma once
#include <stdexcept>
#include <string>

namespace sq {

/// An animation controller file that could not be loaded. The message reads
/// "<file>: <JSON path>: expected <what would fit>", as scene files report theirs.
class AnimationControllerError : public std::runtime_error {
public:
    AnimationControllerError(const std::string& file, const std::string& path, const std::string& expected);
    /// The asset path of the controller file.
    const std::string& file() const { return file_; }
    /// Where in the file, e.g. "states[2].events[0].time" (empty for the file as a whole).
    const std::string& path() const { return path_; }
    /// What would have fitted there.
    const std::string& expected() const { return expected_; }

private:
    std::string file_, path_, expected_;
};

}  // namespace sq

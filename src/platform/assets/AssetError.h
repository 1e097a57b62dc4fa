#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sq {

// A content file that is missing, malformed or outside the assets root. The message reads
// "<asset path>: <what is wrong and what was expected>".
class AssetError : public std::runtime_error {
public:
    // Builds the message "<path>: <problem>".
    AssetError(std::string_view path, std::string_view problem);

    // The asset path the error is about, as the caller gave it.
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

} // namespace sq

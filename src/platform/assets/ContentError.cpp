#include "platform/assets/ContentError.h"

namespace sq {

ContentError::ContentError(const std::string& file, const std::string& path, const std::string& expected)
    : std::runtime_error(file + ": " + (path.empty() ? std::string("(top)") : path) + ": expected " + expected),
      file_(file), path_(path), expected_(expected) {}

}  // namespace sq

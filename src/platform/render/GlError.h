#pragma once

#include <string>

namespace sq {

// Drains GL's error flags; throws std::runtime_error naming `where` and the errors if any was set.
void ThrowOnGlError(const std::string& where);
// GL's name for an error code ("GL_INVALID_VALUE", ...).
const char* GlErrorName(unsigned int code);

}  // namespace sq

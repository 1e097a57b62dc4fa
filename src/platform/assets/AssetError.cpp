/*
 * Joins path and problem into the exception's message and keeps the path separately, so handlers
 * needn't parse the text.
 */
#include "platform/assets/AssetError.h"

namespace sq {

namespace {

std::string ComposeMessage(std::string_view path, std::string_view problem)
{
    std::string message(path);
    message += ": ";
    message += problem;
    return message;
}

} // namespace

AssetError::AssetError(std::string_view path, std::string_view problem)
    : std::runtime_error(ComposeMessage(path, problem)), path_(path)
{
}

} // namespace sq

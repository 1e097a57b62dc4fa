#pragma once
// Reading a JSON content file (a scene, an animation controller, an input script) with one set of
// checks and one kind of error: every failure is a ContentError naming the file, the JSON path
// ("objects[3].components[1].size") and what would have fitted there.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentError.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// One file's reader: value checks that fail with the file's ContentError.
class ContentReader {
public:
    using Json = nlohmann::json;

    /// `file` names the file in every error.
    explicit ContentReader(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    /// Throws the ContentError for this file.
    [[noreturn]] void Fail(const std::string& path, const std::string& expected) const;

    /// Parses the whole text; a syntax error, or a number too large for a double, fails at the top.
    Json Parse(std::string_view text) const;

    /// "path.key" ("key" at the top of the file).
    static std::string Key(const std::string& path, std::string_view key);
    /// "path[i]".
    static std::string Index(const std::string& path, size_t i);

    /// Fails on the first key of `j` that is not known: a typo must not pass as "left at its
    /// default". The message is `what` and the known keys: "a state key (known: name, clip)".
    void OnlyKeys(const Json& j, const std::string& path, std::initializer_list<std::string_view> known,
                  const std::string& what) const;
    void OnlyKeys(const Json& j, const std::string& path, const std::vector<std::string>& known,
                  const std::string& what) const;

    // Value checks: each returns the value or fails with "expected <kind> (<what>)" (without the
    // brackets when `what` is empty).
    /// An object.
    const Json& Object(const Json& j, const std::string& path, const std::string& what = "") const;
    /// An array.
    const Json& Array(const Json& j, const std::string& path, const std::string& what = "") const;
    /// Any string.
    std::string String(const Json& j, const std::string& path, const std::string& what = "") const;
    /// A string that is not empty.
    std::string Name(const Json& j, const std::string& path, const std::string& what = "") const;
    /// true or false.
    bool Bool(const Json& j, const std::string& path, const std::string& what = "") const;
    /// A number a float holds (finite; 1e39 is no float).
    float Float(const Json& j, const std::string& path, const std::string& what = "") const;
    /// A float of 0 or more.
    float NonNegative(const Json& j, const std::string& path, const std::string& what = "") const;
    /// A whole number that fits 32 bits (a larger one would wrap).
    int32_t Int32(const Json& j, const std::string& path, const std::string& what = "") const;
    /// A whole number from 0 up to the largest 64-bit signed one (a frame number, a count).
    int64_t Count(const Json& j, const std::string& path, const std::string& what = "") const;
    /// The argument of an operation called by name: true or false, a whole number that fits 32
    /// bits, a finite number or a string (null, or no value, is none).
    OpArg Argument(const Json& j, const std::string& path) const;

private:
    std::string file_;
};

}  // namespace sq

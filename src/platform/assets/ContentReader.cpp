#include "platform/assets/ContentReader.h"

#include <cmath>
#include <limits>

namespace sq {
namespace {

using Json = nlohmann::json;

std::string With(const char* kind, const std::string& what) {
    return what.empty() ? std::string(kind) : std::string(kind) + " (" + what + ")";
}

bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    if (j.is_number_integer()) return true;  // every 64-bit integer is finite as a float
    const double v = j.get<double>();
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    return std::isfinite(v) && v <= kMax && v >= -kMax;
}

bool FitsInt32(const Json& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}

template <class Keys>
void CheckKeys(const ContentReader& r, const Json& j, const std::string& path, const Keys& known,
               const std::string& what) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const auto& k : known) found = found || it.key() == k;
        if (found) continue;
        std::string list;
        for (const auto& k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        r.Fail(ContentReader::Key(path, it.key()), what + " (known: " + list + ")");
    }
}

}  // namespace

void ContentReader::Fail(const std::string& path, const std::string& expected) const {
    throw ContentError(file_, path, expected);
}

Json ContentReader::Parse(std::string_view text) const {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Not only parse errors: a number too large for a double (1e400) is an out-of-range error.
        Fail("", std::string("valid JSON (") + e.what() + ")");
    }
}

std::string ContentReader::Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string ContentReader::Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

void ContentReader::OnlyKeys(const Json& j, const std::string& path, std::initializer_list<std::string_view> known,
                             const std::string& what) const {
    CheckKeys(*this, j, path, known, what);
}

void ContentReader::OnlyKeys(const Json& j, const std::string& path, const std::vector<std::string>& known,
                             const std::string& what) const {
    CheckKeys(*this, j, path, known, what);
}

const Json& ContentReader::Object(const Json& j, const std::string& path, const std::string& what) const {
    if (!j.is_object()) Fail(path, With("an object", what));
    return j;
}

const Json& ContentReader::Array(const Json& j, const std::string& path, const std::string& what) const {
    if (!j.is_array()) Fail(path, With("an array", what));
    return j;
}

std::string ContentReader::String(const Json& j, const std::string& path, const std::string& what) const {
    if (!j.is_string()) Fail(path, With("a string", what));
    return j.get<std::string>();
}

std::string ContentReader::Name(const Json& j, const std::string& path, const std::string& what) const {
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) Fail(path, With("a non-empty string", what));
    return j.get<std::string>();
}

bool ContentReader::Bool(const Json& j, const std::string& path, const std::string& what) const {
    if (!j.is_boolean()) Fail(path, With("true or false", what));
    return j.get<bool>();
}

float ContentReader::Float(const Json& j, const std::string& path, const std::string& what) const {
    if (!FitsFloat(j)) Fail(path, With("a number (finite, within a float's range)", what));
    return j.get<float>();
}

float ContentReader::NonNegative(const Json& j, const std::string& path, const std::string& what) const {
    if (!FitsFloat(j) || j.get<double>() < 0.0) Fail(path, With("a number of 0 or more", what));
    return j.get<float>();
}

int32_t ContentReader::Int32(const Json& j, const std::string& path, const std::string& what) const {
    if (!FitsInt32(j)) Fail(path, With("a whole number that fits 32 bits", what));
    return static_cast<int32_t>(j.get<int64_t>());
}

int64_t ContentReader::Count(const Json& j, const std::string& path, const std::string& what) const {
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)
                                             : j.is_number_integer() && j.get<int64_t>() >= 0;
    if (!fits) Fail(path, With("a whole number of 0 or more", what));
    return j.get<int64_t>();
}

OpArg ContentReader::Argument(const Json& j, const std::string& path) const {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return Int32(j, path, "an operation's argument");
    if (j.is_number()) return Float(j, path, "an operation's argument");
    if (j.is_string()) return j.get<std::string>();
    Fail(path, "an operation's argument: true or false, a number or a string");
}

}  // namespace sq

#include "GltfBuilder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace sq::test {

namespace fs = std::filesystem;

namespace {

constexpr int kFloat = 5126;
constexpr std::uint32_t kGlbMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t kGlbVersion = 2;
constexpr std::uint32_t kGlbJsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t kGlbBinChunk = 0x004E4942;  // "BIN\0"

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("GltfBuilder: cannot write " + path.string());
    }
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

} // namespace

std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

GltfBuilder::GltfBuilder() : doc_({{"asset", {{"version", "2.0"}}}}) {}

int GltfBuilder::AddView(const void* data, std::size_t bytes, std::size_t stride)
{
    while (bin_.size() % 4 != 0) {
        bin_.push_back(0);
    }
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", bin_.size()}, {"byteLength", bytes}};
    if (stride != 0) {
        view["byteStride"] = stride;
    }
    const auto* first = static_cast<const std::uint8_t*>(data);
    bin_.insert(bin_.end(), first, first + bytes);
    return Add("bufferViews", view);
}

int GltfBuilder::AddAccessor(int view, int componentType, const std::string& type, std::size_t count, bool normalized)
{
    nlohmann::json accessor = {{"bufferView", view}, {"componentType", componentType}, {"type", type}, {"count", count}};
    if (normalized) {
        accessor["normalized"] = true;
    }
    return Add("accessors", accessor);
}

int GltfBuilder::AddFloats(const std::vector<float>& values)
{
    const int view = AddView(values.data(), values.size() * sizeof(float));
    const int accessor = AddAccessor(view, kFloat, "SCALAR", values.size());
    if (!values.empty()) { // animation inputs need their range
        doc_["accessors"][static_cast<std::size_t>(accessor)]["min"] = {values.front()};
        doc_["accessors"][static_cast<std::size_t>(accessor)]["max"] = {values.back()};
    }
    return accessor;
}

int GltfBuilder::AddVec2(const std::vector<glm::vec2>& values)
{
    return AddAccessor(AddView(values.data(), values.size() * sizeof(glm::vec2)), kFloat, "VEC2", values.size());
}

int GltfBuilder::AddVec3(const std::vector<glm::vec3>& values)
{
    return AddAccessor(AddView(values.data(), values.size() * sizeof(glm::vec3)), kFloat, "VEC3", values.size());
}

int GltfBuilder::AddVec4(const std::vector<glm::vec4>& values)
{
    return AddAccessor(AddView(values.data(), values.size() * sizeof(glm::vec4)), kFloat, "VEC4", values.size());
}

int GltfBuilder::Add(const std::string& array, nlohmann::json object)
{
    nlohmann::json& list = doc_[array];
    if (list.is_null()) {
        list = nlohmann::json::array();
    }
    list.push_back(std::move(object));
    return static_cast<int>(list.size()) - 1;
}

std::string GltfBuilder::EmbeddedText() const
{
    nlohmann::json doc = doc_;
    if (!bin_.empty()) {
        doc["buffers"] = {
            {{"byteLength", bin_.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin_)}}};
    }
    return doc.dump(2);
}

fs::path GltfBuilder::Write(const fs::path& path, Container container, const std::string& binName) const
{
    nlohmann::json doc = doc_;
    if (container == Container::Embedded) {
        const std::string text = EmbeddedText();
        WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        return path;
    }
    if (container == Container::External) {
        if (!bin_.empty()) {
            doc["buffers"] = {{{"byteLength", bin_.size()}, {"uri", binName}}};
        }
        const std::string text = doc.dump(2);
        WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
        WriteFile(path.parent_path() / binName, bin_);
        return path;
    }
    std::vector<std::uint8_t> bin = bin_;
    while (bin.size() % 4 != 0) {
        bin.push_back(0);
    }
    if (!bin.empty()) {
        doc["buffers"] = {{{"byteLength", bin.size()}}};
    }
    std::string json = doc.dump();
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<std::uint8_t> glb;
    const std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    PutU32(glb, kGlbMagic);
    PutU32(glb, kGlbVersion);
    PutU32(glb, static_cast<std::uint32_t>(total));
    PutU32(glb, static_cast<std::uint32_t>(json.size()));
    PutU32(glb, kGlbJsonChunk);
    glb.insert(glb.end(), json.begin(), json.end());
    if (!bin.empty()) {
        PutU32(glb, static_cast<std::uint32_t>(bin.size()));
        PutU32(glb, kGlbBinChunk);
        glb.insert(glb.end(), bin.begin(), bin.end());
    }
    WriteFile(path, glb);
    return path;
}

} // namespace sq::test

#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sq::test {

// Writes small glTF 2.0 fixtures: the JSON document is edited directly, binary data goes into one
// buffer, which is stored embedded (base64), in a .bin file next to the model, or in a .glb.
class GltfBuilder {
public:
    // Where the buffer goes.
    enum class Container { Embedded, External, Binary };

    GltfBuilder();

    // The glTF document ("asset" is filled in; "buffers" is written by the Write call).
    nlohmann::json& Doc() { return doc_; }

    // Appends bytes (aligned to 4) as a new buffer view; returns the view's index.
    int AddView(const void* data, std::size_t bytes, std::size_t stride = 0);

    // Adds an accessor over a view; returns its index.
    int AddAccessor(int view, int componentType, const std::string& type, std::size_t count, bool normalized = false);

    // Float data as a new view and accessor; return the accessor's index.
    int AddFloats(const std::vector<float>& values);
    int AddVec2(const std::vector<glm::vec2>& values);
    int AddVec3(const std::vector<glm::vec3>& values);
    int AddVec4(const std::vector<glm::vec4>& values);

    // Integer data (componentType from the glTF numbers) as a new view and accessor.
    template <class T>
    int AddIntegers(const std::vector<T>& values, int componentType, const std::string& type, bool normalized = false)
    {
        const std::size_t components = type == "SCALAR" ? 1 : static_cast<std::size_t>(type.back() - '0');
        const int view = AddView(values.data(), values.size() * sizeof(T));
        return AddAccessor(view, componentType, type, values.size() / components, normalized);
    }

    // Appends an object to a top-level array ("nodes", "meshes", ...); returns its index.
    int Add(const std::string& array, nlohmann::json object);

    // The buffer's bytes so far.
    const std::vector<std::uint8_t>& Bin() const { return bin_; }

    // Writes the model to `path`; External also writes `binName` next to it. Returns `path`.
    std::filesystem::path Write(const std::filesystem::path& path, Container container,
                                const std::string& binName = "buffer.bin") const;

    // The document with the buffer embedded, as text.
    std::string EmbeddedText() const;

private:
    nlohmann::json doc_;
    std::vector<std::uint8_t> bin_;
};

// Base64 of bytes (for data URIs).
std::string Base64(const std::vector<std::uint8_t>& bytes);

} // namespace sq::test

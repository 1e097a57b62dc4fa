// Index
//   Game space ............ the one place where glTF's right-handed space becomes ours
//   File access ........... tinygltf's file and picture callbacks, confined to the assets root
//   Accessors ............. bounds-checked reads of typed buffer data
//   Meshes, materials ..... primitives to ModelMesh, flat normals, materials
//   Nodes, animations ..... hierarchy checks, matrix decomposition, clips
//   ModelLoader::Load ..... reads the file, then converts everything into a fresh ModelData

#include "platform/assets/ModelLoader.h"

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetRoot.h"

#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace sq {

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Game space
// ---------------------------------------------------------------------------------------------
// glTF fronts face +Z in a right-handed space; ours face +Z in a left-handed one. Mirroring X
// keeps the front where it is and turns right-handed into left-handed; see ModelData.h.

glm::vec3 ToGameVector(const glm::vec3& v)
{
    // (1, 2, 3) becomes (-1, 2, 3). Doing it twice restores the input, so each vector must pass
    // through here exactly once.
    return {-v.x, v.y, v.z};
}

// A mirror flips the turning sense: the rotation axis is mirrored and negated.
glm::quat ToGameRotation(const glm::quat& q)
{
    // glm's constructor takes w first. A quarter turn about +Y, (w 0.7071, y 0.7071), becomes (w
    // 0.7071, y -0.7071), a quarter turn the other way; a turn about X keeps its sign.
    return glm::quat(q.w, q.x, -q.y, -q.z);
}

// A mirror reverses every triangle's corner order; swapping two corners restores the front side.
void ToGameWinding(std::vector<std::uint32_t>& indices)
{
    // The first corner of each triangle stays: 0 1 2, 2 1 3 becomes 0 2 1, 2 3 1. The bound i + 2
    // leaves an incomplete last triangle untouched, though ReadPrimitive has refused such a list
    // before calling this.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::swap(indices[i + 1], indices[i + 2]);
    }
}

// ---------------------------------------------------------------------------------------------
// File access
// ---------------------------------------------------------------------------------------------

// What tinygltf's callbacks need, and what they saw, so that a failure can be explained.
struct FileAccess {
    // Borrowed, like model below: both point at objects that live for the length of one Load call,
    // and so does this struct.
    const AssetRoot* root = nullptr;
    // Taken from a resolved path, so that a normalised absolute path can be compared with it
    // purely as text in AsReferenced.
    fs::path modelFolder;                 // canonical folder of the model file
    // Set before parsing starts, so the picture callback sees this model while it is still being
    // filled.
    const tinygltf::Model* model = nullptr; // the model being filled (for picture buffer views)
    // ThrowReadFailure reports the first entry; DecodeImages searches the entries for the one that
    // belongs to its picture.
    std::vector<std::string> refused;     // messages for referenced files outside the root
    // Filled only after a path has passed the root check, so an entry can be shown to the user as
    // an asset path.
    std::vector<std::string> missing;     // asset paths of referenced files that do not exist
};

// Gives the path as seen from the model's folder, for messages. It works on the text alone, so the
// file need not exist. With the model in /a/models, /a/models/../../x.bin normalises to /x.bin and
// is shown as ../../x.bin. DecodeImages normalises picture URIs the same way in order to find them
// again in the refusals.
std::string AsReferenced(const FileAccess& access, const std::string& absolute)
{
    return fs::path(absolute).lexically_normal().lexically_relative(access.modelFolder).generic_string();
}

// The asset path of a file the model refers to, or "" after recording why it may not be used.
std::string ReferencedAssetPath(FileAccess& access, const std::string& absolute)
{
    // The callers are tinygltf callbacks, which report failure by return value, so the AssetError
    // is caught here and kept as text for a later message. An empty result therefore goes with a
    // new entry in access.refused.
    try {
        const std::string relative = access.root->RelativeOf(absolute, AsReferenced(access, absolute));
        access.root->Resolve(relative); // refuses symbolic links that lead out
        return relative;
    } catch (const AssetError& e) {
        access.refused.push_back(e.what());
        return {};
    }
}

// Answers whether tinygltf may go on to read a candidate path: it must be absolute, lie inside the
// root and be a regular file. The two ways to fail inside this check are recorded in separate
// lists, because a refused file and a missing one get different error messages in the end.
bool FileExistsInRoot(const std::string& absolute, void* user)
{
    // tinygltf also looks in the working directory (a relative path); content never comes from there.
    if (!fs::path(absolute).is_absolute()) {
        return false;
    }
    // tinygltf hands back the pointer registered in Load, which is the FileAccess for this one
    // model.
    FileAccess& access = *static_cast<FileAccess*>(user);
    const std::string relative = ReferencedAssetPath(access, absolute);
    if (relative.empty()) {
        return false;
    }
    // With the error_code overload a file system error counts as not being a regular file instead
    // of throwing. A folder at that path is recorded as missing too.
    std::error_code ec;
    if (!fs::is_regular_file(access.root->Resolve(relative), ec)) {
        access.missing.push_back(relative);
        return false;
    }
    return true;
}

// tinygltf's own version expands shell words ($HOME, ~) in file names; ours takes them literally.
std::string ExpandNothing(const std::string& path, void*)
{
    return path;
}

// Runs the root check again on its own instead of relying on an earlier FileExistsInRoot call, so
// the read is confined whichever callback comes first. Failures go into *err and the return value,
// the way tinygltf expects them.
bool ReadFileInRoot(std::vector<unsigned char>* out, std::string* err, const std::string& absolute, void* user)
{
    FileAccess& access = *static_cast<FileAccess*>(user);
    const std::string relative = ReferencedAssetPath(access, absolute);
    // An empty path means ReferencedAssetPath has just added a refusal, so back() is the reason
    // for this very file.
    if (relative.empty()) {
        *err = access.refused.back();
        return false;
    }
    // A file that passes the path check can still fail to be read; the exception is turned into a
    // message and a false result here too.
    try {
        std::vector<std::uint8_t> bytes = access.root->ReadBytes(relative);
        out->assign(bytes.begin(), bytes.end());
        return true;
    } catch (const AssetError& e) {
        *err = e.what();
        return false;
    }
}

// tinygltf's callback set has a slot for writing. Filling it with a function that fails means no
// call made through this loader can create or change a file.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    *err = "the model loader never writes files";
    return false;
}

// Keeps the encoded picture; ImageData decodes it later with our own errors and RGBA8 layout.
bool KeepEncodedImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void* user)
{
    const FileAccess& access = *static_cast<const FileAccess*>(user);
    // Only a picture stored in a buffer view needs the range check. One from a file or a data URI
    // arrives with bytes of its own.
    if (image->bufferView >= 0) {
        // tinygltf hands over a buffer view's bytes without checking that they lie inside the buffer.
        const tinygltf::Model& model = *access.model;
        const auto& view = model.bufferViews.at(static_cast<std::size_t>(image->bufferView));
        const auto& buffer = model.buffers.at(static_cast<std::size_t>(view.buffer));
        // The offset is tested first so that the subtraction cannot wrap, and offset + length is
        // never formed. With a buffer of 100 bytes, an offset of 90 and a length of 20, 20 > 10
        // refuses the view. This has to happen before bytes is read below.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
            *err += "picture " + std::to_string(index) + " lies in buffer view " + std::to_string(image->bufferView) +
                    ", which reaches past the end of buffer " + std::to_string(view.buffer);
            return false;
        }
    }
    // An empty picture must fail here, since DecodeImages takes an empty byte array as the sign
    // that the picture file was not found.
    if (size <= 0) {
        *err += "picture " + std::to_string(index) + " holds no data";
        return false;
    }
    // Copied, because the picture has to outlast this callback: DecodeImages reads it after the
    // whole file is parsed.
    image->image.assign(bytes, bytes + size);
    // Marks the array as still encoded, so that width, height and pixel layout are not expected of
    // it.
    image->as_is = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

// Where an accessor's elements lie, checked to be inside their buffer.
struct AccessorView {
    // Also null when the count is 0, so readers test it before any pointer arithmetic. It points
    // into a buffer of the tinygltf model, which must stay alive and unchanged while the view is
    // used.
    const unsigned char* first = nullptr; // nullptr: no buffer view, every element is zero
    // Bytes from the start of one element to the start of the next, at least one element's size
    // once a buffer view is resolved. It stays 0 without one.
    std::size_t stride = 0;
    std::size_t count = 0;
    int components = 0;
    // One of the TINYGLTF_COMPONENT_TYPE values; the readers choose their conversion by it.
    int componentType = 0;
    // The accessor's own flag. ReadScalars follows it, while ReadVectors takes the decision from
    // its caller.
    bool normalized = false;
};

// Used for error text only. A count without a name is printed as a number, so that the message
// still says what was found.
std::string TypeName(int components)
{
    switch (components) {
    case 1: return "SCALAR";
    case 2: return "VEC2";
    case 3: return "VEC3";
    case 4: return "VEC4";
    case 9: return "MAT3";
    case 16: return "MAT4";
    default: return "type of " + std::to_string(components) + " components";
    }
}

std::string ComponentName(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return "BYTE";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return "UNSIGNED_BYTE";
    case TINYGLTF_COMPONENT_TYPE_SHORT: return "SHORT";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return "UNSIGNED_SHORT";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return "UNSIGNED_INT";
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return "FLOAT";
    default: return "component type " + std::to_string(componentType);
    }
}

// TRIANGLES has no case because ReadPrimitive asks for a name only when it refuses a mode.
std::string ModeName(int mode)
{
    switch (mode) {
    case TINYGLTF_MODE_POINTS: return "POINTS";
    case TINYGLTF_MODE_LINE: return "LINES";
    case TINYGLTF_MODE_LINE_LOOP: return "LINE_LOOP";
    case TINYGLTF_MODE_LINE_STRIP: return "LINE_STRIP";
    case TINYGLTF_MODE_TRIANGLE_STRIP: return "TRIANGLE_STRIP";
    case TINYGLTF_MODE_TRIANGLE_FAN: return "TRIANGLE_FAN";
    default: return "mode " + std::to_string(mode);
    }
}

// The quotes keep an empty name visible in a message, as ''.
std::string Quoted(const std::string& name)
{
    return "'" + name + "'";
}

AccessorView ViewAccessor(const tinygltf::Model& gltf, const std::string& file, int index, const std::string& what)
{
    if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size()) {
        throw AssetError(file, what + " refers to accessor " + std::to_string(index) + ", but the file has " +
                                   std::to_string(gltf.accessors.size()) + " accessors");
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(index)];
    const std::string named = what + " (accessor " + std::to_string(index) + ")";
    if (accessor.sparse.isSparse) {
        throw AssetError(file, named + " is sparse; expected plain accessors (export without sparse data)");
    }
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const int componentBytes = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (components <= 0 || componentBytes <= 0) {
        throw AssetError(file, named + " has an unknown type or component type; expected a glTF 2.0 accessor");
    }
    AccessorView view;
    view.count = accessor.count;
    view.components = components;
    view.componentType = accessor.componentType;
    view.normalized = accessor.normalized;
    if (accessor.bufferView < 0) {
        // glTF reads such an accessor as zeros; without sparse data that is never real content, and
        // its count is not bounded by any buffer (a 300-byte file could ask for gigabytes of zeros).
        throw AssetError(file, named + " has no buffer view; expected its " + std::to_string(accessor.count) +
                                   " elements in a buffer");
    }
    if (static_cast<std::size_t>(accessor.bufferView) >= gltf.bufferViews.size()) {
        throw AssetError(file, named + " refers to buffer view " + std::to_string(accessor.bufferView) +
                                   ", but the file has " + std::to_string(gltf.bufferViews.size()) + " buffer views");
    }
    const tinygltf::BufferView& bufferView = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (bufferView.buffer < 0 || static_cast<std::size_t>(bufferView.buffer) >= gltf.buffers.size()) {
        throw AssetError(file, named + ": buffer view " + std::to_string(accessor.bufferView) + " refers to buffer " +
                                   std::to_string(bufferView.buffer) + ", but the file has " +
                                   std::to_string(gltf.buffers.size()) + " buffers");
    }
    const std::vector<unsigned char>& data = gltf.buffers[static_cast<std::size_t>(bufferView.buffer)].data;
    if (bufferView.byteOffset > data.size() || bufferView.byteLength > data.size() - bufferView.byteOffset) {
        throw AssetError(file, named + ": buffer view " + std::to_string(accessor.bufferView) + " covers " +
                                   std::to_string(bufferView.byteLength) + " bytes from byte " +
                                   std::to_string(bufferView.byteOffset) + ", but buffer " +
                                   std::to_string(bufferView.buffer) + " holds " + std::to_string(data.size()) +
                                   " bytes; expected the view to lie inside its buffer");
    }
    const std::size_t elementBytes = static_cast<std::size_t>(components) * static_cast<std::size_t>(componentBytes);
    view.stride = bufferView.byteStride == 0 ? elementBytes : bufferView.byteStride;
    if (view.stride < elementBytes) {
        throw AssetError(file, named + ": buffer view stride " + std::to_string(view.stride) +
                                   " is smaller than one element of " + std::to_string(elementBytes) + " bytes");
    }
    if (view.count > 0) {
        const std::size_t length = bufferView.byteLength;
        // Written so that no product can overflow, whatever the file claims.
        const bool fits = accessor.byteOffset <= length && elementBytes <= length - accessor.byteOffset &&
                          view.count - 1 <= (length - accessor.byteOffset - elementBytes) / view.stride;
        if (!fits) {
            throw AssetError(file, named + " reads " + std::to_string(view.count) + " elements of " +
                                       std::to_string(elementBytes) + " bytes (stride " + std::to_string(view.stride) +
                                       ") from byte " + std::to_string(accessor.byteOffset) + " of buffer view " +
                                       std::to_string(accessor.bufferView) + ", which holds " + std::to_string(length) +
                                       " bytes; expected the accessor to fit inside its buffer view");
        }
        view.first = data.data() + bufferView.byteOffset + accessor.byteOffset;
    }
    return view;
}

// Has to run before the data is read: ComponentAsFloat turns an unlisted component type into 0,
// and ReadIndices treats whatever is not a byte or a short as a 32-bit value. Passing both lists
// from the caller keeps the allowed layouts next to the text that describes them.
void ExpectLayout(const AccessorView& view, const std::string& file, const std::string& what,
                  std::initializer_list<int> components, std::initializer_list<int> componentTypes,
                  const std::string& expected)
{
    const bool typeOk = std::find(components.begin(), components.end(), view.components) != components.end();
    const bool componentOk =
        std::find(componentTypes.begin(), componentTypes.end(), view.componentType) != componentTypes.end();
    if (!typeOk || !componentOk) {
        throw AssetError(file, what + " is " + TypeName(view.components) + " of " + ComponentName(view.componentType) +
                                   "; expected " + expected);
    }
}

// Reads one component at any address. With normalized set, an integer becomes a fraction of its
// type's range; without it, the plain number is kept.
float ComponentAsFloat(const unsigned char* at, int componentType, bool normalized)
{
    // memcpy: buffer data need not be aligned for the component type.
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v = 0.0f;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const std::uint8_t v = *at;
        // Byte 255 gives 1.0 and byte 51 gives 0.2 when normalised.
        return normalized ? static_cast<float>(v) / 255.0f : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        std::int8_t v = 0;
        std::memcpy(&v, at, sizeof v);
        // The signed range has one more value below zero than above: -128 / 127 is about -1.008,
        // so the result is clamped to -1.
        return normalized ? std::max(static_cast<float>(v) / 127.0f, -1.0f) : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v = 0;
        std::memcpy(&v, at, sizeof v);
        return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v = 0;
        std::memcpy(&v, at, sizeof v);
        // The same clamp for shorts, where only -32768 falls below -1.
        return normalized ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v = 0;
        std::memcpy(&v, at, sizeof v);
        // A float holds whole numbers exactly only up to 2^24, so vertex indices must not be read
        // through this function; ReadIndices keeps them as integers.
        return static_cast<float>(v);
    }
    default:
        return 0.0f;
    }
}

// Elements of N floats (N may be below the accessor's component count: extra ones are skipped).
template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const AccessorView& view, bool normalized)
{
    // The zeros are the result for an accessor without a buffer view, and they also remain in
    // components the file does not supply.
    std::vector<glm::vec<N, float>> out(view.count, glm::vec<N, float>(0.0f));
    if (view.first == nullptr) {
        return out;
    }
    const std::size_t componentBytes =
        static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(view.componentType)));
    for (std::size_t i = 0; i < view.count; ++i) {
        const unsigned char* element = view.first + i * view.stride;
        // The second limit serves an accessor with fewer components than N: an RGB colour read
        // with N = 4 stops after three and leaves the fourth at 0, which ReadPrimitive then
        // corrects.
        for (int c = 0; c < N && c < view.components; ++c) {
            out[i][c] = ComponentAsFloat(element + static_cast<std::size_t>(c) * componentBytes, view.componentType,
                                         normalized);
        }
    }
    return out;
}

// Reads one component per element, so the caller must have made sure that the accessor is a
// SCALAR.
std::vector<float> ReadScalars(const AccessorView& view)
{
    std::vector<float> out(view.count, 0.0f);
    if (view.first == nullptr) {
        return out;
    }
    for (std::size_t i = 0; i < view.count; ++i) {
        out[i] = ComponentAsFloat(view.first + i * view.stride, view.componentType, view.normalized);
    }
    return out;
}

// Widens all three index types to 32 bits without passing through float. It does not compare the
// values with a vertex count; ReadPrimitive does that, as it knows how many positions there are.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& gltf, const std::string& file, int accessor,
                                       const std::string& what)
{
    const AccessorView view = ViewAccessor(gltf, file, accessor, what);
    ExpectLayout(view, file, what, {1},
                 {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                 "SCALAR of UNSIGNED_BYTE, UNSIGNED_SHORT or UNSIGNED_INT");
    std::vector<std::uint32_t> out(view.count, 0);
    // Without a buffer view every index is 0, in line with the zeros of the other readers.
    if (view.first == nullptr) {
        return out;
    }
    for (std::size_t i = 0; i < view.count; ++i) {
        const unsigned char* at = view.first + i * view.stride;
        switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[i] = *at;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v = 0;
            std::memcpy(&v, at, sizeof v);
            out[i] = v;
            break;
        }
        // Only UNSIGNED_INT gets here, because ExpectLayout has refused the other types. Its four
        // bytes match the size of the output element.
        default:
            std::memcpy(&out[i], at, sizeof out[i]);
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Meshes, materials
// ---------------------------------------------------------------------------------------------

// A triangle whose edges cross to less than this has no usable direction (the area is ~0).
constexpr float kMinCrossLength = 1e-20f;

// Expects corners in the game's winding, so that the cross product points out of the front side.
// For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) it gives (0, 0, -1): seen from -Z, looking
// forward, the corners run up and then right, which is clockwise.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // Dividing by a length near zero would give infinities or NaN, so a collapsed triangle gets a
    // unit vector straight up. A NaN length fails the comparison and ends there too.
    return length > kMinCrossLength ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

// glTF asks for flat normals when a primitive has none. A corner shared by several faces cannot
// carry several normals, so every triangle gets corners of its own.
void MakeFlatNormals(ModelMesh& mesh)
{
    // Built beside the input, since corners are still read from mesh while the new arrays grow.
    // Colours and texture coordinates must already have one entry per position and the indices
    // must be in range; ReadPrimitive sees to both. A cube of 8 positions and 12 triangles comes
    // out with 36 vertices and the indices 0 to 35.
    ModelMesh flat;
    const std::size_t corners = mesh.indices.size();
    flat.positions.reserve(corners);
    flat.colors.reserve(corners);
    flat.uvs.reserve(corners);
    flat.normals.reserve(corners);
    flat.indices.reserve(corners);
    for (std::size_t i = 0; i + 2 < corners; i += 3) {
        const std::uint32_t corner[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const glm::vec3 normal =
            FaceNormal(mesh.positions[corner[0]], mesh.positions[corner[1]], mesh.positions[corner[2]]);
        for (std::uint32_t k : corner) {
            // Must come before the position is added: the size at this moment is the index the new
            // vertex is about to get.
            flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size()));
            flat.positions.push_back(mesh.positions[k]);
            flat.colors.push_back(mesh.colors[k]);
            flat.uvs.push_back(mesh.uvs[k]);
            flat.normals.push_back(normal);
        }
    }
    // All five arrays are replaced together so that they keep matching. Positions that no triangle
    // used are gone afterwards, which is why the bounds are computed later.
    mesh.positions = std::move(flat.positions);
    mesh.normals = std::move(flat.normals);
    mesh.colors = std::move(flat.colors);
    mesh.uvs = std::move(flat.uvs);
    mesh.indices = std::move(flat.indices);
}

void ComputeBounds(ModelMesh& mesh)
{
    if (mesh.positions.empty()) {
        mesh.boundsMin = mesh.boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real position matters: starting from zero would stretch the box to the
    // origin for a mesh that lies away from it.
    mesh.boundsMin = mesh.boundsMax = mesh.positions.front();
    for (const glm::vec3& p : mesh.positions) {
        mesh.boundsMin = glm::min(mesh.boundsMin, p);
        mesh.boundsMax = glm::max(mesh.boundsMax, p);
    }
}

// Accessor indices are never negative in a valid file, so callers test the result with a simple
// comparison against 0.
int FindAttribute(const tinygltf::Primitive& primitive, const char* name)
{
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// Later code uses one index for all attribute arrays, for example when MakeFlatNormals copies
// corners, so a shorter array would be read past its end.
void ExpectOnePerPosition(std::size_t count, std::size_t positions, const std::string& file, const std::string& what)
{
    if (count != positions) {
        throw AssetError(file, what + " has " + std::to_string(count) + " entries for " + std::to_string(positions) +
                                   " positions; expected one per position");
    }
}

// Reads and checks everything in the file's own space first and converts to game space only at the
// end, in one block. That way each position, normal and triangle is mirrored once, and an error
// leaves no half-converted mesh behind. The text in what names the mesh and primitive in every
// message.
ModelPrimitive ReadPrimitive(const tinygltf::Model& gltf, const std::string& file, const tinygltf::Primitive& primitive,
                             const std::string& what)
{
    // A mode of -1 is one that was left unset, which glTF reads as TRIANGLES. Strips and fans are
    // refused because the index handling below takes three corners per triangle.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        throw AssetError(file, what + " draws " + ModeName(primitive.mode) +
                                   "; expected TRIANGLES (triangulate the mesh before export)");
    }
    const int positionAccessor = FindAttribute(primitive, "POSITION");
    if (positionAccessor < 0) {
        throw AssetError(file, what + " has no POSITION attribute; expected vertex positions");
    }
    ModelPrimitive out;
    ModelMesh& mesh = out.mesh;

    const std::string positionWhat = what + " POSITION";
    const AccessorView positions = ViewAccessor(gltf, file, positionAccessor, positionWhat);
    ExpectLayout(positions, file, positionWhat, {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "VEC3 of FLOAT");
    mesh.positions = ReadVectors<3>(positions, false);
    const std::size_t vertexCount = mesh.positions.size();
    // Above this limit the indices generated for a mesh without an index list would wrap around in
    // the cast to 32 bits.
    if (vertexCount > UINT32_MAX) {
        throw AssetError(file, what + " has more vertices than 32-bit indices can reach; expected a smaller mesh");
    }

    const int normalAccessor = FindAttribute(primitive, "NORMAL");
    // When the attribute is absent the array stays empty, and that emptiness is what selects flat
    // normals at the end.
    if (normalAccessor >= 0) {
        const std::string normalWhat = what + " NORMAL";
        const AccessorView normals = ViewAccessor(gltf, file, normalAccessor, normalWhat);
        ExpectLayout(normals, file, normalWhat, {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "VEC3 of FLOAT");
        mesh.normals = ReadVectors<3>(normals, false);
        ExpectOnePerPosition(mesh.normals.size(), vertexCount, file, normalWhat);
    }

    const int colorAccessor = FindAttribute(primitive, "COLOR_0");
    if (colorAccessor >= 0) {
        const std::string colorWhat = what + " COLOR_0";
        const AccessorView colors = ViewAccessor(gltf, file, colorAccessor, colorWhat);
        ExpectLayout(colors, file, colorWhat, {3, 4},
                     {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                     "VEC3 or VEC4 of FLOAT, UNSIGNED_BYTE or UNSIGNED_SHORT");
        // Integer colours are always fractions of the full range; glTF requires the flag for them.
        mesh.colors = ReadVectors<4>(colors, true);
        // An RGB colour leaves alpha at the 0 that ReadVectors starts with, which would make the
        // vertex fully transparent.
        if (colors.components == 3) {
            for (glm::vec4& c : mesh.colors) {
                c.a = 1.0f;
            }
        }
        ExpectOnePerPosition(mesh.colors.size(), vertexCount, file, colorWhat);
    } else {
        mesh.colors.assign(vertexCount, glm::vec4(1.0f));
    }

    const int uvAccessor = FindAttribute(primitive, "TEXCOORD_0");
    if (uvAccessor >= 0) {
        const std::string uvWhat = what + " TEXCOORD_0";
        const AccessorView uvs = ViewAccessor(gltf, file, uvAccessor, uvWhat);
        ExpectLayout(uvs, file, uvWhat, {2},
                     {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                     "VEC2 of FLOAT, UNSIGNED_BYTE or UNSIGNED_SHORT");
        // Unlike for colours, the file's flag decides here: an UNSIGNED_BYTE of 255 becomes 1.0
        // when normalised and stays 255.0 when not, which is many repeats of the picture.
        mesh.uvs = ReadVectors<2>(uvs, uvs.normalized);
        ExpectOnePerPosition(mesh.uvs.size(), vertexCount, file, uvWhat);
    } else {
        mesh.uvs.assign(vertexCount, glm::vec2(0.0f));
    }

    if (primitive.indices >= 0) {
        mesh.indices = ReadIndices(gltf, file, primitive.indices, what + " indices");
        // Needed before MakeFlatNormals, which uses these values to read the arrays without
        // checking again. With 4 vertices the allowed indices are 0 to 3.
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            if (mesh.indices[i] >= vertexCount) {
                throw AssetError(file, what + " index " + std::to_string(i) + " is " + std::to_string(mesh.indices[i]) +
                                           ", but there are " + std::to_string(vertexCount) +
                                           " vertices; expected indices below the vertex count");
            }
        }
    } else {
        // Without an index list glTF takes the vertices in order, three per triangle. Writing out
        // 0, 1, 2 and so on means the code after this has only one kind of mesh to handle.
        mesh.indices.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            mesh.indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    // Placed after both branches, so it covers index lists as well as plain vertex runs; 7 corners
    // would leave a triangle with one corner. An empty list passes.
    if (mesh.indices.size() % 3 != 0) {
        throw AssetError(file, what + " has " + std::to_string(mesh.indices.size()) +
                                   " corners; expected a multiple of 3 (whole triangles)");
    }

    if (primitive.material >= 0 && static_cast<std::size_t>(primitive.material) >= gltf.materials.size()) {
        throw AssetError(file, what + " uses material " + std::to_string(primitive.material) + ", but the file has " +
                                   std::to_string(gltf.materials.size()) + " materials");
    }
    // Any negative value is folded into -1, the one value ModelPrimitive uses for the default
    // material.
    out.material = primitive.material < 0 ? -1 : primitive.material;

    for (glm::vec3& p : mesh.positions) {
        p = ToGameVector(p);
    }
    // Files may hold normals that are not quite unit length, so each is scaled first; the mirror
    // does not change the length. A zero normal has no direction and becomes straight up. With no
    // normals the loop does nothing and the array stays empty for the test below.
    for (glm::vec3& n : mesh.normals) {
        const float length = glm::length(n);
        n = ToGameVector(length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Belongs with the mirrored positions: with only one of the two changes, front and back sides
    // of all triangles would be exchanged.
    ToGameWinding(mesh.indices);
    if (mesh.normals.empty()) {
        MakeFlatNormals(mesh); // after the mirror, so the winding it reads is already ours
    }
    ComputeBounds(mesh);
    return out;
}

// A vector of any other length, the empty one of an absent property included, gives the fallback.
// The doubles tinygltf stores are narrowed to float.
glm::vec4 ReadFactor4(const std::vector<double>& values, const glm::vec4& fallback)
{
    return values.size() == 4 ? glm::vec4(glm::make_vec4(values.data())) : fallback;
}

glm::vec3 ReadFactor3(const std::vector<double>& values, const glm::vec3& fallback)
{
    return values.size() == 3 ? glm::vec3(glm::make_vec3(values.data())) : fallback;
}

// Broken references and unknown alpha modes stop the load, while features the game merely does not
// draw are added to warnings and the material is still returned. The result sits at the same index
// as in the file, so primitives can refer to it directly.
ModelMaterial ReadMaterial(const tinygltf::Model& gltf, const std::string& file, std::size_t index,
                           std::vector<std::string>& warnings)
{
    const tinygltf::Material& source = gltf.materials[index];
    const std::string what = "material " + std::to_string(index) + " " + Quoted(source.name);
    ModelMaterial out;
    out.name = source.name;
    out.baseColorFactor = ReadFactor4(source.pbrMetallicRoughness.baseColorFactor, glm::vec4(1.0f));
    out.emissiveFactor = ReadFactor3(source.emissiveFactor, glm::vec3(0.0f));
    // Copied whatever the alpha mode is; it has a meaning only for Mask.
    out.alphaCutoff = static_cast<float>(source.alphaCutoff);
    out.doubleSided = source.doubleSided;
    // An absent mode means OPAQUE in glTF.
    if (source.alphaMode.empty() || source.alphaMode == "OPAQUE") {
        out.alphaMode = ModelAlphaMode::Opaque;
    } else if (source.alphaMode == "MASK") {
        out.alphaMode = ModelAlphaMode::Mask;
    } else if (source.alphaMode == "BLEND") {
        out.alphaMode = ModelAlphaMode::Blend;
    } else {
        throw AssetError(file, what + " has alphaMode " + Quoted(source.alphaMode) + "; expected OPAQUE, MASK or BLEND");
    }
    const tinygltf::TextureInfo& texture = source.pbrMetallicRoughness.baseColorTexture;
    // A material names a texture and the texture names a picture. Both steps are checked here, and
    // only the picture index is kept, so ModelData needs no list of textures.
    if (texture.index >= 0) {
        if (static_cast<std::size_t>(texture.index) >= gltf.textures.size()) {
            throw AssetError(file, what + " uses texture " + std::to_string(texture.index) + ", but the file has " +
                                       std::to_string(gltf.textures.size()) + " textures");
        }
        const int image = gltf.textures[static_cast<std::size_t>(texture.index)].source;
        if (image >= 0 && static_cast<std::size_t>(image) >= gltf.images.size()) {
            throw AssetError(file, "texture " + std::to_string(texture.index) + " shows picture " +
                                       std::to_string(image) + ", but the file has " +
                                       std::to_string(gltf.images.size()) + " pictures");
        }
        // A negative source is tolerated, unlike one beyond the end of the list: the texture
        // itself is valid but names no plain picture, and the negative index stored below stands
        // for no picture.
        if (image < 0) {
            warnings.push_back(what + ": its base colour texture has no picture the loader can read; drawn untextured");
        }
        out.baseColorImage = image;
        // The picture is still assigned. It is drawn with the TEXCOORD_0 coordinates, so it may
        // sit differently on the model than in other viewers.
        if (texture.texCoord != 0) {
            warnings.push_back(what + ": its base colour texture uses TEXCOORD_" + std::to_string(texture.texCoord) +
                               "; only TEXCOORD_0 is loaded");
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Nodes, animations
// ---------------------------------------------------------------------------------------------

// A column scaled to less than this is taken as a zero scale, which has no rotation to recover.
constexpr float kMinAxisScale = 1e-12f;

// Splits a TRS matrix (glTF forbids skew and projection in node matrices).
ModelTransform DecomposeMatrix(const std::vector<double>& values)
{
    const glm::mat4 m = glm::mat4(glm::make_mat4(values.data())); // glTF stores columns first, as glm does
    ModelTransform out;
    // The fourth column holds the translation.
    out.translation = glm::vec3(m[3]);
    // Each of the first three columns is a rotated unit axis times that axis's scale, so its
    // length gives the scale: (0, 2, 0) is a scale of 2 along (0, 1, 0). Lengths are never
    // negative, which is why a mirror has to be found separately.
    glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
    glm::vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    // A quaternion cannot hold a mirror. For a matrix with the diagonal (-2, 3, 4) the lengths are
    // 2, 3, 4 and the determinant is -24; the scale becomes (-2, 3, 4), and dividing the columns
    // by it leaves the identity rotation.
    if (glm::determinant(glm::mat3(m)) < 0.0f) {
        scale.x = -scale.x; // a mirroring matrix: put the mirror into one scale axis
    }
    out.scale = scale;
    // If one axis is too small, the division would produce unusable numbers, so the rotation keeps
    // the identity that ModelTransform starts with.
    if (std::fabs(scale.x) > kMinAxisScale && std::fabs(scale.y) > kMinAxisScale && std::fabs(scale.z) > kMinAxisScale) {
        const glm::mat3 rotation(axes[0] / scale.x, axes[1] / scale.y, axes[2] / scale.z);
        // Normalising removes the small error left by float rounding in the columns.
        out.rotation = glm::normalize(glm::quat_cast(rotation));
    }
    return out;
}

// Collects the transform in glTF space, from a matrix or from separate parts, and mirrors it once
// at the end for both forms. When a matrix is present the separate parts are not looked at.
ModelTransform ReadNodeTransform(const tinygltf::Node& node, const std::string& file, const std::string& what)
{
    ModelTransform local;
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16) {
            throw AssetError(file, what + " has a matrix of " + std::to_string(node.matrix.size()) +
                                       " numbers; expected 16");
        }
        local = DecomposeMatrix(node.matrix);
    } else {
        // Absent parts are identity; tinygltf leaves them empty.
        if (!node.translation.empty() && node.translation.size() != 3) {
            throw AssetError(file, what + " has a translation of " + std::to_string(node.translation.size()) +
                                       " numbers; expected 3");
        }
        if (!node.rotation.empty() && node.rotation.size() != 4) {
            throw AssetError(file, what + " has a rotation of " + std::to_string(node.rotation.size()) +
                                       " numbers; expected 4 (x, y, z, w)");
        }
        if (!node.scale.empty() && node.scale.size() != 3) {
            throw AssetError(file, what + " has a scale of " + std::to_string(node.scale.size()) + " numbers; expected 3");
        }
        if (!node.translation.empty()) {
            local.translation = glm::vec3(glm::make_vec3(node.translation.data()));
        }
        if (!node.rotation.empty()) {
            // glTF stores x, y, z, w while glm's constructor wants w first, so element 3 leads:
            // [0, 0.7071, 0, 0.7071] becomes w 0.7071, y 0.7071.
            const glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                              static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
            // Written as a negated comparison so that NaN is refused as well; normalising either
            // kind would spread NaN into the pose.
            if (!(glm::length(q) > 0.0f)) {
                throw AssetError(file, what + " has a zero rotation quaternion; expected a unit quaternion");
            }
            local.rotation = glm::normalize(q);
        }
        if (!node.scale.empty()) {
            local.scale = glm::vec3(glm::make_vec3(node.scale.data()));
        }
    }
    // Scale is left alone: it stretches along the axes, and mirroring an axis does not change by
    // how much.
    local.translation = ToGameVector(local.translation);
    local.rotation = ToGameRotation(local.rotation);
    return local;
}

// glTF lists only children, so the parent links are built here and used to prove that the nodes
// form trees. Code that walks the hierarchy can then count on reaching an end. Nodes keep their
// file order, so indices from scenes and animation channels stay valid.
std::vector<ModelNode> ReadNodes(const tinygltf::Model& gltf, const std::string& file)
{
    // Created at full size first, because a node may list a child with a higher index, whose
    // parent is then set before its own turn comes.
    std::vector<ModelNode> nodes(gltf.nodes.size());
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& source = gltf.nodes[i];
        const std::string what = "node " + std::to_string(i) + " " + Quoted(source.name);
        ModelNode& node = nodes[i];
        node.name = source.name;
        node.local = ReadNodeTransform(source, file, what);
        if (source.mesh >= 0 && static_cast<std::size_t>(source.mesh) >= gltf.meshes.size()) {
            throw AssetError(file, what + " uses mesh " + std::to_string(source.mesh) + ", but the file has " +
                                       std::to_string(gltf.meshes.size()) + " meshes");
        }
        node.mesh = source.mesh < 0 ? -1 : source.mesh;
        for (int child : source.children) {
            if (child < 0 || static_cast<std::size_t>(child) >= gltf.nodes.size()) {
                throw AssetError(file, what + " lists child " + std::to_string(child) + ", but the file has " +
                                           std::to_string(gltf.nodes.size()) + " nodes");
            }
            // The loop search below would catch this too; testing it here gives a clearer message.
            if (static_cast<std::size_t>(child) == i) {
                throw AssetError(file, what + " lists itself as its child; expected a tree of nodes");
            }
            // Parents start at -1, so any other value means the child is already taken. A child
            // listed twice by the same node is refused as well, with that node named twice.
            if (nodes[static_cast<std::size_t>(child)].parent >= 0) {
                throw AssetError(file, "node " + std::to_string(child) + " is a child of both node " +
                                           std::to_string(nodes[static_cast<std::size_t>(child)].parent) + " and node " +
                                           std::to_string(i) + "; expected one parent per node");
            }
            nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
            node.children.push_back(child);
        }
    }
    // With one parent each, a loop is a chain upwards that never reaches a root.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        int at = static_cast<int>(i);
        // In a tree of 3 nodes a walk upwards visits at most 3 before it reaches -1. A walk that
        // gets past that number must be going round a loop, and the throw is what ends it.
        for (std::size_t steps = 0; at >= 0; ++steps) {
            if (steps > nodes.size()) {
                throw AssetError(file, "node " + std::to_string(i) + " " + Quoted(nodes[i].name) +
                                           " is its own ancestor; expected a tree of nodes");
            }
            at = nodes[static_cast<std::size_t>(at)].parent;
        }
    }
    return nodes;
}

// Needs the parent links that ReadNodes has set, both to find roots without a scene and to check
// those a scene lists.
std::vector<int> ReadRoots(const tinygltf::Model& gltf, const std::string& file, const std::vector<ModelNode>& nodes)
{
    std::vector<int> roots;
    // A file without scenes shows everything: each node without a parent becomes a root, in file
    // order.
    if (gltf.scenes.empty()) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].parent < 0) {
                roots.push_back(static_cast<int>(i));
            }
        }
        return roots;
    }
    // A file may have scenes but name no default; the first one is shown then.
    const int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) >= gltf.scenes.size()) {
        throw AssetError(file, "the default scene is " + std::to_string(sceneIndex) + ", but the file has " +
                                   std::to_string(gltf.scenes.size()) + " scenes");
    }
    for (int root : gltf.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
        if (root < 0 || static_cast<std::size_t>(root) >= nodes.size()) {
            throw AssetError(file, "scene " + std::to_string(sceneIndex) + " lists node " + std::to_string(root) +
                                       ", but the file has " + std::to_string(nodes.size()) + " nodes");
        }
        // A child listed as a root would be reached twice, once by itself and once below its
        // parent.
        if (nodes[static_cast<std::size_t>(root)].parent >= 0) {
            throw AssetError(file, "scene " + std::to_string(sceneIndex) + " lists node " + std::to_string(root) +
                                       " as a root, but it is a child of node " +
                                       std::to_string(nodes[static_cast<std::size_t>(root)].parent) +
                                       "; expected only parentless nodes");
        }
        roots.push_back(root);
    }
    return roots;
}

// FindKeys in ModelData.cpp searches these times by halving and divides by the gap between two
// neighbours, so they must rise strictly, and it reads the first one without asking, so there must
// be at least one.
std::vector<float> ReadKeyTimes(const tinygltf::Model& gltf, const std::string& file, int accessor,
                                const std::string& what)
{
    const AccessorView view = ViewAccessor(gltf, file, accessor, what);
    ExpectLayout(view, file, what, {1}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "SCALAR of FLOAT (seconds)");
    std::vector<float> times = ReadScalars(view);
    if (times.empty()) {
        throw AssetError(file, what + " has no keys; expected at least one key time");
    }
    for (std::size_t k = 0; k < times.size(); ++k) {
        // The negated comparison refuses equal times as well as falling ones: 0, 0.5, 0.5 fails at
        // key 2. The finite test also covers the first key, which has no predecessor.
        if (!std::isfinite(times[k]) || (k > 0 && !(times[k] > times[k - 1]))) {
            throw AssetError(file, what + " key " + std::to_string(k) +
                                       " is not later than the one before; expected strictly increasing finite times");
        }
    }
    return times;
}

// Returns false (with a warning) for a channel the game does not play.
bool ReadChannel(const tinygltf::Model& gltf, const std::string& file, const tinygltf::Animation& animation,
                 std::size_t channelIndex, const std::string& clip, ModelAnimChannel& out,
                 std::vector<std::string>& warnings)
{
    const tinygltf::AnimationChannel& channel = animation.channels[channelIndex];
    const std::string what = clip + " channel " + std::to_string(channelIndex);
    // glTF allows a channel without a node, so this is a warning, while a node index beyond the
    // list below is an error.
    if (channel.target_node < 0) {
        warnings.push_back(what + " has no target node; skipped");
        return false;
    }
    if (static_cast<std::size_t>(channel.target_node) >= gltf.nodes.size()) {
        throw AssetError(file, what + " targets node " + std::to_string(channel.target_node) + ", but the file has " +
                                   std::to_string(gltf.nodes.size()) + " nodes");
    }
    // out may already be partly filled when the function returns false or throws; ReadAnimation
    // passes a new channel each time and drops it in that case.
    if (channel.target_path == "translation") {
        out.path = ModelAnimPath::Translation;
    } else if (channel.target_path == "rotation") {
        out.path = ModelAnimPath::Rotation;
    } else if (channel.target_path == "scale") {
        out.path = ModelAnimPath::Scale;
    } else if (channel.target_path == "weights") {
        warnings.push_back(what + " animates morph weights, which the game does not play; skipped");
        return false;
    } else {
        throw AssetError(file, what + " animates " + Quoted(channel.target_path) +
                                   "; expected translation, rotation or scale");
    }
    out.node = channel.target_node;
    // Samplers are numbered within their own clip, so the limit is this animation's list, not one
    // for the whole file.
    if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size()) {
        throw AssetError(file, what + " uses sampler " + std::to_string(channel.sampler) + ", but the clip has " +
                                   std::to_string(animation.samplers.size()) + " samplers");
    }
    const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
    bool cubic = false;
    if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") {
        out.interpolation = ModelAnimInterpolation::Linear;
    } else if (sampler.interpolation == "STEP") {
        out.interpolation = ModelAnimInterpolation::Step;
    } else if (sampler.interpolation == "CUBICSPLINE") {
        // The game moves linearly between keys; the tangents are dropped, the key values kept.
        out.interpolation = ModelAnimInterpolation::Linear;
        cubic = true;
    } else {
        throw AssetError(file, what + " interpolates " + Quoted(sampler.interpolation) +
                                   "; expected LINEAR, STEP or CUBICSPLINE");
    }
    // The times come first because their number decides how many values the output must hold.
    out.times = ReadKeyTimes(gltf, file, sampler.input, what + " input");

    const std::string outputWhat = what + " output";
    const AccessorView values = ViewAccessor(gltf, file, sampler.output, outputWhat);
    const std::size_t perKey = cubic ? 3 : 1; // in-tangent, value, out-tangent
    // Four keys need 4 values, or 12 for a cubic channel. With this settled, the indexing into raw
    // below stays inside the array.
    if (values.count != out.times.size() * perKey) {
        throw AssetError(file, outputWhat + " has " + std::to_string(values.count) + " values for " +
                                   std::to_string(out.times.size()) + " key times; expected " +
                                   std::to_string(out.times.size() * perKey));
    }
    // The value is the middle one of each group of three: key 2 of a cubic channel is read from 2
    // * 3 + 1 = element 7.
    const std::size_t valueOffset = cubic ? 1 : 0;
    if (out.path == ModelAnimPath::Rotation) {
        ExpectLayout(values, file, outputWhat, {4},
                     {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                      TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                     "VEC4 of FLOAT or normalized integers (x, y, z, w)");
        // Integer rotations are fractions of the type's range, so they are read as normalised
        // whatever the flag says: a SHORT of 32767 becomes 1.0.
        const std::vector<glm::vec4> raw = ReadVectors<4>(values, true);
        for (std::size_t k = 0; k < out.times.size(); ++k) {
            const glm::vec4& v = raw[k * perKey + valueOffset];
            const glm::quat q(v.w, v.x, v.y, v.z);
            if (!(glm::length(q) > 0.0f)) {
                throw AssetError(file, outputWhat + " key " + std::to_string(k) +
                                           " is a zero quaternion; expected a unit quaternion");
            }
            // Normalised because SampleRotation compares the dot product of two keys with the
            // cosine of an angle, which holds only for unit quaternions. It also evens out the
            // rounding of integer keys.
            out.rotations.push_back(ToGameRotation(glm::normalize(q)));
        }
    } else {
        ExpectLayout(values, file, outputWhat, {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, "VEC3 of FLOAT");
        const std::vector<glm::vec3> raw = ReadVectors<3>(values, false);
        for (std::size_t k = 0; k < out.times.size(); ++k) {
            const glm::vec3& v = raw[k * perKey + valueOffset];
            // Only translations are mirrored, matching what ReadNodeTransform does with a node's
            // resting pose; a difference between the two would make a node jump when its clip
            // starts.
            out.vectors.push_back(out.path == ModelAnimPath::Translation ? ToGameVector(v) : v);
        }
    }
    return true;
}

// Channels that are skipped add a warning but neither an entry nor any length to the clip, so a
// clip may end up with no channels and a duration of 0.
ModelAnimation ReadAnimation(const tinygltf::Model& gltf, const std::string& file, std::size_t index,
                             std::vector<std::string>& warnings)
{
    const tinygltf::Animation& source = gltf.animations[index];
    const std::string clip = "animation " + std::to_string(index) + " " + Quoted(source.name);
    ModelAnimation out;
    out.name = source.name;
    for (std::size_t c = 0; c < source.channels.size(); ++c) {
        ModelAnimChannel channel;
        if (ReadChannel(gltf, file, source, c, clip, channel, warnings)) {
            // The times are not empty and strictly increase, so back() is the latest key of this
            // channel.
            out.duration = std::max(out.duration, channel.times.back());
            out.channels.push_back(std::move(channel));
        }
    }
    return out;
}

// Breaks tinygltf's collected text into separate messages. Blank lines are dropped, and empty text
// gives an empty list, so a load without complaints has no warnings from here.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Joins all non-empty lines into one for use inside a sentence: a, a blank line and b become a; b.
// Text without content is replaced by a phrase, so that the message has no empty brackets.
std::string FirstLines(const std::string& text)
{
    std::string joined;
    for (const std::string& line : SplitLines(text)) {
        joined += (joined.empty() ? "" : "; ") + line;
    }
    return joined.empty() ? "no reason given" : joined;
}

// Picks the most specific cause known. What the file callbacks recorded comes before the parser's
// own text, and a refusal comes before a missing file. Being noreturn, it lets Load go on after
// the call knowing that the file was read.
[[noreturn]] void ThrowReadFailure(const std::string& file, const AssetRoot& root, const FileAccess& access,
                                   const std::string& err)
{
    if (!access.refused.empty()) {
        throw AssetError(file, "refers to a file outside the assets root: " + access.refused.front());
    }
    if (!access.missing.empty()) {
        throw AssetError(file, "refers to " + access.missing.front() + ", which was not found under assets root " +
                                   root.Folder().string() + "; expected the buffer file there");
    }
    throw AssetError(file, "could not be read as glTF 2.0 (" + FirstLines(err) +
                               "); expected a glTF 2.0 JSON file (.gltf) or binary (.glb)");
}

// Keeps one ImageData per picture in file order, since materials refer to pictures by index. For
// that reason a picture that cannot be loaded ends the load instead of being left out.
std::vector<ImageData> DecodeImages(const tinygltf::Model& gltf, const std::string& file, const AssetRoot& root,
                                    const FileAccess& access)
{
    std::vector<ImageData> images;
    images.reserve(gltf.images.size());
    for (std::size_t i = 0; i < gltf.images.size(); ++i) {
        const tinygltf::Image& source = gltf.images[i];
        // A picture inside a buffer or a data URI has no file to name, and a data URI would put
        // the whole encoded picture into the message, so the picture's own name is used.
        const bool named = source.uri.empty() || source.uri.rfind("data:", 0) == 0;
        const std::string what = "picture " + std::to_string(i) + " " + Quoted(named ? source.name : source.uri);
        // KeepEncodedImage does not accept a picture without bytes, so an empty array means that
        // it never received this one.
        if (source.image.empty()) {
            // tinygltf only warns about a picture file it could not find or was refused.
            const std::string uri = fs::path(source.uri).lexically_normal().generic_string();
            // Refusals begin with the path as the model wrote it, normalised by AsReferenced.
            // Comparing the start of each with the normalised URI finds the one for this picture;
            // without a match the file was simply not there.
            for (const std::string& refusal : access.refused) {
                if (refusal.rfind(uri, 0) == 0) {
                    throw AssetError(file, what + " refers to a file outside the assets root: " + refusal);
                }
            }
            throw AssetError(file, what + " was not found next to the model under assets root " +
                                       root.Folder().string() + "; expected a PNG or JPEG file there");
        }
        try {
            images.push_back(ImageData::Decode(source.image, what));
        } catch (const AssetError& e) {
            throw AssetError(file, e.what()); // "<file>: picture N ...: <problem>"
        }
    }
    return images;
}

} // namespace

ModelData ModelLoader::Load(const AssetRoot& root, std::string_view path)
{
    const std::vector<std::uint8_t> bytes = root.ReadBytes(path);
    return Parse(root, path, bytes);
}

ModelData ModelLoader::Parse(const AssetRoot& root, std::string_view path, std::span<const std::uint8_t> bytes)
{
    const std::string file(path);
    try {
        return Read(root, file, bytes);
    } catch (const AssetError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw AssetError(file, "needs more memory than there is; expected a model of a sensible size");
    } catch (const std::exception& e) {
        // tinygltf and its JSON library throw their own errors on some damaged files.
        throw AssetError(file, std::string("could not be read as glTF 2.0 (") + e.what() + ")");
    }
}

ModelData ModelLoader::Read(const AssetRoot& root, const std::string& file, std::span<const std::uint8_t> bytes)
{
    const std::string_view path = file;
    if (bytes.empty()) {
        throw AssetError(file, "is empty (0 bytes); expected a glTF 2.0 model");
    }
    if (bytes.size() > UINT_MAX) {
        throw AssetError(file, "model is larger than 4 GiB; expected a glTF file of a sensible size");
    }

    FileAccess access;
    access.root = &root;
    access.modelFolder = root.Resolve(path).parent_path();
    tinygltf::Model gltf;
    access.model = &gltf;

    tinygltf::TinyGLTF io;
    io.SetFsCallbacks(tinygltf::FsCallbacks{&FileExistsInRoot, &ExpandNothing, &ReadFileInRoot, &RefuseWrite, &access});
    io.SetImageLoader(&KeepEncodedImage, &access);

    std::string err;
    std::string warn;
    const std::string baseDir = access.modelFolder.string();
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const bool read = binary ? io.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(), size, baseDir)
                             : io.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                      size, baseDir);
    if (!read) {
        ThrowReadFailure(file, root, access, err);
    }
    if (gltf.asset.version.empty() || gltf.asset.version[0] != '2') {
        throw AssetError(file, "is glTF version " + Quoted(gltf.asset.version) + "; expected glTF 2.0");
    }
    if (!gltf.extensionsRequired.empty()) {
        throw AssetError(file, "requires the glTF extension " + gltf.extensionsRequired.front() +
                                   ", which the loader does not support; export without it");
    }

    ModelData model;
    model.source = file;
    model.warnings = SplitLines(warn);
    model.images = DecodeImages(gltf, file, root, access);
    for (std::size_t i = 0; i < gltf.materials.size(); ++i) {
        model.materials.push_back(ReadMaterial(gltf, file, i, model.warnings));
    }
    for (std::size_t m = 0; m < gltf.meshes.size(); ++m) {
        const tinygltf::Mesh& source = gltf.meshes[m];
        ModelMeshGroup group;
        group.name = source.name;
        if (source.primitives.empty()) {
            throw AssetError(file, "mesh " + std::to_string(m) + " " + Quoted(source.name) +
                                       " has no primitives; expected at least one");
        }
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            const std::string what =
                "mesh " + std::to_string(m) + " " + Quoted(source.name) + " primitive " + std::to_string(p);
            group.primitives.push_back(ReadPrimitive(gltf, file, source.primitives[p], what));
        }
        model.meshes.push_back(std::move(group));
    }
    model.nodes = ReadNodes(gltf, file);
    model.roots = ReadRoots(gltf, file, model.nodes);
    for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
        model.animations.push_back(ReadAnimation(gltf, file, a, model.warnings));
    }
    return model;
}

} // namespace sq

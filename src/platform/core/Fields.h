#pragma once
// Field access for registered types: saving to JSON (state dumps), loading from JSON (scene
// files), and copying (cloning, with references into the cloned tree redirected to the clone).
//
// This header is what every component's header sees, so it holds no JSON parser: only the names
// (nlohmann's forward declarations) and the interfaces. The value kinds (FieldTraits<M>) and the
// bodies that read and write JSON are in platform/core/FieldJson.h, which the .cpp files that
// register fields (Describe, DescribeRecord) or read them (loader, dumps) include.
//
// Index: FieldError, LoadContext, RefRemap, FieldTraits<M> (declared; value kinds in FieldJson.h),
// FieldAccess<Owner>, FieldInfo<Owner>, RecordBuilder / record types (plain records with their
// own fields).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace sq {

using Json = nlohmann::json;
class SceneObject;
class Component;

/// A value that does not fit its field; `expected` says what would.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string path, std::string expected)
        : std::runtime_error(path + ": expected " + expected), path_(std::move(path)),
          expected_(std::move(expected)) {}
    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }

private:
    std::string path_;
    std::string expected_;
};

/// What loading a field needs from the scene loader: the JSON path for messages, and object ids
/// resolved once every object exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object with this scene id, or null.
    virtual SceneObject* FindObject(const std::string& id) = 0;
    /// Runs `fix` after every object of the file has been made (references are set then).
    virtual void Defer(std::function<void()> fix) = 0;
    /// JSON path of the value being loaded, e.g. "objects[3].components[0].speed".
    std::string path;
};

/// Original → clone, for every object and component of a cloned tree.
struct RefRemap {
    // Keyed by the Tracked base, not by raw address: a component type that lists an interface
    // before Component has its Component part at another address than the object itself.
    std::unordered_map<const Tracked*, Tracked*> map;
    template <class T>
    T* Find(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Tracked*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

/// Scene-file id or hierarchy path of an object, for saving references.
std::string ObjectIdForSave(const SceneObject& o);

/// How one value kind saves, loads and copies: static Save(const M&) -> Json,
/// Load(M&, const Json&, LoadContext&), Copy(M&, const M&, const RefRemap*) and, for kinds that
/// hold references, Name(M&, const char*). The kinds are in platform/core/FieldJson.h; a module
/// with a kind of its own declares its specialisation in a header and defines it in a .cpp.
template <class M, class Enable = void>
struct FieldTraits;

namespace detail {
std::string DemangledName(const std::type_info& t);
}  // namespace detail

/// One registered field of an owner type (a component type or a record type).
template <class Owner>
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual Json Save(const Owner& o) const = 0;
    virtual void Load(Owner& o, const Json& j, LoadContext& c) const = 0;
    virtual void Copy(Owner& dst, const Owner& src, const RefRemap* remap) const = 0;
    /// Gives references held by the field the field's name (for error messages).
    virtual void Name(Owner& o, const char* name) const = 0;
};

/// A named field of an owner type.
template <class Owner>
struct FieldInfo {
    std::string name;
    std::unique_ptr<FieldAccess<Owner>> access;
};

/// Fields of a plain record type R (declare `static void DescribeRecord(RecordBuilder<R>&)`).
template <class R>
class RecordBuilder {
public:
    /// Registers a field of the record (defined in platform/core/FieldJson.h).
    template <class C, class M>
    RecordBuilder& Field(std::string name, M C::*member);
    explicit RecordBuilder(std::vector<FieldInfo<R>>* f) : fields_(f) {}

private:
    std::vector<FieldInfo<R>>* fields_;
};

/// The fields of record type R, described once (defined in platform/core/FieldJson.h).
template <class R>
const std::vector<FieldInfo<R>>& RecordFields();

/// Loads a JSON object into fields; unknown keys are errors that list the known ones (defined in
/// platform/core/FieldJson.h).
template <class Owner>
void LoadFields(Owner& o, const std::vector<FieldInfo<Owner>>& fields, const Json& j, LoadContext& c,
                const char* what);

}  // namespace sq

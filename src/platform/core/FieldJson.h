#pragma once
// The JSON side of fields: the value kinds (FieldTraits<M>), the member fields that save, load and
// copy through them, and the bodies of TypeBuilder::Field and RecordBuilder::Field. Included by
// the .cpp files that register fields (a type's Describe or a record's DescribeRecord) and by those
// that read or write them (the scene loader, state dumps, tests); headers include
// platform/core/Fields.h instead, which needs no JSON parser.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

namespace detail {
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::DescribeRecord)>> : std::true_type {};
/// A number that fits the floating-point type T: finite once converted (1e39 is no float).
template <class T>
inline bool FitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    if (j.is_number_integer()) return true;  // every 64-bit integer is finite as a float
    const double v = j.get<double>();
    return std::isfinite(v) && v <= static_cast<double>(std::numeric_limits<T>::max()) &&
           v >= -static_cast<double>(std::numeric_limits<T>::max());
}
/// A whole number that fits an int32_t (a larger one would wrap silently).
inline bool IsInt32(const Json& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}
}  // namespace detail

#define SQ_SIMPLE_FIELD(Type, Expect, Check)                                                     \
    template <>                                                                                  \
    struct FieldTraits<Type> {                                                                   \
        static Json Save(const Type& v) { return v; }                                            \
        static void Load(Type& v, const Json& j, LoadContext& c) {                               \
            if (!(Check)) throw FieldError(c.path, Expect);                                      \
            v = j.get<Type>();                                                                   \
        }                                                                                        \
        static void Copy(Type& d, const Type& s, const RefRemap*) { d = s; }                     \
    };
SQ_SIMPLE_FIELD(bool, "true or false", j.is_boolean())
SQ_SIMPLE_FIELD(int32_t, "a whole number", detail::IsInt32(j))
SQ_SIMPLE_FIELD(std::string, "a string", j.is_string())
#undef SQ_SIMPLE_FIELD

/// Floating-point fields: a number, and one the type can hold (a float field takes no 1e39).
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static Json Save(const F& v) { return v; }
    static void Load(F& v, const Json& j, LoadContext& c) {
        if (!j.is_number()) throw FieldError(c.path, "a number");
        if (!detail::FitsFloat<F>(j)) throw FieldError(c.path, "a number (finite, within a float's range)");
        v = j.get<F>();
    }
    static void Copy(F& d, const F& s, const RefRemap*) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static Json Save(const E& v) { return static_cast<U>(v); }
    static void Load(E& v, const Json& j, LoadContext& c) {
        if (!j.is_number_integer()) throw FieldError(c.path, "a whole number (an enumeration value)");
        v = static_cast<E>(j.get<U>());
    }
    static void Copy(E& d, const E& s, const RefRemap*) { d = s; }
};

template <int N, class T, glm::qualifier Q>
struct FieldTraits<glm::vec<N, T, Q>> {
    using V = glm::vec<N, T, Q>;
    static Json Save(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Load(V& v, const Json& j, LoadContext& c) {
        const bool ok = j.is_array() && j.size() == static_cast<size_t>(N);
        if (ok) {
            for (const Json& e : j) {
                if (!(std::is_integral_v<T> ? e.is_number_integer() : e.is_number())) {
                    throw FieldError(c.path, "an array of " + std::to_string(N) + " numbers");
                }
                bool fits = false;
                if constexpr (std::is_integral_v<T>) {
                    fits = detail::IsInt32(e);
                } else {
                    fits = detail::FitsFloat<T>(e);
                }
                if (!fits) throw FieldError(c.path, "an array of " + std::to_string(N) + " finite numbers that fit");
            }
        }
        if (!ok) throw FieldError(c.path, "an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) v[i] = j[static_cast<size_t>(i)].get<T>();
    }
    static void Copy(V& d, const V& s, const RefRemap*) { d = s; }
};

template <>
struct FieldTraits<Quat> {
    /// Rotations are written as Euler angles in degrees [x, y, z].
    static Json Save(const Quat& q) { return FieldTraits<Vec3>::Save(ToEuler(q)); }
    static void Load(Quat& q, const Json& j, LoadContext& c) {
        Vec3 e(0.f);
        FieldTraits<Vec3>::Load(e, j, c);
        q = FromEuler(e);
    }
    static void Copy(Quat& d, const Quat& s, const RefRemap*) { d = s; }
};

template <>
struct FieldTraits<Color> {
    /// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels 0..1.
    static Json Save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Load(Color& v, const Json& j, LoadContext& c);
    static void Copy(Color& d, const Color& s, const RefRemap*) { d = s; }
};

template <>
struct FieldTraits<Rect> {
    static Json Save(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
    static void Load(Rect& r, const Json& j, LoadContext& c) {
        Vec4 v(0.f);
        FieldTraits<Vec4>::Load(v, j, c);
        r = Rect{v.x, v.y, v.z, v.w};
    }
    static void Copy(Rect& d, const Rect& s, const RefRemap*) { d = s; }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool kIsObject = std::is_same_v<T, SceneObject>;
    static Json Save(const Ref<T>& r);                            // defined in TypeRegistry.h
    static void Load(Ref<T>& r, const Json& j, LoadContext& c);  // defined in TypeRegistry.h
    static void Copy(Ref<T>& d, const Ref<T>& s, const RefRemap* remap) {
        d.Set(remap ? remap->Find(s.get()) : s.get());
    }
    static void Name(Ref<T>& r, const char* name) { r.SetName(name); }
};

template <class M>
struct FieldTraits<std::vector<M>> {
    static Json Save(const std::vector<M>& v) {
        Json a = Json::array();
        for (const M& e : v) a.push_back(FieldTraits<M>::Save(e));
        return a;
    }
    static void Load(std::vector<M>& v, const Json& j, LoadContext& c) {
        if (!j.is_array()) throw FieldError(c.path, "an array");
        const std::string base = c.path;
        v.clear();
        v.resize(j.size());  // sized once: deferred reference fixes keep stable addresses
        for (size_t i = 0; i < j.size(); ++i) {
            c.path = base + "[" + std::to_string(i) + "]";
            FieldTraits<M>::Load(v[i], j[i], c);
        }
        c.path = base;
    }
    static void Copy(std::vector<M>& d, const std::vector<M>& s, const RefRemap* remap) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<M>::Copy(d[i], s[i], remap);
    }
    static void Name(std::vector<M>& v, const char* name)
        requires requires(M& m) { FieldTraits<M>::Name(m, static_cast<const char*>(nullptr)); }
    {
        for (M& e : v) FieldTraits<M>::Name(e, name);
    }
};

template <class Owner, class C, class M>
class MemberField final : public FieldAccess<Owner> {
public:
    explicit MemberField(M C::*member) : member_(member) {}
    Json Save(const Owner& o) const override {
        return FieldTraits<M>::Save(static_cast<const C&>(o).*member_);
    }
    void Load(Owner& o, const Json& j, LoadContext& c) const override {
        FieldTraits<M>::Load(static_cast<C&>(o).*member_, j, c);
    }
    void Name(Owner& o, const char* name) const override {
        if constexpr (requires(M& m) { FieldTraits<M>::Name(m, static_cast<const char*>(nullptr)); }) {
            FieldTraits<M>::Name(static_cast<C&>(o).*member_, name);
        }
    }
    void Copy(Owner& d, const Owner& s, const RefRemap* r) const override {
        FieldTraits<M>::Copy(static_cast<C&>(d).*member_, static_cast<const C&>(s).*member_, r);
    }

private:
    M C::*member_;
};

template <class R>
template <class C, class M>
RecordBuilder<R>& RecordBuilder<R>::Field(std::string name, M C::*member) {
    fields_->push_back({std::move(name), std::make_unique<MemberField<R, C, M>>(member)});
    return *this;
}

template <class R>
const std::vector<FieldInfo<R>>& RecordFields() {
    static const std::vector<FieldInfo<R>> fields = [] {
        std::vector<FieldInfo<R>> f;
        RecordBuilder<R> b(&f);
        R::DescribeRecord(b);
        return f;
    }();
    return fields;
}

template <class Owner>
void LoadFields(Owner& o, const std::vector<FieldInfo<Owner>>& fields, const Json& j, LoadContext& c,
                const char* what) {
    if (!j.is_object()) throw FieldError(c.path, std::string("an object (") + what + ")");
    const std::string base = c.path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo<Owner>* found = nullptr;
        for (const auto& f : fields) {
            if (f.name == it.key()) found = &f;
        }
        if (!found) {
            std::string known;
            for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
            c.path = base + "." + it.key();
            throw FieldError(c.path, std::string("a field of ") + what + " (known: " +
                                         (known.empty() ? "none" : known) + ")");
        }
        c.path = base + "." + it.key();
        found->access->Load(o, it.value(), c);
    }
    c.path = base;
}

template <class R>
struct FieldTraits<R, std::enable_if_t<detail::IsRecord<R>::value>> {
    static Json Save(const R& r) {
        Json o = Json::object();
        for (const auto& f : RecordFields<R>()) o[f.name] = f.access->Save(r);
        return o;
    }
    static void Load(R& r, const Json& j, LoadContext& c) {
        LoadFields(r, RecordFields<R>(), j, c, "a record");
    }
    static void Copy(R& d, const R& s, const RefRemap* remap) {
        for (const auto& f : RecordFields<R>()) f.access->Copy(d, s, remap);
    }
};

/// Records with reference semantics (lists share the record; a clone gets its own copy).
template <class R>
struct FieldTraits<std::shared_ptr<R>, std::enable_if_t<detail::IsRecord<R>::value>> {
    static Json Save(const std::shared_ptr<R>& r) { return r ? FieldTraits<R>::Save(*r) : Json(); }
    static void Load(std::shared_ptr<R>& r, const Json& j, LoadContext& c) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        r = std::make_shared<R>();
        FieldTraits<R>::Load(*r, j, c);
    }
    static void Copy(std::shared_ptr<R>& d, const std::shared_ptr<R>& s, const RefRemap* remap) {
        if (!s) {
            d.reset();
            return;
        }
        d = std::make_shared<R>();
        FieldTraits<R>::Copy(*d, *s, remap);
    }
};

template <class T>
Json FieldTraits<Ref<T>>::Save(const Ref<T>& r) {
    T* t = r.get();
    if (!t) return nullptr;
    if constexpr (kIsObject) {
        return ObjectIdForSave(*t);
    } else {
        return ObjectIdForSave(static_cast<const Component*>(t)->gameObject());
    }
}

template <class T>
void FieldTraits<Ref<T>>::Load(Ref<T>& r, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        r.Reset();
        return;
    }
    if (!j.is_string()) {
        throw FieldError(c.path, "an object id (string) or null");
    }
    const std::string id = j.get<std::string>();
    const std::string path = c.path;
    Ref<T>* target = &r;
    LoadContext* ctx = &c;
    c.Defer([target, id, path, ctx] {
        SceneObject* o = ctx->FindObject(id);
        if (!o) throw FieldError(path, "the id of an object in this scene (no object '" + id + "')");
        if constexpr (std::is_same_v<T, SceneObject>) {
            target->Set(o);
        } else {
            T* comp = o->GetComponent<T>();
            if (!comp) {
                const ComponentType* type = TypeRegistry::Find(typeid(T));
                const std::string typeName = type ? type->name : detail::DemangledName(typeid(T));
                throw FieldError(path, "an object with a " + typeName + " component ('" + id + "' has none)");
            }
            target->Set(comp);
        }
    });
}

template <class T>
template <class C, class M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
    type_.fields.push_back({std::move(name), std::make_unique<MemberField<Component, T, M>>(
                                                 static_cast<M T::*>(member))});
    return *this;
}

}  // namespace sq

#pragma once
// The component types the scene knows by name: how to make one, its fields (scene files, state
// dumps, cloning), its operations callable by name (scheduled calls, animation events, button
// bindings), its per-type order and its load-time checks.
//
// A type describes itself next to its class:
//   static void Describe(TypeBuilder<Bird>& t) {
//       t.Field("speed", &Bird::speed).Operation("CallBird", &Bird::CallBird);
//   }
// and a folder lists its types once, e.g. RegisterWorldTypes() { TypeRegistry::Ensure<Bird>(); }.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace sq {

class Component;
class SceneObject;

/// Argument of an operation called by name (none, or one plain value).
using OpArg = std::variant<std::monostate, bool, int32_t, float, std::string>;

/// An operation of a component type callable by name.
struct Operation {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
};

/// What the scene knows about one component type.
struct ComponentType {
    std::string name;
    const std::type_info* id = nullptr;
    /// Per-type order inside a phase: lower goes first (default 0).
    int order = 0;
    /// The type has its own became-visible or became-invisible step (found at registration; a
    /// type the registry only met at run time counts as one that has).
    bool listensToVisibility = true;
    /// The type has its own per-frame update, after-update or physics-step call; the scene lists
    /// a component for a phase only when its type has that call (same rule as above).
    bool updates = true;
    bool lateUpdates = true;
    bool physicsSteps = true;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo<Component>> fields;
    std::vector<Operation> operations;
    /// Load-time checks; each returns an error message or nothing.
    std::vector<std::function<std::optional<std::string>(const Component&)>> validators;

    const Operation* FindOperation(std::string_view op) const;
    const FieldInfo<Component>* FindField(std::string_view field) const;
};

namespace detail {
/// A float argument converts to V without undefined behaviour (finite, inside V's range once
/// truncated; an integer operation handed 1e30 or NaN has no value to run with).
template <class V>
bool FloatFits(float f) {
    if constexpr (std::is_same_v<V, bool> || std::is_floating_point_v<V>) {
        return true;
    } else {
        if (!std::isfinite(f)) return false;
        const double t = std::trunc(static_cast<double>(f));
        return t >= static_cast<double>(std::numeric_limits<V>::lowest()) &&
               t <= static_cast<double>(std::numeric_limits<V>::max());
    }
}
/// Logs (once per component) an operation call refused for an argument out of range.
void ReportArgOutOfRange(Component& c, const std::string& operation, float value);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}
    /// Registers a field under the name scene files and dumps use.
    /// Registers a field under the name scene files and dumps use (defined in
    /// platform/core/FieldJson.h, which the .cpp holding the type's Describe includes).
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member);
    /// Registers an operation with no argument.
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*op)()) {
        type_.operations.push_back(
            {std::move(name), [op](Component& c, const OpArg&) { (static_cast<T&>(c).*op)(); }});
        return *this;
    }
    /// Registers an operation with one plain argument (bool, int, float or string).
    template <class C, class A>
    TypeBuilder& Operation(std::string name, void (C::*op)(A)) {
        using V = std::decay_t<A>;
        const std::string opName = name;
        type_.operations.push_back({std::move(name), [op, opName](Component& c, const OpArg& arg) {
                                        V v{};
                                        if (const V* p = std::get_if<V>(&arg)) {
                                            v = *p;
                                        } else if constexpr (std::is_arithmetic_v<V>) {
                                            // Numbers from scripts and files convert between kinds.
                                            if (auto i = std::get_if<int32_t>(&arg)) v = static_cast<V>(*i);
                                            if (auto f = std::get_if<float>(&arg)) {
                                                if (!detail::FloatFits<V>(*f)) {
                                                    detail::ReportArgOutOfRange(c, opName, *f);
                                                    return;
                                                }
                                                v = static_cast<V>(*f);
                                            }
                                            if (auto b = std::get_if<bool>(&arg)) v = static_cast<V>(*b);
                                        }
                                        (static_cast<T&>(c).*op)(v);
                                    }});
        return *this;
    }
    /// Sets the per-type order (lower first).
    TypeBuilder& Order(int order) {
        type_.order = order;
        return *this;
    }
    /// Adds a load-time check: return a message saying how to fix the value, or nothing.
    TypeBuilder& Validate(std::function<std::optional<std::string>(const T&)> check) {
        type_.validators.push_back(
            [check](const Component& c) { return check(static_cast<const T&>(c)); });
        return *this;
    }

private:
    ComponentType& type_;
};

/// All registered component types.
class TypeRegistry {
public:
    /// Registers T on first use (calling T::Describe if it has one) and returns its type.
    template <class T>
    static const ComponentType& Ensure();
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& id);
    static std::vector<const ComponentType*> All();
    /// The type of a component made without the registry (a bare entry: no fields, no factory).
    static const ComponentType& EnsureDynamic(const std::type_info& id);

private:
    static ComponentType& Add(const std::type_info& id, std::string name);
};

namespace detail {
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>>
    : std::true_type {};
template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};
}  // namespace detail

template <class T>
const ComponentType& TypeRegistry::Ensure() {
    static const ComponentType* cached = [] {
        if (const ComponentType* t = Find(typeid(T))) return t;
        std::string name;
        if constexpr (detail::HasTypeName<T>::value) {
            name = T::kTypeName;
        } else {
            name = detail::DemangledName(typeid(T));
        }
        ComponentType& t = Add(typeid(T), name);
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        // A type (or a base below Component) that declares either step names it as its own.
        t.listensToVisibility = !std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                                !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
        t.updates = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
        t.lateUpdates = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
        t.physicsSteps = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
        if constexpr (detail::HasDescribe<T>::value) {
            TypeBuilder<T> b(t);
            T::Describe(b);
        }
        return static_cast<const ComponentType*>(&t);
    }();
    return *cached;
}

}  // namespace sq

// Users of the registry reach objects too (a type's lookups and Ensure's users).
#include "platform/core/SceneObject.h"

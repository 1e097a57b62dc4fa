#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Component.h"

namespace sq {

void detail::ReportArgOutOfRange(Component& c, const std::string& operation, float value) {
    if (c.FirstReport("op-arg:" + operation)) {
        Log::Error("{}: {} takes a whole number; {} is out of its range, so the call is skipped", c.DebugName(),
                   operation, value);
    }
}

namespace {
// A function-local static is built on first use, so registration works even during static
// initialisation of other files.
std::vector<std::unique_ptr<ComponentType>>& Types() {
    static std::vector<std::unique_ptr<ComponentType>> types;
    return types;
}
}  // namespace

const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const Operation& o : operations) {
        if (o.name == op) return &o;
    }
    return nullptr;
}

const FieldInfo<Component>* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

ComponentType& TypeRegistry::Add(const std::type_info& id, std::string name) {
    if (const ComponentType* clash = Find(name)) {
        // Usually a derived type inheriting its base's kTypeName: scene files could not tell the
        // two apart, so the newcomer goes by its C++ name.
        const std::string own = detail::DemangledName(id);
        Log::Error("component type name '{}' is taken by another type; registering {} as '{}' "
                   "(give it its own kTypeName)",
                   clash->name, own, own);
        name = own;
    }
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    // Keeping the address is sound because type_info objects live until the program ends.
    t->id = &id;
    Types().push_back(std::move(t));
    return *Types().back();
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    for (const auto& t : Types()) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const ComponentType* TypeRegistry::Find(const std::type_info& id) {
    for (const auto& t : Types()) {
        // Compares the type_info values, not their addresses, since one type may have several such
        // objects across shared libraries.
        if (*t->id == id) return t.get();
    }
    return nullptr;
}

std::vector<const ComponentType*> TypeRegistry::All() {
    std::vector<const ComponentType*> out;
    for (const auto& t : Types()) out.push_back(t.get());
    return out;
}

// A later Ensure for the same type finds this bare entry and does not run Describe, so types that
// need fields or operations must be registered first.
const ComponentType& TypeRegistry::EnsureDynamic(const std::type_info& id) {
    if (const ComponentType* t = Find(id)) return *t;
    return Add(id, detail::DemangledName(id));
}

namespace detail {
std::string DemangledName(const std::type_info& t) {
    int status = 0;
    // The demangler returns a malloc'd buffer, or null on failure; the mangled name is then used,
    // and freeing null does nothing.
    char* raw = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && raw) ? raw : t.name();
    std::free(raw);
    // Drop namespace qualifiers ("sq::", "(anonymous namespace)::") outside template arguments.
    std::string out;
    int depth = 0;
    // Index in out where the current name starts; each "::" at depth 0 erases back to it.
    // "sq::Ref<sq::Bird>" becomes "Ref<sq::Bird>", as the inner qualifier is at depth 1.
    size_t segment = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char ch = full[i];
        if (ch == '<' || ch == '(') ++depth;
        if (ch == '>' || ch == ')') --depth;
        if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out.erase(segment);
            ++i;
            continue;
        }
        // The separator itself is pushed next, hence the + 1.
        if (depth == 0 && (ch == ' ' || ch == ',')) segment = out.size() + 1;
        out.push_back(ch);
    }
    return out;
}
}  // namespace detail

}  // namespace sq

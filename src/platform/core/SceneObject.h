#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sq {

class Component;
class Scene;

/// An object of the scene: name, tag, layer, active flag, parent and children, a transform and
/// components. Made and destroyed through its Scene.
class SceneObject : public Tracked {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics/render layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    /// Scene-file id (empty for objects made at run time).
    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

    /// Its own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents (never true for templates or marked objects).
    bool activeInHierarchy() const;
    /// Activates or deactivates; creation, shown and hidden steps run inside this call.
    void SetActive(bool active);
    /// Kept outside the live scene: takes no calls.
    bool isTemplate() const { return template_; }
    bool markedForDestroy() const { return marked_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    /// Reparents (null = root); keeps the world pose unless `keepWorld` is false.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    /// Direct child by name, or null.
    SceneObject* FindChild(std::string_view name) const;
    /// "/Root/Child/Name".
    std::string Path() const;

    Scene& scene() const { return *scene_; }

    /// Adds a component; its creation and shown steps run inside this call when the object is
    /// active in the hierarchy.
    template <class T>
    T* AddComponent();
    /// Adds a component made elsewhere (the scene loader); same steps as AddComponent.
    Component* AddComponent(std::unique_ptr<Component> component);
    /// First component of type T (or derived), or null; components marked for destroy count.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or its descendants (depth first), optionally inactive ones too.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;

    void CollectPreorder(std::vector<SceneObject*>& out, bool includeInactive) const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string id_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool marked_ = false;
    uint64_t sequence_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace sq

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sq::Component");
    const ComponentType& type = TypeRegistry::Ensure<T>();
    auto owned = type.create();
    T* raw = static_cast<T*>(owned.get());
    AddComponent(std::move(owned));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<SceneObject*> all;
    CollectPreorder(all, includeInactive);
    for (SceneObject* o : all) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<SceneObject*> all;
    CollectPreorder(all, includeInactive);
    std::vector<T*> out;
    for (SceneObject* o : all) {
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace sq

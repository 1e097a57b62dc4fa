#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sq {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// Worked out by walking up to the root on each call, so a change on a parent needs no update in
// its children.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_ || o->marked_ || o->template_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    // While loading only the flag changes; the release of the batch reads it when deciding which
    // new components to start.
    if (scene_->loading()) return;
    if (!was && now) scene_->ActivateTree(*this);
    if (was && !now) scene_->DeactivateTree(*this, true);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("'{}' can't become a child of its own descendant '{}'", Path(), parent->Path());
            return;
        }
    }
    if (parent && parent->template_ != template_) {
        Log::Error("'{}' can't move between the live scene and the templates", Path());
        return;
    }
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const bool was = activeInHierarchy();

    auto& oldList = parent_ ? parent_->children_ : (template_ ? scene_->templates_ : scene_->roots_);
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    auto& newList = parent_ ? parent_->children_ : (template_ ? scene_->templates_ : scene_->roots_);
    newList.push_back(this);

    if (keepWorld) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
    }
    transform_.ParentChanged();
    const bool now = activeInHierarchy();
    if (scene_->loading()) return;
    if (!was && now) scene_->ActivateTree(*this);
    if (was && !now) scene_->DeactivateTree(*this, true);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    std::string path;
    for (const SceneObject* o = this; o; o = o->parent_) path = "/" + o->name_ + path;
    return path;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    if (!c) return nullptr;
    c->owner_ = this;
    // Components made without a type entry get one here, since order and field names are taken
    // from it.
    if (!c->type_) c->type_ = &TypeRegistry::EnsureDynamic(typeid(*c));
    c->order_ = c->type_ ? c->type_->order : 0;
    c->sequence_ = scene_->nextSequence_++;
    if (c->type_) {
        for (const auto& f : c->type_->fields) f.access->Name(*c, f.name.c_str());
    }
    components_.push_back(std::move(component));
    // Template components are never registered, which keeps them out of the phases.
    if (template_) return c;
    scene_->Register(*c);
    if (scene_->loading()) {
        scene_->loadedComponents_.push_back(c);
        return c;
    }
    if (activeInHierarchy()) {
        c->created_ = true;
        Guarded(c, "creation step", [c] { c->OnCreate(); });
        scene_->TryShow(*c);
    }
    return c;
}

// Parents come before their children. Without includeInactive an inactive object cuts off its
// whole subtree.
void SceneObject::CollectPreorder(std::vector<SceneObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    out.push_back(const_cast<SceneObject*>(this));
    for (SceneObject* c : children_) c->CollectPreorder(out, includeInactive);
}

}  // namespace sq

#pragma once
#include <mutex>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace sq {

/// Base of a component class with one globally reachable instance, found in the scene or made on
/// demand. A derived class that overrides OnCreate replaces the registration step entirely.
template <class T>
class Singleton : public Component {
public:
    /// The instance: the registered one, else an active T in the scene, else a new object named
    /// after T with a new T. Null only when no scene exists.
    static T* Instance();
    /// The registered instance if there is one that is alive and not marked for destroy, without
    /// looking for or making one: for unsubscribing while the scene is being torn down, where a
    /// lookup must not make a new instance.
    static T* Existing();

    /// Registers this component, or removes this object when another instance is registered.
    void OnCreate() override;

protected:
    static inline Ref<T> _instance{"_instance"};
    /// Lock of the lookup; the thread holding it may take it again (a T made inside the lookup
    /// runs its creation step, which reads the instance).
    static inline std::recursive_mutex lockObject;
};

template <class T>
T* Singleton<T>::Instance() {
    std::lock_guard<std::recursive_mutex> lock(lockObject);
    if (_instance.missing()) {
        Scene* scene = Scene::Current();
        if (!scene) return nullptr;
        _instance = scene->FindActiveComponent<T>();
        if (_instance.missing()) {
            SceneObject& o = scene->CreateObject(TypeRegistry::Ensure<T>().name);
            T* made = o.AddComponent<T>();
            _instance = made;
        }
    }
    return _instance.get();
}

template <class T>
T* Singleton<T>::Existing() {
    std::lock_guard<std::recursive_mutex> lock(lockObject);
    T* found = _instance.get();
    return found && !found->markedForDestroy() ? found : nullptr;
}

template <class T>
void Singleton<T>::OnCreate() {
    std::lock_guard<std::recursive_mutex> lock(lockObject);
    T* self = static_cast<T*>(this);
    if (!_instance.missing() && _instance.get() != self) {
        scene().Destroy(gameObject());
        return;
    }
    _instance = self;
}

}  // namespace sq

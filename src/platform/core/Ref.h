#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace sq {

/// Base of everything a Ref can point at: carries the liveness token that Refs watch.
class Tracked {
public:
    Tracked() : life_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) : life_(std::make_shared<char>(0)) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() = default;
    /// Weak view of the liveness token; expires when this is deleted.
    std::weak_ptr<const void> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

/// Thrown when a missing reference is used; the runtime catches it around every callback it
/// makes, logs it once per component and reference, and abandons only that callback.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(std::string what) : std::runtime_error(std::move(what)) {}
};

/// A weak handle to a scene object or component. Never dangles: once the target is destroyed
/// (at the end of the frame it was marked in) the Ref tests as missing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    /// Names the reference for error messages (a field name).
    explicit Ref(const char* name) : name_(name) {}

    void Set(T* target) {
        ptr_ = target;
        life_ = target ? static_cast<const Tracked*>(target)->LifeToken() : std::weak_ptr<const void>{};
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    void Reset() { Set(nullptr); }

    /// The target, or null when missing.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    bool missing() const { return get() == nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    /// The target; using a missing reference throws MissingReferenceError.
    T* operator->() const { return Require(); }
    T& operator*() const { return *Require(); }
    T* Require() const {
        T* p = get();
        if (!p) throw MissingReferenceError(name_ ? std::string(name_) : std::string("a reference"));
        return p;
    }

    const char* name() const { return name_; }
    void SetName(const char* name) { name_ = name; }

    /// Same target (two missing refs are equal).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
    const char* name_ = nullptr;
};

}  // namespace sq

#pragma once
#include "platform/core/Component.h"

namespace sq {

/// Marks an object as moved by code. Bodies are kinematic only: the physics world simulates no
/// dynamics, and its colliders follow the object wherever it is put.
class RigidBody : public Component {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static void Describe(TypeBuilder<RigidBody>& t);

    /// Moved by code only (the one mode there is).
    bool isKinematic = true;

    void OnCreate() override;
};

}  // namespace sq

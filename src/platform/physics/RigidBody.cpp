#include "platform/physics/RigidBody.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"

namespace sq {

void RigidBody::Describe(TypeBuilder<RigidBody>& t) { t.Field("isKinematic", &RigidBody::isKinematic); }

void RigidBody::OnCreate() {
    if (!isKinematic) {
        Log::Warning("{}: isKinematic is false, but bodies are kinematic only (no gravity or forces); "
                     "move the object from code",
                     Component::DebugName());
    }
}

}  // namespace sq

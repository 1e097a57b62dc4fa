#include "PhysicsTestSupport.h"

#include "platform/core/Scene.h"

namespace sq::test {

void TriggerProbe::Record(const char* what, Component& other, bool enter) {
    // Gives null when the other component is not a Collider; such a call is still recorded, but
    // onEnter is skipped.
    auto* c = dynamic_cast<Collider*>(&other);
    const std::string text = std::string(what) + " " + gameObject().name() + "<-" + other.gameObject().name() + "(" +
                             other.typeName() + ")";
    if (calls) calls->push_back({text, c, watch ? watch->transform().position() : Vec3(0.f)});
    if (enter && onEnter && c) onEnter(*c);
}

BoxCollider& PhysicsFixture::AddBox(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    auto* b = o.AddComponent<BoxCollider>();
    b->SetSize(size);
    b->isTrigger = trigger;
    return *b;
}

SphereCollider& PhysicsFixture::AddSphere(const std::string& name, Vec3 position, float radius, bool trigger) {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    auto* s = o.AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->isTrigger = trigger;
    return *s;
}

CharacterController& PhysicsFixture::AddController(const std::string& name, Vec3 feet) {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(feet);
    return *o.AddComponent<CharacterController>();
}

MeshCollider& PhysicsFixture::AddQuad(const std::string& name, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    SceneObject& o = scene().CreateObject(name);
    auto* m = o.AddComponent<MeshCollider>();
    // Splits the quad along a-c into a-b-c and a-c-d. The object gets no position, so the corners
    // serve as world coordinates.
    m->SetMesh({a, b, c, d}, {0, 1, 2, 0, 2, 3});
    return *m;
}

TriggerProbe& PhysicsFixture::Probe(SceneObject& o, const SceneObject* watch) {
    auto* p = o.AddComponent<TriggerProbe>();
    p->calls = &calls_;
    p->watch = watch;
    return *p;
}

std::vector<std::string> PhysicsFixture::CallTexts() const {
    std::vector<std::string> out;
    for (const TriggerCall& c : calls_) out.push_back(c.text);
    return out;
}

}  // namespace sq::test

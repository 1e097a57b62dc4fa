#pragma once
// A headless rig for the walkers: scenes are written as scene files would be (types and fields
// by their registered names), routes with their waypoints under a "Points" child, and helpers
// that follow a waypoint walker's targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/path/PathTypes.h"
#include "platform/physics/Physics.h"
#include "support/TestScene.h"
#include "support/SceneFixture.h"
#include "world/walkers/NPCMovePath.h"
#include "world/walkers/NpcFollowPath.h"
#include "world/walkers/NpcMove.h"
#include "world/walkers/NpcTriggerCheck.h"
#include "world/walkers/WalkerTypes.h"

namespace sq::test {

using nlohmann::json;

inline json Vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

class WalkerFixture : public SceneFixture {
  protected:
    WalkerFixture() {
        RegisterWalkerTypes();
        RegisterPathTypes();
        RegisterPhysicsTypes();
    }

    /// A route object "Route" (id "route") whose first child "Points" holds waypoints W0, W1, ...
    static json Route(const std::vector<Vec3>& points, bool active = true) {
        json children = json::array();
        json ids = json::array();
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string name = "W" + std::to_string(i);
            children.push_back({{"id", name}, {"name", name}, {"position", Vec(points[i])}});
            ids.push_back(name);
        }
        return {{"id", "route"},
                {"name", "Route"},
                {"active", active},
                {"components",
                 json::array({{{"type", "NPCMovePath"}, {"fields", {{"waypoints", ids}}}}})},
                {"children", json::array({{{"name", "Points"}, {"children", children}}})}};
    }
    /// A waypoint walker "Walker" at `at` walking the route.
    static json Walker(Vec3 at, bool loop, bool forward, float speed = 5.f,
                       Vec3 euler = Vec3(0.f)) {
        return {{"id", "walker"},
                {"name", "Walker"},
                {"position", Vec(at)},
                {"rotation", Vec(euler)},
                {"components", json::array({{{"type", "NpcMove"},
                                             {"fields",
                                              {{"_npcMovePath", "route"},
                                               {"_loopMove", loop},
                                               {"_movingForward", forward},
                                               {"_moveSpeed", speed}}}}})}};
    }
    void Load(const json& objects) { LoadSceneText(scene(), json{{"objects", objects}}.dump()); }

    NpcMove& walker() { return *scene().FindByPath("/Walker")->GetComponent<NpcMove>(); }
    NPCMovePath& route() { return *scene().FindByPath("/Route")->GetComponent<NPCMovePath>(); }
    /// Name of the waypoint walked to, or "none".
    std::string Target() {
        SceneObject* t = walker().posTarget();
        return t ? t->name() : "none";
    }
    /// Steps frames until the walker has taken `count` targets (its first included) or the frame
    /// budget runs out; each new target is taken within reach of the one before.
    std::vector<std::string> Targets(size_t count, int maxFrames = 2000) {
        std::vector<std::string> seen;
        std::string last;
        Vec3 lastPos(0.f);
        for (int f = 0; f < maxFrames && seen.size() < count; ++f) {
            StepFrames(1);
            const std::string now = Target();
            if (now == last) continue;
            if (!last.empty() && last != "none") {
                const float s = SqrMagnitude(walker().transform().position() - lastPos);
                EXPECT_LE(s, NpcMove::kReachedSqrDistance)
                    << "left " << last << " before reaching it";
            }
            seen.push_back(now);
            last = now;
            if (SceneObject* t = walker().posTarget()) lastPos = t->transform().position();
        }
        return seen;
    }
};

}  // namespace sq::test

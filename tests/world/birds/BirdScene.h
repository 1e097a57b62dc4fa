#pragma once
// Shared by the bird tests: a fixture that loads flocks written as scene files (the registered
// names are exercised too) on the game's own bird model and animation controller, and drives the
// zone's trigger by hand.
//
//   FlockOptions o; o.birds = 3;
//   Load(o); StepFrames(1);            // first frames: birds placed and eating
//   Enter(); StepSeconds(4);           // all up, hovering
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetRoot.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTypes.h"
#include "support/SceneFixture.h"
#include "targeting/TargetObject.h"
#include "targeting/TargetingTypes.h"
#include "world/birds/Bird.h"
#include "world/birds/BirdTypes.h"
#include "world/birds/BirdZone.h"
#include "world/birds/GridZone.h"
#include "world/birds/PosPutFood.h"

namespace sq::test {

/// A flock scene made in code.
struct FlockOptions {
    int birds = 3;
    int gridX = 5;
    int gridY = 5;
    float spacing = 2.f;
    /// Scene order of the two: the grid before the zone, or after it.
    bool gridFirst = true;
    /// The birds' parent, away from the world origin so that local and world spaces differ.
    Vec3 flockAt{100.f, 2.f, 50.f};
    /// Extra or replaced BirdZone fields.
    Json zoneFields = Json::object();
    /// Extra or replaced fields of every Bird.
    Json birdFields = Json::object();
    /// A feeding spot with two food pieces.
    bool feeder = false;
};

class BirdFixture : public SceneFixture {
protected:
    /// Seeds the one random generator: every test draws the same cells and headings.
    static constexpr uint64_t kSeed = 20240601;

    BirdFixture() : root_(SQ_GAME_ASSETS) {
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterAnimTypes();
        RegisterTargetingTypes();
        RegisterBirdTypes();
        AnimationSystem::SetAssetRoot(&root_);
        Random::Seed(kSeed);
    }
    ~BirdFixture() override { AnimationSystem::SetAssetRoot(nullptr); }

    static Json FlockJson(const FlockOptions& o) {
        Json zoneFields = {{"_gridZone", "grid"}, {"_birds", Json::array()}};
        Json birds = Json::array();
        for (int i = 0; i < o.birds; ++i) {
            const std::string id = "bird" + std::to_string(i);
            zoneFields["_birds"].push_back(id);
            Json birdFields = {{"_targetObject", id}, {"_animator", id}};
            birdFields.update(o.birdFields);
            birds.push_back({{"id", id}, {"name", "Bird" + std::to_string(i)}, {"model", "models/bird.glb"},
                             {"components", Json::array({
                                 {{"type", "Animator"}, {"fields", {{"controller", "anim/bird.anim.json"}}}},
                                 {{"type", "TargetObject"}, {"fields", {{"_typeOfThisObject", 1}}}},
                                 {{"type", "Bird"}, {"fields", birdFields}},
                             })}});
        }
        zoneFields.update(o.zoneFields);
        const Json grid = {{"id", "grid"}, {"name", "Grid"},
                           {"components", Json::array({{{"type", "GridZone"},
                                                        {"fields", {{"gridSizeX", o.gridX}, {"gridSizeY", o.gridY},
                                                                    {"spacing", o.spacing}}}}})}};
        const Json zone = {{"id", "zone"}, {"name", "Zone"},
                           {"components", Json::array({{{"type", "BirdZone"}, {"fields", zoneFields}}})}};
        Json objects = Json::array();
        objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 2, -10}},
                           {"components", Json::array({{{"type", "Camera"}}})}});
        objects.push_back({{"id", "player"}, {"name", "Player"}, {"tag", "Player"}, {"position", {0, 0, -500}},
                           {"components", Json::array({{{"type", "SphereCollider"}}})}});
        objects.push_back(o.gridFirst ? grid : zone);
        objects.push_back(o.gridFirst ? zone : grid);
        objects.push_back({{"name", "Flock"}, {"position", {o.flockAt.x, o.flockAt.y, o.flockAt.z}},
                           {"children", birds}});
        if (o.feeder) {
            Json food = Json::array();
            for (int k = 0; k < 2; ++k) {
                food.push_back({{"id", "food" + std::to_string(k)}, {"name", "Food" + std::to_string(k)},
                                {"active", false}});
            }
            objects.push_back({{"id", "feeder"}, {"name", "FeedingSpot"}, {"tag", "PosPutFood"},
                               {"components", Json::array({{{"type", "PosPutFood"},
                                                            {"fields", {{"_birdZone", "zone"},
                                                                        {"_list", {"food0", "food1"}}}}}})},
                               {"children", food}});
        }
        return {{"format", 1}, {"objects", objects}};
    }

    /// Loads a scene file's JSON text (throws SceneLoadError on bad content).
    void LoadJson(const Json& scene) { SceneLoader(root_).LoadText(this->scene(), scene.dump(), "flock.scene"); }
    /// The load error's message, or "" when it loads.
    std::string LoadError(const Json& scene) {
        try {
            LoadJson(scene);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    void Load(const FlockOptions& o) { LoadJson(FlockJson(o)); }

    BirdZone& zone() { return *scene().Find("Zone")->GetComponent<BirdZone>(); }
    GridZone& grid() { return *scene().Find("Grid")->GetComponent<GridZone>(); }
    Bird& bird(int i) { return *scene().Find("Bird" + std::to_string(i))->GetComponent<Bird>(); }
    SceneObject& flock() { return *scene().Find("Flock"); }
    Component& playerCollider() { return *scene().Find("Player")->GetComponent<SphereCollider>(); }

    /// The player's collider walks into / out of the zone's volume.
    void Enter() { zone().OnTriggerEnter(playerCollider()); }
    void Exit() { zone().OnTriggerExit(playerCollider()); }

    /// Steps frames until `done` holds (checked after each frame); false after `maxSeconds`.
    template <class F>
    bool StepUntil(F done, double maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / step()) + 1;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            if (done()) return true;
        }
        return false;
    }

    /// True when every bird is in the state that `pick` names (a member of Bird).
    template <class S>
    bool AllIn(int birds, S Bird::*pick) {
        for (int i = 0; i < birds; ++i) {
            if (bird(i).currentState() != &(bird(i).*pick)) return false;
        }
        return true;
    }

    static bool Flying(const Bird& b) {
        const Animator* a = b.gameObject().GetComponent<Animator>();
        return a && a->GetBool("Fly");
    }

    AssetRoot root_;
};

}  // namespace sq::test

#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace sq {

class Texture2D;

/// How a surface is drawn: a colour, an optional "_MainTex" picture, named float properties
/// (such as a sky's "_Exposure"), emission, and whether it is lit, blended or two-sided.
class Material {
public:
    std::string name;
    Color color{1.f, 1.f, 1.f, 1.f};
    Vec3 emissive{0.f};
    bool unlit = false;
    bool transparent = false;
    bool doubleSided = false;

    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    /// The texture of a property, or null.
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    /// The main picture ("_MainTex").
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    /// The value of a float property, or `fallback` when unset.
    float GetFloat(const std::string& property, float fallback = 0.f) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace sq

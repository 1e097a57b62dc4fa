/*
 * Stores textures and floats by property name; setting a name again replaces its value, and
 * lookups use find so that asking for an unset name adds no entry.
 */
#include "platform/render/Material.h"

namespace sq {

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace sq

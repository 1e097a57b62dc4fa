#pragma once
// How render resources appear as component fields in scene files and state dumps.
//
// - Render textures: {"width": w, "height": h} (made at that size) or null.
// - CPU textures are made by code only: scene files give null; dumps write their size and format.
// - Materials: {"name", "color", "emissive", "unlit", "transparent", "doubleSided"} (all
//   optional) or null; dumps add the "_MainTex" size. A clone gets its own copy of a material.
#include <memory>

#include "platform/core/Fields.h"

namespace sq {

class Material;
class RenderTexture;
class Texture2D;

template <>
struct FieldTraits<std::shared_ptr<RenderTexture>> {
    static Json Save(const std::shared_ptr<RenderTexture>& t);
    static void Load(std::shared_ptr<RenderTexture>& t, const Json& j, LoadContext& c);
    /// Clones share the texture (as two cameras may draw into one).
    static void Copy(std::shared_ptr<RenderTexture>& d, const std::shared_ptr<RenderTexture>& s, const RefRemap*) {
        d = s;
    }
};

template <>
struct FieldTraits<std::shared_ptr<Texture2D>> {
    static Json Save(const std::shared_ptr<Texture2D>& t);
    static void Load(std::shared_ptr<Texture2D>& t, const Json& j, LoadContext& c);
    static void Copy(std::shared_ptr<Texture2D>& d, const std::shared_ptr<Texture2D>& s, const RefRemap*) { d = s; }
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static Json Save(const std::shared_ptr<Material>& m);
    static void Load(std::shared_ptr<Material>& m, const Json& j, LoadContext& c);
    static void Copy(std::shared_ptr<Material>& d, const std::shared_ptr<Material>& s, const RefRemap*);
};

}  // namespace sq

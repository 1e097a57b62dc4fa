#include "platform/render/RenderFields.h"

#include <string>

#include "platform/core/FieldJson.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace sq {
namespace {

// Render textures larger than this on a side are a typo, not a phone screen (pixels).
constexpr int kMaxRenderTextureSide = 8192;

Json TextureSize(const Texture2D& t) {
    return Json{{"width", t.width()},
                {"height", t.height()},
                {"format", t.format() == PixelFormat::RGBA8 ? "RGBA8" : "RGB8"}};
}

}  // namespace

Json FieldTraits<std::shared_ptr<RenderTexture>>::Save(const std::shared_ptr<RenderTexture>& t) {
    if (!t) return nullptr;
    return Json{{"width", t->width()}, {"height", t->height()}};
}

void FieldTraits<std::shared_ptr<RenderTexture>>::Load(std::shared_ptr<RenderTexture>& t, const Json& j,
                                                        LoadContext& c) {
    if (j.is_null()) {
        t.reset();
        return;
    }
    // One message serves every check below, so each failure shows the whole accepted form.
    const std::string expected = "a render texture {\"width\": w, \"height\": h} with sides 1.." +
                                 std::to_string(kMaxRenderTextureSide) + " pixels, or null";
    // Exactly two members plus both names present rules out extra keys.
    if (!j.is_object() || j.size() != 2 || !j.contains("width") || !j.contains("height")) {
        throw FieldError(c.path, expected);
    }
    const Json& w = j["width"];
    const Json& h = j["height"];
    // Checked before get<int>, which would otherwise convert a fraction or an oversized number
    // without complaint.
    if (!detail::IsInt32(w) || !detail::IsInt32(h)) throw FieldError(c.path, expected);
    const int wi = w.get<int>(), hi = h.get<int>();
    // Sides of 1 and 8192 pass; 0 and 8193 are refused.
    if (wi < 1 || hi < 1 || wi > kMaxRenderTextureSide || hi > kMaxRenderTextureSide) {
        throw FieldError(c.path, expected);
    }
    // Makes a new texture instead of resizing the old one, which other holders may still share.
    t = std::make_shared<RenderTexture>(wi, hi);
}

Json FieldTraits<std::shared_ptr<Texture2D>>::Save(const std::shared_ptr<Texture2D>& t) {
    return t ? TextureSize(*t) : Json();
}

void FieldTraits<std::shared_ptr<Texture2D>>::Load(std::shared_ptr<Texture2D>& t, const Json& j, LoadContext& c) {
    if (!j.is_null()) throw FieldError(c.path, "null (textures of this kind are made while playing)");
    t.reset();
}

Json FieldTraits<std::shared_ptr<Material>>::Save(const std::shared_ptr<Material>& m) {
    if (!m) return nullptr;
    Json o{{"name", m->name},
           {"color", FieldTraits<Color>::Save(m->color)},
           {"emissive", FieldTraits<Vec3>::Save(m->emissive)},
           {"unlit", m->unlit},
           {"transparent", m->transparent},
           {"doubleSided", m->doubleSided}};
    // Only the size and format are written, and Load refuses this key.
    if (auto tex = m->mainTexture()) o["_MainTex"] = TextureSize(*tex);
    return o;
}

void FieldTraits<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& m, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (!j.is_object()) {
        throw FieldError(c.path, "a material {\"name\", \"color\", \"emissive\", \"unlit\", \"transparent\", "
                                 "\"doubleSided\"} or null");
    }
    // Starts from a default material, so keys left out get default values, not those of the
    // material being replaced.
    auto made = std::make_shared<Material>();
    const std::string base = c.path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The path grows by the key before its value loads, so an error in a nested loader names
        // the exact member, such as "base.color".
        c.path = base + "." + it.key();
        const std::string& key = it.key();
        if (key == "name") FieldTraits<std::string>::Load(made->name, it.value(), c);
        else if (key == "color") FieldTraits<Color>::Load(made->color, it.value(), c);
        else if (key == "emissive") FieldTraits<Vec3>::Load(made->emissive, it.value(), c);
        else if (key == "unlit") FieldTraits<bool>::Load(made->unlit, it.value(), c);
        else if (key == "transparent") FieldTraits<bool>::Load(made->transparent, it.value(), c);
        else if (key == "doubleSided") FieldTraits<bool>::Load(made->doubleSided, it.value(), c);
        else {
            throw FieldError(c.path, "a material key (known: name, color, emissive, unlit, transparent, "
                                     "doubleSided; its pictures are set while playing)");
        }
    }
    // The context belongs to the caller, so its path is put back before the finished material
    // replaces the old one.
    c.path = base;
    m = std::move(made);
}

void FieldTraits<std::shared_ptr<Material>>::Copy(std::shared_ptr<Material>& d, const std::shared_ptr<Material>& s,
                                                  const RefRemap*) {
    // A separate object per clone means recolouring one leaves the other unchanged, unlike the
    // textures, whose pointers are shared.
    d = s ? std::make_shared<Material>(*s) : nullptr;
}

}  // namespace sq

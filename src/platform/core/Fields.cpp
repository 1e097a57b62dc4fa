#include "platform/core/Fields.h"

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"

namespace sq {

std::string ObjectIdForSave(const SceneObject& o) { return o.id().empty() ? o.Path() : o.id(); }

void FieldTraits<Color>::Load(Color& v, const Json& j, LoadContext& c) {
    constexpr const char* kExpected = "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1";
    if (j.is_string()) {
        auto parsed = Color::FromHex(j.get<std::string>());
        if (!parsed) throw FieldError(c.path, kExpected);
        v = *parsed;
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError(c.path, kExpected);
    float ch[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!detail::FitsFloat<float>(j[i])) throw FieldError(c.path, kExpected);
        ch[i] = j[i].get<float>();
    }
    v = Color{ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace sq

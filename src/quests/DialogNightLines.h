#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class DialogNpc;
class Environment;

/// Gives a speech bubble other lines once night has fallen, so that a character who talks the
/// night in ("can you feel it getting dark?") does not say so again in the dark. Night has fallen
/// when the sky's "_Exposure" is down to the environment's night exposure. The swap happens once,
/// while the bubble is shown; the line being typed then is finished first.
class DialogNightLines : public Component {
public:
    static constexpr const char* kTypeName = "DialogNightLines";
    static void Describe(TypeBuilder<DialogNightLines>& t);

    /// The speech bubble whose lines are swapped.
    Ref<DialogNpc> _dialogNpc{"_dialogNpc"};
    /// The environment whose sky tells day from night.
    Ref<Environment> skybox{"skybox"};
    /// What the character says at night.
    std::vector<std::string> nightLines;

    /// Whether the night lines have been handed to the bubble.
    bool swapped() const { return swapped_; }

    void OnUpdate() override;

private:
    bool swapped_ = false;
};

}  // namespace sq

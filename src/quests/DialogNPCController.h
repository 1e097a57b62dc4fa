#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class DialogIcon;
class DialogNpc;

/// The dialog rig above a quest-giving character: holds its mood icon and speech bubble, and
/// pulses the icon from its first frame on.
class DialogNPCController : public Component {
public:
    static constexpr const char* kTypeName = "DialogNPCController";
    static void Describe(TypeBuilder<DialogNPCController>& t);

    /// Growth of the icon's pulse over the rig's own scale, per axis (scale units).
    static constexpr float kPulseGrowth = 0.1f;
    /// One way of the pulse, game seconds.
    static constexpr float kPulseSeconds = 0.3f;

    /// The mood icon (null while unset).
    DialogIcon* GetDialogIcon() const { return _dialogIcon.get(); }
    /// The speech bubble (null while unset).
    DialogNpc* GetDialogNpc() const { return _dialogNPC.get(); }

    void OnFirstFrame() override;
    void OnHidden() override;

private:
    Ref<DialogIcon> _dialogIcon;
    Ref<DialogNpc> _dialogNPC;
};

}  // namespace sq

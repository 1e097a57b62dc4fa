#pragma once

namespace sq {

/// Registers the interactive and texture widgets (Button, Slider, RawImage) with the type registry.
void RegisterUiWidgetTypes();

}  // namespace sq

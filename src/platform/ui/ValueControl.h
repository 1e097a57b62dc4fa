#pragma once

namespace sq {

/// A widget whose value a script can set (a slider); setting it behaves as if the player moved it.
class ValueControl {
public:
    virtual ~ValueControl() = default;
    virtual void SetValueFromInput(float value) = 0;
};

}  // namespace sq

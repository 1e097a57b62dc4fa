#pragma once
#include <functional>

namespace sq {

/// Short vibrations (a lock, the shutter) where the device has a way to vibrate; nothing where it
/// has none. The app installs the device's way; without one a pulse is only counted.
class Haptics {
public:
    using Backend = std::function<void(int milliseconds)>;

    /// Installs how this device vibrates (empty: it doesn't).
    static void SetBackend(Backend backend);
    /// One vibration of about this many milliseconds (clamped to 1..1000).
    static void Pulse(int milliseconds);
    /// Pulses asked for since the start of the process (for tests and dumps).
    static long long pulses();
};

}  // namespace sq

#include "platform/core/Haptics.h"

#include <algorithm>

namespace sq {
namespace {

// Longer than any feedback pulse should last; keeps a bad value from buzzing a phone for minutes.
constexpr int kMaxPulseMs = 1000;

Haptics::Backend& Installed() {
    static Haptics::Backend backend;
    return backend;
}

long long& Count() {
    static long long count = 0;
    return count;
}

}  // namespace

void Haptics::SetBackend(Backend backend) { Installed() = std::move(backend); }

void Haptics::Pulse(int milliseconds) {
    ++Count();
    if (Installed()) Installed()(std::clamp(milliseconds, 1, kMaxPulseMs));
}

long long Haptics::pulses() { return Count(); }

}  // namespace sq

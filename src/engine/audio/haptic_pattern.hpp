#pragma once

namespace engine {

// The platform haptic patterns the game asks for; a backend maps each to what its device offers.
enum class HapticPattern {
    Selection,  // the lightest tick
    Light,
    Medium,
    Heavy,
    Success,
    Warning,
    Failure,
};

const char* ToString(HapticPattern pattern);

}  // namespace engine

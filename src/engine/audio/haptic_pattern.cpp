/*
 * Maps haptic patterns to fixed lower-case words.
 */
#include "engine/audio/haptic_pattern.hpp"

namespace engine {

const char* ToString(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "selection";
        case HapticPattern::Light:
            return "light";
        case HapticPattern::Medium:
            return "medium";
        case HapticPattern::Heavy:
            return "heavy";
        case HapticPattern::Success:
            return "success";
        case HapticPattern::Warning:
            return "warning";
        case HapticPattern::Failure:
            return "failure";
    }
    // Reached only by values outside the enumerators. Leaving out a default case lets compilers
    // warn when a new pattern has no word.
    return "unknown";
}

}  // namespace engine

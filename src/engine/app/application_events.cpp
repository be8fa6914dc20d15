/*
 * Gives each application event its enumerator's name as a string literal, and "?" for a value
 * outside the enum.
 */
#include "engine/app/application_events.hpp"

namespace engine {

const char* ToString(ApplicationEvent event) {
    switch (event) {
        case ApplicationEvent::WentToBackground:
            return "WentToBackground";
        case ApplicationEvent::Returned:
            return "Returned";
        case ApplicationEvent::BackPressed:
            return "BackPressed";
    }
    return "?";
}

}  // namespace engine

/*
 * Turns a guest's position into a mirrored or plain greeting by the clerk, or refuses and leaves
 * the clerk undisturbed.
 */
#include "level/clerk_greeting.hpp"

namespace velmora {

bool GreetGuest(IReceptionClerk& clerk, engine::Vec3 clerkPos, engine::Vec3 guestPos,
                float designUnit) {
    const engine::Vec3 at = clerk.Position();
    if (!clerk.CanTakeCommand() ||
        engine::Vec3::Distance(at, clerkPos) > kClerkAtDeskDistance * designUnit) {
        return false;
    }
    clerk.Greet(at.x < guestPos.x);
    return true;
}

}  // namespace velmora

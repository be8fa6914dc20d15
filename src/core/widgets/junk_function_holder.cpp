/*
 * Shows and hides the dress room object; with no room assigned, neither method changes anything.
 */
#include "core/widgets/junk_function_holder.hpp"

#include "core/queue_popup_controller.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void JunkFunctionHolder::OpenDressRoom() {
    if (engine::GameObject* room = dressRoom.get()) {
        room->SetActive(true);
    }
}

bool JunkFunctionHolder::CloseDressRoomIfPopupsWait() {
    const QueuePopupController* queue = QueuePopupController::Instance(engine());
    engine::GameObject* room = dressRoom.get();
    // A count of 1 leaves the room open and returns false; 2 is the first that closes it.
    if (!queue || !room || queue->queueCount() <= 1) {
        return false;
    }
    room->SetActive(false);
    return true;
}

}  // namespace velmora

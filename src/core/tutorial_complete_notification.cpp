/*
 * Announces the end of a tutorial on the message bus when enabled, then switches its object off
 * even if no bus exists, so a lost announcement is logged and not retried during that activation.
 */
#include "core/tutorial_complete_notification.hpp"

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void TutorialCompleteNotification::OnEnable() {
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnCompleteTutorial));
    } else {
        engine::Log::Error(
            "TutorialCompleteNotification: no message bus; the tutorial's end is lost");
    }
    gameObject().SetActive(false);
}

}  // namespace velmora

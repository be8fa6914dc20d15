#include "core/queue_popup.hpp"

#include "core/message_manager.hpp"
#include "core/queue_popup_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void QueuePopup::Awake() {
    if (QueuePopupController* queue = QueuePopupController::Instance(engine())) {
        queued_ = true;
        queue->AddSubscriber(gameObject());
    }
}

void QueuePopup::OnEnable() {
    if (!shown_) {
        shown_ = true;
        freeze_ = time().Freeze("pop-up " + gameObject().name(), gameObject());
    }
}

void QueuePopup::DestroyOnComplete() {
    engine().Destroy(&gameObject());
}

void QueuePopup::FakeDestroy() {
    freeze_.Release();
    PublishClose();
}

void QueuePopup::OnDestroy() {
    // A pop-up dropped before it was ever shown froze nothing and closes nothing. One already
    // closed by FakeDestroy has released its freeze and left the queue.
    freeze_.Release();
    if (!shown_ || closed_) {
        return;
    }
    PublishClose();
}

void QueuePopup::PublishClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    // Only this pop-up leaves the queue: the head may be another one by now.
    if (QueuePopupController* queue = QueuePopupController::Instance(engine())) {
        queue->Leave(gameObject());
    }
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message(VekMessageType::OnCloseQueuePopup));
    }
}

}  // namespace velmora

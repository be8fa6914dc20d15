#include "core/queue_popup_controller.hpp"

#include "core/message_manager.hpp"
#include "core/scene_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void QueuePopupController::OnRegistered() {
    StartAsyncRoutine(ShowQueue());
}

void QueuePopupController::OnEnable() {
    if (MessageManager* bus = MessageManager::instance(engine()); bus && !subscribed_) {
        bus->AddSubcriber(VekMessageType::OnCloseQueuePopup, this);
        bus->AddSubcriber(VekMessageType::OnChangeScene, this);
        subscribed_ = true;
    }
}

void QueuePopupController::OnDisable() {
    if (MessageManager* bus = MessageManager::instance(engine()); bus && subscribed_) {
        bus->RemoveSubcriber(VekMessageType::OnCloseQueuePopup, this);
        bus->RemoveSubcriber(VekMessageType::OnChangeScene, this);
    }
    subscribed_ = false;
}

void QueuePopupController::AddSubscriber(engine::GameObject& popup) {
    popup.SetActive(false);
    popup.SetParent(&gameObject(), false);
    queuePopups.emplace_back(popup);
}

std::string QueuePopupController::ActiveElement() const {
    for (const auto& popup : queuePopups) {
        if (const engine::GameObject* p = popup.get()) {
            return p->name();
        }
    }
    return "null";
}

void QueuePopupController::DropExpiredHead() {
    while (!queuePopups.empty() &&
           (!queuePopups.front() || queuePopups.front()->destroyRequested())) {
        queuePopups.pop_front();
    }
}

void QueuePopupController::Handle(const Message& message) {
    if (message.type == VekMessageType::OnCloseQueuePopup) {
        if (!queuePopups.empty()) {
            queuePopups.pop_front();
        }
        DropExpiredHead();
    } else if (message.type == VekMessageType::OnChangeScene) {
        // Pending pop-ups go with the scene they were meant for.
        auto dropped = std::move(queuePopups);
        queuePopups.clear();
        for (auto& popup : dropped) {
            if (engine::GameObject* p = popup.get()) {
                engine().Destroy(p);
            }
        }
    }
}

engine::Routine QueuePopupController::ShowQueue() {
    co_await engine::wait::RealSeconds(kFirstWaitSeconds);
    while (true) {
        DropExpiredHead();
        // A change holds pop-ups back from its first frame, before the loading scene exists,
        // until the loading scene is gone.
        const SceneController* scenes = SceneController::Instance(engine());
        const bool loading = (scenes && scenes->isChanging()) ||
                             engine().scenes().GetScene(SceneController::kLoadingScene) != nullptr;
        if (!loading && !queuePopups.empty() && !queuePopups.front()->activeSelf()) {
            queuePopups.front()->SetActive(true);
        }
        co_await engine::wait::RealSeconds(kPollSeconds);
    }
}

}  // namespace velmora

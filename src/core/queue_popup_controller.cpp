/*
 * Keeps a queue of inactive pop-up objects and lets a polling routine activate the one at the
 * head. AddSubscriber hides a pop-up and puts it at the back; ShowQueue, started on registration,
 * activates the head once no scene change is under way. The shown pop-up stays at the head until
 * Leave takes it out or its object is destroyed, which is what holds back those behind it. The bus
 * messages handled here trim dead heads or empty the queue.
 */
#include "core/queue_popup_controller.hpp"

#include "core/message_manager.hpp"
#include "core/scene_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora {

void QueuePopupController::OnRegistered() {
    StartAsyncRoutine(ShowQueue());
}

void QueuePopupController::OnEnable() {
    // If the bus does not exist yet, subscribed_ stays false, so a later OnEnable tries again.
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
    // Cleared even when the bus is already gone, so the next OnEnable subscribes afresh.
    subscribed_ = false;
}

engine::GameObject& QueuePopupController::popupCanvas() {
    if (engine::GameObject* existing = canvas_.get(); existing && !existing->destroyRequested()) {
        return *existing;
    }
    engine::GameObject& object = gameObject().CreateChild(kCanvasName);
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortOrder = kCanvasSortOrder;
    object.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, 0);
    canvas_ = engine::Ref<engine::GameObject>(object);
    return object;
}

void QueuePopupController::AddSubscriber(engine::GameObject& popup) {
    popup.SetActive(false);
    engine::GameObject& parent =
        popup.GetComponent<engine::Canvas>() ? gameObject() : popupCanvas();
    popup.SetParent(&parent, false);
    queuePopups.emplace_back(popup);
}

void QueuePopupController::Leave(const engine::GameObject& popup) {
    std::erase_if(queuePopups, [&popup](const engine::Ref<engine::GameObject>& entry) {
        return entry.get() == &popup;
    });
}

// Entries whose object is gone are skipped, so the name can be that of a pop-up further back.
std::string QueuePopupController::ActiveElement() const {
    for (const auto& popup : queuePopups) {
        if (const engine::GameObject* p = popup.get()) {
            return p->name();
        }
    }
    return "null";
}

// Trims the front only: a dead entry behind a live head stays, and is counted by queueCount, until
// it reaches the front.
void QueuePopupController::DropExpiredHead() {
    while (!queuePopups.empty() &&
           (!queuePopups.front() || queuePopups.front()->destroyRequested())) {
        queuePopups.pop_front();
    }
}

void QueuePopupController::Handle(const Message& message) {
    if (message.type == VekMessageType::OnCloseQueuePopup) {
        // The closing pop-up has left the queue already (Leave); only the head's state matters.
        DropExpiredHead();
    } else if (message.type == VekMessageType::OnChangeScene) {
        // Pending pop-ups go with the scene they were meant for.
        auto dropped = std::move(queuePopups);
        // The loop below walks a local copy because a shown pop-up's OnDestroy calls Leave, which
        // edits queuePopups. A moved-from deque has no guaranteed content, hence the clear.
        queuePopups.clear();
        for (auto& popup : dropped) {
            if (engine::GameObject* p = popup.get()) {
                engine().Destroy(p);
            }
        }
    }
}

engine::Routine QueuePopupController::ShowQueue() {
    // The waits use real seconds because a shown pop-up freezes game time, and polling has to go
    // on meanwhile.
    co_await engine::wait::RealSeconds(kFirstWaitSeconds);
    while (true) {
        DropExpiredHead();
        // A change holds pop-ups back from its first frame, before the loading scene exists,
        // until the loading scene is gone.
        const SceneController* scenes = SceneController::Instance(engine());
        const bool loading = (scenes && scenes->isChanging()) ||
                             engine().scenes().GetScene(SceneController::kLoadingScene) != nullptr;
        // An active head is the pop-up now on screen, so nothing is done until it leaves. Its
        // successor then appears on a later pass, about 0.15 s away at most.
        if (!loading && !queuePopups.empty() && !queuePopups.front()->activeSelf()) {
            queuePopups.front()->SetActive(true);
        }
        co_await engine::wait::RealSeconds(kPollSeconds);
    }
}

}  // namespace velmora

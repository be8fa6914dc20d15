#pragma once

#include <deque>
#include <string>

#include "core/i_message_handle.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// Shows queued pop-ups one at a time, never while a scene change is on screen. Pop-ups wait as
// inactive children of the controller; when the head closes (OnCloseQueuePopup) the next one may
// appear. A scene change (OnChangeScene) drops every pop-up still waiting.
class QueuePopupController : public engine::Singleton<QueuePopupController>, public IMessageHandle {
public:
    static constexpr double kFirstWaitSeconds = 1.0;
    static constexpr double kPollSeconds = 0.15;

    QueuePopupController() { persistent_ = true; }

    // Hides the pop-up, makes it a child of the controller and enqueues it.
    void AddSubscriber(engine::GameObject& popup);
    // The name of the pop-up at the head of the queue, or "null" when the queue is empty.
    std::string ActiveElement() const;
    size_t queueCount() const { return queuePopups.size(); }

    void Handle(const Message& message) override;

    std::deque<engine::Ref<engine::GameObject>> queuePopups;

protected:
    void OnRegistered() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowQueue();
    void DropExpiredHead();
    bool subscribed_ = false;
};

}  // namespace velmora

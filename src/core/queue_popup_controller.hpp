#pragma once

#include <deque>
#include <string>

#include "core/i_message_handle.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// Shows queued pop-ups one at a time, never while a scene change is on screen. Pop-ups wait as
// inactive children of the controller: one with a canvas of its own stays a canvas of its own,
// any other goes under the controller's canvas, which is drawn (and takes taps) above every
// scene's screens and below the loading screen. A pop-up leaves the queue when it closes (only
// that pop-up, wherever it stands in the queue); then the next one may appear. A scene change
// (OnChangeScene) drops every pop-up still waiting.
class QueuePopupController : public engine::Singleton<QueuePopupController>, public IMessageHandle {
public:
    static constexpr double kFirstWaitSeconds = 1.0;
    static constexpr double kPollSeconds = 0.15;
    // Above the scenes' canvases (0), below the loading screen (100).
    static constexpr int kCanvasSortOrder = 50;
    static constexpr const char* kCanvasName = "PopupCanvas";

    QueuePopupController() { persistent_ = true; }

    // Hides the pop-up, moves it under the controller (or its canvas, see above) and enqueues it.
    void AddSubscriber(engine::GameObject& popup);
    // Takes `popup` out of the queue (a closing pop-up); the others keep their places.
    void Leave(const engine::GameObject& popup);
    // The canvas pop-ups without one of their own are drawn on (made on first use).
    engine::GameObject& popupCanvas();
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
    engine::Ref<engine::GameObject> canvas_;
};

}  // namespace velmora

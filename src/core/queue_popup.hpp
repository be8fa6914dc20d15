#pragma once

#include "engine/engine.hpp"

namespace velmora {

// A pop-up that waits its turn in the QueuePopupController. It enqueues itself when it wakes;
// while shown it remembers the time scale it found, and gives it back when it closes.
class QueuePopup : public engine::Component {
public:
    float originTimeScale = 1;

    // Destroys the pop-up (bound to the end of its closing animation).
    void DestroyOnComplete();
    // Closes the pop-up for the queue without destroying it: time scale 1 and OnCloseQueuePopup.
    void FakeDestroy();
    bool wasShown() const { return shown_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void PublishClose();
    bool queued_ = false;
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace velmora

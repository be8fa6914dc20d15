#pragma once

#include "engine/scene/component.hpp"
#include "engine/time/freeze.hpp"

namespace velmora {

// A pop-up that waits its turn in the QueuePopupController. It enqueues itself when it wakes;
// from the moment it is first shown it freezes play with a hold of its own, released when it
// closes (destroyed, or FakeDestroy), so play runs again once no other screen holds it.
class QueuePopup : public engine::Component {
public:
    // Destroys the pop-up (bound to the end of its closing animation).
    void DestroyOnComplete();
    // Closes the pop-up for the queue without destroying it: releases its freeze and publishes
    // OnCloseQueuePopup.
    void FakeDestroy();
    bool wasShown() const { return shown_; }
    // Whether the pop-up still freezes play.
    bool freezesPlay() const { return freeze_.held(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void PublishClose();
    bool queued_ = false;
    bool shown_ = false;
    bool closed_ = false;
    engine::FreezeHold freeze_;
};

}  // namespace velmora

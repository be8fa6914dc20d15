#pragma once

#include "engine/event/connection.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// What the back key (Escape on a desktop, the back button on a phone) does: it closes the panel
// the player sees on top — a confirmation is cancelled, a plain panel closed. With no panel open
// it does nothing yet; the level screens take it over to pause play.
class BackButton : public engine::Component {
public:
    // Acts on the topmost open panel; returns whether one took the key.
    bool HandleBack();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection backKey_;  // to the application events while enabled
};

}  // namespace velmora

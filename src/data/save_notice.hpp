#pragma once

#include "engine/scene/game_object.hpp"

namespace velmora {

// A small badge in the lower right corner, over every screen, while the player's progress cannot
// be written to disk (DataController::isSaveFailing). It never blocks play: nothing in it takes
// input, and it goes as soon as a write succeeds.
class SaveNotice : public engine::Component {
public:
    static constexpr int kSortOrder = 30000;  // above every screen and pop-up canvas

    bool shown() const;
    // The badge's object (for tests and the renderer): inactive while saving works.
    engine::GameObject* badge() const { return badge_.get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> badge_;
};

}  // namespace velmora

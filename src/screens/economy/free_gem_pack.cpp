/*
 * Ties a button to a one-off payout recorded in a setting: Awake hides an object already claimed
 * and hooks up the press, and OnClick checks the setting again before it stores the claim and
 * spawns the reward panel.
 */
#include "screens/economy/free_gem_pack.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "screens/economy/reward_panel.hpp"

namespace velmora {

void FreeGemPack::Awake() {
    if (engine().settings().GetInt(kSettingKey, 0) != 0) {
        gameObject().SetActive(false);
    }
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("the free gem gift '", gameObject().name(), "' is not a button");
        return;
    }
    // The listener holds a Ref instead of a raw pointer, so a press that comes after this
    // component is gone finds null and does nothing.
    engine::Ref<FreeGemPack> self(*this);
    button->onClick
        .AddListener([self] {
            if (FreeGemPack* gift = self.get()) {
                gift->OnClick();
            }
        })
        .Release();  // the button is this object's own
}

void FreeGemPack::OnClick() {
    if (pressed_ || engine().settings().GetInt(kSettingKey, 0) != 0) {
        return;
    }
    pressed_ = true;
    gameObject().SetActive(false);
    engine().settings().SetInt(kSettingKey, 1);
    Pack gift;
    gift.id = kPackId;
    gift.gem = kGems;
    RewardPanel::Spawn(engine(), std::move(gift), false, {}, true, false, "default", 2);
}

}  // namespace velmora

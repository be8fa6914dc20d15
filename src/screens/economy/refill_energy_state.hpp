#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "screens/level/level_screen_states.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace velmora {

enum class AdResult;

// The refill-energy panel, a state of the lobby's secondary machine: one heart for
// energy::kRefillGemPrice gems or for a rewarded advert (placement "heart"), with the time until
// the next heart. Nothing is offered while unlimited energy runs or the bar is full, and a
// purchase at the cap is refused before any gem is taken. Each button ignores further presses
// until its purchase is done (an advert until its answer); Close ignores them until the panel has
// gone back to `returnState`, the state it was opened from.
class RefillEnergyState : public LevelPanelState, public IMessageHandle {
public:
    static constexpr const char* kLayout = "Scenes/Lobby/RefillEnergyState";
    static constexpr const char* kEmptyState = "EmptyState";

    std::string adsName = "heart";
    std::string openClip = "popup_open";
    // The secondary machine's state to go back to on Close; the opener sets it before switching
    // here (the bar's "+": the bare lobby; the pre-level panel: "PlayPanelState").
    std::string returnState = kEmptyState;

    void InitiatePanel();
    void ClickBuyGem();
    void ClickWatchAd();
    void ClickClose();

    // What the panel shows, for tests and reports.
    std::int32_t countDownTimer() const { return countDownTimer_; }
    const std::string& countDownText() const { return countDownText_; }
    bool gemButtonEnabled() const;
    bool adButtonEnabled() const;
    // The last purchase refused for want of gems (the shop would open here).
    bool lackedGems() const { return lackedGems_; }

    void Handle(const Message& message) override;

    static void EnableButton(engine::Button& button);
    static void DisableButton(engine::Button& button);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Adds one heart (never past the cap, the running period kept) with the bar's flying hearts.
    void IncreaseHeart(engine::Vec3 spawnPos, std::int32_t amount);
    void OnAdResult(AdResult result);
    engine::Routine RewardNextFrame();
    void Closed();
    void ShowCountDown();
    // Unlimited energy runs or the bar is full: nothing to offer.
    bool Full() const;
    void SetEnabled(engine::Button* button, bool enabled);
    engine::Vec3 ButtonPosition(const engine::Button* button) const;

    engine::Ref<engine::Button> gemButton_, adButton_;
    engine::Ref<engine::Text> countDownLabel_;
    std::int32_t countDownTimer_ = 1800;  // seconds until the next heart
    std::string countDownText_;
    bool purchased_ = false;   // a heart was bought in this opening: the gem button is dead
    bool adRunning_ = false;   // an advert is on screen, its answer not yet in
    bool adRewarded_ = false;  // a heart was earned by an advert in this opening
    bool barSaved_ = false;    // the bar's display was saved on opening and not yet restored
    bool lackedGems_ = false;
    engine::Connection subscription_;
};

// Fills the secondary machine's "RefillEnergyState" node from kLayout and adds the panel.
RefillEnergyState& BuildRefillEnergyState(engine::GameObject& state);

}  // namespace velmora

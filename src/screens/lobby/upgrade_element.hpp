#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/connection.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "screens/lobby/upgrade_layout.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

class UpgradePanelState;

// One upgrade button of the upgrade screen: the item's picture at its level, a star per level it
// can reach and a mark per level reached, its name or "Unlock at level N" while locked, the
// recommendation mark, the selection frame and, while its upgrade runs, the pending clock.
//
// The running upgrade follows the wall clock: its time left is recomputed from the item's saved
// stamp every frame (a routine while the button is active), and the upgrade is applied the frame
// that time runs out, wherever the clock was in between.
class UpgradeElement : public engine::Component {
public:
    static constexpr double kAdvertCutSeconds = 1800;  // one advert takes 30 minutes off
    static constexpr double kEffectSeconds = 0.75;     // real time the upgrade effect shows
    static constexpr float kPressScale = 1.15f;        // press animation's peak
    static constexpr float kPressSettle = 0.93f;       // and its rebound

    // From the layout.
    std::int32_t elementID = 0;  // index among the layout's buttons (the screen addresses by it)
    std::int32_t id = 0;         // the item upgraded
    IdType idType = IdType::Machine;
    std::vector<std::int32_t> additionalIds;
    std::vector<IdType> additionalIdTypes;
    std::vector<std::string> elementSprites;  // the item's picture per level (index level - 1)
    std::string adsName = "upgradeTime";
    std::string upgradeBox = "panel_card";                  // the button's picture while unlocked
    std::string upgradeBoxOff = "upgrade_box_off";          // and while locked
    std::string upgradeBoxPending = "upgrade_box_pending";  // while its upgrade runs

    // Parts of the button, set by its builder.
    engine::Ref<engine::Image> box, elementIcon;
    engine::Ref<engine::Text> elementName, unlockText;
    engine::Ref<engine::GameObject> pendingPanel, selection, nameBackground, recommmend,
        upgradeEffect, lockIcon;
    std::vector<engine::Ref<engine::GameObject>> upgradeStars;   // one per possible level
    std::vector<engine::Ref<engine::GameObject>> upgradeLevels;  // one per level reached
    engine::Ref<UpgradePanelState> panel;

    // Run-time.
    std::int32_t maxLevel = 0;  // min(steps priced in the catalogue, pictures)
    double timeStamp = 0;       // start of the running upgrade (stamp seconds), 0 when none
    bool isUnlocked = false;
    float waitTime = 0;  // real seconds left of the running upgrade

    std::int32_t MaxLevel() const { return maxLevel; }
    const std::string& ElementName() const { return name_; }
    std::int32_t Level() const;
    bool isSelected() const { return selected_; }
    bool isPending() const { return waitTime > 0; }
    bool isEffectShowing() const { return effectShowing_; }

    // Reads the item and the save again and shows them (the button refresh).
    void Refresh();
    // A tap: the press animation, then the screen selects this button.
    void OnClick();
    // Shows or hides the selection frame (never on a locked button).
    void Select(bool active);
    // Starts the upgrade now: the stamp saved, the completion notice scheduled, the timer started.
    void Upgrade();
    // The advert's reward: the running upgrade started 30 minutes earlier (saved).
    void ReduceTimeUpgrade();
    // Completes the running upgrade at once (gems paid for it): level, links, save, effect.
    void FinishNow();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Timer();
    engine::Routine ShowEffect();
    void Complete();

    std::string name_;
    bool selected_ = false;
    bool effectShowing_ = false;
    engine::RoutineId timer_ = 0;
    engine::Connection click_;
    engine::Vec3 startScale_{1, 1, 1};
    bool scaleTaken_ = false;
};

}  // namespace velmora

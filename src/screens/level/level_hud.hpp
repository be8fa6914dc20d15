#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

class AssistantCharacter;
class CustomerController;
class HandItemSlot;

// The play screen's head-up display on the level canvas: the remaining time (m:ss, warm in the
// last ten seconds) with a sweeping clock, the objective's icon with "gain / target" and its bar
// (a full bar once reached), the guests still to come, the icons of the level's conditions, and
// the clerk's two hand slots. The panels sit in the screen's corners and rearrange for a narrow
// (portrait) window; the hand slots are world objects kept at the bottom-left of the screen, shown
// only while the HUD is. The texts follow GameController and CustomerFactory every frame (either
// may be missing). Guests fly their objective icons to ObjectiveWorldPoint(), which shakes.
class LevelHud : public engine::Component {
public:
    static constexpr float kWarnSeconds = 10;     // remaining time drawn in the warm colour
    static constexpr float kNarrowWidth = 1000;   // canvas units below which panels stack
    static constexpr float kSlotSide = 88;        // a hand slot's side, canvas units
    static constexpr double kShakeSeconds = 0.3;  // the objective icon's shake, game time
    static constexpr float kHandSlotDepth = -50;  // world z: nearer than anything on the floor
    static constexpr int kConditions = 3;         // condition ids 0..2
    // The objective pictures by objective id (coins, likes, happy guests, served guests) and the
    // condition pictures by condition id (a guest left the line, an item thrown away, a guest
    // left unserved).
    static constexpr std::array<const char*, 4> kObjectiveSprites{"icon_coin", "icon_like",
                                                                  "icon_happy", "icon_served"};
    static constexpr std::array<const char*, kConditions> kConditionSprites{
        "guest_angry", "trash_bin", "clock_phase_angry"};

    engine::Ref<engine::GameObject> timePanel;
    engine::Ref<engine::GameObject> objectivePanel;
    engine::Ref<engine::GameObject> guestsPanel;
    engine::Ref<engine::GameObject> conditionsRow;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> clockFill;
    engine::Ref<engine::Image> objectiveIcon;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Image> progressFull;
    engine::Ref<engine::Text> guestsText;
    std::array<engine::Ref<engine::GameObject>, kConditions> conditionIcons;
    engine::Ref<engine::GameObject> handSlots;  // world root holding "HandSlot_0", "HandSlot_1"
    std::array<engine::Ref<HandItemSlot>, 2> slots;
    std::string objectiveCompletedClip = "reward_open";  // a clip of content/Audio/clips.json

    // The objective icon's centre in world units (where guests' icons land), in front of the
    // floor.
    engine::Vec3 ObjectiveWorldPoint() const;
    // The objective icon's shake when an icon lands on it.
    void Shake();
    // Points a guest's objective flight and landing at this HUD (held weakly).
    void WireGuest(CustomerController& guest);
    // Reads the level and its counters now (also done every frame while shown).
    void Refresh();

    // What the HUD shows, for tests and reports.
    const std::string& shownTime() const { return shownTime_; }
    bool timeWarm() const { return warm_; }
    bool objectiveReached() const { return reached_; }
    bool narrow() const { return narrow_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowLevel();
    void Arrange();
    void PlaceHandSlots();

    std::string shownTime_;
    bool warm_ = false;
    bool reached_ = false;
    bool narrow_ = false;
    bool arranged_ = false;
};

// Builds the HUD under the play screen's object (a stretched element of the level canvas) and,
// with a clerk, its two hand slots as a world root "HandSlots" of the same scene.
LevelHud& BuildLevelHud(engine::GameObject& playState, AssistantCharacter* clerk = nullptr);

// The remaining time as the HUD writes it: whole minutes (modulo 60), a colon, whole seconds
// with two digits ("1:05", "0:09", "12:30").
std::string FormatRemainingTime(double seconds);

}  // namespace velmora

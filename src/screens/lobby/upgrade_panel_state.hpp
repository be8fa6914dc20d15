#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "screens/level/level_screen_states.hpp"
#include "screens/lobby/upgrade_stats.hpp"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace velmora {

class NoCoinPanel;
class UpgradeElement;
enum class AdResult;

// The upgrade screen, the state "UpgradePanelState" of the lobby's secondary machine: the hotel's
// upgrade buttons as a grid (its layout "Scenes/Lobby/Upgrades_<hotel>") and, for the selected
// item, up to three stat rows comparing this level with the next, the price in coins (and gems),
// the duration, and while an upgrade runs its clock with the finish-with-gems and advert buttons.
//
// Prices are numbers kept here, never read back from the texts. Each of Upgrade, Finish and the
// advert ignores a second press until the first one is done, so two taps in one frame pay once.
class UpgradePanelState : public LevelPanelState {
public:
    static constexpr const char* kLayout = "Scenes/Lobby/UpgradePanelState";
    static constexpr double kStepSeconds = 0.02;         // real time between the opening steps
    static constexpr double kReselectSeconds = 0.034;    // real time from a finish to re-selecting
    static constexpr double kSecondsPerFinishGem = 300;  // one gem per started 5 minutes
    static constexpr int kStatRows = 3;
    // Real seconds a spend button ignores further presses after one was accepted (two taps in one
    // frame, or a tap landing on the finish button that replaced the upgrade button).
    static constexpr double kPressLockSeconds = 1.0;
    // The play button's threshold: with fewer levels passed in total it loads the level directly,
    // so closing this screen goes back to the bare lobby instead of the pre-level panel.
    static constexpr int kPlayPanelFromPassedLevels = 5;

    std::string adsName = "upgradeTime";
    std::string openClip = "popup_open";

    // Scene references, set by BuildUpgradePanelState.
    engine::Ref<engine::Text> hotelTittle, machineTittle, waitTimeText, coinText, gemText,
        durationText, gemTextFinish;
    std::array<engine::Ref<engine::GameObject>, kStatRows> statPanels;
    std::array<engine::Ref<engine::Text>, kStatRows> statTexts, currentValueText, upgradeValueText;
    std::array<engine::Ref<engine::Image>, kStatRows> icons, currentBar, upgradeBar;
    engine::Ref<engine::GameObject> upgradeBtnPanel, upgradeBtnFinishPanel, upgradeBtn,
        activeUpgradePanel, coinIcon, watchAdButton, gemUpgradePanel, plusIcon, coinUpgradePanel,
        detailPanel, tutorialMark;
    engine::Ref<engine::Image> waitBar;
    engine::Ref<engine::GameObject> content;  // the grid's parent (inside a scroll view)
    float upgradeBarWidthDefault = 0;         // canvas units of a full stat bar
    float waitBarWidthDefault = 0;            // canvas units of a full wait bar

    // Where an element of the layout sits on a screen taller than wide (its "portrait" placement)
    // and on a wide one (its "rect"): the screen puts the grid above the details on a phone held
    // upright and beside them otherwise.
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    struct OrientedRect {
        engine::Ref<engine::RectTransform> rect;
        Placement wide, upright;
    };
    std::vector<OrientedRect> orientedRects;

    // Run-time.
    std::vector<engine::Ref<UpgradeElement>> elements;  // of the hotel shown, by elementID
    engine::Ref<UpgradeElement> currentElement;
    float maxWaitTime = 0;               // real seconds of the selected item's next step
    std::int32_t currentWorldIndex = 0;  // the hotel whose layout is built (0: none yet)

    // The buttons.
    void OnClickUpgrade();
    // Starts the selected item's upgrade (also what the no-coin panel runs once it has paid).
    void Upgrade();
    void OnClickFinish();
    void OnClickWatchAd();
    void OnClickElement(int elementID);
    UpgradeElement* GetElement(int elementID) const;
    void OnClickClose();

    // What the screen shows and holds, for tests and the driver's report.
    bool opened() const { return opened_; }
    std::int32_t coinPrice() const { return coinPrice_; }
    std::int32_t gemPrice() const { return gemPrice_; }
    std::int32_t finishGems() const { return finishGems_; }
    bool isMax() const { return isMax_; }
    bool isPricePanelShown() const;
    bool isFinishPanelShown() const;
    bool isAdvertOffered() const;
    // The last spend refused for want of gems (the offers' shop opens for it).
    bool lackedGems() const { return lackedGems_; }
    int shopOpenings() const { return shopOpenings_; }
    NoCoinPanel* noCoinPanel() const { return noCoinPanel_.get(); }
    // The recommendation guided to on this opening (item id, level), 0 when none.
    std::int32_t tutorialItem() const { return tutorialItem_; }

    // An element finished its upgrade: refresh it and, when it is the selected one, the details.
    void OnElementUpgraded(UpgradeElement& element);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Open();
    engine::Routine ReselectLater(engine::Ref<UpgradeElement> element);
    void BuildLayout(int hotel);
    // Puts the oriented parts for the screen's shape, and the buttons in as many columns as the
    // grid's width takes; both only when the shape or the width changed.
    void FitToScreen();
    void LayoutGrid();
    void ChooseFirstSelection();
    void SelectElement(UpgradeElement& element);
    void FillStats(const StatRowSpec& row);
    void ShowPrice(UpgradeElement& element);
    void ShowRunning(UpgradeElement& element);
    void ShowTimer();
    void HideDetails();
    void OpenShop();
    bool PressLocked() const;
    void LockPresses();
    void SpendCoins(std::int32_t coins) const;
    void SpendGems(std::int32_t gems) const;
    void LogSpend(const char* currency, std::int32_t amount, const char* source) const;
    void OnAdResult(AdResult result);
    void Closed();

    bool opened_ = false;
    bool upgrading_ = false;  // an Upgrade press is being paid
    bool finishing_ = false;  // a Finish press is being paid
    bool adRunning_ = false;  // an advert is on screen, its answer not yet in
    bool isMax_ = false;
    bool lackedGems_ = false;
    bool currencyShown_ = false;  // the bar was switched on opening and owes its return
    int shopOpenings_ = 0;
    int nextRow_ = 0;  // the first stat row not yet filled
    std::int32_t coinPrice_ = 0;
    std::int32_t gemPrice_ = 0;
    std::int32_t finishGems_ = 0;
    std::int32_t tutorialItem_ = 0;
    double lockedUntil_ = -1;  // real seconds since start-up
    int upright_ = -1;         // the orientation placed: 1 upright, 0 wide, -1 none yet
    float gridWidth_ = -1;     // canvas units of the content the buttons were placed in
    engine::Ref<NoCoinPanel> noCoinPanel_;
    engine::Ref<UpgradeElement> adElement_;
};

// Fills the lobby state `state` (the node "UpgradePanelState" of the secondary machine) from its
// layout and adds the screen; the hotel's buttons are built when it first opens.
UpgradePanelState& BuildUpgradePanelState(engine::GameObject& state);

}  // namespace velmora

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "screens/economy/pack.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Engine;
class GameObject;
class Image;
class ScreenMachine;
}  // namespace engine

namespace velmora {

class RewardElement;
enum class AdResult;

// The one pop-up every reward goes through: a loot box opens, the bundle is laid out, a rewarded
// advert may double it once, and Claim credits it (with flying icons) and closes. It is drawn
// above the pop-up queue rather than queued in it, so that a queued placeholder may wait for it.
//
// A bundle is credited exactly once: by the first Claim press, or, when the panel goes without a
// claim (the application quits, the scene is unloaded under it), as it goes, with the multiplier
// reached so far.
class RewardPanel : public engine::Component {
public:
    static constexpr const char* kObjectName = "RewardPanel";
    static constexpr const char* kLayout = "Scenes/Lobby/RewardPanel";
    static constexpr const char* kEffectName = "RewardClaimEffect";
    static constexpr int kSortOrder = 60;              // above the pop-up queue (50)
    static constexpr double kSpawnDelaySeconds = 0.1;  // real time from Spawn to the panel
    static constexpr double kSkinDelaySeconds = 0.06;  // real time before the box shows
    static constexpr double kBoxShowSeconds = 2.5;     // the closed box on show before it opens
    static constexpr double kAfterOpenSeconds = 0.5;   // the open box before the rewards
    static constexpr int kRowSplit = 5;  // from this many elements on, the rewards take two rows

    std::string adsName = "x2Lobby";
    std::string boxOpenClip = "reward_open";  // clips of content/Audio/clips.json
    std::string rewardClip = "coin";

    // After 100 ms of real time, builds a panel (layout "Scenes/Lobby/RewardPanel") over the
    // active scene and initialises it. `onClose` runs when Claim closes it. With `shouldClaim`
    // false the bundle was credited by the caller and is only shown.
    static void Spawn(engine::Engine& engine, Pack pack, bool shouldPlayReward,
                      std::function<void()> onClose, bool shouldClaim, bool canShowAds,
                      std::string adsName, int skin);
    // The same, returning the panel (not yet built: it builds itself 100 ms later).
    static RewardPanel& SpawnPanel(engine::Engine& engine, Pack pack, bool shouldPlayReward,
                                   std::function<void()> onClose, bool shouldClaim, bool canShowAds,
                                   std::string adsName, int skin);
    // The panel spawned first of those still open, or null.
    static RewardPanel* Find(engine::Engine& engine);

    void Init(Pack pack, std::function<void()> onClose, bool shouldClaim, bool canShowAds,
              std::string adsName, int skin, bool shouldPlayReward);

    void OnClickWatchAd();
    void OnClickReceiveReward();
    // Lays the bundle (times the multiplier) out in the rows.
    void ShowRewards();
    // Credits the bundle times the multiplier and saves.
    void ClaimReward();
    void SpawnClaimEffect();
    void SpawnEffect(int slot, int count);

    const Pack& pack() const { return pack_; }
    int multiplier() const { return multiplier_; }
    bool hasClaimReward() const { return hasClaimReward_; }

    // What the panel shows, for tests and reports.
    bool isBuilt() const { return built_; }
    // The reward view (rows and buttons) is on screen, the box has opened.
    bool isShowingRewards() const;
    // The loot box's skin ("1", "2"; empty until it shows) and whether it has opened.
    const std::string& boxSkin() const { return skin_; }
    bool isBoxOpen() const { return boxOpen_; }
    bool isAdOffered() const;
    bool isClosing() const { return closing_; }
    // The display slots shown in `row` (0 or 1), left to right; empty for a hidden row.
    std::vector<int> RowSlots(int row) const;
    // The amount shown for a display slot ("x25", "20m"), empty when the slot is hidden.
    std::string ShownAmount(int slot) const;
    bool PlusSignShown(int slot) const;

protected:
    void OnDestroy() override;

private:
    struct Request {
        bool shouldPlayReward = false;
        bool shouldClaim = true;
        bool canShowAds = false;
        int skin = 2;
        std::string adsName;
        std::function<void()> onClose;
    };
    engine::Routine OpenLater(Request request);
    bool Build();
    engine::Routine OpenBox(bool shouldPlayReward, int skin);
    void ShowBox(bool open);
    void CentreClaimButton();
    void OnAdResult(AdResult result);
    engine::Routine DoubleNextFrame();
    void Close();

    Pack pack_;
    int multiplier_ = 1;
    bool hasClaimReward_ = false;
    bool built_ = false;
    bool adUsed_ = false;  // the advert button was pressed: the bundle doubles at most once
    bool closing_ = false;
    bool boxOpen_ = false;
    std::string skin_;
    std::function<void()> onClose_;
    engine::Ref<engine::ScreenMachine> machine_;
    engine::Ref<engine::CanvasGroup> boxGroup_;
    engine::Ref<engine::Image> lootBox_;
    std::array<engine::Ref<engine::GameObject>, 2> rows_;
    std::array<engine::Ref<RewardElement>, kPackSlots> elements_;
    engine::Ref<engine::Button> watchAdButton_;
    engine::Ref<engine::Button> claimButton_;
    engine::Ref<engine::GameObject> effect_;  // the flying icons' canvas, made by the claim
};

// The icon sprite of a display slot (content/Art/sprites.json).
const char* PackSlotIcon(int slot);

}  // namespace velmora

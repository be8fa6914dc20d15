#pragma once

// The campaign player's parts, shared by its source files: the level and result screens
// (campaign.cpp), the lobby (campaign_lobby.cpp) and the upgrade screen (campaign_shop.cpp).

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bots/bot_policy.hpp"
#include "bots/campaign.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velmora {

class DataController;
class GameController;
class LevelDataController;
class UpgradePanelState;

// An upgrade the player would like, from what the upgrade screen shows.
struct CampaignWish {
    int item = 0;
    int fromLevel = 0;
    int price = 0;             // coins for the next step
    int gems = 0;              // gems the step also asks, if any
    bool recommended = false;  // the next level recommends a higher level of it
};

class CampaignPlayer {
public:
    // Looks at the screen without progress (no level started) this often: the lobby is stuck.
    static constexpr int kStepsWithoutProgress = 4000;
    static constexpr int kFps = 60;
    // How many levels ahead the player keeps coins for the hotel's recommended upgrades before it
    // buys others.
    static constexpr int kReserveLevels = 4;

    CampaignPlayer(engine::Engine& engine, const CampaignOptions& options, CampaignReport& report);
    // Plays from the splash screen until the campaign is over (done, or stuck).
    void Run();

private:
    // One look at the screen and at most one action; false once the campaign is over.
    bool Step();

    // The level and its result screens (campaign.cpp).
    void PlayLevel(GameController& loop);
    void OnResult(GameController& loop);
    CampaignLevel& RecordOf(int hotel, int level);
    bool CloseAdvertIfShown();

    // The lobby (campaign_lobby.cpp). Returns false once the campaign is over.
    bool InLobby();
    bool OnHub();
    void OnPlayPanel();
    void OnHotelList();
    void WaitForEnergy();
    void NoteLobbyReturn();
    // The first level in catalogue order the player has not won, in an open hotel; (0, 0) when
    // every level is won.
    std::pair<int, int> TargetLevel() const;

    // The upgrade screen (campaign_shop.cpp).
    // What the upgrade screen offers for the next level: the hotel's unlocked items below their
    // last level, not upgrading now, not refused since the last level.
    std::vector<CampaignWish> Wishes();
    // What to buy now from `wishes` with the coins held: the recommended ones first, cheapest
    // first; others, cheapest first, only with the coins left over after the recommendations the
    // hotel's next levels will ask for.
    std::vector<CampaignWish> Choose(const std::vector<CampaignWish>& wishes);
    // Whether the hub should open the upgrade screen: something wanted is affordable now.
    bool WantsToShop();
    void Shop(UpgradePanelState& screen);
    bool Buy(UpgradePanelState& screen, const CampaignWish& wish);
    void ComeBackAfterUpgrades();
    // Coins the recommendations of the `levels` levels after `level` of `hotel` still ask for.
    int ReservedCoins(int hotel, int level, int levels = kReserveLevels);

    // Taps and looks (campaign.cpp).
    engine::GameObject* FindActive(const std::string& name);
    engine::GameObject* FindPath(const std::string& path);
    bool Tap(engine::GameObject* object);
    void Frames(int n);
    void RealSeconds(double seconds) { Frames(static_cast<int>(seconds * kFps)); }
    // Moves the wall clock forward, as a player who comes back later.
    void ComeBackAfter(double seconds);
    void Stop(std::string why);
    DataController& data();
    LevelDataController& levels();

    engine::Engine& engine_;
    const CampaignOptions& options_;
    CampaignReport& report_;
    std::unique_ptr<BotPolicy> bot_;
    std::unique_ptr<BotPolicy> idle_;
    engine::Random random_;
    std::vector<std::pair<int, int>> catalogue_;  // every level, in order
    engine::Ref<GameController> played_;          // the level scene last played
    std::pair<int, int> lastLevel_{0, 0};         // the level last played
    bool lastWon_ = false;
    bool coinsNoted_ = true;  // the last win's coins were noted back in the lobby
    bool over_ = false;
    int quietSteps_ = 0;     // steps since the last level started
    std::set<int> refused_;  // items the upgrade screen would not sell since the last level
};

}  // namespace velmora

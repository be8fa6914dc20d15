// The campaign player on the upgrade screen: what a steady player buys with the coins it holds,
// bought by taps, and the wall clock moved on for the upgrades to finish.

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "bots/campaign_parts.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "data/upgrade_recommend.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "screens/lobby/upgrade_clock.hpp"
#include "screens/lobby/upgrade_element.hpp"
#include "screens/lobby/upgrade_panel_state.hpp"

namespace velmora {

namespace {

constexpr const char* kUpgradeButton =
    "SubCanvas/SubStateMachine/UpgradePanelState/UpgradePanel/Window/Details/UpgradeBtnPanel/"
    "UpgradeButton";

// The step from `level` to the next: its coins, or none at the item's last level.
std::optional<int> StepPrice(const ItemData& item, int level) {
    const auto max = std::min(item.upgradePrices.size(), item.upgradeDuration.size());
    if (level < 1 || static_cast<std::size_t>(level) >= max) {
        return std::nullopt;
    }
    return item.upgradePrices[static_cast<std::size_t>(level)];
}

int StepGems(const ItemData& item, int level) {
    return level >= 0 && static_cast<std::size_t>(level) < item.upgradeGem.size()
               ? item.upgradeGem[static_cast<std::size_t>(level)]
               : 0;
}

template <class F>
void ForEachItem(const HotelData& hotel, F&& f) {
    std::for_each(hotel.rooms.begin(), hotel.rooms.end(), f);
    std::for_each(hotel.ingredients.begin(), hotel.ingredients.end(), f);
    std::for_each(hotel.machines.begin(), hotel.machines.end(), f);
}

}  // namespace

std::vector<CampaignWish> CampaignPlayer::Wishes() {
    std::vector<CampaignWish> wishes;
    const HotelDataController* hotels = HotelDataController::Instance(engine_);
    const auto next = levels().currentLevel;
    const HotelData* hotel = hotels && next ? hotels->GetHotelDataById(next->chapter) : nullptr;
    if (!hotel) {
        return wishes;
    }
    // What the upgrade screen offers for the next level: the hotel's items already unlocked, not
    // at their last level and not upgrading now.
    ForEachItem(*hotel, [&](const ItemData& item) {
        const int level = data().GetItemLevel(item.id);
        const auto price = StepPrice(item, level);
        if (!price || item.unlock >= next->id || refused_.count(item.id) > 0 ||
            UpgradeRunning(engine_, item.id)) {
            return;
        }
        CampaignWish wish;
        wish.item = item.id;
        wish.fromLevel = level;
        wish.price = *price;
        wish.gems = StepGems(item, level);
        wish.recommended = level < hotels->GetItemRecommendLevel(item.id, next->chapter, next->id);
        wishes.push_back(wish);
    });
    return wishes;
}

int CampaignPlayer::ReservedCoins(int hotel, int level, int levels) {
    const HotelDataController* hotels = HotelDataController::Instance(engine_);
    const HotelData* data = hotels ? hotels->GetHotelDataById(hotel) : nullptr;
    if (!data) {
        return 0;
    }
    // The highest level each item is recommended at over those levels.
    std::map<int, int> wanted;
    for (const UpgradeRecommend& entry : UpgradeRecommend::ParseList(data->upgradeRecommends)) {
        if (entry.level > level && entry.level <= level + levels) {
            int& target = wanted[entry.itemId];
            target = std::max(target, entry.recommendLevel);
        }
    }
    long long reserve = 0;
    for (const auto& [id, target] : wanted) {
        const ItemData* item = hotels->GetItemDataById(id);
        if (!item) {
            continue;
        }
        // A running upgrade is paid for already.
        int from = this->data().GetItemLevel(id) + (UpgradeRunning(engine_, id) ? 1 : 0);
        for (; from < target; ++from) {
            reserve += StepPrice(*item, from).value_or(0);
        }
    }
    return static_cast<int>(std::min<long long>(reserve, 1 << 30));
}

std::vector<CampaignWish> CampaignPlayer::Choose(const std::vector<CampaignWish>& wishes) {
    std::vector<CampaignWish> recommended;
    std::vector<CampaignWish> others;
    for (const CampaignWish& wish : wishes) {
        (wish.recommended ? recommended : others).push_back(wish);
    }
    const auto cheapest = [](const CampaignWish& a, const CampaignWish& b) {
        return a.price != b.price ? a.price < b.price : a.item < b.item;
    };
    std::sort(recommended.begin(), recommended.end(), cheapest);
    std::sort(others.begin(), others.end(), cheapest);
    long long coins = data().Coin();
    long long gems = data().Gem();
    std::vector<CampaignWish> chosen;
    bool savingUp = false;
    for (const CampaignWish& wish : recommended) {
        if (wish.price <= coins && wish.gems <= gems) {
            chosen.push_back(wish);
            coins -= wish.price;
            gems -= wish.gems;
        } else {
            savingUp = true;
        }
    }
    // Coins are kept for what the next level recommends, and for the levels after it.
    const auto next = levels().currentLevel;
    if (savingUp || !next) {
        return chosen;
    }
    const long long reserve = ReservedCoins(next->chapter, next->id);
    for (const CampaignWish& wish : others) {
        if (coins - wish.price >= reserve && wish.gems <= gems) {
            chosen.push_back(wish);
            coins -= wish.price;
            gems -= wish.gems;
        }
    }
    return chosen;
}

bool CampaignPlayer::WantsToShop() {
    return !Choose(Wishes()).empty();
}

void CampaignPlayer::Shop(UpgradePanelState& screen) {
    const engine::Ref<UpgradePanelState> live(screen);
    bool bought = false;
    for (const CampaignWish& wish : Choose(Wishes())) {
        if (!live) {
            break;
        }
        if (Buy(*live, wish)) {
            bought = true;
        } else {
            // Not offered as the catalogue reads: not asked again until the next level.
            refused_.insert(wish.item);
        }
    }
    if (bought && live) {
        ComeBackAfterUpgrades();
    }
}

bool CampaignPlayer::Buy(UpgradePanelState& screen, const CampaignWish& wish) {
    UpgradeElement* element = nullptr;
    for (const engine::Ref<UpgradeElement>& e : screen.elements) {
        if (e && e->id == wish.item) {
            element = e.get();
        }
    }
    if (!element || !element->isUnlocked || element->isPending() ||
        element->Level() >= element->MaxLevel()) {
        return false;
    }
    if (!Tap(&element->gameObject()) || screen.currentElement.get() != element ||
        !screen.isPricePanelShown() || screen.isMax()) {
        return false;
    }
    // The price as the screen shows it.
    const int price = screen.coinPrice();
    const int coins = data().Coin();
    if (price > coins || screen.gemPrice() > data().Gem()) {
        return false;
    }
    Tap(FindPath(kUpgradeButton));
    // A spend button ignores further presses for a moment after one was taken.
    RealSeconds(UpgradePanelState::kPressLockSeconds + 0.1);
    if (data().Coin() != coins - price || !UpgradeRunning(engine_, wish.item)) {
        return false;
    }
    CampaignUpgrade upgrade;
    const auto next = levels().currentLevel;
    upgrade.hotel = next ? next->chapter : 0;
    upgrade.level = next ? next->id : 0;
    upgrade.item = wish.item;
    upgrade.toLevel = wish.fromLevel + 1;
    upgrade.price = price;
    upgrade.coinsBefore = coins;
    upgrade.recommended = wish.recommended;
    report_.upgrades.push_back(upgrade);
    report_.coinsSpent += price;
    return true;
}

void CampaignPlayer::ComeBackAfterUpgrades() {
    const HotelDataController* hotels = HotelDataController::Instance(engine_);
    double longest = 0;
    if (hotels) {
        for (const HotelData& hotel : hotels->hotelsData) {
            ForEachItem(hotel, [&](const ItemData& item) {
                longest = std::max(longest, UpgradeSecondsLeft(engine_, item.id));
            });
        }
    }
    if (longest <= 0) {
        return;
    }
    // The player leaves the game and comes back once the last of them is done; the screen's
    // buttons apply each the frame its time has run out.
    ComeBackAfter(longest + 1);
    ++report_.upgradeWaits;
    RealSeconds(1);
}

}  // namespace velmora

/*
 * Loads the hotel documents into one nested catalogue and copies their items into three flat
 * lists, so an item can be found by id without knowing its hotel. Both loading and hand-built
 * catalogues go through SetHotels, which rebuilds everything. The look-ups return pointers into
 * these vectors, so a later SetHotels leaves earlier results dangling. The two recommendation
 * queries parse the hotel's recommendation text on each call, and GetUpgradeProgress also weighs
 * it against the player's save.
 */
#include "data/hotel_data_controller.hpp"

#include <algorithm>

#include "data/catalogue_json.hpp"
#include "data/data_controller.hpp"
#include "data/remote_document.hpp"
#include "data/upgrade_recommend.hpp"
#include "engine/engine.hpp"
#include "online/game_services.hpp"

namespace velmora {

namespace {

template <class T>
const T* FindById(const std::vector<T>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const T& item) { return item.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void HotelDataController::OnRegistered() {
    const GameServices& services = engine().system<GameServices>();
    std::vector<HotelData> hotels;
    for (const engine::TextAsset& asset : engine().assets().LoadAll("HotelsData")) {
        hotels.push_back(ParseRemoteOrShipped(services, asset.name, asset.text, asset.path,
                                              CatalogueJson::ParseHotel));
    }
    SetHotels(std::move(hotels));
}

// The flat lists hold copies, so hotelId is set on the nested item before it is pushed; both then
// carry it. A later edit to hotelsData alone does not reach the flat lists.
void HotelDataController::SetHotels(std::vector<HotelData> hotels) {
    hotelsData = std::move(hotels);
    roomsData.clear();
    ingredientsData.clear();
    machinesData.clear();
    for (HotelData& hotel : hotelsData) {
        for (RoomData& room : hotel.rooms) {
            room.hotelId = hotel.id;
            roomsData.push_back(room);
        }
        for (IngredientData& ingredient : hotel.ingredients) {
            ingredient.hotelId = hotel.id;
            ingredientsData.push_back(ingredient);
        }
        for (MachineData& machine : hotel.machines) {
            machine.hotelId = hotel.id;
            machinesData.push_back(machine);
        }
    }
}

const HotelData* HotelDataController::GetHotelDataById(int chapter) const {
    return FindById(hotelsData, chapter);
}

const RoomData* HotelDataController::GetRoomDataById(int id) const {
    return FindById(roomsData, id);
}

const IngredientData* HotelDataController::GetIngredientById(int id) const {
    return FindById(ingredientsData, id);
}

const MachineData* HotelDataController::GetMachineDataById(int id) const {
    return FindById(machinesData, id);
}

// Relies on ids being unique across the three kinds: were a room and a machine to share an id, the
// room would hide the machine.
const ItemData* HotelDataController::GetItemDataById(int id) const {
    if (const ItemData* room = GetRoomDataById(id)) {
        return room;
    }
    if (const ItemData* ingredient = GetIngredientById(id)) {
        return ingredient;
    }
    return GetMachineDataById(id);
}

// Walks backwards, so duplicates resolve differently from GetHotelDataById: with hotel ids 1, 2,
// 2, asking for 2 gives the third entry here and the second there.
const HotelData* HotelDataController::LastHotelWithId(int chapter) const {
    for (auto it = hotelsData.rbegin(); it != hotelsData.rend(); ++it) {
        if (it->id == chapter) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::pair<int, int>> HotelDataController::GetUpgradeProgress(int chapter,
                                                                           int level) const {
    const HotelData* hotel = LastHotelWithId(chapter);
    DataController* data = DataController::Instance(engine());
    if (!hotel || !data || !data->gameData) {
        return std::nullopt;
    }
    for (const UpgradeRecommend& entry : UpgradeRecommend::ParseList(hotel->upgradeRecommends)) {
        // For an entry of level 3, item 101, recommended level 2, a save holding item 101 at level
        // 1 yields (101, 2); at level 2 the entry is passed over and the search goes on.
        if (entry.level == level && data->HasItem(entry.itemId) &&
            data->GetItemLevel(entry.itemId) < entry.recommendLevel) {
            return std::make_pair(entry.itemId, entry.recommendLevel);
        }
    }
    return std::nullopt;
}

int HotelDataController::GetItemRecommendLevel(int id, int chapter, int level) const {
    // The ordinary look-up (first hotel with that id); only the upgrade hint reads the last one.
    const HotelData* hotel = GetHotelDataById(chapter);
    if (!hotel) {
        return 1;
    }
    int best = 0;
    bool found = false;
    for (const UpgradeRecommend& entry : UpgradeRecommend::ParseList(hotel->upgradeRecommends)) {
        // Entries may come in any order, as the maximum is kept: with levels 2, 5 and 9
        // recommending 2, 3 and 4, a query for level 6 gives 3.
        if (entry.level <= level && entry.itemId == id) {
            best = found ? std::max(best, entry.recommendLevel) : entry.recommendLevel;
            found = true;
        }
    }
    return found ? best : 1;
}

}  // namespace velmora

#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/hotel_data.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// The hotels of the catalogue, read once when the controller registers: every shipped document of
// "HotelsData", each replaceable (never added to) by the remote value under its name.
class HotelDataController : public engine::Singleton<HotelDataController> {
public:
    HotelDataController() { persistent_ = true; }

    std::vector<HotelData> hotelsData;  // load order
    // Every item of every hotel, hotel by hotel in document order, with hotelId set.
    std::vector<RoomData> roomsData;
    std::vector<IngredientData> ingredientsData;
    std::vector<MachineData> machinesData;

    // Look-ups: first match, or null.
    const HotelData* GetHotelDataById(int chapter) const;
    const RoomData* GetRoomDataById(int id) const;
    const IngredientData* GetIngredientById(int id) const;
    const MachineData* GetMachineDataById(int id) const;
    // Rooms, then ingredients, then machines.
    const ItemData* GetItemDataById(int id) const;

    // The first recommendation for exactly `level` of hotel `chapter` (the last hotel listed with
    // that id) whose item the save holds below the recommended level: (item id, recommended
    // level).
    std::optional<std::pair<int, int>> GetUpgradeProgress(int chapter, int level) const;
    // The highest level recommended for item `id` at or below `level` of hotel `chapter` (the
    // first hotel listed with that id); 1 if none.
    int GetItemRecommendLevel(int id, int chapter, int level) const;

    // Replaces the catalogue (loading, and tests that build one by hand); fills the flat lists.
    void SetHotels(std::vector<HotelData> hotels);

protected:
    void OnRegistered() override;

private:
    const HotelData* LastHotelWithId(int chapter) const;
};

}  // namespace velmora

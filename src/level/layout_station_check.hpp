#pragma once

#include <cstdint>
#include <string>

#include "data/hotel_data.hpp"
#include "level/layout_floor_check.hpp"
#include "level/layout_problems.hpp"
#include "level/level_layout.hpp"

namespace velmora {

// Checks a layout's stations against the hotel's catalogue: every room and station placed once
// with a unique id and name, the reception desk as the layout's desk, each with a kind its
// catalogue entry can have and the items and links that kind needs, its clerk place on the floor
// and its picture inside the view it is tapped in.
class LayoutStationCheck {
public:
    LayoutStationCheck(const LevelLayout& layout, const HotelData& hotel,
                       const LayoutFloorCheck& floor, LayoutProblems& problems)
        : layout_(layout), hotel_(hotel), floor_(floor), problems_(problems) {}

    void Run();

private:
    bool IsRoom(std::int32_t id) const;
    bool IsMachine(std::int32_t id) const;
    bool IsProduct(std::int32_t id) const;
    void InView(const std::string& field, engine::Vec2 p);
    void StationItems(const LayoutStation& station, const std::string& field);
    // A fireplace's burning time at every level of its catalogue entry is above zero.
    void BurnTimes(const LayoutStation& station, const std::string& field);
    // Whether a CleanRoom of the layout hands `item` out (a refill point's item).
    bool HandedOut(std::int32_t item) const;
    // A queue station's head place, and the exits of the departure stations, on the floor.
    void QueuePlaces(const LayoutStation& station, const std::string& field);
    void Placed(std::int32_t id, const std::string& name);

    const LevelLayout& layout_;
    const HotelData& hotel_;
    const LayoutFloorCheck& floor_;
    LayoutProblems& problems_;
};

}  // namespace velmora

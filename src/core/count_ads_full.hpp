#pragma once

namespace engine {
class Settings;
}

namespace velmora {

// How many full-screen adverts the player has been shown, kept for attribution reports.
class CountAdsFull {
public:
    CountAdsFull() = delete;

    static constexpr const char* kKey = "count_ads_full";

    static int Get(const engine::Settings& settings);
    static void Set(engine::Settings& settings, int value);
};

}  // namespace velmora

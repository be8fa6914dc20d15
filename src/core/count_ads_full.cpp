/*
 * Keeps the count in the settings under one key; an unwritten key reads as 0.
 */
#include "core/count_ads_full.hpp"

#include "engine/settings/settings.hpp"

namespace velmora {

int CountAdsFull::Get(const engine::Settings& settings) {
    return settings.GetInt(kKey, 0);
}

void CountAdsFull::Set(engine::Settings& settings, int value) {
    settings.SetInt(kKey, value);
}

}  // namespace velmora

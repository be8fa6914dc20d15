#pragma once

namespace engine {
class SceneBuildContext;
}

namespace velmora {

struct LevelData;
struct LevelLayout;

// Builds the scene of one level of a hotel that has a layout document: the layout's floor as the
// navigation mesh and its trigger zones, the world's pictures (floor, counters, the reception desk,
// the two reception lines the player taps), every station of the layout, the clerk, the level's
// singletons (GameController, CustomerFactory, FoodFactory, ProductFactory, OrderFactory, each on
// a root of its own so that a losing duplicate takes nothing else with it) and the level's screens
// with the play HUD. Which stations take part at `level` the stations decide from the catalogue.
void BuildLevelScene(engine::SceneBuildContext& context, const LevelData& level,
                     const LevelLayout& layout);

}  // namespace velmora

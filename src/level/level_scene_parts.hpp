#pragma once

#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Scene;
class SceneBuildContext;
}  // namespace engine

namespace velmora {

class AssistantCharacter;
class MachineBase;
struct LevelData;
struct LevelLayout;

// The pieces BuildLevelScene puts together, one file each.

// Depth of a picture whose feet stand at world y: the lower on screen, the nearer the camera (a
// lower z), so that what stands in front is drawn over what stands behind and wins a tap. Every
// standing picture of the level lies between kFeetNearZ and kFeetFarZ.
inline constexpr float kFeetFarZ = 1;
inline constexpr float kFeetNearZ = 0;
inline constexpr float kViewWidth = 1280;  // world units of the reference view's width
inline constexpr float kViewHeight = 720;  // world units of the reference view's height
inline float FeetDepth(float y) {
    return kFeetFarZ - (kFeetFarZ - kFeetNearZ) * (y / kViewHeight);
}

// What the world part built and the others connect to.
struct LevelWorld {
    engine::Ref<engine::GameObject> root;  // "Level": everything standing on the floor
    engine::Ref<engine::GameObject> desk;
    engine::Ref<engine::GameObject> checkInLine;
    engine::Ref<engine::GameObject> checkOutLine;
};

// The navigation mesh, the trigger zones and the still pictures: floor, counters, desk, lines.
LevelWorld BuildLevelWorld(engine::SceneBuildContext& context, const LevelLayout& layout);

// The item factories and the order generator, with the hotel's item definitions.
void BuildLevelItems(engine::SceneBuildContext& context, const LevelLayout& layout);

// Every station of the layout under the level's root, in layout order, served by `clerk`. A room
// the catalogue opens only at a later level than `level` is its locked picture alone (its entry
// is empty), as is a station whose kind has no class.
std::vector<engine::Ref<MachineBase>> BuildLevelStations(engine::SceneBuildContext& context,
                                                         const LevelData& level,
                                                         const LevelLayout& layout,
                                                         const LevelWorld& world,
                                                         engine::Ref<AssistantCharacter> clerk);

// The clerk at its desk place, under the level's root.
engine::Ref<AssistantCharacter> BuildLevelClerk(const LevelLayout& layout, const LevelWorld& world);

// The guest spawner with the layout's road and looks, the level loop, and the level's screens
// with the play HUD, the loop pointed at the screens' two machines.
void BuildLevelFlow(engine::SceneBuildContext& context, const LevelLayout& layout,
                    const LevelWorld& world, engine::Ref<AssistantCharacter> clerk);

}  // namespace velmora

#include "level/level_scene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "data/content_error.hpp"
#include "data/level_data.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "level/food_factory.hpp"
#include "level/item_definitions.hpp"
#include "level/item_template.hpp"
#include "level/layout_nav_floor.hpp"
#include "level/layout_trigger_zones.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_parts.hpp"
#include "level/order_factory.hpp"
#include "level/product_factory.hpp"
#include "screens/lobby/upgrade_clock.hpp"

namespace velmora {

namespace {

// Depths of what lies flat on the floor, behind everything that stands on it.
constexpr float kFloorZ = kFeetFarZ + 1;
constexpr float kRugZ = kFeetFarZ + 0.5f;
constexpr float kDecorZ = kFeetFarZ + 0.9f;  // lying decoration: over the floor, under the rugs
constexpr float kDecorStep = 0.001f;         // each later lying picture a little nearer
// The line's tap area reaches from a little below the guests' feet to over their heads.
constexpr float kLineHitBelow = 0.125f;  // design units under the feet
constexpr float kLineHitAbove = 1.875f;  // design units over the feet
constexpr float kMinPlaceLength = 0.5f;  // design units of a line's length per place, at least
constexpr float kRugWidth = 0.75f;       // design units across a line's rug

engine::SpriteRenderer& AddPicture(engine::GameObject& object, const std::string& sprite,
                                   engine::Vec2 size = {0, 0}) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = size;
    return renderer;
}

// A reception line: its rug under the places and a tap area over the guests standing on them.
engine::GameObject& BuildLine(engine::GameObject& parent, const LayoutLine& line,
                              float designUnit) {
    const int slots = std::max(line.slots, 1);
    const float step = line.slotStep.Length();
    // Every place gets at least half a design unit of the line's length.
    const float along = std::max(step, kMinPlaceLength * designUnit) * static_cast<float>(slots);
    const engine::Vec2 middle = line.SlotPos(0) + line.slotStep * (0.5f * (slots - 1));
    engine::GameObject& object = parent.CreateChild(line.name);
    object.transform().SetLocalPosition({middle.x, middle.y, kRugZ});
    // The rug runs along the line, however the layout turns it.
    const float degrees =
        step > 0 ? std::atan2(line.slotStep.y, line.slotStep.x) * 180.0f / std::numbers::pi_v<float>
                 : 0.0f;
    engine::GameObject& rug = object.CreateChild("Rug");
    rug.transform().SetLocalYaw(degrees);
    AddPicture(rug, line.sprite, {along, kRugWidth * designUnit});

    auto& tap = object.AddComponent<engine::TapTarget>();
    const bool horizontal = std::abs(line.slotStep.x) >= std::abs(line.slotStep.y);
    const float height = (kLineHitBelow + kLineHitAbove) * designUnit;
    tap.hitSize =
        horizontal ? engine::Vec2{along, height} : engine::Vec2{designUnit, along + height};
    tap.hitOffset = {0, 0.5f * (kLineHitBelow - kLineHitAbove) * designUnit};
    return object;
}

// A counter's top, stretched over its outline; things standing on it are drawn over it.
void BuildCounter(engine::GameObject& parent, const LayoutOutline& outline) {
    if (outline.points.empty()) {
        return;
    }
    engine::Vec2 low = outline.points.front();
    engine::Vec2 high = low;
    for (engine::Vec2 p : outline.points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    engine::GameObject& object = parent.CreateChild(outline.name);
    const engine::Vec2 middle = (low + high) * 0.5f;
    object.transform().SetLocalPosition({middle.x, middle.y, FeetDepth(low.y)});
    AddPicture(object, "panel_card", high - low);
}

// The hotel's own decoration: lying pictures just over the floor, standing ones sorted by their
// feet among the stations. None takes taps.
void BuildDecor(engine::GameObject& root, const LevelLayout& layout) {
    if (layout.decor.empty()) {
        return;
    }
    engine::GameObject& parent = root.CreateChild("Decor");
    for (std::size_t i = 0; i < layout.decor.size(); ++i) {
        const LayoutDecor& decor = layout.decor[i];
        engine::GameObject& object = parent.CreateChild("Decor_" + std::to_string(i));
        // Lying pictures keep their layout order over one another.
        const float z = decor.standing ? FeetDepth(decor.position.y)
                                       : kDecorZ - kDecorStep * static_cast<float>(i);
        object.transform().SetLocalPosition({decor.position.x, decor.position.y, z});
        AddPicture(object, decor.sprite, decor.size);
    }
}

}  // namespace

LevelWorld BuildLevelWorld(engine::SceneBuildContext& context, const LevelLayout& layout) {
    engine::Engine& engine = context.engine();
    engine.system<engine::NavSystem>().Build(BuildNavFloor(layout));

    LevelWorld world;
    engine::GameObject& root = context.CreateRoot("Level");
    world.root = engine::Ref<engine::GameObject>(root);

    engine::GameObject& floor = root.CreateChild("Floor");
    floor.transform().SetLocalPosition({kViewWidth / 2, kViewHeight / 2, kFloorZ});
    AddPicture(floor, layout.floorSprite, {kViewWidth, kViewHeight});
    BuildDecor(root, layout);

    engine::GameObject& counters = root.CreateChild("Counters");
    for (const LayoutOutline& obstacle : layout.obstacles) {
        if (obstacle.name != layout.deskName) {
            BuildCounter(counters, obstacle);
        }
    }

    engine::GameObject& desk = root.CreateChild(layout.deskName);
    desk.transform().SetLocalPosition(
        {layout.deskPos.x, layout.deskPos.y, FeetDepth(layout.deskPos.y)});
    AddPicture(desk, layout.deskSprite);
    world.desk = engine::Ref<engine::GameObject>(desk);

    world.checkInLine =
        engine::Ref<engine::GameObject>(BuildLine(root, layout.checkInLine, layout.designUnit));
    world.checkOutLine =
        engine::Ref<engine::GameObject>(BuildLine(root, layout.checkOutLine, layout.designUnit));

    BuildLayoutTriggerZones(layout, root.CreateChild("Zones"));
    return world;
}

void BuildLevelItems(engine::SceneBuildContext& context, const LevelLayout& layout) {
    engine::Engine& engine = context.engine();
    std::vector<ItemDefinitions::Definition> items;
    try {
        items = ItemDefinitions::Load(engine.assets(), layout.hotelId);
    } catch (const ContentError& error) {
        // validate-content refuses this; a level that still gets here plays without items.
        engine::Log::Error("level items: ", error.what());
    }
    context.CreateRoot("FoodFactory").AddComponent<FoodFactory>().foodPrefabs =
        MakeFoodTemplates(items);
    context.CreateRoot("ProductFactory").AddComponent<ProductFactory>().foodPrefabs =
        MakeProductTemplates(items);
    context.CreateRoot("OrderFactory").AddComponent<OrderFactory>();
}

void BuildLevelScene(engine::SceneBuildContext& context, const LevelData& level,
                     const LevelLayout& layout) {
    // Upgrades that finished on the wall clock count in this level, before any station reads its
    // level from the save.
    ApplyFinishedUpgrades(context.engine());
    BuildLevelItems(context, layout);
    const LevelWorld world = BuildLevelWorld(context, layout);
    const engine::Ref<AssistantCharacter> clerk = BuildLevelClerk(layout, world);
    BuildLevelStations(context, level, layout, world, clerk);
    BuildLevelFlow(context, layout, world, clerk);
}

}  // namespace velmora

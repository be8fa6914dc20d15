#include "level/guest_object.hpp"

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/trigger_body.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/product_factory.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/station_parts.hpp"

namespace velmora {

namespace {

constexpr const char* kAnimatorController = "Guest";

// Where the parts sit, in design units from the guest's feet, y up, and how large they are.
struct GuestShape {
    static constexpr engine::Vec2 kBodySize{1, 2};
    static constexpr engine::Vec2 kHappySize{0.7f, 0.7f};
    static constexpr engine::Vec2 kCoinBoostSize{0.8f, 0.8f};
    static constexpr engine::Vec2 kClockFront{0, 2.35f};
    static constexpr engine::Vec2 kClockBack{0.55f, 2.1f};
    static constexpr engine::Vec2 kHappyStatus{-0.55f, 2.0f};
    static constexpr engine::Vec2 kCoinBoost{0.45f, 0.95f};
};

// A design-unit offset with y up as a local world offset (y runs down the screen), at depth `z`
// (lower is nearer the camera).
engine::Vec3 Local(engine::Vec2 design, float designUnit, float z) {
    return {design.x * designUnit, -design.y * designUnit, z};
}

// A part at `local`; with a sprite, drawn `size` design units large.
engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec3 local,
                         bool active, const char* sprite = nullptr, engine::Vec2 size = {},
                         float designUnit = 1) {
    engine::GameObject& part = parent.CreateChild(name, active);
    part.transform().SetLocalPosition(local);
    if (sprite) {
        auto& picture = part.AddComponent<engine::SpriteRenderer>();
        picture.sprite = sprite;
        picture.size = size * designUnit;
    }
    return part;
}

engine::GameObject* ProductIcon(int id, engine::GameObject& parent) {
    ProductFactory* products = ProductFactory::Instance(parent.engine());
    HotelProduct* icon = products ? products->SpawnFoodById(id, parent) : nullptr;
    return icon ? &icon->gameObject() : nullptr;
}

}  // namespace

CustomerController* BuildGuest(const GuestTemplate& look, engine::Scene& scene,
                               engine::Vec3 position, float designUnit) {
    const float u = designUnit;
    engine::GameObject& root = scene.CreateRoot("Guest", false);
    root.transform().SetPosition(position);
    root.AddComponent<engine::NavAgent>().speed = kGuestSpeed * u;
    root.AddComponent<engine::TriggerBody>();
    root.AddComponent<engine::Animator>().controller = kAnimatorController;

    // The body a little nearer the camera than the floor; the markers and clocks nearer still.
    engine::GameObject& body =
        Part(root, "Body", {0, 0, -0.01f}, true, look.look.c_str(), GuestShape::kBodySize, u);
    RoundClockController& front =
        BuildRoundClock(root, "ClockFront", Local(GuestShape::kClockFront, u, -0.05f), u);
    RoundClockController& back =
        BuildRoundClock(root, "ClockBack", Local(GuestShape::kClockBack, u, -0.04f), u);
    engine::GameObject& happy =
        Part(root, "HappyStatus", Local(GuestShape::kHappyStatus, u, -0.03f), false, "happy_marker",
             GuestShape::kHappySize, u);
    engine::GameObject& boost = Part(root, "CoinBoost", Local(GuestShape::kCoinBoost, u, -0.02f),
                                     false, "coin_boost_marker", GuestShape::kCoinBoostSize, u);
    // The guest gives its coin number a world label the first time it shows one.
    engine::GameObject& coinText = Part(root, "CoinText", {0, 0, -0.1f}, false);

    auto& guest = root.AddComponent<CustomerController>();
    guest.id = look.id;
    guest.commandLength = look.commandLength;
    guest.body = engine::Ref<engine::GameObject>(body);
    guest.clockFront = engine::Ref<RoundClockController>(front);
    guest.clockBack = engine::Ref<RoundClockController>(back);
    guest.happyStatus = engine::Ref<engine::GameObject>(happy);
    guest.coinBoost = engine::Ref<engine::GameObject>(boost);
    guest.coinTextObj = engine::Ref<engine::GameObject>(coinText);
    guest.productIcons = &ProductIcon;
    guest.rules.designUnit = u;
    return &guest;
}

}  // namespace velmora

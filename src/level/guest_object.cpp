#include "level/guest_object.hpp"

#include <cstddef>
#include <string>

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

namespace velmora {

namespace {

constexpr const char* kAnimatorController = "Guest";

// Where the parts sit, in design units from the guest's feet, y up (the body is two units tall).
struct GuestShape {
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

engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec3 local,
                         const char* sprite, bool active) {
    engine::GameObject& part = parent.CreateChild(name, active);
    part.transform().SetLocalPosition(local);
    if (sprite) {
        part.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    }
    return part;
}

RoundClockController& Clock(engine::GameObject& parent, const char* name, engine::Vec3 local) {
    engine::GameObject& object = Part(parent, name, local, nullptr, true);
    auto& clock = object.AddComponent<RoundClockController>();
    for (int face = 0; face < RoundClockController::kFaces; ++face) {
        const std::string faceName = "Face" + std::to_string(face);
        const std::string sprite = "clock_face_" + std::to_string(face);
        engine::GameObject& faceObject = object.CreateChild(faceName, false);
        faceObject.AddComponent<engine::SpriteRenderer>().sprite = sprite;
        clock.clocks[static_cast<std::size_t>(face)] = engine::Ref<engine::GameObject>(faceObject);
    }
    return clock;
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
    engine::GameObject& body = Part(root, "Body", {0, 0, -0.01f}, look.look.c_str(), true);
    RoundClockController& front =
        Clock(root, "ClockFront", Local(GuestShape::kClockFront, u, -0.05f));
    RoundClockController& back = Clock(root, "ClockBack", Local(GuestShape::kClockBack, u, -0.04f));
    engine::GameObject& happy = Part(
        root, "HappyStatus", Local(GuestShape::kHappyStatus, u, -0.03f), "happy_marker", false);
    engine::GameObject& boost = Part(root, "CoinBoost", Local(GuestShape::kCoinBoost, u, -0.02f),
                                     "coin_boost_marker", false);
    engine::GameObject& coinText = Part(root, "CoinText", {0, 0, -0.1f}, nullptr, false);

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

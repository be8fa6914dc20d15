#include "screens/level/level_boost_effects.hpp"

#include <vector>

#include "core/audio_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/character_base.hpp"
#include "level/customer_controller.hpp"
#include "stations/machine_base.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

namespace {

constexpr float kGuestPropUp = 1.25f;  // design units above a guest
constexpr float kStationPropUp = 1;    // design units above a room or station
constexpr float kPropNearer = 1;       // world z towards the camera, in front of what it marks
constexpr float kPropSide = 0.8f;      // design units of the picture's side at full size
constexpr float kRunningWait = 0.1f;   // seconds a wait must have run to be reset

// Every active component of type T in the loaded scenes, in scene and tree order, held weakly:
// an effect may destroy or disable what a later one would touch.
template <class T>
std::vector<engine::Ref<T>> ActiveInScenes(engine::Engine& engine) {
    std::vector<engine::Ref<T>> found;
    for (const engine::Ref<engine::Scene>& scene : engine.scenes().Scenes()) {
        if (!scene) {
            continue;
        }
        for (const engine::Ref<engine::GameObject>& root : scene->Roots()) {
            if (engine::GameObject* object = root.get()) {
                for (T* component : object->GetComponentsInChildren<T>()) {
                    if (component->isActiveAndEnabled()) {
                        found.emplace_back(*component);
                    }
                }
            }
        }
    }
    return found;
}

// World y runs down the screen: "up" is a smaller y.
engine::Vec3 Above(const engine::GameObject& object, float designUnits, float designUnit) {
    engine::Vec3 at = object.transform().position();
    at.y -= designUnits * designUnit;
    at.z -= kPropNearer;
    return at;
}

void CandyOnGuest(CustomerController& guest) {
    guest.PlayAnimation(CharacterBase::IDLE, false);
    SpawnBoostProp(guest.gameObject().scene(), kCandyPropSprite,
                   Above(guest.gameObject(), kGuestPropUp, guest.rules.designUnit),
                   guest.rules.designUnit);
}

void PlayUseClip(engine::Engine& engine) {
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(kUseBoostClip);
    }
}

}  // namespace

engine::GameObject& SpawnBoostProp(engine::Scene& scene, const std::string& sprite, engine::Vec3 at,
                                   float designUnit) {
    engine::GameObject& prop = scene.CreateRoot(sprite + "_pop");
    prop.transform().SetPosition(at);
    prop.transform().SetLocalScale({0, 0, 0});
    auto& picture = prop.AddComponent<engine::SpriteRenderer>();
    picture.sprite = sprite;
    picture.size = {kPropSide * designUnit, kPropSide * designUnit};

    auto& tweens = scene.engine().system<engine::Tweens>();
    tweens.ScaleTo(prop, {1, 1, 1}, kBoostPropTween).SetEase(engine::Ease::OutQuad);
    tweens.MoveTo(prop, {at.x, at.y - designUnit, at.z}, kBoostPropTween)
        .SetEase(engine::Ease::OutQuad);
    engine::Ref<engine::GameObject> weak(prop);
    tweens
        .Number(prop, 1, kBoostPropAlpha, kBoostPropTween,
                [weak](float alpha) {
                    if (engine::GameObject* object = weak.get()) {
                        for (auto* renderer :
                             object->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                            renderer->color.a = alpha;
                        }
                    }
                })
        .SetEase(engine::Ease::OutQuad);
    // The removal cuts the tweens short; they die with the prop.
    tweens.Number(prop, 0, 1, kBoostPropSeconds, [](float) {}).OnComplete([weak] {
        if (engine::GameObject* object = weak.get()) {
            object->engine().Destroy(object);
        }
    });
    return prop;
}

void CandyEffect(engine::Engine& engine) {
    for (const engine::Ref<CustomerController>& ref : ActiveInScenes<CustomerController>(engine)) {
        CustomerController* guest = ref.get();
        if (!guest || guest->timeEslapse <= kRunningWait) {
            continue;
        }
        guest->ResetWaitClock();
        CandyOnGuest(*guest);
    }
    for (const engine::Ref<RestRoom>& ref : ActiveInScenes<RestRoom>(engine)) {
        RestRoom* room = ref.get();
        if (!room) {
            continue;
        }
        room->ResetOrderClock();
        if (CustomerController* guest = room->currentCustomer.get()) {
            guest->isLike = true;
            CandyOnGuest(*guest);
        }
    }
    PlayUseClip(engine);
}

void MagicHatEffect(engine::Engine& engine) {
    // Rooms first: a room tidied here is not finished again as a station below.
    for (const engine::Ref<RestRoom>& ref : ActiveInScenes<RestRoom>(engine)) {
        RestRoom* room = ref.get();
        if (!room || room->state != RoomState::Dirt) {
            continue;
        }
        room->CompleteWork();
        SpawnBoostProp(room->gameObject().scene(), kHatPropSprite,
                       Above(room->gameObject(), kStationPropUp, room->designUnit),
                       room->designUnit);
    }
    for (const engine::Ref<MachineBase>& ref : ActiveInScenes<MachineBase>(engine)) {
        MachineBase* station = ref.get();
        // Rooms are told apart by their class, not their id: room and station ids come from two
        // catalogues and may coincide.
        if (!station || !station->isMachineUnlocked || dynamic_cast<RestRoom*>(station)) {
            continue;
        }
        station->CompleteWork();
        SpawnBoostProp(station->gameObject().scene(), kHatPropSprite,
                       Above(station->gameObject(), kStationPropUp, station->designUnit),
                       station->designUnit);
    }
    PlayUseClip(engine);
}

}  // namespace velmora

// The guest's visual feedback: the happy marker, the wanted item's icon, coin numbers, effects,
// icons flown to the objective counter, its look inside rooms and its secondary clock.
#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "level/customer_controller.hpp"

namespace velmora {

namespace {

// Offsets in design units with y up (see ToWorld); depth in world units, negative towards the
// camera.
constexpr engine::Vec3 kCoinTextOffset{0.5f, 1, -0.1f};
constexpr float kCoinTextRise = 1;  // design units in kCoinTextRiseSeconds
constexpr double kCoinTextRiseSeconds = 1;
// Half of kCoinTextRiseSeconds, so HideCoinText switches the number off about halfway up its path,
// while it is still moving, and not at the top.
constexpr double kCoinTextShownSeconds = 0.5;
constexpr engine::Vec3 kTargetPropOffset{0.5f, 2.25f, 0};
constexpr double kClickEffectSeconds = 1;
constexpr double kRestDelaySeconds = 0.1;  // real time before the rest or idle pose

// The pictures of the effects, coin number and flying icons (sizes in design units).
constexpr engine::Vec3 kEffectOffset{-0.45f, 1.9f, -0.2f};  // beside the head, y up
constexpr float kEffectRise = 0.5f;                         // design units over the effect's life
constexpr float kEffectSize = 0.9f;
constexpr float kPropSize = 0.6f;
constexpr float kClickSize = 0.9f;
constexpr float kCoinTextSize = 0.45f;
constexpr int kEffectSortingOrder = 20;
constexpr engine::Color kCoinTextNormal{1.0f, 0.86f, 0.3f, 1};  // sun yellow
constexpr engine::Color kCoinTextBoost{1.0f, 0.6f, 0.2f, 1};    // doubled coins: orange

// Looks the effect's object name up in a fixed table. A name outside the table gives null, and
// SpawnEffect then runs the effect without a picture.
const char* EffectSprite(std::string_view name) {
    static constexpr std::pair<std::string_view, const char*> kSprites[] = {
        {"CoinEffect", "fx_coin"},
        {"LikeEffect", "fx_like"},
        {"HappyEffect", "fx_happy"},
        {"ThankEffect", "fx_thank"},
    };
    for (const auto& [effect, sprite] : kSprites) {
        if (effect == name) {
            return sprite;
        }
    }
    return nullptr;
}

// `side` is in world units, so callers multiply their design size by designUnit first. The shared
// sorting order puts these pictures on the same layer as the world coin label.
engine::SpriteRenderer& AddPicture(engine::GameObject& object, const char* sprite, float side) {
    auto& picture = object.AddComponent<engine::SpriteRenderer>();
    picture.sprite = sprite;
    picture.size = {side, side};
    picture.sortingOrder = kEffectSortingOrder;
    return picture;
}

engine::Vec3 Scale(float s) {
    return {s, s, s};
}

// A design-unit offset with y up as a world offset: the world's y runs down the screen.
engine::Vec3 ToWorld(engine::Vec3 design, float designUnit) {
    // With a design unit of 2, the coin text offset (0.5, 1, -0.1) becomes (1, -2, -0.1): the
    // negative y is up on the screen, and depth passes through unscaled.
    return {design.x * designUnit, -design.y * designUnit, design.z};
}

// Places an object in its parent the way the position tween moves it: a UI element by its
// anchored position (depth on the transform), anything else by its local position.
void PlaceLocal(engine::GameObject& object, engine::Vec3 at) {
    object.transform().SetLocalPosition(at);
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {at.x, at.y};
    }
}

}  // namespace

// Animates the marker only when its visibility really changes, so it can be called repeatedly with
// the same status without restarting the pop. In a level whose objective is not happy guests,
// `show` stays false whatever the status.
void CustomerController::UpdateHappyStatus(bool status) {
    engine::GameObject* marker = happyStatus.get();
    const bool show = status && rules.objectiveId == static_cast<int>(Objective::Happy);
    if (!marker || show == markerShown_) {
        return;
    }
    auto& tweens = engine().system<engine::Tweens>();
    // The opposite animation may still be running; without this its scale tweens would fight the
    // ones started below.
    tweens.KillTweensOf(*marker);
    markerShown_ = show;
    if (show) {
        marker->SetActive(true);
        // The pop grows from nothing, overshoots to 1.25, dips to 0.93 and settles at full size.
        marker->transform().SetLocalScale(Scale(0));
        tweens.ScaleTo(*marker, Scale(1.25f), 0.15).SetEase(engine::Ease::OutQuad);
        tweens.ScaleTo(*marker, Scale(0.93f), 0.2).SetDelay(0.15).SetEase(engine::Ease::InOutQuad);
        tweens.ScaleTo(*marker, Scale(1), 0.15).SetDelay(0.3).SetEase(engine::Ease::InQuad);
        return;
    }
    // The shrink finishes some frames later, when the marker may already be destroyed, so the
    // callback holds a Ref and checks it instead of keeping the raw pointer.
    engine::Ref<engine::GameObject> weak(*marker);
    tweens.ScaleTo(*marker, Scale(1.15f), 0.1).SetEase(engine::Ease::OutQuad);
    tweens.ScaleTo(*marker, Scale(0), 0.15)
        .SetDelay(0.1)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([weak] {
            if (engine::GameObject* object = weak.get()) {
                object->SetActive(false);
            }
        });
}

void CustomerController::ApplyCoinBoostLook() {
    // Any multiplier above 1 counts as a boost: 1 keeps the normal look, 1.5 and 2 both switch it
    // on. Handle runs this on OnGamePlay, and SpawnCoinEffect later reads the flag to colour world
    // labels.
    coinBoosted_ = rules.coinMultiplier > 1;
    if (engine::GameObject* marker = coinBoost.get()) {
        marker->SetActive(coinBoosted_);
    }
    if (engine::GameObject* coin = coinTextObj.get()) {
        // Only a UI text takes its look from a material name; a coin object without one gets its
        // colour when the number is spawned.
        if (auto* text = coin->GetComponent<engine::Text>()) {
            text->material.name = coinBoosted_ ? "CoinTextBoost" : "CoinTextNormal";
        }
    }
}

// Clearing the Ref along with the destruction frees the slot at once, since SpawnProductById
// refuses to make an icon while activeProp is set.
void CustomerController::RemoveActiveProp() {
    if (engine::GameObject* prop = activeProp.get()) {
        engine().Destroy(prop);
    }
    activeProp = {};
}

// A guest shows one wanted item at a time: while an icon is up, a further call does nothing, even
// for another id. RemoveActiveProp must run before a different item can appear.
void CustomerController::SpawnProductById(int id) {
    if (activeProp || !productIcons) {
        return;
    }
    engine::GameObject* icon = productIcons(id, gameObject());
    if (!icon) {
        return;
    }
    // The icon sits where the current clock is, or at the guest's own position when no clock is
    // set. World positions are used because the clock and the icon may have different parents.
    engine::Vec3 at = gameObject().transform().position();
    if (const RoundClockController* face = clock_.get()) {
        at = face->gameObject().transform().position();
    }
    at.z -= 0.1f;  // in front of the clock, towards the camera
    icon->transform().SetPosition(at);
    activeProp = engine::Ref<engine::GameObject>(*icon);
}

// Creates a child of the guest that animates and then destroys itself, so callers keep no handle
// to it. Because it is a child, it follows the guest while it plays.
void CustomerController::SpawnEffect(const char* name, double seconds) {
    engine::GameObject& effect = gameObject().CreateChild(name);
    engine::Ref<engine::GameObject> weak(effect);
    const engine::Vec3 at = ToWorld(kEffectOffset, rules.designUnit);
    effect.transform().SetLocalPosition(at);
    engine::Ref<engine::SpriteRenderer> picture;
    // Without a picture the tween below changes nothing, but its completion still destroys the
    // child after `seconds`.
    if (const char* sprite = EffectSprite(name)) {
        picture = engine::Ref<engine::SpriteRenderer>(
            AddPicture(effect, sprite, kEffectSize * rules.designUnit));
    }
    const float rise = kEffectRise * rules.designUnit;
    // The effect's own number tween plays it (a pop, a slow rise, a fade at the end) and ends it;
    // it goes with the guest if the guest goes first.
    engine()
        .system<engine::Tweens>()
        .Number(effect, 0, 1, seconds,
                [weak, picture, at, rise](float t) {
                    engine::GameObject* object = weak.get();
                    engine::SpriteRenderer* shown = picture.get();
                    if (!object || !shown) {
                        return;
                    }
                    // Scale climbs from 0.6 at t = 0 to 1 at t = 0.1, where both branches meet
                    // without a jump. For a two-second effect that is the first 0.2 seconds.
                    const float pop = t < 0.1f ? 0.6f + 4 * t : 1.0f;
                    object->transform().SetLocalScale(Scale(pop));
                    object->transform().SetLocalPosition({at.x, at.y - rise * t, at.z});
                    // Opaque until t = 0.7, then a linear fade: at t = 0.85 alpha is 0.5, and at t
                    // = 1 it is 0.
                    shown->color.a = t > 0.7f ? (1 - t) / 0.3f : 1.0f;
                })
        .OnComplete([weak] {
            if (engine::GameObject* object = weak.get()) {
                object->engine().Destroy(object);
            }
        });
}

// The sound, the effect and the objective icon do not depend on the number; a guest without a coin
// text object still gets all three.
void CustomerController::SpawnCoinEffect(int amount) {
    SpawnEffect("CoinEffect", kEffectSeconds);
    PlaySound(coinGainClip);
    if (engine::GameObject* coin = coinTextObj.get()) {
        if (auto* text = coin->GetComponent<engine::Text>()) {
            text->text = "+" + std::to_string(amount);
        } else {
            // A world guest's coin number is a world label, made on first use.
            auto* label = coin->GetComponent<engine::WorldText>();
            // Size, outline and order are set once at creation, while text and colour are
            // refreshed on each payment, since the amount and the boost can differ.
            if (!label) {
                label = &coin->AddComponent<engine::WorldText>();
                label->fontSize = kCoinTextSize * rules.designUnit;
                label->outline = true;
                label->sortingOrder = kEffectSortingOrder;
            }
            label->text = "+" + std::to_string(amount);
            label->color = coinBoosted_ ? kCoinTextBoost : kCoinTextNormal;
        }
        coin->SetActive(true);  // a text wakes (and takes its rect) when first shown
        PlaceLocal(*coin, ToWorld(kCoinTextOffset, rules.designUnit));
        auto& tweens = engine().system<engine::Tweens>();
        // Stops a rise left from an earlier payment, so that only the move started below acts on
        // the number.
        tweens.KillTweensOf(*coin);
        engine::Vec3 top = kCoinTextOffset;
        top.y += kCoinTextRise;
        top = ToWorld(top, rules.designUnit);
        tweens.MoveTo(*coin, top, kCoinTextRiseSeconds).SetEase(engine::Ease::Linear);
        StartAsyncRoutine(HideCoinText());
    }
    SpawnTargetProp(static_cast<int>(Objective::Coin));
}

engine::Routine CustomerController::HideCoinText() {
    co_await engine::wait::Seconds(kCoinTextShownSeconds);
    if (engine::GameObject* coin = coinTextObj.get()) {
        coin->SetActive(false);
    }
}

void CustomerController::SpawnLikeEffect() {
    SpawnEffect("LikeEffect", kEffectSeconds);
    SpawnTargetProp(static_cast<int>(Objective::Like));
}

void CustomerController::SpawnHappyEffect() {
    SpawnEffect("HappyEffect", kEffectSeconds);
    SpawnTargetProp(static_cast<int>(Objective::Happy));
}

void CustomerController::SpawnThankEffect() {
    SpawnEffect("ThankEffect", kEffectSeconds);
}

// Callers may report any objective; an icon flies only when `index` is the level's own one and a
// counter position is available. The icon is a root object, so the guest's walking does not drag
// it along.
void CustomerController::SpawnTargetProp(int index) {
    if (index != rules.objectiveId || !objectiveTarget) {
        return;
    }
    static constexpr const char* kNames[] = {"CoinProp", "LikeProp", "HappyProp", "ServedProp"};
    const engine::Vec3 from =
        gameObject().transform().position() + ToWorld(kTargetPropOffset, rules.designUnit);
    static constexpr const char* kIcons[] = {"icon_coin", "icon_like", "icon_happy", "icon_served"};
    const bool known = index >= 0 && index < 4;
    engine::GameObject& prop =
        gameObject().scene().CreateRoot(known ? kNames[index] : "TargetProp");
    prop.transform().SetPosition(from);
    if (known) {
        AddPicture(prop, kIcons[index], kPropSize * rules.designUnit);
    }
    engine::Ref<engine::GameObject> weak(prop);
    // Drops Refs whose icon has already landed or been destroyed, so the list does not grow with
    // every flight of the stay.
    flying_.erase(
        std::remove_if(flying_.begin(), flying_.end(), [](const auto& ref) { return !ref; }),
        flying_.end());
    flying_.push_back(weak);
    // The counter's position is read once here, so the icon keeps its course even if the counter
    // moves during the flight.
    StartAsyncRoutine(FlyProp(weak, from, objectiveTarget()));
}

// The arguments are taken by value because the routine outlives the call that started it;
// references to the caller's locals would dangle after the first co_await.
engine::Routine CustomerController::FlyProp(engine::Ref<engine::GameObject> prop, engine::Vec3 from,
                                            engine::Vec3 to) {
    const engine::Micros length = engine::SecondsToMicros(kFlightSeconds);
    engine::Micros flown = 0;
    while (flown < length) {
        co_await engine::wait::NextFrame();
        // Capping at the full length makes the last step use t = 1 exactly, so the icon ends on
        // `to` even after a long frame.
        flown = std::min(length, flown + time().gameDeltaMicros());
        engine::GameObject* object = prop.get();
        // An icon destroyed in flight ends the routine quietly: no click effect, and
        // onObjectiveIconLanded is not called.
        if (!object) {
            co_return;
        }
        const float t = static_cast<float>(static_cast<double>(flown) / length);
        // Across with constant acceleration from rest, up or down at constant speed.
        engine::Vec3 at = from;
        // The square bends the path: halfway through the flight, at t = 0.5, the icon has covered
        // a quarter of the way across but half of the way up or down.
        at.x = from.x + (to.x - from.x) * t * t;
        at.y = from.y + (to.y - from.y) * t;
        at.z = from.z + (to.z - from.z) * t;
        object->transform().SetPosition(at);
    }
    if (engine::GameObject* object = prop.get()) {
        engine().Destroy(object);
    }
    engine::GameObject& click = gameObject().scene().CreateRoot("ClickEffect");
    click.transform().SetPosition(to);
    AddPicture(click, "fx_click", kClickSize * rules.designUnit);
    engine::Ref<engine::GameObject> weak(click);
    // The empty number tween serves purely as a timer that removes the click picture after
    // kClickEffectSeconds.
    engine()
        .system<engine::Tweens>()
        .Number(click, 0, 1, kClickEffectSeconds, [](float) {})
        .OnComplete([weak] {
            if (engine::GameObject* object = weak.get()) {
                object->engine().Destroy(object);
            }
        });
    if (onObjectiveIconLanded) {
        onObjectiveIconLanded();
    }
}

// Without a rest animation the body is hidden or shown at once. With one, the body's visibility is
// left alone and only the pose changes, after a short delay.
void CustomerController::GoInside(bool isInside, bool hasRestAnim) {
    if (!hasRestAnim) {
        if (engine::GameObject* shown = body.get()) {
            shown->SetActive(!isInside);
        }
        return;
    }
    StartAsyncRoutine(RestLater(isInside));
}

engine::Routine CustomerController::RestLater(bool isInside) {
    co_await engine::wait::RealSeconds(kRestDelaySeconds);
    PlayAnimation(isInside ? "Rest" : IDLE, false);
}

void CustomerController::TintColor(engine::Color color, float alphaMask) {
    tint_ = color;
    alphaMask_ = alphaMask;
    // Without a separate body the guest object itself is tinted. Only a renderer on that very
    // object is touched, not those of its children.
    engine::GameObject* shown = body ? body.get() : &gameObject();
    if (auto* sprite = shown->GetComponent<engine::SpriteRenderer>()) {
        sprite->material.tint = color;
    }
}

// Uses the given clock itself, not a copy, and moves it onto the main clock when there is one.
// FillSubClock does nothing until this has run.
void CustomerController::InitSubClock(RoundClockController& clockTemplate) {
    subClock_ = engine::Ref<RoundClockController>(clockTemplate);
    if (const RoundClockController* face = clock_.get()) {
        clockTemplate.gameObject().transform().SetPosition(
            face->gameObject().transform().position());
    }
}

void CustomerController::FillSubClock(float maxAmount, float step) {
    RoundClockController* sub = subClock_.get();
    // The negated comparisons also turn away NaN, so the division below always has a positive
    // divisor.
    if (!sub || !(subTimeElapse < maxAmount) || !(maxAmount > 0)) {
        return;
    }
    sub->SetFillAmount(std::clamp(subTimeElapse / maxAmount, 0.0f, 1.0f), false);
    // Progress is drawn before the step is added. With maxAmount 2 and step 0.5, four calls draw
    // 0, 0.25, 0.5 and 0.75; the fourth brings the total to 2 and hides the clock, and later calls
    // return early.
    subTimeElapse += step;
    if (!(subTimeElapse < maxAmount)) {
        sub->HideClock();
    }
}

}  // namespace velmora

// The currency bar's flying icons: gains fly from where they were earned to their counter, which
// then rolls up; spends roll the counter down. Everything runs on real time, so the icons fly
// while play is frozen under a panel.

#include <algorithm>

#include "core/audio_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_view.hpp"
#include "screens/economy/currency_state.hpp"

namespace velmora {

namespace {

constexpr engine::Vec2 kPropSize{56, 56};   // canvas units
constexpr engine::Vec2 kBurstSize{96, 96};  // canvas units
// UnlimitedHeart uses this one length for the outward leg, for the wait before the homeward leg
// and as that leg's base time, so the second leg starts just as the first ends.
constexpr double kUnlimitedLegSeconds = 0.25;

// Without an audio controller the call does nothing, and the icons and counters carry on silently.
void PlaySound(engine::Engine& engine, const std::string& clip) {
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

// Makes one image object for either a flying icon or a landing burst. Neither removes itself: Land
// destroys the icon, and the end of the burst's fade destroys the burst.
engine::GameObject& Picture(engine::GameObject& parent, const std::string& name,
                            const std::string& sprite, engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& object = parent.CreateChild(name);
    // Anchored at the layer's top-left corner, so positions are the layer's canvas units.
    object.AddComponent<engine::RectTransform>().Place({0, 0}, size, at);
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;  // icons never catch a tap meant for what is under them
    return object;
}

}  // namespace

// Creates the layer on first use and keeps a reference to it; if the layer has since been
// destroyed, the reference reads as null and a new one is built. Returns null when the bar is not
// under a canvas, in which case SpawnProps draws no icons while the counters still roll.
engine::GameObject* CurrencyState::EffectsLayer() {
    if (engine::GameObject* layer = effects_.get()) {
        return layer;
    }
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas) {
        return nullptr;
    }
    // Last child of the bar's canvas: drawn over the counters.
    engine::GameObject& layer = canvas->gameObject().CreateChild("CurrencyEffects");
    layer.AddComponent<engine::RectTransform>().Stretch();
    effects_ = layer;
    return &layer;
}

// Goes from world to screen pixels, then divides by the canvas scale to reach the units the
// layer's children are placed in. At a scale of 1.5, a screen x of 540 becomes 360. Without a
// canvas the scale counts as 1.
engine::Vec2 CurrencyState::CanvasPoint(engine::Vec3 world) const {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    const engine::Vec2 screen =
        engine().system<engine::WorldView>().WorldToScreen({world.x, world.y});
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return {screen.x / scale, screen.y / scale};
}

// Returns the centre of the icon's canvas rectangle: x 20 with width 56 gives 48. A missing icon,
// or one without a rect transform, yields {0, 0}, the layer's corner, so a flight still has an end
// point.
engine::Vec2 CurrencyState::IconPoint(const engine::Ref<engine::GameObject>& icon) const {
    const engine::GameObject* object = icon.get();
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        return {0, 0};
    }
    const engine::Rect r = rect->CanvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Launches the icons in two legs: out from the spawn point to a random spot near it, then on to
// the counter's icon. Both tweens are queued at once, and the delay on the second keeps them in
// sequence. A count of zero or less launches nothing, so callers may pass an amount unchecked.
void CurrencyState::SpawnProps(const char* sprite, int count, engine::Vec3 spawnPos,
                               const engine::Ref<engine::GameObject>& target,
                               const PropFlight& flight) {
    engine::GameObject* layer = EffectsLayer();
    if (!layer || count <= 0) {
        return;
    }
    auto& tweens = engine().system<engine::Tweens>();
    engine::Random& random = engine().random();
    const engine::Vec2 from = CanvasPoint(spawnPos);
    // The destination is read once, at launch. Land asks for the icon's position again, so the
    // burst sits on the icon even if it has moved during the flight.
    const engine::Vec2 to = IconPoint(target);
    for (int i = 0; i < count; ++i) {
        const double step = kPropStepSeconds * i;
        // Later icons fly more slowly, which spreads the landings out. With stepFirst and no
        // explicit delay, icon i lands at firstSeconds + secondSeconds + 2 * step, because the
        // step lengthens both legs; with stepFirst off it counts once.
        const double first = flight.firstSeconds + (flight.stepFirst ? step : 0);
        const double second = flight.secondSeconds + step;
        // A delay of zero means "wait for the first leg". An explicit delay has to cover that leg,
        // or both tweens would move the icon at the same time.
        const double delay = flight.delaySeconds > 0 ? flight.delaySeconds : first;
        // The scatter is applied in world units before the conversion, so its size on screen
        // follows the world view. The braces also fix the order of the two random draws, x before
        // y.
        const engine::Vec3 scatter{spawnPos.x + random.Range(-kPropSpread, kPropSpread),
                                   spawnPos.y + random.Range(-kPropSpread, kPropSpread),
                                   spawnPos.z};
        const engine::Vec2 out = CanvasPoint(scatter);
        engine::GameObject& prop = Picture(*layer, "Prop", sprite, kPropSize, from);
        tweens.MoveTo(prop, {out.x, out.y, 0}, first).SetEase(flight.firstEase).SetUnscaled();
        engine::Ref<engine::GameObject> propRef(prop);
        // The bar or the icon may be gone before the flight ends, so the callback holds references
        // and checks both instead of keeping raw pointers.
        engine::Ref<CurrencyState> self(*this);
        const bool sound = flight.landingSound;
        tweens.MoveTo(prop, {to.x, to.y, 0}, second)
            .SetDelay(delay)
            .SetEase(flight.secondEase)
            .SetUnscaled()
            .OnComplete([self, propRef, target, sound] {
                CurrencyState* bar = self.get();
                engine::GameObject* landed = propRef.get();
                if (bar && landed) {
                    bar->Land(*landed, target, sound);
                }
            });
    }
}

// Ends one icon's flight: puts a burst on the counter's icon, plays the sound if asked, and
// removes the icon. The sound and the removal happen even when there is no layer for the burst.
void CurrencyState::Land(engine::GameObject& prop, const engine::Ref<engine::GameObject>& target,
                         bool sound) {
    if (engine::GameObject* layer = EffectsLayer()) {
        const engine::Vec2 at = IconPoint(target);
        engine::GameObject& burst = Picture(*layer, "Burst", coinAddEffect, kBurstSize, at);
        auto& tweens = engine().system<engine::Tweens>();
        engine::Ref<engine::GameObject> burstRef(burst);
        // The clean-up goes through the engine and not through the bar, so a burst is still
        // removed if the bar is destroyed during the fade.
        engine::Engine* eng = &engine();
        tweens.ScaleTo(burst, {1.4f, 1.4f, 1}, kBurstSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetUnscaled();
        // Growing and fading take the same time, so destroying the burst when the fade completes
        // cuts neither short.
        tweens.FadeTo(*burst.GetComponent<engine::Image>(), 0, kBurstSeconds)
            .SetUnscaled()
            .OnComplete([eng, burstRef] {
                if (engine::GameObject* b = burstRef.get()) {
                    eng->Destroy(b);
                }
            });
    }
    if (sound) {
        PlaySound(engine(), increaseResourceClip);
    }
    engine().Destroy(&prop);
}

// Heart leaves the switch and returns at the end, which gives every path a return value. RollsOf
// follows the same pattern, and a new counter needs a case in both as well as in ShowBalance, or
// it would be treated as hearts.
engine::Ref<engine::Text>& CurrencyState::CounterText(Counter counter) {
    switch (counter) {
        case Counter::Coin:
            return coinCount;
        case Counter::Gem:
            return gemCount;
        case Counter::Heart:
            break;
    }
    return heartCount;
}

// Number of rolls in progress for a counter. While it is above zero, UpdateStatus and
// ReplenishEnergy leave that counter's text alone; for coins, a hold counts as a roll too.
int& CurrencyState::RollsOf(Counter counter) {
    switch (counter) {
        case Counter::Coin:
            return coinRolls_;
        case Counter::Gem:
            return gemRolls_;
        case Counter::Heart:
            break;
    }
    return heartRolls_;
}

// Writes the stored balance without looking at the roll count, so Roll calls it only once the last
// roll has ended.
void CurrencyState::ShowBalance(Counter counter) {
    const DataController* data = DataController::Instance(engine());
    engine::Text* text = CounterText(counter).get();
    if (!data || !text) {
        return;
    }
    const std::int32_t value = counter == Counter::Coin  ? data->Coin()
                               : counter == Counter::Gem ? data->Gem()
                                                         : data->Heart();
    text->text = std::to_string(value);
}

// Counts the text from one value to the other, in either direction. The start value is written at
// once, before the delay, so the counter waits on the old number while the icons fly. The end
// value is only for show: when the last roll finishes, ShowBalance replaces it with the stored
// balance.
void CurrencyState::Roll(Counter counter, std::int64_t from, std::int64_t to, double delaySeconds) {
    engine::Text* text = CounterText(counter).get();
    if (!text) {
        return;
    }
    // Raised only after the text is known to exist, since the matching decrease comes from the
    // tween's completion and an early return would leave the counter frozen.
    ++RollsOf(counter);
    text->text = std::to_string(from);
    engine::Ref<engine::Text> textRef(*text);
    engine::Ref<CurrencyState> self(*this);
    const auto span = static_cast<double>(to - from);
    engine()
        .system<engine::Tweens>()
        .Number(*text, 0, 1, kRollSeconds,
                [textRef, from, span](float t) {
                    if (engine::Text* live = textRef.get()) {
                        // The fraction is cut towards zero: 100 to 150 at t = 0.5 shows 125, and
                        // 150 to 100 at t = 0.25 adds -12 and shows 138.
                        live->text = std::to_string(from + static_cast<std::int64_t>(span * t));
                    }
                })
        .SetDelay(delaySeconds)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnComplete([self, counter] {
            if (CurrencyState* bar = self.get()) {
                int& rolls = bar->RollsOf(counter);
                rolls = std::max(0, rolls - 1);
                // With two overlapping rolls, the first to finish leaves the count at 1 and must
                // not settle the text under the other.
                if (rolls == 0) {
                    bar->ShowBalance(counter);
                }
            }
        });
}

// Keeps an already credited gain off the counter until its icons fly: with 120 stored and a gain
// of 20 it shows 100. The hold lasts until the next IncreaseCoinEffect.
void CurrencyState::HoldCoinGain(std::int32_t amount) {
    const DataController* data = DataController::Instance(engine());
    if (!data || amount <= 0) {
        return;
    }
    // Repeated holds count as a single roll, because IncreaseCoinEffect takes back just one. A
    // later call only redraws the text with its own amount.
    if (!coinHeld_) {
        coinHeld_ = true;
        ++coinRolls_;
    }
    if (engine::Text* text = coinCount.get()) {
        text->text = std::to_string(std::max<std::int64_t>(0, std::int64_t{data->Coin()} - amount));
    }
}

// The flag `credited` says whether the stored balance already includes the gain. With 120 stored
// and a gain of 20, it rolls 100 to 120 if credited and 120 to 140 if not.
void CurrencyState::IncreaseCoinEffect(engine::Vec3 spawnPos, std::int32_t totalCoin,
                                       bool credited) {
    PlaySound(engine(), rewardClip);
    PropFlight flight;
    flight.firstSeconds = kPropSeconds;
    flight.secondSeconds = kPropSeconds;
    flight.landingSound = true;
    SpawnProps(coinProp.c_str(), kCoinProps, spawnPos, coinIcon, flight);
    const DataController* data = DataController::Instance(engine());
    const std::int64_t balance = data ? data->Coin() : 0;
    // The hold's count is given back just before Roll adds its own, with no wait between them, so
    // no data change can show the full balance early.
    if (coinHeld_) {
        coinHeld_ = false;
        coinRolls_ = std::max(0, coinRolls_ - 1);
    }
    if (credited) {
        Roll(Counter::Coin, std::max<std::int64_t>(0, balance - totalCoin), balance, kRollSeconds);
    } else {
        Roll(Counter::Coin, balance, balance + totalCoin, kRollSeconds);
    }
}

// Expects a balance that does not yet include the amount, and rolls up from it. If the gain is not
// stored by the time the roll ends, the counter drops back to the stored value.
void CurrencyState::IncreaseGemEffect(engine::Vec3 spawnPos, std::int32_t amount) {
    PropFlight flight;
    flight.firstSeconds = kPropSeconds;
    flight.secondSeconds = kPropSeconds;
    // Only the icons are capped; the counter still rolls by the full amount.
    SpawnProps(gemProp.c_str(), std::min(amount, kMaxGemProps), spawnPos, gemIcon, flight);
    const DataController* data = DataController::Instance(engine());
    const std::int64_t balance = data ? data->Gem() : 0;
    Roll(Counter::Gem, balance, balance + amount, kRollSeconds);
}

void CurrencyState::IncreaseHeartEffect(engine::Vec3 spawnPos, std::int32_t amount) {
    PropFlight flight;
    flight.firstSeconds = kPropSeconds;
    flight.secondSeconds = kPropSeconds;
    SpawnProps(heartProp.c_str(), amount, spawnPos, heartIcon, flight);
    const DataController* data = DataController::Instance(engine());
    const std::int64_t balance = data ? data->Heart() : 0;
    // The roll stops at the heart limit although one icon flies per heart: one below the limit, a
    // gain of 3 sends three icons but counts up by one.
    Roll(Counter::Heart, balance,
         std::min<std::int64_t>(balance + amount, DataController::kMaxHearts), kRollSeconds);
}

// Flies icons to the heart without rolling the counter, as the number of hearts does not change
// here. Each outward leg takes 0.25 s, and icon i lands at 0.5 s plus its step.
void CurrencyState::UnlimitedHeart(engine::Vec3 spawnPos) {
    PropFlight flight;
    flight.firstSeconds = kUnlimitedLegSeconds;
    flight.secondSeconds = kUnlimitedLegSeconds;
    flight.delaySeconds = kUnlimitedLegSeconds;
    flight.firstEase = engine::Ease::InQuad;
    flight.secondEase = engine::Ease::InQuad;
    flight.stepFirst = false;
    SpawnProps(heartUnlimitedProp.c_str(), kUnlimitedProps, spawnPos, heartIcon, flight);
}

// Takes the coins from the stored balance itself, so the caller must not deduct them as well.
void CurrencyState::DecreaseCoinEffect(std::int32_t amount) {
    DataController* data = DataController::Instance(engine());
    if (!data) {
        return;
    }
    const std::int64_t balance = data->Coin();
    data->SetCoin(balance - amount);
    // The end value is read back from the data, so the roll finishes on what SetCoin actually
    // stored.
    Roll(Counter::Coin, balance, data->Coin(), 0);
}

// Deducts like DecreaseCoinEffect, and also saves the data once the new balance is set.
void CurrencyState::DecreaseGemEffect(std::int32_t amount) {
    DataController* data = DataController::Instance(engine());
    if (!data) {
        return;
    }
    const std::int64_t balance = data->Gem();
    data->SetGem(balance - amount);
    Roll(Counter::Gem, balance, data->Gem(), 0);
    data->SaveData();
}

}  // namespace velmora

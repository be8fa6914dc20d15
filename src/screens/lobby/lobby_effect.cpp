/*
 * Shows the lobby's progress towards the next box and animates a win: props fly over the canvas,
 * the bar gains a tenth, and the level text grows, changes and shrinks back. InitProgressBar sets
 * the exact state from the passed-level total, while SpawnBoxPropEffect only adds a step to
 * whatever the bar shows. The arrival sequence therefore calls InitProgressBar before the win is
 * settled and again after the animations. Objects are held through Refs and looked up again after
 * each delay, since they may be gone by then.
 */
#include "screens/lobby/lobby_effect.hpp"

#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora {

namespace {

constexpr int kBoxLevels = 10;

int TotalPassed(engine::Engine& engine) {
    const LevelDataController* levels = LevelDataController::Instance(engine);
    return levels ? levels->GetCurrentTotalPassedLevel() : 0;
}

// The centre of `object`'s rectangle in the units of `canvas` (0, 0 its top-left corner).
engine::Vec2 CentreOn(const engine::GameObject& object, const engine::Canvas& canvas) {
    // An object without a rectangle counts as the top-left corner.
    const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) {
        return {};
    }
    const engine::Vec2 screen = rect->ScreenRect().center();
    // Screen pixels divided by the canvas scale give canvas units: x = 1080 at scale 2 becomes
    // 540. A scale of 0 or less leaves the pixels as they are, which avoids dividing by zero.
    const float scale = canvas.scaleFactor();
    return scale > 0 ? engine::Vec2{screen.x / scale, screen.y / scale} : screen;
}

}  // namespace

std::string PlayButtonLevelText(engine::Engine& engine, int id) {
    return engine.system<engine::Localization>().Get("level", "Level") + " " + std::to_string(id);
}

void LobbyEffect::InitProgressBar() {
    // The bar starts over after each full box: 27 passed levels give 7, a fill of 0.7 and "7/10",
    // while 30 give 0 and an empty bar.
    const int n = TotalPassed(engine()) % kBoxLevels;
    shownProgress_ = n;
    if (engine::Image* bar = progressBar.get()) {
        // A fill still running from SpawnBoxPropEffect would overwrite the amount set on the next
        // line.
        engine().system<engine::Tweens>().KillTweensOf(*bar);
        bar->SetFillAmount(static_cast<float>(n) / kBoxLevels);
    }
    if (engine::Image* box = halfBox.get()) {
        // Counts 0 to 4 take the first picture, 5 to 9 the second.
        box->sprite = boxSprite[n < kBoxLevels / 2 ? 0 : 1];
    }
    if (engine::Text* number = progressNumber.get()) {
        number->text = std::to_string(n) + "/10";
    }
}

// Sends a picture from the centre of one object to the centre of another and removes it on
// landing. The prop is a child of the root canvas, so its position is in canvas units and it
// doesn't depend on the effect's object to finish. Returns null when there is no canvas; otherwise
// the pointer is good only until the prop is destroyed.
engine::GameObject* LobbyEffect::Fly(const std::string& sprite, engine::Vec2 size,
                                     engine::GameObject& from, engine::GameObject& to) {
    const engine::RectTransform* own = gameObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = own ? own->rootCanvas() : nullptr;
    if (!canvas) {
        engine::Log::Warn("the lobby effect has no canvas to fly a prop over");
        return nullptr;
    }
    engine::GameObject& prop = canvas->gameObject().CreateChild(sprite);
    auto& rect = prop.AddComponent<engine::RectTransform>();
    rect.Place({0, 0}, size, CentreOn(from, *canvas));
    rect.pivot = {0.5f, 0.5f};  // the prop's centre travels from centre to centre
    auto& image = prop.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Counts props in the air; the completion callback below takes this one off again.
    ++flying_;
    engine::Ref<LobbyEffect> self(*this);
    engine::Ref<engine::GameObject> propRef(prop);
    const engine::Vec2 end = CentreOn(to, *canvas);
    engine()
        .system<engine::Tweens>()
        .MoveTo(prop, {end.x, end.y, 0}, kFlySeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetUnscaled()
        .OnComplete([self, propRef] {
            // The effect and the prop are checked separately, so a prop that outlives the effect
            // is still destroyed.
            if (LobbyEffect* effect = self.get()) {
                --effect->flying_;
            }
            if (engine::GameObject* done = propRef.get()) {
                done->engine().Destroy(done);
            }
        });
    return &prop;
}

// Flies the box to the bar, or to the effect's own object when there is no bar, and raises the
// fill by one tenth. The number text is left to the caller.
void LobbyEffect::SpawnBoxPropEffect(engine::GameObject& spawnPos) {
    engine::Image* bar = progressBar.get();
    engine::GameObject& target = bar ? bar->gameObject() : gameObject();
    Fly(boxProp, boxPropSize, spawnPos, target);
    if (!bar) {
        return;
    }
    // The start is read now, before the delay, and must be the amount from before the win: with 7
    // levels passed after it, the bar goes from 0.6 to 0.7. A tenth win fills it from 0.9 to 1,
    // and the next InitProgressBar empties it.
    const float from = bar->fillAmount();
    const float step = 1.0f / kBoxLevels;
    engine::Ref<engine::Image> barRef(*bar);
    engine()
        .system<engine::Tweens>()
        .Number(*bar, from, from + step, kFillSeconds,
                [barRef](float fill) {
                    if (engine::Image* live = barRef.get()) {
                        live->SetFillAmount(fill);
                    }
                })
        .SetDelay(kFillDelaySeconds)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled();
}

void LobbyEffect::SpawnLikeEffect(engine::GameObject& spawnPos, engine::GameObject& target) {
    Fly(likeProp, likePropSize, spawnPos, target);
}

// The routine goes on after this call returns, so it gets Refs instead of the plain reference.
void LobbyEffect::IncreaseLevel(engine::Text& levelText) {
    StartRoutine(IncreaseLevelRoutine(engine::Ref<LobbyEffect>(*this),
                                      engine::Ref<engine::Text>(levelText)));
}

engine::Routine LobbyEffect::IncreaseLevelRoutine(engine::Ref<LobbyEffect> self,
                                                  engine::Ref<engine::Text> levelText) {
    engine::Text* text = levelText.get();
    if (!text || !self) {
        co_return;
    }
    engine::Engine& engine = self->engine();
    auto& tweens = engine.system<engine::Tweens>();
    // Unscaled like the real-time wait below, so the text is at full size when it changes,
    // whatever the game's time scale.
    tweens.ScaleTo(text->gameObject(), {kGrowScale, kGrowScale, 1}, kGrowSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled();
    co_await engine::wait::RealSeconds(kGrowSeconds);
    // Either object may have been destroyed during the wait, so both are looked up again.
    text = levelText.get();
    LobbyEffect* effect = self.get();
    if (!text || !effect) {
        co_return;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine);
    // Read after the wait, when the settle has already moved the current level on. A null `next`
    // also covers missing `levels`, so the test below uses `levels` only when it is set.
    const auto next = levels ? levels->currentLevel : nullptr;
    // Every level of that hotel done: the search left the current level on a passed one.
    const bool allDone = !next || levels->IsCompleted(next->chapter, next->id);
    text->text = allDone ? engine.system<engine::Localization>().Get("coming_soon", "Coming soon")
                         : PlayButtonLevelText(engine, next->id);
    // The button's picture follows the text: it is told whether there is still a level to play.
    if (LobbyState* lobby = effect->lobby.get()) {
        lobby->UpdatePlayButtonImage(!allDone);
    }
    tweens.ScaleTo(text->gameObject(), {1, 1, 1}, kShrinkSeconds)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled();
}

// Adds the effect to the progress box and binds its parts by child name. A missing part only logs
// a warning and leaves its Ref empty, which the methods above check before use.
LobbyEffect& BuildLobbyEffect(engine::GameObject& progressBox, LobbyState& lobby) {
    auto& effect = progressBox.AddComponent<LobbyEffect>();
    effect.lobby = engine::Ref<LobbyState>(lobby);
    auto find = [&](const char* name) { return progressBox.FindChild(name); };
    if (engine::GameObject* fill = find("ProgressFill")) {
        if (auto* image = fill->GetComponent<engine::Image>()) {
            // The fill amount shows only on a Filled image, so the type is set here whatever the
            // scene gave it.
            image->type = engine::ImageType::Filled;
            effect.progressBar = engine::Ref<engine::Image>(*image);
        }
    }
    if (engine::GameObject* half = find("HalfBox")) {
        if (auto* image = half->GetComponent<engine::Image>()) {
            effect.halfBox = engine::Ref<engine::Image>(*image);
        }
    }
    if (engine::GameObject* number = find("ProgressNumber")) {
        if (auto* text = number->GetComponent<engine::Text>()) {
            effect.progressNumber = engine::Ref<engine::Text>(*text);
        }
    }
    if (!effect.progressBar || !effect.halfBox || !effect.progressNumber) {
        engine::Log::Warn("the progress box lacks some of ProgressFill, HalfBox, ProgressNumber");
    }
    return effect;
}

}  // namespace velmora

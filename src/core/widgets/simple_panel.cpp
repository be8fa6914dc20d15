/*
 * Runs a panel from its opening animation to its delayed destruction, switching the currency bar
 * through CurrencyBarLink in Start and back in Close.
 */
#include "core/widgets/simple_panel.hpp"

#include "core/widgets/currency_bar_link.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

void SimplePanel::OnEnable() {
    if (engine::Animator* a = animator.get()) {
        a->Play("Appear");
    }
    openedAt_ = time().realtimeSinceStartup();
    if (hasCustomTexts) {
        StartRoutine(ShowText());
    }
}

void SimplePanel::Start() {
    engine().system<CurrencyBarLink>().ChangeToEmpty();
}

engine::Routine SimplePanel::ShowText() {
    // The description is read after the wait, so text assigned within the first 0.25 s still
    // shows.
    co_await engine::wait::RealSeconds(kTextDelaySeconds);
    if (engine::Text* t = descriptionText.get()) {
        t->text = description;
    }
}

void SimplePanel::Close() {
    // A close at 0.6 s is dropped, not postponed; the caller must ask again. The flag also keeps
    // the currency bar from being returned twice.
    if (closing_ || time().realtimeSinceStartup() - openedAt_ < kCloseGuardSeconds) {
        return;
    }
    closing_ = true;
    if (engine::Animator* a = animator.get()) {
        a->Play("Disappear");
    }
    engine().system<CurrencyBarLink>().ReturnToPrevious();
    StartAsyncRoutine(DestroyLater());
}

engine::Routine SimplePanel::DestroyLater() {
    co_await engine::wait::RealSeconds(kDestroyDelaySeconds);
    engine().Destroy(&gameObject());
}

}  // namespace velmora

#include "level/round_clock_controller.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace velmora {

namespace {

// The unswept part of a world face shows faintly, so the clock reads as a whole dial.
constexpr float kFaceBackAlpha = 0.3f;

void PlayOn(engine::GameObject* face, const char* state) {
    if (face) {
        if (auto* animator = face->GetComponent<engine::Animator>()) {
            animator->Play(state);
        }
    }
}

}  // namespace

void RoundClockController::Show(int clockIndex, bool appear) {
    if (clockIndex < 0 || clockIndex >= kFaces) {
        return;
    }
    if (hiding_ != 0) {
        // A face shown again before the hide ran keeps showing.
        StopRoutine(hiding_);
        hiding_ = 0;
    }
    if (clockIndex != current_) {
        if (current_ != kHidden) {
            if (engine::GameObject* old = clocks[static_cast<std::size_t>(current_)].get()) {
                old->SetActive(false);
            }
        }
        current_ = clockIndex;
        if (engine::GameObject* face = clocks[static_cast<std::size_t>(clockIndex)].get()) {
            face->SetActive(true);
            if (appear) {
                PlayOn(face, "Appear");
            }
        }
    }
    active_ = true;
}

void RoundClockController::SetFillAmount(float fill, int clockIndex) {
    Show(clockIndex, true);
    if (current_ == kHidden) {
        return;
    }
    fills_[static_cast<std::size_t>(current_)] = fill;
    if (engine::GameObject* face = clocks[static_cast<std::size_t>(current_)].get()) {
        if (auto* image = face->GetComponent<engine::Image>()) {
            image->SetFillAmount(fill);
        }
        if (auto* picture = face->GetComponent<engine::SpriteRenderer>()) {
            picture->fillAmount = std::clamp(fill, 0.0f, 1.0f);
            picture->fillBackAlpha = kFaceBackAlpha;
        }
    }
}

void RoundClockController::SetFillAmount(float fill, bool isCooking) {
    const int face = isCooking ? 0 : (fill <= 0.75f ? 1 : 2);
    if (face == 2) {
        Show(2, false);
    }
    SetFillAmount(fill, face);
}

void RoundClockController::HideClock() {
    active_ = false;
    if (current_ != kHidden) {
        PlayOn(clocks[static_cast<std::size_t>(current_)].get(), "Disappear");
    }
    if (hiding_ == 0 && gameObject().activeInHierarchy()) {
        hiding_ = StartRoutine(HideLater());
    }
}

engine::Routine RoundClockController::HideLater() {
    co_await engine::wait::RealSeconds(kHideSeconds);
    hiding_ = 0;
    for (auto& face : clocks) {
        if (engine::GameObject* object = face.get()) {
            object->SetActive(false);
        }
    }
    current_ = kHidden;
}

void RoundClockController::HashState(engine::StateHasher& hasher) const {
    hasher.Int(current_).Bool(active_);
    for (float f : fills_) {
        hasher.Real(f);
    }
}

}  // namespace velmora

/*
 * Switches between the clock's faces and passes the fill on to whatever draws it. Both
 * SetFillAmount forms go through Show, which calls off a pending hide and changes the face if
 * needed. HideClock only starts the disappearance; current_ keeps naming the old face until
 * HideLater has run.
 */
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
    // Fills arrive every frame, so the face is switched, and Appear played, only when the index
    // changes. current_ moves on even if the slot holds no object, which lets the fill still be
    // recorded.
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
    // Show ignores an index outside 0 to 2, so the clock can still be hidden here, and kHidden
    // (-1) is no valid array index.
    if (current_ == kHidden) {
        return;
    }
    fills_[static_cast<std::size_t>(current_)] = fill;
    if (engine::GameObject* face = clocks[static_cast<std::size_t>(current_)].get()) {
        FacePictures& pictures = PicturesOf(*face, current_);
        if (engine::Image* image = pictures.image.get()) {
            image->SetFillAmount(fill);
        }
        if (engine::SpriteRenderer* picture = pictures.picture.get()) {
            // Only the value written to the sprite is clamped; fills_ keeps the fill as it was
            // passed.
            picture->fillAmount = std::clamp(fill, 0.0f, 1.0f);
            picture->fillBackAlpha = kFaceBackAlpha;
        }
    }
}

// Looks the pictures up again when the slot holds another object, when the component count
// changes, or when a known picture has been asked to go, which the count alone may not show yet.
// Missing pictures are remembered as empty, so a face without them is not searched every frame.
RoundClockController::FacePictures& RoundClockController::PicturesOf(engine::GameObject& face,
                                                                     int clockIndex) {
    FacePictures& known = pictures_[static_cast<std::size_t>(clockIndex)];
    const auto gone = [](const engine::Component* c) { return c && c->destroyRequested(); };
    if (known.face != face.objectId() || known.components != face.components().size() ||
        gone(known.image.get()) || gone(known.picture.get())) {
        known.face = face.objectId();
        known.components = face.components().size();
        known.image = engine::Ref<engine::Image>(face.GetComponent<engine::Image>());
        known.picture =
            engine::Ref<engine::SpriteRenderer>(face.GetComponent<engine::SpriteRenderer>());
    }
    return known;
}

// When not cooking, a fill of 0.75 picks face 1 and 0.8 picks face 2; when cooking, both pick face
// 0. Showing face 2 here first makes it current, so the Show inside the other overload sees no
// change and skips Appear.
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
    // A hide already under way is not restarted, so repeated calls do not push back the moment the
    // faces go.
    if (hiding_ == 0 && gameObject().activeInHierarchy()) {
        hiding_ = StartRoutine(HideLater());
    }
}

engine::Routine RoundClockController::HideLater() {
    co_await engine::wait::RealSeconds(kHideSeconds);
    // Cleared so that a later Show does not stop a finished routine and the next HideClock can
    // start a new one.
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

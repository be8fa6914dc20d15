#pragma once

#include <array>
#include <cstddef>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace velmora {

// A patience clock with three faces (first, second and last phase), each with a fill. Shows one
// face at a time; a face's Image or world SpriteRenderer, when it has one, draws the fill.
class RoundClockController : public engine::Component {
public:
    static constexpr int kFaces = 3;
    static constexpr int kHidden = -1;
    static constexpr double kHideSeconds = 0.25;  // real time the disappear animation takes

    std::array<engine::Ref<engine::GameObject>, kFaces> clocks;

    // Shows face `clockIndex` (playing its appear animation when it was not the one shown) and
    // sets its fill (0..1).
    void SetFillAmount(float fill, int clockIndex);
    // Cooking style: face 0 when cooking; otherwise face 1 up to three quarters and face 2 above
    // (face 2 shown without the appear animation).
    void SetFillAmount(float fill, bool isCooking);
    // Plays the disappear animation and hides every face a quarter second of real time later.
    void HideClock();

    int currentActiveClock() const { return current_; }
    bool IsActive() const { return active_; }
    float fill(int clockIndex) const { return fills_.at(static_cast<std::size_t>(clockIndex)); }

    void HashState(engine::StateHasher& hasher) const override;

private:
    // A face's fill pictures, looked up once and again only when its components change: the fill
    // is set every frame of a guest's wait.
    struct FacePictures {
        engine::ObjectId face;
        std::size_t components = 0;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::SpriteRenderer> picture;
    };

    void Show(int clockIndex, bool appear);
    engine::Routine HideLater();
    FacePictures& PicturesOf(engine::GameObject& face, int clockIndex);

    int current_ = kHidden;
    bool active_ = false;
    std::array<float, kFaces> fills_{};
    engine::RoutineId hiding_ = 0;
    std::array<FacePictures, kFaces> pictures_{};
};

}  // namespace velmora

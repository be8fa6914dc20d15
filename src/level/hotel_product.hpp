#pragma once

#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "level/food_base_scriptable_object.hpp"

namespace velmora {

// An order picture: floats in a bubble above a guest, a room or the clerk to say what is wanted
// or missing. Its object has an Animator ("Appear", "Disappear") and, as child 0, the picture's
// sprite. Made by ProductFactory and returned to its pool when done with.
class HotelProduct : public engine::Component {
public:
    // How long a disposed picture plays "Disappear" before it is pooled, in seconds of real time.
    static constexpr double kDisappearSeconds = 0.1;

    std::shared_ptr<const FoodBaseScriptableObject> foodBase;

    int FoodId() const { return foodBase ? foodBase->foodId : 0; }
    const std::vector<int>& IngredientIds() const;

    // Plays "Disappear", moves the picture under the ProductFactory's object (where it stays in
    // view) and pools it kDisappearSeconds later. A second call while it disappears, or once it
    // is pooled, does nothing; without a factory the picture is destroyed then instead.
    void DisposeFood();
    // The picture's coin value (see ItemCoinValue).
    int GetFoodValue() const;

    bool isDisposing() const { return disposing_; }
    bool isPooled() const { return pooled_; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;

private:
    friend class ProductFactory;

    engine::Routine ReturnAfterDisappear();
    // Back in use: a pending return is called off.
    void Revive();

    bool disposing_ = false;
    bool pooled_ = false;
    engine::RoutineId returnRoutine_{};
};

}  // namespace velmora

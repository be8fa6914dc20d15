/*
 * Carries an order picture from appearing to its return to the pool. DisposeFood starts the
 * disappearance and a routine that finishes it after a short real-time wait, while Revive cancels
 * that for a picture taken back into use. The disposing_ and pooled_ flags keep these steps from
 * overlapping.
 */
#include "level/hotel_product.hpp"

#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "level/item_template.hpp"
#include "level/item_value.hpp"
#include "level/product_factory.hpp"

namespace velmora {

const std::vector<int>& HotelProduct::IngredientIds() const {
    // A static empty list, so the returned reference stays valid when there is no definition.
    static const std::vector<int> kNone;
    return foodBase ? foodBase->ingredientIds : kNone;
}

void HotelProduct::OnEnable() {
    if (disposing_) {
        return;  // moved under the factory while disappearing: keep the disappearance
    }
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(kProductAppear);
    }
}

void HotelProduct::DisposeFood() {
    if (disposing_ || pooled_) {
        return;
    }
    // Set before SetParent, because moving the object can call OnEnable, which would otherwise
    // play the appearance again.
    disposing_ = true;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->Play(kProductDisappear);
    }
    if (ProductFactory* factory = ProductFactory::Instance(engine())) {
        gameObject().SetParent(&factory->gameObject(), true);
    }
    returnRoutine_ = StartAsyncRoutine(ReturnAfterDisappear());
}

engine::Routine HotelProduct::ReturnAfterDisappear() {
    co_await engine::wait::RealSeconds(kDisappearSeconds);
    // Cleared first, so a later Revive does not try to stop a routine that has already run its
    // course.
    returnRoutine_ = 0;
    disposing_ = false;
    if (pooled_) {
        co_return;  // pooled directly meanwhile
    }
    if (ProductFactory* factory = ProductFactory::Instance(engine())) {
        factory->DisposeFood(*this);
    } else {
        // Marked as pooled so that another DisposeFood before the object is gone does nothing.
        pooled_ = true;
        engine().Destroy(&gameObject());
    }
}

void HotelProduct::Revive() {
    if (returnRoutine_ != 0) {
        // Left running, the routine would pool a picture that is in use again.
        StopRoutine(returnRoutine_);
        returnRoutine_ = 0;
    }
    disposing_ = false;
    pooled_ = false;
}

int HotelProduct::GetFoodValue() const {
    return ItemCoinValue(engine(), IngredientIds());
}

void HotelProduct::HashState(engine::StateHasher& hasher) const {
    hasher.Int(FoodId()).Bool(disposing_).Bool(pooled_);
}

}  // namespace velmora

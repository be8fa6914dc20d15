/*
 * Follows carried items and order pictures through spawning, disposal and reuse. Both factories
 * build from a template when their pool has nothing for the id, and take a disposed object back
 * otherwise. Food enters the pool at once, while a picture first plays a disappearing state for
 * 100 ms and is pooled afterwards. The tests compare pointers to tell a reused object from a new
 * one, and step frames to place themselves before or after the delayed return.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "level/food.hpp"
#include "level/hotel_product.hpp"
#include "level/item_test.hpp"

namespace velmora::testing {
namespace {

// Frames of the 100 ms a disposed picture disappears for (ticks of 1/60 s).
constexpr int kDisappearFrames = 6;

// Moves, turns and scales the object away from the defaults, so that a reuse which forgot to reset
// one of them is noticed.
void Displace(engine::GameObject& object) {
    object.transform().SetLocalPosition({3, 4, 5});
    object.transform().SetLocalYaw(30);
    object.transform().SetLocalScale({2, 2, 2});
}

// Local values are compared, so the parent may stand anywhere. Being active in the hierarchy also
// requires every ancestor to be active.
void ExpectPlacedUnder(const engine::GameObject& object, const engine::GameObject& parent) {
    EXPECT_EQ(object.parent(), &parent);
    EXPECT_TRUE(object.activeInHierarchy());
    EXPECT_EQ(object.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(object.transform().localYaw(), 0);
    EXPECT_EQ(object.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(ItemTest, DisposedFoodIsReusedByTheNextSpawnOfItsId) {
    AddTemplates({Item(1), Item(2)});
    engine::GameObject& hand = level_->CreateChild("Hand");
    engine::GameObject& counter = level_->CreateChild("Counter");
    Food* first = foods_->SpawnFoodById(1, hand);
    Food* second = foods_->SpawnFoodById(1, hand);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    ExpectPlacedUnder(first->gameObject(), hand);

    Displace(first->gameObject());
    first->DisposeFood();
    // A pooled item hangs inactive under its factory and no longer under the hand that held it.
    EXPECT_EQ(first->gameObject().parent(), &foods_->gameObject());
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(foods_->pooledCount(), 1u);

    // The only pooled object has id 1 at this point, so the spawn of id 2 has to build a new one.
    EXPECT_NE(foods_->SpawnFoodById(2, counter), first) << "another id never takes it";
    EXPECT_EQ(foods_->SpawnFoodById(1, counter), first);
    ExpectPlacedUnder(first->gameObject(), counter);
    EXPECT_FALSE(first->isPooled());
    EXPECT_EQ(foods_->pooledCount(), 0u);
}

TEST_F(ItemTest, FoodDisposedTwiceIsPooledOnce) {
    AddTemplates({Item(1)});
    Food* food = foods_->SpawnFoodById(1, *level_);
    ASSERT_NE(food, nullptr);
    food->DisposeFood();
    food->DisposeFood();
    // The third disposal goes through the factory directly, so both entry points must notice that
    // the item is already pooled.
    foods_->DisposeFood(*food);
    EXPECT_EQ(foods_->pooledCount(), 1u);
    // Two spawns without a disposal between them reveal a duplicate: a pool holding the item twice
    // would return the same pointer both times.
    Food* reused = foods_->SpawnFoodById(1, *level_);
    Food* fresh = foods_->SpawnFoodById(1, *level_);
    EXPECT_EQ(reused, food);
    EXPECT_NE(fresh, food) << "the item was handed out twice";
}

TEST_F(ItemTest, TemplateLookUpsAndThrowability) {
    // Two templates of one id: asking reads the first, spawning builds from the last.
    foods_->foodPrefabs = {MakeFoodTemplate(Item(5, {}, false)), MakeFoodTemplate(Item(5))};
    ASSERT_NE(foods_->GetFood(5), nullptr);
    // The templates share their id, so the throwable flag is what tells them apart: false comes
    // from the first, true from the last.
    EXPECT_FALSE(foods_->GetFood(5)->foodBase->isThrowable);
    Food* food = foods_->SpawnFoodById(5, *level_);
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->isThrowable);
    EXPECT_EQ(food->FoodId(), 5);
    EXPECT_EQ(food->gameObject().child(0).name(), "Sprite");
}

TEST_F(ItemTest, MissingTemplateGivesNothingAndIsLoggedOncePerId) {
    AddTemplates({Item(1)});
    // Four requests for id 9 follow, three to the food factory and one to the product factory, yet
    // two lines are expected, as each factory reports an id once.
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    EXPECT_EQ(foods_->SpawnFoodById(9, *level_), nullptr);
    EXPECT_EQ(foods_->SpawnFoodById(9, *level_), nullptr);
    EXPECT_EQ(products_->SpawnFoodById(9, *level_), nullptr);
    EXPECT_EQ(foods_->GetFood(9), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);  // one per factory
    EXPECT_TRUE(log.Contains("no carried-item template for item 9"));
    EXPECT_TRUE(log.Contains("no order-picture template for item 9"));
    // The two children are the factories that the fixture created.
    EXPECT_EQ(level_->childCount(), 2u) << "nothing was made";
}

TEST_F(ItemTest, DisposedPictureDisappearsInViewForAHundredMillisecondsThenIsPooled) {
    AddTemplates({Item(3)});
    engine::GameObject& bubble = level_->CreateChild("Bubble");
    // Moved off the origin so that the picture's world position can be told from its factory's. On
    // disposal the picture changes parent but must stay visible at (2, 1, 0).
    bubble.transform().SetLocalPosition({2, 1, 0});
    HotelProduct* picture = products_->SpawnFoodById(3, bubble);
    ASSERT_NE(picture, nullptr);
    auto* animator = picture->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentState(), "Appear");

    picture->DisposeFood();
    picture->DisposeFood();  // a second call while it disappears changes nothing
    EXPECT_EQ(animator->currentState(), "Disappear");
    EXPECT_EQ(picture->gameObject().parent(), &products_->gameObject());
    EXPECT_EQ(picture->gameObject().transform().position(), (engine::Vec3{2, 1, 0}));
    // Five ticks of 1/60 s are about 83 ms, short of the 100 ms; the two further ticks below bring
    // it to about 117 ms.
    Frames(kDisappearFrames - 1);
    EXPECT_TRUE(picture->gameObject().activeSelf()) << "pooled before its 100 ms";
    EXPECT_EQ(products_->pooledCount(), 0u);
    // This builds a second picture, which stays in use. The pool count of 1 further down is
    // therefore the first picture alone.
    EXPECT_NE(products_->SpawnFoodById(3, bubble), picture) << "not in the pool yet";

    Frames(2);
    EXPECT_FALSE(picture->gameObject().activeSelf());
    EXPECT_TRUE(picture->isPooled());
    EXPECT_EQ(products_->pooledCount(), 1u);
    picture->DisposeFood();
    EXPECT_EQ(products_->pooledCount(), 1u);

    EXPECT_EQ(products_->SpawnFoodById(3, bubble), picture);
    EXPECT_EQ(animator->currentState(), "Appear") << "a reused picture appears again";
    ExpectPlacedUnder(picture->gameObject(), bubble);
}

// The first disposal leaves a delayed return pending, the factory then pools the picture at once,
// and the picture is spawned again before the delay has run out. The pending return must not touch
// the picture in its new use.
TEST_F(ItemTest, PicturePooledDirectlyWhileDisappearingIsNotPooledAgainOnceReused) {
    AddTemplates({Item(3)});
    HotelProduct* picture = products_->SpawnFoodById(3, *level_);
    ASSERT_NE(picture, nullptr);
    picture->DisposeFood();
    products_->DisposeFood(*picture);
    EXPECT_EQ(products_->pooledCount(), 1u);
    ASSERT_EQ(products_->SpawnFoodById(3, *level_), picture);
    // Eight ticks, about 133 ms, run well past the moment at which the pending return would have
    // fired.
    Frames(kDisappearFrames + 2);
    EXPECT_TRUE(picture->gameObject().activeSelf()) << "the stale return pooled a picture in use";
    EXPECT_EQ(products_->pooledCount(), 0u);
}

}  // namespace
}  // namespace velmora::testing

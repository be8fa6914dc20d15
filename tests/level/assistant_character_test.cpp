/*
 * Drives the clerk through whole frames of a level: the jobs it queues when stations are tapped,
 * the items in its two hands, its bubbles, its walking and its animations. Most tests set up
 * stations or items, start the level, tap or call the clerk, and then step a counted number of
 * frames before looking at the result. Play starts, resumes and ends through messages, which also
 * start and stop the loop that takes jobs off the clerk's ring. The parameterised suites derive
 * from the same fixture, so one test body runs over a table of cases.
 */
#include "level/assistant_character.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/pass_helper_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/clerk_test.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/null_command.hpp"

namespace velmora::testing {
namespace {

using Contents = std::vector<int>;

// The sprite and the animator sit on this child and not on the clerk's own object, so the helpers
// below go through it.
engine::GameObject& Body(AssistantCharacter& clerk) {
    return *clerk.gameObject().FindChild("Body");
}
engine::SpriteRenderer& BodySprite(AssistantCharacter& clerk) {
    return *Body(clerk).GetComponent<engine::SpriteRenderer>();
}
engine::Animator& ClerkAnimator(AssistantCharacter& clerk) {
    return *Body(clerk).GetComponent<engine::Animator>();
}
// The cast of a null command gives null too, so a clerk with no active command counts as not
// working.
bool Working(AssistantCharacter& clerk) {
    return dynamic_cast<WorkCommand*>(clerk.activeCommand()) != nullptr;
}

// ---- Task ring and tags ----

TEST_F(ClerkTest, TwoTapsAreTakenAndAThirdWaitsUntilTheFirstWorkStarts) {
    const Station a = MakeStation("A", 400);
    const Station b = MakeStation("B", 700);
    const Station c = MakeStation("C", 900);
    Clerk();
    StartLevel();
    ASSERT_TRUE(Tap(a));
    Frames(1);  // the walk to A has left the ring
    ASSERT_TRUE(Tap(b));
    EXPECT_EQ(a.tag->tagContents, Contents{1});
    EXPECT_EQ(b.tag->tagContents, Contents{2});
    int walked = 0;
    // The third tap must be refused in each frame of the walk, not just once, so the loop tries it
    // again before every step. The limit of 600 frames ends the test if the clerk never arrives.
    while (!Working(Clerk())) {
        ASSERT_FALSE(Tap(c)) << "accepted while still walking, frame " << walked;
        Frames(1);
        ASSERT_LT(++walked, 600);
    }
    // 300 units at 4 a frame take about 75 frames; the lower bound of 60 proves that the refusals
    // above were tried over a real walk.
    EXPECT_GT(walked, 60);  // 300 world units at 4 a frame
    EXPECT_TRUE(Tap(c));
    EXPECT_EQ(c.tag->tagContents, Contents{2});  // B's walk is next
}

// How far the clerk has come with its first job when the second batch of taps arrives.
enum class Phase { NotStarted, WalkingToA, WorkingAtA };

// One row of the tag table. The vectors a and b are the numbers expected on the tags of the two
// stations, each number being a walk's place among those not yet finished.
struct TagCase {
    const char* name;
    int ratio;
    std::string before;  // stations tapped before the phase is reached
    Phase phase;
    std::string after;  // stations tapped then
    Contents a;
    Contents b;
};

class ClerkTagTest : public ClerkTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(ClerkTagTest, TagsNumberTheQueuedWalks) {
    const TagCase& c = GetParam();
    Clerk(c.ratio);
    const Station a = MakeStation("A", 400);
    const Station b = MakeStation("B", 700);
    // A failed ASSERT returns from this lambda alone, which is why it yields no value; the test
    // body goes on after it.
    const auto tapAll = [&](const std::string& taps) {
        for (char station : taps) {
            ASSERT_TRUE(Tap(station == 'A' ? a : b));
        }
    };
    tapAll(c.before);
    switch (c.phase) {
        case Phase::NotStarted:
            // Frames pass but the level has not started, so the jobs must stay in the ring and
            // none may become active.
            Frames(3);
            ASSERT_EQ(Clerk().activeCommand(), nullptr);
            break;
        case Phase::WalkingToA:
            StartLevel();
            // No frame is stepped in between: starting the level takes the first job at once.
            ASSERT_NE(dynamic_cast<MoveCommand*>(Clerk().activeCommand()), nullptr);
            break;
        case Phase::WorkingAtA:
            StartLevel();
            StepUntil([&] { return Working(Clerk()); });
            break;
    }
    tapAll(c.after);
    EXPECT_EQ(a.tag->tagContents, c.a);
    EXPECT_EQ(b.tag->tagContents, c.b);
}

// A walk keeps its number until the work at its station begins; then the number goes and the rest
// move up. For "ABA" the tags read A {1, 3} and B {2} before play and while walking to A, but A
// {2} and B {1} once the clerk works at A. The cases with three taps use ratio 2 for a larger
// ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClerkTagTest,
    ::testing::Values(
        TagCase{"WalkingToATapB", 1, "A", Phase::WalkingToA, "B", {1}, {2}},
        TagCase{"WorkingAtATapBTwice", 1, "A", Phase::WorkingAtA, "BB", {}, {1, 2}},
        TagCase{"QueuedTwiceBeforePlay", 2, "ABA", Phase::NotStarted, "", {1, 3}, {2}},
        TagCase{"WalkingToAQueuedTwice", 2, "ABA", Phase::WalkingToA, "", {1, 3}, {2}},
        TagCase{"WorkingAtAQueuedAgain", 2, "ABA", Phase::WorkingAtA, "", {2}, {1}},
        TagCase{"WalkingToATapAAgain", 2, "A", Phase::WalkingToA, "A", {1, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClerkTest, TheTaskLoopRunsOnlyFromTheLevelStartToItsEnd) {
    Clerk();
    // Becoming active must not start the loop by itself; the checks further down find it still
    // stopped after five frames.
    Clerk().gameObject().SetActive(false);
    Clerk().gameObject().SetActive(true);
    // Four jobs fill the ring of the default clerk, so the fifth one below finds no slot.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Clerk().AddCommand(std::make_unique<NullCommand>()));
    }
    {
        // A job that finds its slot taken is dropped quietly (the refill point does not ask).
        engine::ScopedLogCapture log(engine::LogLevel::Warning);
        EXPECT_FALSE(Clerk().AddCommand(std::make_unique<NullCommand>()));
        EXPECT_TRUE(log.lines().empty());
    }
    Frames(5);
    EXPECT_FALSE(Clerk().taskLoopRunning());
    EXPECT_EQ(Clerk().firstIndex(), 0);  // nothing taken before the start

    StartLevel();  // the loop's first turn takes the first job at once
    EXPECT_TRUE(Clerk().taskLoopRunning());
    EXPECT_EQ(Clerk().firstIndex(), 1);
    // If this message started a second loop, two jobs would go in the next frame and firstIndex
    // would be 3 instead of 2.
    Send(VekMessageType::OnGamePlay);  // a resume repeats the play message
    Frames(1);
    EXPECT_EQ(Clerk().firstIndex(), 2);  // one job a frame: a single loop
    Frames(1);
    EXPECT_EQ(Clerk().firstIndex(), 3);

    const Station a = MakeStation("A", 700);
    ASSERT_TRUE(Tap(a));
    // Long enough for the last null job to leave the ring and for the walk to A to be under way,
    // so that the end of the game interrupts a moving clerk.
    Frames(10);
    ASSERT_TRUE(Agent().hasDestination());
    // The end must clear everything at once, with no frame in between: the loop, the active job,
    // the destination, the slots of the ring and the station's tag.
    Send(VekMessageType::OnGameEnd);
    EXPECT_FALSE(Clerk().taskLoopRunning());
    EXPECT_EQ(Clerk().activeCommand(), nullptr);
    EXPECT_FALSE(Agent().hasDestination());
    for (int slot = 0; slot < Clerk().capacity(); ++slot) {
        EXPECT_EQ(Clerk().commandAt(slot), nullptr) << slot;
    }
    EXPECT_TRUE(a.tag->tagContents.empty());
    // Neither a new activation nor a new job may wake the loop after the end. The job added here
    // stays in its slot, so firstIndex remains 0.
    Clerk().gameObject().SetActive(false);
    Clerk().gameObject().SetActive(true);
    Clerk().AddCommand(std::make_unique<NullCommand>());
    Frames(3);
    EXPECT_FALSE(Clerk().taskLoopRunning());
    EXPECT_EQ(Clerk().firstIndex(), 0);
}

// ---- Hands ----

TEST_F(ClerkTest, ItemsGoLeftHandFirstAndRemovingEmptiesOneHand) {
    int takes = 0;
    int removes = 0;
    auto onTake = Clerk().OnTakeFood.AddListener([&] { ++takes; });
    auto onRemove = Clerk().OnRemoveFood.AddListener([&] { ++removes; });
    Food& first = Spawn(kTowel);
    Food& second = Spawn(kTowel);
    // An offset and a turn that differ from zero, so the checks below can tell that taking the
    // item resets both.
    first.transform().SetLocalPosition({30, 40, 5});
    first.transform().SetLocalYaw(90);
    Clerk().TakeItem(first);
    EXPECT_EQ(first.gameObject().parent(), Clerk().hands[kLeft].get());
    EXPECT_EQ(first.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(first.transform().localYaw(), 0);
    EXPECT_TRUE(ClerkAnimator(Clerk()).GetBool("LeftHand"));
    EXPECT_FALSE(ClerkAnimator(Clerk()).GetBool("RightHand"));
    EXPECT_TRUE(Clerk().CanHoldItem());
    Clerk().TakeItem(second);
    EXPECT_EQ(second.gameObject().parent(), Clerk().hands[kRight].get());
    EXPECT_FALSE(Clerk().CanHoldItem());
    EXPECT_EQ(takes, 2);
    Clerk().HideItems();  // while working at a machine: hidden, still held
    EXPECT_FALSE(first.gameObject().activeSelf() || second.gameObject().activeSelf());
    EXPECT_EQ(Clerk().ItemIn(kRight), kTowel);
    Clerk().ShowItems();
    EXPECT_TRUE(first.gameObject().activeSelf() && second.gameObject().activeSelf());

    Clerk().RemoveItem(kCoffee);  // held by neither hand
    EXPECT_EQ(removes, 0);
    // Both hands hold a towel, but one call empties one hand, the left one first.
    Clerk().RemoveItem(kTowel);
    EXPECT_EQ(removes, 1);
    EXPECT_TRUE(first.isPooled());
    EXPECT_FALSE(second.isPooled());
    EXPECT_EQ(Clerk().ItemIn(kLeft), 0);
    EXPECT_EQ(Clerk().ItemIn(kRight), kTowel);
    EXPECT_FALSE(ClerkAnimator(Clerk()).GetBool("LeftHand"));
    EXPECT_TRUE(ClerkAnimator(Clerk()).GetBool("RightHand"));
}

TEST_F(ClerkTest, AnItemDisposedElsewhereIsNeverPooledTwiceNorTakenBack) {
    Food& towel = Spawn(kTowel);
    Clerk().TakeItem(towel);
    towel.DisposeFood();  // a station used it up without telling the clerk
    EXPECT_EQ(foods_->pooledCount(), 1u);
    // The hand counts as empty as soon as its item is back in the pool, without any call on the
    // clerk.
    EXPECT_FALSE(Clerk().HaveItem(kTowel));
    EXPECT_TRUE(Clerk().CanHoldItem());
    // The towel is already in the pool; putting it there again would raise the count to 2 and let
    // one object be handed out twice.
    Clerk().RemoveItem(kTowel);
    EXPECT_EQ(foods_->pooledCount(), 1u);

    Food& reused = Spawn(kTowel);  // the same object, handed out somewhere else
    ASSERT_EQ(&reused, &towel);
    // The object the clerk once held is in use again, so it no longer looks pooled. The clerk must
    // still not treat it as its own: neither call may dispose of it or move it away from its new
    // parent.
    Clerk().RemoveItem(kTowel);
    Clerk().ThrowItem(kLeft);
    EXPECT_FALSE(reused.isPooled());
    EXPECT_EQ(reused.gameObject().parent(), level_);
    EXPECT_EQ(foods_->pooledCount(), 0u);
}

// One row of the throwing table: what the clerk holds, left hand first, and whether throwing it is
// counted or refused.
struct ThrowCase {
    const char* name;
    std::vector<int> held;
    int thrown;  // added to throwCount
    bool stops;  // refused: the clerk stands still for the bubble's time
};

class ClerkThrowTest : public ClerkTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ClerkThrowTest, ThrowingCountsOrIsRefused) {
    const ThrowCase& c = GetParam();
    GameController& game = level_->CreateChild("Game").AddComponent<GameController>();
    StartLevel();
    // Kept to compare with later. It must be above zero, or a clerk that was stopped and one that
    // walks again would look the same.
    const float walking = Clerk().BoostedSpeed();
    ASSERT_GT(walking, 0);
    std::vector<Food*> items;
    for (int id : c.held) {
        // Items fill the left hand first, so an index into this list is also the number of the
        // hand that holds the item.
        items.push_back(&Spawn(id));
        Clerk().TakeItem(*items.back());
    }
    for (int hand = 0; hand < static_cast<int>(items.size()); ++hand) {
        Clerk().ThrowItem(hand);
    }
    EXPECT_EQ(game.throwCount, c.thrown);
    for (size_t hand = 0; hand < items.size(); ++hand) {
        // A thrown item goes back to the pool and leaves its hand empty; a refused one stays in
        // the hand that held it.
        EXPECT_EQ(items[hand]->isPooled(), !c.stops);
        EXPECT_EQ(Clerk().ItemIn(static_cast<int>(hand)), c.stops ? c.held[hand] : 0);
    }
    if (!c.stops) {
        EXPECT_EQ(Agent().speed, walking);
        return;
    }
    EXPECT_EQ(Clerk().lastAnimation(), AssistantCharacter::FAIL);
    EXPECT_EQ(Agent().speed, 0);
    // The two steps bracket the end of the stop: one frame before the bubble's time is up the
    // clerk still stands, one frame after it the clerk walks again.
    Frames(kBubbleFrames - 1);
    EXPECT_EQ(Agent().speed, 0);
    EXPECT_EQ(Clerk().lastAnimation(), AssistantCharacter::FAIL);
    Frames(2);
    EXPECT_EQ(Agent().speed, walking);
    EXPECT_EQ(Clerk().lastAnimation(), CharacterBase::IDLE);
    EXPECT_EQ(game.throwCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClerkThrowTest,
                         ::testing::Values(ThrowCase{"OneTowel", {1}, 1, false},
                                           ThrowCase{"TwoItems", {1, 2}, 2, false},
                                           ThrowCase{"Flower", {3}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClerkTest, ARefusedThrowEndingAfterTheLevelLeavesTheResultPose) {
    StartLevel();
    Clerk().TakeItem(Spawn(kFlower));
    Clerk().ThrowItem(kLeft);
    ASSERT_EQ(Agent().speed, 0);
    Frames(10);
    Send(VekMessageType::OnGameEnd);
    // The win arrives while the stop from the refused throw is still running, 10 frames into it.
    Send(Message(VekMessageType::OnWinGame));
    EXPECT_EQ(ClerkAnimator(Clerk()).currentState(), AssistantCharacter::WIN);
    // Twice the bubble's time, so the end of the stop surely falls within it. That end must not
    // bring back the walking speed or the idle animation, which would wipe out the winning pose.
    Frames(kBubbleFrames * 2);
    EXPECT_EQ(Clerk().lastAnimation(), AssistantCharacter::WIN);
    EXPECT_EQ(Agent().speed, 0);
    EXPECT_EQ(Clerk().ItemIn(kLeft), kFlower);
}

// ---- Bubbles ----

struct BubbleCase {
    const char* name;
    BubbleType type;
    int itemId;
    const char* picture;  // the picture object under the clerk, or null
    const char* sprite;
    bool product;  // the missing item's picture from the product factory
};

class ClerkBubbleTest : public ClerkTest, public ::testing::WithParamInterface<BubbleCase> {};

TEST_P(ClerkBubbleTest, EachBubbleShowsItsPictureForItsTime) {
    const BubbleCase& c = GetParam();
    StartLevel();
    engine::GameObject& frame = *Clerk().bubble;
    ASSERT_FALSE(frame.activeSelf());
    Clerk().ThrowBubble(c.type, c.itemId);
    // Looked up after the bubble is thrown, because only a bubble for a missing item brings a
    // product with it; in the other cases this is null.
    HotelProduct* product = Clerk().gameObject().GetComponentInChildren<HotelProduct>();
    // One check for the whole bubble, run both at the start and just before the end. Where a case
    // has no picture or no product, that part counts as fulfilled.
    const auto shown = [&] {
        const auto& bubbles = Clerk().shownBubbles();
        const bool listed =
            bubbles.size() == 1 && bubbles[0].type == c.type && bubbles[0].itemId == c.itemId;
        const bool pictured = !c.picture || (Clerk().gameObject().FindChild(c.picture) &&
                                             Clerk().gameObject()
                                                     .FindChild(c.picture)
                                                     ->GetComponent<engine::SpriteRenderer>()
                                                     ->sprite == c.sprite);
        const bool productShown =
            !c.product || (product && product->gameObject().parent() == &Clerk().gameObject() &&
                           !product->isDisposing());
        return listed && pictured && productShown && frame.activeSelf();
    };
    EXPECT_EQ(product != nullptr, c.product);
    if (product) {
        EXPECT_EQ(product->FoodId(), c.itemId);
        EXPECT_LT(product->transform().position().z, frame.transform().position().z);
    }
    EXPECT_TRUE(shown());
    // The bubble is complete until one frame before its time is up and gone one frame after it.
    Frames(kBubbleFrames - 1);
    EXPECT_TRUE(shown());
    Frames(2);
    EXPECT_TRUE(Clerk().shownBubbles().empty());
    EXPECT_FALSE(frame.activeSelf());
    if (c.picture) {
        EXPECT_EQ(Clerk().gameObject().FindChild(c.picture), nullptr);
    }
    if (product) {
        EXPECT_NE(product->gameObject().parent(), &Clerk().gameObject());
    }
}

// FullHand and NoRoom use the same sprite, so the name of the picture object tells them apart. A
// missing bubble with item 0 still shows its frame, but neither a picture nor a product.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClerkBubbleTest,
    ::testing::Values(
        BubbleCase{"FullHand", BubbleType::FULLHAND, 0, "Bubble_FullHand", "bubble_fullhand",
                   false},
        BubbleCase{"Working", BubbleType::WORKING, 0, "Bubble_Working", "bubble_busy", false},
        BubbleCase{"NoRoom", BubbleType::NOROOM, 0, "Bubble_NoRoom", "bubble_fullhand", false},
        BubbleCase{"Missing", BubbleType::MISSING, 2, nullptr, nullptr, true},
        BubbleCase{"MissingNoItem", BubbleType::MISSING, 0, nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FullHandCase {
    const char* name;
    std::vector<std::int32_t> conditions;
    int published;
};

class ClerkFullHandTest : public ClerkTest, public ::testing::WithParamInterface<FullHandCase> {};

// With both hands full, the bubble sends one OnFullHand message. The cases show that the condition
// 1 in the level's list silences it, while an empty list or other conditions do not.
TEST_P(ClerkFullHandTest, FullHandsPublishUnlessThrowingIsForbidden) {
    const FullHandCase& c = GetParam();
    // Declared before the connection, so it is destroyed after it and outlives the subscription
    // that points to it.
    MessageRecorder recorder;
    engine::Connection listening =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnFullHand, &recorder);
    StartLevel(c.conditions);
    Clerk().TakeItem(Spawn(kTowel));
    Clerk().TakeItem(Spawn(kCoffee));
    ASSERT_FALSE(Clerk().CanHoldItem());
    Clerk().ThrowBubble(BubbleType::FULLHAND, 0);
    EXPECT_EQ(recorder.CountOf(VekMessageType::OnFullHand), c.published);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClerkFullHandTest,
                         ::testing::Values(FullHandCase{"NoConditions", {}, 1},
                                           FullHandCase{"OtherConditions", {0, 2}, 1},
                                           FullHandCase{"NoThrowing", {0, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClerkTest, BubblesStandStillWhilePlayIsFrozenAndOverlapEachForItsTime) {
    StartLevel();
    Clerk().ThrowBubble(BubbleType::WORKING, 0);
    Frames(20);
    Clerk().ThrowBubble(BubbleType::FULLHAND, 0);
    {
        // Play stays frozen while this object lives, that is, until the block closes. Three times
        // a bubble's length passes in it, which would end both bubbles if their time ran on.
        engine::FreezeHold pause = eng().time().Freeze("pause");
        Frames(3 * kBubbleFrames);
        EXPECT_EQ(Clerk().shownBubbles().size(), 2u);
    }
    Frames(kBubbleFrames - 20);  // the first ends; the frame stays for the second
    ASSERT_EQ(Clerk().shownBubbles().size(), 1u);
    EXPECT_EQ(Clerk().shownBubbles()[0].type, BubbleType::FULLHAND);
    EXPECT_TRUE(Clerk().bubble->activeSelf());
    // The second bubble began 20 frames after the first, so it has those 20 frames left.
    Frames(20);
    EXPECT_TRUE(Clerk().shownBubbles().empty());
    EXPECT_FALSE(Clerk().bubble->activeSelf());
}

// ---- Walking ----

TEST_F(ClerkTest, TheSpeedBoostHalvesTheWalkAndShowsItsEffect) {
    const Station right = MakeStation("Right", 580);
    const Station left = MakeStation("Left", 100);
    StartLevel();
    const float base = Agent().speed;
    EXPECT_FALSE(Clerk().fxBoostSpeed->activeSelf());
    // Counts the frames from the tap until the clerk works at the given station. Working alone
    // does not prove arrival, since on the second walk the clerk may still be busy at the previous
    // station, so its position must match too. Marking the machine done afterwards frees the clerk
    // for the next walk.
    const auto walkFrames = [&](const Station& to) {
        EXPECT_TRUE(Tap(to));
        int frames = 0;
        do {
            Frames(1);
            ++frames;
        } while ((!Working(Clerk()) || Clerk().Position().x != to.at.x) && frames < 600);
        to.machine->done = true;
        return frames;
    };
    const int plain = walkFrames(right);
    // The boost is picked up when the play message arrives, so the message has to follow the
    // change.
    levels().boosts = {BoostType::MoveSpeed};
    Send(VekMessageType::OnGamePlay);
    EXPECT_EQ(Agent().speed, 2 * base);
    EXPECT_TRUE(Clerk().fxBoostSpeed->activeSelf());
    Send(VekMessageType::OnGamePlay);  // repeated on every resume: never more than double
    EXPECT_EQ(Agent().speed, 2 * base);
    const int boosted = walkFrames(left);
    EXPECT_GT(plain, 100);  // 480 world units at 4 a frame
    // Both walks cover the 480 units between x 100 and x 580: about 120 frames at 4 a frame and 60
    // at 8. The tolerance covers the frames lost to starting and to rounding.
    EXPECT_NEAR(boosted * 2, plain, 3);
}

TEST_F(ClerkTest, TheClerkFacesTheWayItWalks) {
    const Station right = MakeStation("Right", 580);
    const Station left = MakeStation("Left", 300);
    StartLevel();
    EXPECT_FALSE(BodySprite(Clerk()).flipX);
    ASSERT_TRUE(Tap(right));
    Frames(10);
    EXPECT_TRUE(BodySprite(Clerk()).flipX);
    StepUntil([&] { return Working(Clerk()); });
    ASSERT_TRUE(Tap(left));
    // The walk to the left is already queued, but the clerk leaves only when its present work is
    // done.
    right.machine->done = true;
    Frames(10);
    EXPECT_FALSE(BodySprite(Clerk()).flipX);
}

TEST_F(ClerkTest, TheClerkSnapsOntoEachCornerOfItsPath) {
    // A pillar between the clerk and the station: the path turns at two of its corners.
    eng().system<engine::NavSystem>().Build({{{{0, 0}, {1200, 0}, {1200, 300}, {0, 300}}},
                                             {{{300, 40}, {400, 40}, {400, 290}, {300, 290}}}});
    const Station station = MakeStation("Station", 600);
    StartLevel();
    ASSERT_TRUE(Tap(station));
    Frames(1);
    // A copy of the path as it stands just after the start, against which each later position is
    // compared.
    const std::vector<engine::Vec2> corners = Agent().cornersAhead();
    ASSERT_GE(corners.size(), 3u);
    std::vector<bool> snapped(corners.size(), false);
    for (int frame = 0; frame < 600 && !Working(Clerk()); ++frame) {
        Frames(1);
        const engine::Vec2 at = Agent().position();
        for (size_t i = 0; i < corners.size(); ++i) {
            const float dx = at.x - corners[i].x;
            const float dy = at.y - corners[i].y;
            // A corner counts as met once the clerk has been within 0.01 of it, and stays met. At
            // 4 units a frame a clerk that did not stop at the corner itself would step past it
            // without coming so close.
            snapped[i] = snapped[i] || dx * dx + dy * dy < 1e-4f;
        }
    }
    EXPECT_EQ(snapped, std::vector<bool>(corners.size(), true));
}

struct HelperCase {
    const char* name;
    std::vector<HelperData> entries;
    float speed;  // design units per second
};

class ClerkHelperTest : public ClerkTest, public ::testing::WithParamInterface<HelperCase> {};

// The base speed is 4, and an entry of 50 adds half of it: 4 + 2 = 6. The entries are set before
// the level starts, as the speed is checked right after.
TEST_P(ClerkHelperTest, ThePassHelperSpeedsTheClerkUp) {
    PassHelperController::Instance(eng())->passHelpers.passHelpers = GetParam().entries;
    StartLevel();
    EXPECT_FLOAT_EQ(Agent().speed, GetParam().speed * kUnit);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClerkHelperTest,
                         ::testing::Values(HelperCase{"NoEntry", {}, 4},
                                           HelperCase{"Half", {HelperData{0, 50}}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Animation ----

struct GreetCase {
    const char* next;
    const char* playing;  // 0.1 s after the greeting
};

class ClerkGreetTest : public ClerkTest, public ::testing::WithParamInterface<GreetCase> {};

TEST_P(ClerkGreetTest, AGreetingIsCutShortOnlyByWalking) {
    Clerk().PlayAnimation(AssistantCharacter::GREET, false);
    Frames(6);
    Clerk().PlayAnimation(GetParam().next, false);
    // Work is ignored during the greeting, so the animator still plays Greet, while Run replaces
    // it at once.
    EXPECT_EQ(ClerkAnimator(Clerk()).currentState(), GetParam().playing);
    Frames(60);  // the greeting is over
    // The same request that a greeting holds off must be obeyed when no greeting is playing.
    Clerk().PlayAnimation(AssistantCharacter::WORK, false);
    EXPECT_EQ(ClerkAnimator(Clerk()).currentState(), AssistantCharacter::WORK);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClerkGreetTest,
                         ::testing::Values(GreetCase{"Work", "Greet"}, GreetCase{"Run", "Run"}));

TEST_F(ClerkTest, GreetingAGuestWaitsAFrameThenGreetsFacingThem) {
    StartLevel();
    Frames(1);
    ASSERT_TRUE(Clerk().CanTakeCommand());
    // The clerk is free, yet the greeting shows neither at once nor after one frame, but on the
    // second.
    Clerk().Greet(true);
    EXPECT_NE(Clerk().lastAnimation(), AssistantCharacter::GREET);
    Frames(1);
    EXPECT_NE(Clerk().lastAnimation(), AssistantCharacter::GREET);
    Frames(1);
    EXPECT_EQ(Clerk().lastAnimation(), AssistantCharacter::GREET);
    EXPECT_TRUE(BodySprite(Clerk()).flipX);
}

struct SkinCase {
    const char* name;
    bool female;
    int femaleValue;  // kUnset: not in the settings
    int maleValue;
    const char* worn;
};
// Marks a value that is not written at all, so the clerk meets a missing setting and not a stored
// number.
constexpr int kUnset = -1000;

class ClerkSkinTest : public ClerkTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(ClerkSkinTest, TheWornOutfitPicksTheSkin) {
    const SkinCase& c = GetParam();
    if (c.femaleValue != kUnset) {
        eng().settings().SetInt("skin_current_female", c.femaleValue);
    }
    if (c.maleValue != kUnset) {
        eng().settings().SetInt("skin_current_male", c.maleValue);
    }
    // The outfit is chosen when the clerk becomes active, so the skins and the tag are changed
    // while it is off. The tag decides which of the two settings is read.
    Clerk().gameObject().SetActive(false);
    Clerk().skins = {"theme_0", "theme_1"};
    Clerk().gameObject().SetTag(c.female ? AssistantCharacter::kClerkTag : "");
    Clerk().gameObject().SetActive(true);
    EXPECT_EQ(BodySprite(Clerk()).sprite, c.worn);
}

// The default rows give the other setting a value that would pick theme_1, which shows that it is
// not read. Numbers that fit no skin, such as 9 and -4, fall back to the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClerkSkinTest,
    ::testing::Values(SkinCase{"FemaleDefault", true, kUnset, 2, "theme_0"},
                      SkinCase{"FemaleSecondTheme", true, 3, kUnset, "theme_1"},
                      SkinCase{"FemaleOutOfRange", true, 9, kUnset, "theme_0"},
                      SkinCase{"FemaleNegative", true, -4, kUnset, "theme_0"},
                      SkinCase{"MaleDefault", false, 3, kUnset, "theme_0"},
                      SkinCase{"MaleSecondTheme", false, kUnset, 2, "theme_1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing

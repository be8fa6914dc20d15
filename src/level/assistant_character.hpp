#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "engine/event/connection.hpp"
#include "engine/event/signal.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/time/date_time.hpp"
#include "level/character_base.hpp"
#include "level/clerk_greeting.hpp"
#include "stations/machine_states.hpp"

namespace engine {
class Animator;
class GameObject;
class NavAgent;
class SpriteRenderer;
}  // namespace engine

namespace velmora {

class Food;

// The clerk: the one character the player directs, indirectly. Every tap on a station appends a
// walk and a work task to its short task ring; it carries up to two items, one per hand, shows a
// bubble when something cannot be done, greets guests at the desk and celebrates or mourns at the
// end of the level.
class AssistantCharacter : public CharacterBase, public IMessageHandle, public IReceptionClerk {
public:
    static constexpr const char* WIN = "Win";
    static constexpr const char* LOSE = "Lose";
    static constexpr const char* WORK = "Work";
    static constexpr const char* FAIL = "Fail";
    static constexpr const char* GREET = "Greet";
    static constexpr const char* kClerkTag = "Clerk";  // the female clerk's object tag
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr double kBubbleSeconds = 0.8;   // how long a bubble stays (game time)
    static constexpr float kFacingDistance = 0.2f;  // design units from the next corner
    static constexpr float kSnapDistance = 0.24f;   // design units: snap onto a corner below it
    static constexpr float kDefaultMoveSpeed = 4;   // design units per second

    // Sounds (clip names of the audio catalogue).
    std::string workClip = "item_drop";
    std::string errorHandClip = "error_hand";
    std::string cleanClip = "vacuum_loop";

    // What each hand holds (index kLeft, kRight): the truth for what the clerk carries.
    std::array<engine::Ref<Food>, 2> handItems;
    engine::Signal<> OnTakeFood;
    engine::Signal<> OnRemoveFood;
    // Hand anchors; a held item is a child of its anchor.
    std::array<engine::Ref<engine::GameObject>, 2> hands;
    // The bubble frame above the clerk, and the pictures of the full-hands and busy bubbles.
    engine::Ref<engine::GameObject> bubble;
    std::array<std::string, 2> bubbleObject{"bubble_fullhand", "bubble_busy"};
    engine::Ref<engine::GameObject> fxBoostSpeed;
    double greetClipLength = 1.0;  // seconds the greeting locks other animations
    // One body picture per dress theme; the worn outfit's value / 2 picks the entry.
    std::vector<std::string> skins{"clerk"};
    engine::Ref<engine::GameObject> spineTransform;  // the body, turned to face the walk
    engine::Ref<engine::NavAgent> navAgent;
    float designUnit = 1;                     // world units of one design unit
    float moveSpeedBase = kDefaultMoveSpeed;  // world units per second once set up
    double greetTimeStamp = -1e9;             // game seconds when the last greeting started
    bool shouldWarp = true;

    // Task ring.
    bool CanAddCommand() override;
    bool AddCommand(std::unique_ptr<Command> command) override;
    bool CanPopCommand() override;
    std::unique_ptr<Command> PopCommand() override;
    void PlayAnimation(const std::string& animName, bool isFlip) override;

    // Hands.
    bool CanHoldItem() const;
    // Puts the item into the first free hand (left before right); callers check CanHoldItem.
    void TakeItem(Food& item);
    bool HaveItem(int item) const;
    // Empties the first hand (left before right) holding `item` and returns that object to its
    // pool; nothing when no hand holds it.
    void RemoveItem(int item);
    // The player throws away what hand `index` holds (refused, with feedback, when the item may
    // not be thrown).
    void ThrowItem(int index);
    void ShowItems();
    void HideItems();
    void ThrowBubble(BubbleType type, int itemId);
    // The item id in hand `index`, 0 when empty.
    int ItemIn(int index) const;

    // Speed the clerk walks at now, world units per second: the base, doubled by the speed boost.
    float BoostedSpeed() const;
    bool speedBoosted() const;
    // Bubbles on show now, oldest first.
    struct ShownBubble {
        BubbleType type;
        int itemId;
        std::uint64_t serial = 0;  // which call shows it
    };
    const std::vector<ShownBubble>& shownBubbles() const { return bubbles_; }
    const std::string& lastAnimation() const { return lastAnimation_; }
    bool taskLoopRunning() const { return loopRunning(); }

    // IReceptionClerk
    bool CanTakeCommand() const override;
    engine::Vec3 Position() const override;
    void Greet(bool isFlip) override;

    void Handle(const Message& message) override;
    void HashState(engine::StateHasher& hasher) const override;

protected:
    int CommandCapacity() const override { return commandLength * commandRatio; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCommandDropped(const Command& command) override;

private:
    // Set-up on activation: ring, agent, body, base speed (once), hands, skin.
    void SetUp();
    void ApplySkin();
    void Subscribe();
    void OnGameStart(const Message& message);
    void OnGamePlay();
    void OnGameEnd();

    // Tag numbering of the queued jobs' stations.
    void ResetQueuedTags();
    void NumberQueuedTags(int count);
    bool RingHasRoom() const;

    // Facing: the body mirrored (looking to +x) or not; hand anchors follow.
    void SetFacing(bool mirrored);
    void UpdateFacing(engine::NavAgent& agent);
    void SnapToCorner(engine::NavAgent& agent);
    // 2 with the speed boost chosen for the level, else 1.
    float SpeedMultiplier() const;
    void ApplySpeed();

    // What hand `index` really holds: the recorded item while it is alive, not pooled and still
    // under that hand's anchor; null otherwise.
    Food* Held(int index) const;
    void ForgetStaleItems();
    void UpdateHandParameters();
    engine::Routine RefusedThrow();
    void ResumeTaskAnimation();

    bool ConditionsContain(int condition) const;
    engine::Routine ShowBubble(BubbleType type, int itemId, std::uint64_t serial);
    engine::Ref<engine::GameObject> MakeBubblePicture(const std::string& sprite, BubbleType type);

    std::vector<engine::Connection> subscriptions_;
    std::vector<ShownBubble> bubbles_;
    std::string lastAnimation_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::SpriteRenderer> bodySprite_;
    std::array<float, 2> handOffsets_{0, 0};  // anchors' unmirrored local x, world units
    std::vector<std::int32_t> conditions_;    // the level's, as the start message gave them
    bool haveConditions_ = false;
    bool baseSpeedTaken_ = false;
    bool mirrored_ = false;
    int stopHolds_ = 0;  // refused throws still holding the clerk on the spot
    std::uint64_t nextBubble_ = 0;
    engine::Micros greetMicros_ = 0;
    bool greeted_ = false;
    bool gameStarted_ = false;
    bool gameEnded_ = false;
};

}  // namespace velmora

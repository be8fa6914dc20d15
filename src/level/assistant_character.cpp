// The clerk's task ring and its station tags, set-up, the level's messages, animation, facing,
// the snap onto path corners and walking speed.
#include "level/assistant_character.hpp"

#include <algorithm>
#include <cmath>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/settings/settings.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/animate_command.hpp"
#include "level/character_walk.hpp"
#include "level/command_index_tag.hpp"
#include "level/food.hpp"
#include "level/null_command.hpp"

namespace velmora {

namespace {

constexpr const char* kFemaleSkinKey = "skin_current_female";
constexpr const char* kMaleSkinKey = "skin_current_male";
constexpr int kFemaleSkinDefault = 1;
constexpr int kMaleSkinDefault = 0;

float Distance(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// ---- Task ring ----

bool AssistantCharacter::RingHasRoom() const {
    const int slots = capacity();
    if (slots == 0) {
        return true;  // the ring is made empty on first use
    }
    // Two neighbouring slots must be free: the one at lastIndex(), which AddCommand tests, and the
    // one after it, since Greet adds two commands in a row. With 3 slots and lastIndex() at 2,
    // slots 2 and 0 are checked.
    return !commandAt(lastIndex()) && !commandAt((lastIndex() + 1) % slots);
}

bool AssistantCharacter::CanAddCommand() {
    return RingHasRoom();
}

bool AssistantCharacter::AddCommand(std::unique_ptr<Command> command) {
    if (!command) {
        return false;
    }
    // This is looser than RingHasRoom, as one free slot is enough. A refused command is destroyed
    // on return, because the unique_ptr was passed by value; callers must not keep a raw pointer
    // to it.
    if (Slot(lastIndex())) {
        OnCommandDropped(*command);
        return false;
    }
    CharacterBase::AddCommand(std::move(command));
    // Numbers are rebuilt from scratch after each addition. A tagged active command shows 1 and
    // the queue goes on from 2; if the active command has no tag, or there is none, the queue
    // starts at 1.
    ResetQueuedTags();
    int count = 0;
    if (Command* active = activeCommand(); active && active->tag) {
        active->tag->ShowTag(1);
        count = 1;
    }
    NumberQueuedTags(count);
    return true;
}

bool AssistantCharacter::CanPopCommand() {
    return CharacterBase::CanPopCommand();
}

std::unique_ptr<Command> AssistantCharacter::PopCommand() {
    if (!CanPopCommand()) {
        return nullptr;
    }
    // The station just reached no longer waits for the clerk; the job being taken out counts as
    // the first of the queue.
    if (Command* active = activeCommand(); active && active->tag) {
        active->tag->HideTag();
    }
    // Renumbering comes before the base takes the command out, so the job about to be popped is
    // still in the ring and is counted. Calling the base first would give its number to the next
    // job.
    ResetQueuedTags();
    NumberQueuedTags(0);
    return CharacterBase::PopCommand();
}

void AssistantCharacter::OnCommandDropped(const Command& command) {
    // Stations ask first; the one that does not (a refill point's second job) may lose a job by
    // design, which is no error.
    engine::Log::Debug(gameObject().name(), ": ring full, dropped ",
                       command.name.empty() ? "a command" : command.name);
}

void AssistantCharacter::ResetQueuedTags() {
    for (int slot = 0; slot < capacity(); ++slot) {
        if (const Command* queued = commandAt(slot); queued && queued->tag) {
            queued->tag->ResetTag();
        }
    }
}

// `count` is the last number already in use. The walk starts at firstIndex() and wraps round, so
// with 4 slots and firstIndex() at 3 it visits 3, 0, 1, 2. Commands without a tag use up no
// number, and an empty ring skips the loop and with it the modulo by zero.
void AssistantCharacter::NumberQueuedTags(int count) {
    const int slots = capacity();
    for (int step = 0; step < slots; ++step) {
        const Command* queued = commandAt((firstIndex() + step) % slots);
        if (queued && queued->tag) {
            queued->tag->ShowTag(++count);
        }
    }
}

// ---- Set-up and messages ----

void AssistantCharacter::OnEnable() {
    Subscribe();
    SetUp();
    // The task loop belongs to the level's play: it starts with the level, not with the object
    // (the base would start one here), and comes back only if play is already on.
    if (gameStarted_ && !gameEnded_) {
        RestartPlayerLoop();
    }
}

void AssistantCharacter::OnDisable() {
    subscriptions_.clear();
    CharacterBase::OnDisable();
}

void AssistantCharacter::Subscribe() {
    // Old entries are let go before new ones are taken, so the list holds one per message type
    // however often the object is enabled.
    subscriptions_.clear();
    MessageManager* bus = MessageManager::instance(engine());
    if (!bus) {
        return;
    }
    for (VekMessageType type :
         {VekMessageType::OnGameStart, VekMessageType::OnGamePlay, VekMessageType::OnGameEnd,
          VekMessageType::OnWinGame, VekMessageType::OnLoseGame}) {
        subscriptions_.push_back(bus->Subscribe(type, this));
    }
}

// Runs on each activation and so has to be repeatable: queued commands are dropped and the agent
// is looked up again, while animator, body and sprite are searched for only if not yet set. The
// order matters, because the animator leads to the body, the body to its sprite, and SetFacing and
// ApplySkin write to that sprite.
void AssistantCharacter::SetUp() {
    ClearCommands();
    navAgent = engine::Ref<engine::NavAgent>(gameObject().GetComponent<engine::NavAgent>());
    if (engine::NavAgent* agent = navAgent.get()) {
        KeepDestination(*agent);
    }
    if (!animator_) {
        animator_ = engine::Ref<engine::Animator>(
            gameObject().GetComponentInChildren<engine::Animator>(true));
    }
    if (!spineTransform) {
        if (engine::Animator* animator = animator_.get()) {
            spineTransform = engine::Ref<engine::GameObject>(animator->gameObject());
        }
    }
    if (engine::GameObject* body = spineTransform.get(); body && !bodySprite_) {
        bodySprite_ =
            engine::Ref<engine::SpriteRenderer>(body->GetComponent<engine::SpriteRenderer>());
    }
    for (int hand = 0; hand < 2; ++hand) {
        if (engine::GameObject* anchor = hands[static_cast<size_t>(hand)].get()) {
            // The absolute value makes the offset independent of the current facing: an anchor at
            // x 12 or -12 gives -12 for the left hand and 12 for the right. Without it, an
            // activation while mirrored would record the hands swapped.
            handOffsets_[static_cast<size_t>(hand)] =
                std::fabs(anchor->transform().localPosition().x) * (hand == kLeft ? -1.0f : 1.0f);
        }
    }
    SetFacing(mirrored_);
    // The base speed is taken once: a later activation must not compound the pass-helper bonus
    // or a boost already applied to the agent.
    if (!baseSpeedTaken_) {
        baseSpeedTaken_ = true;
        int speedMult = 0;
        if (const PassHelperController* helper = PassHelperController::Instance(engine())) {
            const DataController* data = DataController::Instance(engine());
            const int lost = data && data->gameData ? data->gameData->lostCount : 0;
            if (const HelperData* entry = helper->GetHelperData(lost)) {
                speedMult = entry->speedMult;
            }
        }
        const float agentSpeed = navAgent ? navAgent->speed : kDefaultMoveSpeed * designUnit;
        // The bonus is a percentage: speedMult 20 on an agent speed of 100 gives a base of 120.
        // With no helper data it is 0 and the speed stays as it was.
        moveSpeedBase = agentSpeed * (1.0f + static_cast<float>(speedMult) / 100.0f);
    }
    ForgetStaleItems();
    UpdateHandParameters();
    ApplySkin();
}

void AssistantCharacter::ApplySkin() {
    const bool female = gameObject().tag() == kClerkTag;
    const int value = engine().settings().GetInt(female ? kFemaleSkinKey : kMaleSkinKey,
                                                 female ? kFemaleSkinDefault : kMaleSkinDefault);
    // Two neighbouring stored values share one entry through integer division: 4 and 5 both give
    // entry 2. The defaults 1 and 0 both give entry 0.
    const int entry = value / 2;
    if (skins.empty()) {
        return;
    }
    // An entry outside the list falls back to the first skin: a stored 9 with three skins asks for
    // entry 4 and gets 0. The empty list has been ruled out above, so index 0 exists.
    const size_t pick =
        entry >= 0 && static_cast<size_t>(entry) < skins.size() ? static_cast<size_t>(entry) : 0;
    if (engine::SpriteRenderer* sprite = bodySprite_.get()) {
        sprite->sprite = skins[pick];
    }
}

void AssistantCharacter::Handle(const Message& message) {
    switch (message.type) {
        case VekMessageType::OnGameStart:
            OnGameStart(message);
            break;
        case VekMessageType::OnGamePlay:
            OnGamePlay();
            break;
        case VekMessageType::OnGameEnd:
            OnGameEnd();
            break;
        case VekMessageType::OnWinGame:
        case VekMessageType::OnLoseGame:
            // The result pose is never held back by a greeting.
            greeted_ = false;
            PlayAnimation(message.type == VekMessageType::OnWinGame ? WIN : LOSE, mirrored_);
            break;
        default:
            break;
    }
}

void AssistantCharacter::OnGameStart(const Message& message) {
    if (gameEnded_) {
        return;  // the level is over; the clerk stays as it ended
    }
    // A start message without data leaves conditions received earlier in place.
    if (message.hasData()) {
        conditions_ = message.Conditions();
        haveConditions_ = true;
    }
    // OnEnable also reads this flag, so that re-enabling the clerk during play brings the task
    // loop back.
    gameStarted_ = true;
    RestartPlayerLoop();
}

void AssistantCharacter::OnGamePlay() {
    if (!gameEnded_) {
        ApplySpeed();
    }
}

void AssistantCharacter::OnGameEnd() {
    if (gameEnded_) {
        return;
    }
    // The flag is set first and makes a repeated end message do nothing. It also stops
    // OnGameStart, OnGamePlay and OnEnable from setting the clerk going again.
    gameEnded_ = true;
    StopPlayerLoop();
    // Tags are reached through their commands, so they have to be hidden before the commands are
    // cleared; otherwise their numbers would be left showing. The active command is held apart
    // from the ring and needs its own hide and clear.
    for (int slot = 0; slot < capacity(); ++slot) {
        if (const Command* queued = commandAt(slot); queued && queued->tag) {
            queued->tag->HideTag();
        }
    }
    if (Command* active = activeCommand(); active && active->tag) {
        active->tag->HideTag();
    }
    ClearCommands();
    ClearActiveCommand();
    if (engine::NavAgent* agent = navAgent.get()) {
        agent->ResetPath();
    }
}

// ---- Speed ----

float AssistantCharacter::SpeedMultiplier() const {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    if (levels && std::find(levels->boosts.begin(), levels->boosts.end(), BoostType::MoveSpeed) !=
                      levels->boosts.end()) {
        return 2;
    }
    return 1;
}

float AssistantCharacter::BoostedSpeed() const {
    // A base of 120 gives 120, or 240 with the boost, which is also the upper bound. std::clamp
    // needs bounds in order, so moveSpeedBase must not be negative.
    return std::clamp(moveSpeedBase * SpeedMultiplier(), 0.0f, 2 * moveSpeedBase);
}

bool AssistantCharacter::speedBoosted() const {
    return SpeedMultiplier() > 1;
}

// The boost is looked up at the time of the call, so a change to the level's boosts or to
// stopHolds_ reaches the agent with the next call.
void AssistantCharacter::ApplySpeed() {
    if (engine::NavAgent* agent = navAgent.get()) {
        // A held stop outranks the boost: the agent gets speed 0 while its path is left alone, and
        // the boost effect still follows the boost.
        agent->speed = stopHolds_ > 0 ? 0.0f : BoostedSpeed();
    }
    if (engine::GameObject* fx = fxBoostSpeed.get()) {
        fx->SetActive(speedBoosted());
    }
}

// ---- Animation and facing ----

void AssistantCharacter::PlayAnimation(const std::string& animName, bool isFlip) {
    const engine::Micros now = time().gameMicros();
    if (gameObject().tag() == kClerkTag) {
        // During the greeting a refused request is dropped whole, its facing included. Another
        // GREET is refused too, so it cannot restart the clip's time.
        if (greeted_ && now - greetMicros_ < engine::SecondsToMicros(greetClipLength) &&
            animName != RUN) {
            return;  // a greeting is not cut short, except by walking
        }
        if (animName == GREET) {
            greeted_ = true;
            greetMicros_ = now;
            greetTimeStamp = time().time();
        }
    }
    SetFacing(isFlip);
    lastAnimation_ = animName;
    if (engine::Animator* animator = animator_.get()) {
        animator->Play(animName);
    }
}

void AssistantCharacter::SetFacing(bool mirrored) {
    mirrored_ = mirrored;
    if (engine::SpriteRenderer* sprite = bodySprite_.get()) {
        sprite->flipX = mirrored;
    }
    for (int hand = 0; hand < 2; ++hand) {
        if (engine::GameObject* anchor = hands[static_cast<size_t>(hand)].get()) {
            engine::Vec3 at = anchor->transform().localPosition();
            // The position is derived from the stored offset rather than from the current x, so
            // repeated calls with the same facing change nothing. A left hand stored at -12 sits
            // at 12 when mirrored.
            at.x = handOffsets_[static_cast<size_t>(hand)] * (mirrored ? -1.0f : 1.0f);
            anchor->transform().SetLocalPosition(at);
        }
    }
}

void AssistantCharacter::Update() {
    engine::NavAgent* agent = navAgent.get();
    if (!agent || !agent->hasDestination()) {
        return;
    }
    // Facing is handled first, while velocity and steering target still belong to the position
    // before a possible warp.
    UpdateFacing(*agent);
    SnapToCorner(*agent);
}

void AssistantCharacter::UpdateFacing(engine::NavAgent& agent) {
    // This close to the target the facing is left as it is, so small movements there do not turn
    // the clerk.
    if (Distance(agent.position(), agent.steeringTarget()) < kFacingDistance * designUnit) {
        return;
    }
    // The picture is mirrored for movement towards positive x. With no sideways movement the last
    // facing is kept.
    const float vx = agent.velocity().x;
    if (vx > 0) {
        SetFacing(true);
    } else if (vx < 0) {
        SetFacing(false);
    }
}

void AssistantCharacter::SnapToCorner(engine::NavAgent& agent) {
    const engine::Vec2 corner = agent.steeringTarget();
    if (Distance(agent.position(), corner) >= kSnapDistance * designUnit) {
        // shouldWarp is a latch, set while the corner is still far and spent by one warp. Without
        // it the agent would be warped and given its path anew on each update spent near the
        // corner.
        shouldWarp = true;
        return;
    }
    if (!shouldWarp) {
        return;
    }
    shouldWarp = false;
    // The destination is read before the warp and set again after it, so the walk goes on from the
    // corner to the same goal whatever Warp does to the path.
    const engine::Vec2 destination = agent.destination();
    agent.Warp(corner);
    agent.SetDestination(destination);
}

// ---- The desk ----

bool AssistantCharacter::CanTakeCommand() const {
    return RingHasRoom();
}

engine::Vec3 AssistantCharacter::Position() const {
    return transform().position();
}

void AssistantCharacter::Greet(bool isFlip) {
    // One frame's pause first, so that the greeting starts once the clerk has stopped.
    AddCommand(std::make_unique<NullCommand>());
    // The pause and the greeting take two slots, so callers should have had true from
    // CanTakeCommand first.
    AddCommand(std::make_unique<AnimateCommand>(GREET, isFlip, greetClipLength));
}

void AssistantCharacter::HashState(engine::StateHasher& hasher) const {
    CharacterBase::HashState(hasher);
    hasher.Int(ItemIn(kLeft)).Int(ItemIn(kRight));
    hasher.Real(moveSpeedBase).Real(navAgent ? navAgent->speed : 0.0f);
    hasher.Bool(mirrored_).Int(stopHolds_).Text(lastAnimation_);
    // Both flags share one word: 1 for started, 2 for ended, 3 for both.
    hasher.Word((gameStarted_ ? 1u : 0u) | (gameEnded_ ? 2u : 0u));
    // The count goes in ahead of the entries, so the length of the list is part of the hash as
    // well.
    hasher.Int(static_cast<std::int64_t>(bubbles_.size()));
    for (const ShownBubble& shown : bubbles_) {
        hasher.Int(static_cast<std::int64_t>(shown.type)).Int(shown.itemId);
    }
}

}  // namespace velmora

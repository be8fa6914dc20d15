#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "data/customer_data.hpp"
#include "engine/math/vec.hpp"
#include "engine/nav/trigger_listener.hpp"
#include "engine/routine/routine.hpp"
#include "engine/time/date_time.hpp"
#include "level/character_base.hpp"
#include "level/customer_state.hpp"
#include "level/guest_hook.hpp"
#include "level/i_customer_spawner.hpp"
#include "level/i_level_counters.hpp"
#include "level/i_waiting_character.hpp"
#include "level/role_ref.hpp"
#include "level/round_clock_controller.hpp"

namespace velmora {

// What a guest needs to know of the level it plays in; the spawner fills it in.
struct CustomerLevelRules {
    int hotel = 0;
    int level = 0;
    int objectiveId = -1;      // 0 coins, 1 likes, 2 happy guests, 3 served guests
    float greenTimePlus = 0;   // seconds the pass helper adds to each wait's first phase
    float coinMultiplier = 1;  // the rooms' coin multiplier
    float designUnit = 1;      // world units of one design unit (the layout's)
};

// One guest of a level: walks its route of commands, waits with a three-phase patience clock
// wherever it must be served, keeps the moods behind the level's like and happy counters, pays
// its room at check-out, and shows its own feedback (clocks, coin number, effects, icons flown
// to the objective counter).
class CustomerController : public CharacterBase,
                           public IWaitingCharacter,
                           public IMessageHandle,
                           public engine::TriggerListener {
public:
    static constexpr const char* TALK = "Talk";
    static constexpr const char* CALL = "Call";
    static constexpr const char* LEAVE = "Leave";
    static constexpr const char* BORED = "Bored";
    static constexpr const char* MAD = "Mad";
    static constexpr const char* LIKE = "Like";
    static constexpr const char* CHECKIN_TAG = "WaitPointIn";
    static constexpr const char* CHECKOUT_TAG = "WaitPointOut";
    // A first phase above half the largest float means the guest has no patience clock.
    static constexpr float kNoPatience = 1.7014117e38f;
    static constexpr double kMadSeconds = 1.5;     // game time the guest stays mad before going on
    static constexpr double kEffectSeconds = 2;    // how long an effect stays
    static constexpr double kFlightSeconds = 0.5;  // an objective icon's flight, game time

    enum class Objective : int { Coin = 0, Like = 1, Happy = 2, Served = 3 };

    CustomerData customerData;  // the guest's entry of the level (its room, orders and stops)
    CustomerState state = CustomerState::Start;
    engine::Ref<engine::GameObject> target;  // what the guest waits at and faces
    int roomCheckoutReward = 0;              // coins paid at check-out
    int preCheckInCompleted = 0;
    bool isHappy = true;      // false for good once a wait of the stay left its first phase
    bool isLike = true;       // the current wait is still in its first phase
    float timeEslapse = 0;    // seconds of the current wait (shown; counted in microseconds)
    float subTimeElapse = 0;  // progress of the secondary clock
    WaitTimes waitTimes{};    // the current wait's phases in seconds, zeros when not waiting
    bool IsWaiting = false;

    GuestHook<CustomerController> onCompletedAnimTimeOut;
    GuestHook<CustomerController> onWaitTimeOut;

    CustomerLevelRules rules;
    RoleRef<ILevelCounters> counters;
    RoleRef<ICustomerSpawner> spawner;

    // Scene parts (any may be empty).
    engine::Ref<engine::GameObject> body;  // turned to face left or right, hidden inside
    engine::Ref<RoundClockController> clockFront;
    engine::Ref<RoundClockController> clockBack;
    engine::Ref<engine::GameObject> happyStatus;
    engine::Ref<engine::GameObject> coinTextObj;
    engine::Ref<engine::GameObject> coinBoost;
    engine::Ref<engine::GameObject> activeProp;
    // Makes the icon of item `id` as a child of `parent`, for SpawnProductById.
    std::function<engine::GameObject*(int id, engine::GameObject& parent)> productIcons;
    // Where the level shows its objective counter, in world units; none: no icon flies.
    std::function<engine::Vec3()> objectiveTarget;
    // Called when an icon lands on the objective counter (it shakes).
    std::function<void()> onObjectiveIconLanded;

    std::string bubbleUpClip = "order_pop";
    std::string bubbleDownClip = "bubble_down";
    std::string successOrderClip = "like";
    std::string coinGainClip = "coin";
    std::string customerHappy = "guest_happy";
    std::string customerAngry = "guest_angry";

    // Served where it waited; `delay` is milliseconds of real time before the route goes on.
    // Does nothing (returns false) unless a wait is being served: a second call, a guest whose
    // patience ran out, or a level that ended.
    bool StopWaiting(int delay);
    // The candy: the current wait starts over in its first phase and the guest likes it again.
    // Nothing for a guest that is not waiting.
    void ResetWaitClock();
    void ChangeClockType(bool isFront);
    void SpawnProductById(int id);
    void SpawnCoinEffect(int amount);
    void SpawnLikeEffect();
    void SpawnHappyEffect();
    void SpawnThankEffect();
    void SpawnTargetProp(int index);
    void GoInside(bool isInside, bool hasRestAnim);
    void SetCustomerActive(bool active);
    void TintColor(engine::Color color, float alphaMask);
    void InitSubClock(RoundClockController& clockTemplate);
    void FillSubClock(float maxAmount, float step);
    void UpdateHappyStatus(bool status);
    void PlayAnimation(const std::string& anim, bool isFlip) override;

    // IWaitingCharacter
    void SetWaitTarget(engine::Ref<engine::GameObject> waitAt) override { target = waitAt; }
    void DoWait(const WaitTimes& times) override;
    bool IsWaitDone() const override;
    bool conditionWait() const override { return conditionWait_; }
    void SetConditionWait(bool done) override { conditionWait_ = done; }

    void Handle(const Message& message) override;
    void OnTriggerEnter(const engine::TriggerZone& zone) override;

    // Patience ran out in the current wait: stations serving a line head skip this guest.
    bool isTimedOut() const { return timedOut_; }
    bool gameEnded() const { return gameEnded_; }
    bool happyMarkerShown() const { return markerShown_; }
    bool coinBoostShown() const { return coinBoosted_; }
    RoundClockController* clock() const { return clock_.get(); }
    RoundClockController* subClock() const { return subClock_.get(); }
    const std::string& lastAnimation() const { return lastAnimation_; }
    engine::Color tint() const { return tint_; }
    float alphaMask() const { return alphaMask_; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine WaitRoutine();
    engine::Routine Served(int delay, std::uint64_t waitNumber);
    engine::Routine FlyProp(engine::Ref<engine::GameObject> prop, engine::Vec3 from,
                            engine::Vec3 to);
    engine::Routine RestLater(bool isInside);
    engine::Routine HideCoinText();
    void TimeOut();
    void StopWaitRoutine();
    void ApplyCoinBoostLook();
    void FaceTarget();
    void PlaySound(const std::string& clip);
    void SpawnEffect(const char* name, double seconds);
    void Count(void (ILevelCounters::*add)(int), int amount);
    bool NeverRunsOutOfPatience() const;
    void RemoveActiveProp();

    bool conditionWait_ = false;
    bool waitActive_ = false;  // a wait that serving can end
    bool timedOut_ = false;
    bool gameEnded_ = false;
    bool markerShown_ = false;
    bool coinBoosted_ = false;
    engine::Micros elapsed_ = 0;  // the current wait, game time
    std::uint64_t waitNumber_ = 0;
    std::uint64_t waitSerial_ = 0;  // the wait command the current wait belongs to
    engine::RoutineId waitRoutine_ = 0;
    engine::Ref<RoundClockController> clock_;
    engine::Ref<RoundClockController> subClock_;
    std::string lastAnimation_;
    engine::Color tint_ = engine::Color::White();
    float alphaMask_ = 0;
    std::vector<engine::Ref<engine::GameObject>> flying_;
};

}  // namespace velmora

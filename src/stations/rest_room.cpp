// A guest room's life outside the stay: the level's messages, the player's tap in each of the
// room's states, a guest taking the room, the highlight and the door, and what the driver reads.
#include "stations/rest_room.hpp"

#include <algorithm>
#include <cmath>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "data/room_data.hpp"
#include "engine/anim/animator.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/move_command.hpp"
#include "level/order_command.hpp"
#include "level/product_factory.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/i_pre_order_machine.hpp"

namespace velmora {

namespace {

// Real time between taking the room and the guest setting off for it.
constexpr double kTakeRoomSeconds = 0.15;
// Real seconds after a guest's angry exit at the pre-order station that the room waits for the
// station to send it on.
constexpr double kSentOnSeconds = 0.25;

// The value of a per-level array at `level` (1-based), clamped to the array; 0 when it is empty.
template <class T>
T AtLevel(const std::vector<T>& values, int level) {
    if (values.empty()) {
        return T{};
    }
    const int index = std::clamp(level - 1, 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

const char* RoomStateName(RoomState state) {
    switch (state) {
        case RoomState::Idle:
            return "Idle";
        case RoomState::Occupied:
            return "Occupied";
        case RoomState::Dirt:
            return "Dirt";
    }
    return "Unknown";
}

void RestRoom::OnEnable() {
    MachineBase::OnEnable();
    // Rooms have no unlock of their own: every room of the layout takes part.
    state = RoomState::Idle;
    ShowFocusEffect(false);
    CloseDoor(false);
    if (engine::GameObject* dirt = trash.get()) {
        dirt->SetActive(false);
    }
}

void RestRoom::LateUpdate() {
    const int look = static_cast<int>(state);
    if (look == shownLook_ || gameObject().childCount() < 2) {
        return;
    }
    shownLook_ = look;
    if (auto* picture = gameObject().child(1).GetComponent<engine::SpriteRenderer>()) {
        picture->sprite = stateSprites.at(static_cast<std::size_t>(look));
    }
}

void RestRoom::OnGameStart() {
    // The room cleans in the housekeeping station's work time at that station's level.
    const auto* catalogue = HotelDataController::Instance(engine());
    const MachineData* cleaning = catalogue ? catalogue->GetMachineDataById(cleanRoomId) : nullptr;
    if (!cleaning || cleaning->workTimes.empty()) {
        LogContentErrorOnce(kNoCleaningStation, "its cleaning station is not in the catalogue");
        return;
    }
    auto* save = DataController::Instance(engine());
    const int level = save ? std::max(1, save->GetItemLevel(cleanRoomId)) : 1;
    workDurationBase = AtLevel(cleaning->workTimes, level);
    // Play may have been asked for before the start (the start screen sends it first).
    ComputeWorkDuration();
}

void RestRoom::OnGameEnd() {
    CommonGameEnd();  // every routine of the room stops where it is
    if (RoundClockController* face = clock.get()) {
        face->HideClock();
    }
    if (HotelProduct* picture = activeProp.get()) {
        picture->DisposeFood();
    }
    activeProp = {};
    if (engine::GameObject* effect = activeEffect.get()) {
        engine().Destroy(effect);
    }
    activeEffect = {};
    if (cleaning_) {
        if (AssistantCharacter* clerk = character.get()) {
            clerk->ShowItems();
        }
        cleaning_ = false;
    }
    sleeping_ = false;
    // A guest inside is seen again before it walks out with everyone else.
    if (CustomerController* guest = currentCustomer.get()) {
        guest->GoInside(false, hasRestAnim);
    }
}

void RestRoom::OnSelectRoom() {
    if (!isPlaying) {
        return;
    }
    switch (state) {
        case RoomState::Idle: {
            CustomerFactory* spawner = CustomerFactory::Instance(engine());
            if (CustomerController* guest = spawner ? spawner->ActiveCustomer() : nullptr) {
                TakeGuest(*guest);
            }
            return;
        }
        case RoomState::Occupied: {
            AssistantCharacter* clerk = character.get();
            if (currentActiveOrder <= 0 || !clerk || !clerk->CanAddCommand()) {
                return;
            }
            // The clerk serves from the corridor side, a little towards the middle of the floor.
            engine::Vec3 walkTo = TargetPosition();
            const float x = gameObject().transform().position().x;
            if (x != centerX) {
                walkTo.x -= (x > centerX ? 1.0f : -1.0f) * kServeShift * designUnit;
            }
            missingOrder_ = currentActiveOrder;
            engine::Ref<AssistantCharacter> weakClerk(*clerk);
            QueueWalkAndWork(
                walkTo,
                [weakClerk](std::int32_t item) {
                    const AssistantCharacter* holder = weakClerk.get();
                    return holder && holder->HaveItem(item);
                },
                currentActiveOrder);
            return;
        }
        case RoomState::Dirt: {
            AssistantCharacter* clerk = character.get();
            if (!clerk || !clerk->CanAddCommand()) {
                return;
            }
            engine::Ref<AssistantCharacter> weakClerk(*clerk);
            QueueWalkAndWork(
                TargetPosition(),
                [weakClerk](std::int32_t item) {
                    const AssistantCharacter* holder = weakClerk.get();
                    return holder && holder->HaveItem(item);
                },
                cleanItemId);
            return;
        }
    }
}

bool RestRoom::TakeGuest(CustomerController& guest) {
    // A guest whose patience ran out at the desk has given up: it takes no room.
    if (state != RoomState::Idle || guest.isTimedOut() || guest.gameEnded()) {
        return false;
    }
    StartRoutine(TakeRoom(engine::Ref<CustomerController>(guest)));
    return true;
}

engine::Routine RestRoom::TakeRoom(engine::Ref<CustomerController> weakGuest) {
    CustomerController& guest = *weakGuest;
    PlaySfx(takeRoomClip);
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        spawner->SetRoomFocusEffect(false);
    }
    state = RoomState::Occupied;
    CloseDoor(true);

    const int coins = CheckInReward() * CoinMultiplier();
    GameController* game = GameController::Instance(engine());
    if (game) {
        game->AddCoinGain(coins);
    }
    // Only the room the guest asked for counts it as served.
    if (id == guest.customerData.roomId) {
        if (game) {
            ++game->servedGain;
        }
        guest.SpawnTargetProp(static_cast<int>(CustomerController::Objective::Served));
    }
    guest.SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
    guest.SpawnCoinEffect(coins);
    guest.StopWaiting(0);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message::WithPosition(VekMessageType::OnCustomerCheckin,
                                               guest.gameObject().transform().position()));
    }

    co_await engine::wait::RealSeconds(kTakeRoomSeconds);
    if (!weakGuest) {
        FreeRoom();
        co_return;
    }
    if (weakGuest->customerData.preOrder <= 0) {
        weakGuest->state = CustomerState::Ordering;
    } else {
        weakGuest->state = CustomerState::PreOrder;
        CustomerFactory* spawner = CustomerFactory::Instance(engine());
        IPreOrderMachine* preOrder = spawner ? spawner->PreOrderMachine.get() : nullptr;
        if (preOrder) {
            preOrder->TakeCustomer(weakGuest->gameObject());
        } else {
            // The level sends guests to a pre-order station it does not have: go straight in.
            LogContentErrorOnce(kNoPreOrderStation,
                                "a guest visits a pre-order station the level lacks");
            weakGuest->state = CustomerState::Ordering;
        }
        // The station sets Ordering when it is done; a guest that goes frees the room again.
        const auto sentOnOrGone = [weakGuest] {
            const CustomerController* g = weakGuest.get();
            return !g || g->gameObject().destroyRequested() || g->gameEnded() ||
                   g->state == CustomerState::Ordering;
        };
        co_await engine::wait::Until(
            [weakGuest, sentOnOrGone] { return sentOnOrGone() || weakGuest->isTimedOut(); });
        if (!sentOnOrGone()) {
            // Out of patience there, the guest still comes once the station sends it on (the
            // garden does so a moment after the guest's angry exit); one the station keeps frees
            // the room.
            co_await engine::wait::Seconds(CustomerController::kMadSeconds);
            const engine::Micros until =
                time().realMicros() + engine::SecondsToMicros(kSentOnSeconds);
            co_await engine::wait::Until([this, until, sentOnOrGone] {
                return sentOnOrGone() || time().realMicros() >= until;
            });
        }
        if (!weakGuest || weakGuest->state != CustomerState::Ordering) {
            FreeRoom();
            co_return;
        }
    }
    weakGuest->AddCommand(std::make_unique<MoveCommand>(TargetPosition()));
    weakGuest->AddCommand(std::make_unique<OrderCommand>(*this));
}

void RestRoom::FreeRoom() {
    if (state == RoomState::Occupied) {
        state = RoomState::Idle;
    }
    currentCustomer = {};
    CloseDoor(false);
}

void RestRoom::ShowFocusEffect(bool visibility) {
    focusShown_ = visibility;
    if (engine::GameObject* highlight = fxRoom.get()) {
        if (visibility) {
            if (auto* sprite = highlight->GetComponent<engine::SpriteRenderer>()) {
                sprite->color = fxRoomColors[state == RoomState::Idle ? 0 : 1];
            }
        }
        highlight->SetActive(visibility);
    }
    if (engine::GameObject* arrow = arrowEffect.get()) {
        arrow->SetActive(visibility && state == RoomState::Idle);
    }
}

void RestRoom::CloseDoor(bool isClosing) {
    doorClosed_ = isClosing;
    if (engine::GameObject* knob = doorKnob.get()) {
        knob->SetActive(isClosing);
        if (isClosing) {
            if (auto* animator = knob->GetComponent<engine::Animator>()) {
                animator->Play("On");
            }
        }
    }
    if (engine::GameObject* closed = door.get()) {
        closed->SetActive(isClosing);
    }
}

int RestRoom::CheckInReward() const {
    const auto* catalogue = HotelDataController::Instance(engine());
    const RoomData* room = catalogue ? catalogue->GetRoomDataById(id) : nullptr;
    return room ? AtLevel(room->checkInRewards, ItemLevel()) : 0;
}

int RestRoom::CheckoutReward() const {
    const auto* catalogue = HotelDataController::Instance(engine());
    const RoomData* room = catalogue ? catalogue->GetRoomDataById(id) : nullptr;
    return room ? AtLevel(room->checkoutReward, ItemLevel()) : 0;
}

float RestRoom::OrdersWaitTime() const {
    const auto* catalogue = HotelDataController::Instance(engine());
    const RoomData* room = catalogue ? catalogue->GetRoomDataById(id) : nullptr;
    return room ? static_cast<float>(AtLevel(room->ordersWaitTime, ItemLevel())) : 0.0f;
}

engine::Vec3 RestRoom::EffectPosition(float dz) const {
    engine::Vec3 at = TargetPosition();
    at.y -= 0.75f * designUnit;  // up on the screen
    at.z += dz;
    return at;
}

engine::GameObject& RestRoom::SpawnEffect(const std::string& sprite, engine::Vec3 at,
                                          double seconds) {
    engine::GameObject& effect = gameObject().CreateChild(sprite);
    effect.transform().SetPosition(at);
    effect.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    engine::Ref<engine::GameObject> weak(effect);
    // The effect's own tween ends it, in game time; it goes with the room if the room goes first.
    engine()
        .system<engine::Tweens>()
        .Number(effect, 0, 1, seconds, [](float) {})
        .OnComplete([weak] {
            if (engine::GameObject* object = weak.get()) {
                object->engine().Destroy(object);
            }
        });
    return effect;
}

StationReport RestRoom::Report() const {
    StationReport report;
    report.kind = KindName();
    report.state = RoomStateName(state);
    report.order = currentActiveOrder;
    if (currentActiveOrder > 0) {
        report.orderWaited = static_cast<float>(engine::MicrosToSeconds(elapsed_));
        for (std::size_t i = 0; i < 3; ++i) {
            report.orderWaitTimes[i] = waitTimes[i];
        }
    }
    if (cleaning_ && workTotal_ > 0) {
        report.workFraction = std::clamp(
            static_cast<float>(static_cast<double>(workElapsed_) / static_cast<double>(workTotal_)),
            0.0f, 1.0f);
    }
    return report;
}

void RestRoom::HashState(engine::StateHasher& hasher) const {
    MachineBase::HashState(hasher);
    hasher.Int(static_cast<std::int32_t>(state)).Int(currentActiveOrder).Int(currentOrderIndex);
    hasher.Int(elapsed_).Int(workElapsed_);
    hasher.Word((doorClosed_ ? 1u : 0u) | (cleaning_ ? 2u : 0u) | (sleeping_ ? 4u : 0u) |
                (focusShown_ ? 8u : 0u));
}

}  // namespace velmora

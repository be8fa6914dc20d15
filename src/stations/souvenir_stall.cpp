#include "stations/souvenir_stall.hpp"

#include <algorithm>

#include "data/hotel_data_controller.hpp"
#include "data/ingredient_data.hpp"
#include "data/machine_data.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/game_controller.hpp"
#include "level/wait_command.hpp"
#include "stations/souvenir_refill_machine.hpp"

namespace velmora {

void SouvenirStall::OnEnable() {
    QueueStation::OnEnable();
    const MachineData* data = Initialise();
    if (isMachineUnlocked && data) {
        itemLeft = 0;  // the stall opens empty
        const int index = LevelIndex(data->count.size());
        if (index >= 0) {
            itemMax = std::max(0, data->count[static_cast<std::size_t>(index)]);
        }
        ShowStock();
    }
}

WaitTimes SouvenirStall::Patience(const CustomerController&) const {
    // The check-in line's patience.
    CustomerFactory* spawner = CustomerFactory::Instance(engine());
    if (!spawner) {
        return {CustomerController::kNoPatience, 0, 0};
    }
    return spawner->GetReceiptWaitCommand()->waitTimes;
}

void SouvenirStall::TakeCustomer(engine::GameObject& object) {
    auto* guest = object.GetComponent<CustomerController>();
    if (!guest) {
        return;
    }
    if (!gameObject().activeInHierarchy()) {
        ToCheckOut(*guest);
        return;
    }
    TakeGuest(object);
}

void SouvenirStall::ToCheckOut(CustomerController& guest) {
    guest.state = CustomerState::PreCheckOut;  // set before the spawner reads it
    if (CustomerFactory* spawner = CustomerFactory::Instance(engine())) {
        spawner->TakeCustomer(guest);
    }
}

void SouvenirStall::OnGuestWaitEnded(CustomerController& guest) {
    RemoveCustomerFromWaiting(guest.gameObject());
}

void SouvenirStall::OnGuestCompleted(CustomerController& guest) {
    QueueStation::OnGuestCompleted(guest);
    guest.state = CustomerState::PreCheckOut;
    // Listed once: the hook fires once per wait, but a guest must never join the line twice.
    const bool listed = std::any_of(
        pendingCheckOutCustomers.begin(), pendingCheckOutCustomers.end(),
        [&guest](const engine::Ref<CustomerController>& ref) { return ref.get() == &guest; });
    if (!listed) {
        pendingCheckOutCustomers.emplace_back(guest);
    }
}

void SouvenirStall::AfterHead() {
    // One guest per frame to the check-out line; guests gone meanwhile are dropped.
    while (!pendingCheckOutCustomers.empty()) {
        engine::Ref<CustomerController> next = pendingCheckOutCustomers.front();
        pendingCheckOutCustomers.erase(pendingCheckOutCustomers.begin());
        if (CustomerController* guest = next.get();
            guest && !guest->gameEnded() && !guest->gameObject().destroyRequested()) {
            ToCheckOut(*guest);
            return;
        }
    }
}

void SouvenirStall::Refill() {
    itemLeft = itemMax;
    ShowStock();
}

void SouvenirStall::ShowStock() {
    engine::GameObject* pictures = items.get();
    if (!pictures) {
        return;
    }
    for (std::size_t k = 0; k < pictures->childCount(); ++k) {
        pictures->child(k).SetActive(static_cast<int>(k) < itemLeft);
    }
}

bool SouvenirStall::CanProcessWork(std::int32_t) const {
    return itemLeft > 0 && !waitingCustomers.empty();
}

void SouvenirStall::OnSelectAfterOrderMachine() {
    if (CanAcceptTap() && !queueCustomers.empty()) {
        engine::Ref<SouvenirStall> weak(*this);
        QueueWalkAndWork(
            [weak](std::int32_t payload) {
                const SouvenirStall* stall = weak.get();
                return stall && stall->CanProcessWork(payload);
            },
            0);
    }
    if (SouvenirRefillMachine* point = refiller.get()) {
        point->OnSelectRefiller();
    }
}

void SouvenirStall::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

engine::Routine SouvenirStall::Step() {
    if (!CanProcessWork(0)) {
        workDone = true;  // no stock or nobody to sell to: the step ends at once, silently
        co_return;
    }
    servedInStep_ = false;
    PlayClerk(AssistantCharacter::WORK);
    co_await RunWorkClock(false);
    // The magic hat may have sold this step's item already: a step sells one item.
    if (!servedInStep_) {
        CompleteWork();
    }
    PlayClerk(CharacterBase::IDLE);
    workDone = true;
}

void SouvenirStall::CompleteWork() {
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    timeRemain = 0;
    if (waitingCustomers.empty() || itemLeft <= 0) {
        return;  // nobody to sell to, or nothing to sell: the stock never goes below 0
    }
    engine::GameObject* object = waitingCustomers.front().get();
    CustomerController* guest = object ? object->GetComponent<CustomerController>() : nullptr;
    // A guest out of patience, or not yet waiting, is neither served nor charged.
    if (!guest || !ServeAndHandOn(*guest, kServedDelayMs, {})) {
        return;
    }
    servedInStep_ = stepRunning();
    --itemLeft;
    ShowStock();
    int coins = 0;
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    if (const IngredientData* item = hotels ? hotels->GetIngredientById(itemId) : nullptr) {
        const int index = LevelIndex(item->golds.size());
        coins = index >= 0 ? item->golds[static_cast<std::size_t>(index)] : 0;
    }
    if (GameController* game = GameController::Instance(engine())) {
        game->AddCoinGain(coins);
    }
    guest->SpawnCoinEffect(coins);
    guest->SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
    guest->PlayAnimation(CustomerController::LIKE, false);
}

StationReport SouvenirStall::Report() const {
    StationReport report = MachineBase::Report();
    report.stock = itemLeft;
    report.capacity = itemMax;
    return report;
}

void SouvenirStall::HashState(engine::StateHasher& hasher) const {
    QueueStation::HashState(hasher);
    hasher.Int(itemLeft).Int(itemMax).Int(static_cast<int>(pendingCheckOutCustomers.size()));
}

}  // namespace velmora

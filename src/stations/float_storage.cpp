#include "stations/float_storage.hpp"

#include <algorithm>
#include <memory>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/dispose_command.hpp"
#include "level/food.hpp"
#include "level/food_factory.hpp"
#include "level/game_controller.hpp"
#include "level/move_command.hpp"
#include "level/product_factory.hpp"

namespace velmora {

void FloatStorage::OnEnable() {
    Initialise();
    QueueStation::OnEnable();
}

void FloatStorage::TakeCustomer(engine::GameObject& guest) {
    taking_ = true;
    const bool taken = TakeGuest(guest);
    taking_ = false;
    if (taken) {
        offsetQueue = -offsetQueue;
    }
}

engine::Vec3 FloatStorage::PlaceOffset(int index) const {
    if (taking_) {
        // Guest n (from 1) first walks ⌈n / 2⌉ design units to the side of its turn.
        const float k = static_cast<float>((index + 2) / 2);
        return {k * static_cast<float>(offsetQueue) * designUnit, 0, 0};
    }
    float side = 1;
    const engine::GameObject* centre = queueTarget.get();
    if (index >= 0 && static_cast<std::size_t>(index) < queueCustomers.size() && centre) {
        const engine::GameObject* guest = queueCustomers[static_cast<std::size_t>(index)].get();
        if (guest && guest->transform().position().x < centre->transform().position().x) {
            side = -1;
        }
    }
    const float i = static_cast<float>(index);
    // The rules' y points up, the world's down.
    return {side * designUnit + side * offSet.x * designUnit * i, -side * offSet.y * designUnit * i,
            side * offSet.z * i};
}

WaitTimes FloatStorage::Patience(const CustomerController&) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* desk = hotels ? hotels->GetMachineDataById(receiptTableId) : nullptr;
    if (!desk || desk->workTimes.empty()) {
        LogContentErrorOnce(3, "the reception desk has no work times in the catalogue");
        return {kYellowSeconds, kYellowSeconds, kRedSeconds};
    }
    DataController* data = DataController::Instance(engine());
    const int level = data ? data->GetItemLevel(receiptTableId) : 1;
    const int last = static_cast<int>(desk->workTimes.size()) - 1;
    return {desk->workTimes[static_cast<std::size_t>(std::clamp(level - 1, 0, last))],
            kYellowSeconds, kRedSeconds};
}

bool FloatStorage::HasWaitingCustomer(std::int32_t) const {
    return !waitingCustomers.empty();
}

void FloatStorage::OnSelectPostMachine() {
    if (!CanAcceptTap()) {
        return;
    }
    QueueWalkAndWork(OwnPrecheck(&FloatStorage::HasWaitingCustomer));
}

void FloatStorage::Work() {
    if (waitingCustomers.empty()) {
        workDone = true;  // nobody assigned: the step ends silently
        return;
    }
    workDone = false;
    PlayClerk(AssistantCharacter::WORK);
    StartWorkRoutine(Step());
}

engine::Routine FloatStorage::Step() {
    co_await RunWorkClock(false);
    Serve();
    workDone = true;
}

void FloatStorage::CompleteWork() {
    if (stepRunning()) {
        // The step ends at its next frame and serves the head then: one guest per step.
        PlayClerk(CharacterBase::IDLE);
        SetTimeRemain(0, true);
        return;
    }
    Serve();
}

void FloatStorage::Serve() {
    CustomerController* head = Head();
    if (!head) {
        return;  // the assigned guest is still walking to the queue: nobody is served
    }
    const engine::Ref<FloatStorage> self(this);
    if (!ServeAndHandOn(*head, kHandOnMs, [self](CustomerController& guest) {
            if (FloatStorage* station = self.get()) {
                station->SendOff(guest);
            }
        })) {
        return;  // out of patience: never served nor charged
    }
    RemoveCustomerFromWaiting(head->gameObject());
    head->state = CustomerState::Done;
    timeRemain = 0;
    ProductFactory* products = ProductFactory::Instance(engine());
    // The item's value is already doubled by the coin boost.
    const int coins = products ? products->GetFoodReward(itemId) : 0;
    if (GameController* game = GameController::Instance(engine())) {
        game->AddCoinGain(coins);
    }
    head->SpawnCoinEffect(coins);
    head->SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
    if (FoodFactory* foods = FoodFactory::Instance(engine())) {
        if (Food* carried = foods->SpawnFoodById(itemId, head->gameObject())) {
            // Half a design unit above the guest, just in front of it.
            carried->transform().SetLocalPosition({0, -0.5f * designUnit, -0.01f});
        }
    }
}

void FloatStorage::SendOff(CustomerController& guest) {
    const engine::GameObject* end = disposePos.get();
    guest.AddCommand(std::make_unique<MoveCommand>(end ? end->transform().position()
                                                       : guest.transform().position()));
    guest.AddCommand(std::make_unique<DisposeCommand>());
}

}  // namespace velmora

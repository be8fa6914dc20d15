#include "stations/flower_garden.hpp"

#include <algorithm>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/machine_data.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/game_controller.hpp"
#include "level/product_factory.hpp"

namespace velmora {

FlowerGarden::FlowerGarden() {
    itemId = 3600;
    offSet = {0.5f, 0, 0.01f};
}

void FlowerGarden::OnEnable() {
    QueueStation::OnEnable();
    Initialise();
}

WaitTimes FlowerGarden::Patience(const CustomerController&) const {
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const MachineData* desk = hotels ? hotels->GetMachineDataById(receiptTableId) : nullptr;
    if (!desk || desk->workTimes.empty()) {
        LogContentErrorOnce(1, "the reception desk has no work times in the catalogue");
        return {kYellowSeconds, kYellowSeconds, kRedSeconds};
    }
    DataController* data = DataController::Instance(engine());
    const int level = data ? data->GetItemLevel(receiptTableId) : 1;
    const int last = static_cast<int>(desk->workTimes.size()) - 1;
    return {desk->workTimes[static_cast<std::size_t>(std::clamp(level - 1, 0, last))],
            kYellowSeconds, kRedSeconds};
}

void FlowerGarden::TakeCustomer(engine::GameObject& guest) {
    TakeGuest(guest);
}

void FlowerGarden::OnGuestCompleted(CustomerController& guest) {
    QueueStation::OnGuestCompleted(guest);
    StartAsyncRoutine(ToRoom(engine::Ref<CustomerController>(guest)));
}

engine::Routine FlowerGarden::ToRoom(engine::Ref<CustomerController> guest) {
    co_await engine::wait::RealSeconds(kToRoomSeconds);
    if (CustomerController* customer = guest.get(); customer && !customer->gameEnded()) {
        customer->state = CustomerState::Ordering;  // the room takes over
    }
}

bool FlowerGarden::ServeHead(CustomerController& head) {
    if (head.state != CustomerState::PreOrder) {
        return true;  // not announced: it is on its way elsewhere
    }
    if (engine::GameObject* art = head.body.get()) {
        art->transform().SetLocalYaw(0);
    }
    return false;
}

bool FlowerGarden::HasWaitingCustomer(std::int32_t) const {
    return !waitingCustomers.empty();
}

void FlowerGarden::OnSelectPreMachine() {
    if (!CanAcceptTap()) {
        return;
    }
    engine::Ref<FlowerGarden> weak(*this);
    QueueWalkAndWork(
        [weak](std::int32_t payload) {
            const FlowerGarden* garden = weak.get();
            return garden && garden->HasWaitingCustomer(payload);
        },
        0);
}

void FlowerGarden::Work() {
    workDone = false;
    StartWorkRoutine(Step());
}

engine::Routine FlowerGarden::Step() {
    if (!HasWaitingCustomer(0)) {
        workDone = true;  // nobody to serve: the step ends at once, without feedback
        co_return;
    }
    servedInStep_ = false;
    PlayClerk(AssistantCharacter::WORK);
    co_await RunWorkClock(false);
    // The magic hat may have served this step's guest already: a step serves one guest.
    if (!servedInStep_) {
        CompleteWork();
    }
    PlayClerk(CharacterBase::IDLE);
    workDone = true;
}

void FlowerGarden::CompleteWork() {
    CustomerController* head = Head();
    if (!head) {
        return;  // a step for a guest still walking to the queue is wasted
    }
    if (timeRemain > 0) {
        PlayClerk(CharacterBase::IDLE);
    }
    timeRemain = 0;
    // A guest whose patience ran out is neither served nor charged; its hook moves it on.
    if (!ServeAndHandOn(*head, kServedDelayMs, {})) {
        return;
    }
    servedInStep_ = stepRunning();
    RemoveCustomerFromWaiting(head->gameObject());
    ProductFactory* products = ProductFactory::Instance(engine());
    const int coins = products ? products->GetFoodReward(itemId) : 0;  // doubled by DoubleCoin
    if (GameController* game = GameController::Instance(engine())) {
        game->AddCoinGain(coins);
    }
    head->SpawnCoinEffect(coins);
    head->SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
}

StationReport FlowerGarden::Report() const {
    StationReport report = MachineBase::Report();
    report.stock = static_cast<int>(queueCustomers.size());
    return report;
}

}  // namespace velmora

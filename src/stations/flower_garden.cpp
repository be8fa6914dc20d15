#include "stations/flower_garden.hpp"

#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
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
    return DeskPatience(receiptTableId, kYellowSeconds, kRedSeconds);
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
    QueueWalkAndWork(OwnPrecheck(&FlowerGarden::HasWaitingCustomer));
}

void FlowerGarden::Work() {
    // Nobody to serve (or nothing to sell): the step ends at once, without feedback.
    StartServeStep(HasWaitingCustomer(0));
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
    MarkServed();
    RemoveCustomerFromWaiting(head->gameObject());
    ProductFactory* products = ProductFactory::Instance(engine());
    PayGuest(*head, products ? products->GetFoodReward(itemId) : 0);  // doubled by DoubleCoin
}

StationReport FlowerGarden::Report() const {
    StationReport report = QueueStation::Report();
    report.stock = static_cast<int>(queueCustomers.size());
    return report;
}

}  // namespace velmora

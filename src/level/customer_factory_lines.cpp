// The reception's two lines: laying out the places every frame, showing what the guest at each
// head wants, and the player's taps on the lines (check-in and check-out).
#include <algorithm>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/engine.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"
#include "level/assistant_character.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "stations/i_after_check_out_machine.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

namespace {

// Design units around a line place searched for a walkable point.
constexpr float kSlotSearchRadius = 4;
// Depth between neighbouring places, so a guest further back is drawn behind.
constexpr float kSlotDepthStep = 0.01f;
// A destination closer than this (world units) to the place is already the place.
constexpr float kSamePlace = 0.01f;

bool Holds(const std::vector<engine::ObjectId>& list, engine::ObjectId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

engine::Routine CustomerFactory::LineUpdater() {
    while (true) {
        LayOutLine(lines.queueCustomers(), inSlots_, targetPos, slotStep);
        ShowHeadRequest(lines.queueCustomers(), lines.waitingCustomers(), lines.totalQueueIn, true);
        LayOutLine(lines.queueOutCustomers(), outSlots_, targetOutPos, slotOutStep);
        ShowHeadRequest(lines.queueOutCustomers(), lines.waitingOutCustomers(), lines.totalQueueOut,
                        false);
        co_await engine::wait::NextFrame();
    }
}

engine::Vec2 CustomerFactory::SlotPoint(LineSlots& slots, engine::Vec3 head, engine::Vec2 step,
                                        int index) {
    const engine::NavSystem& nav = engine().system<engine::NavSystem>();
    if (slots.meshVersion != nav.meshVersion() || slots.head != head || slots.step != step) {
        slots = LineSlots{head, step, nav.meshVersion(), {}};
    }
    // Each place is looked up on the floor once; standing guests then cost no query.
    while (static_cast<int>(slots.points.size()) <= index) {
        const engine::Vec2 raw = head.xy() + step * static_cast<float>(slots.points.size());
        slots.points.push_back(
            nav.NearestWalkablePoint(raw, kSlotSearchRadius * designUnit).value_or(raw));
    }
    return slots.points[static_cast<std::size_t>(index)];
}

void CustomerFactory::LayOutLine(const std::vector<engine::ObjectId>& line, LineSlots& slots,
                                 engine::Vec3 head, engine::Vec2 step) {
    for (int i = static_cast<int>(line.size()) - 1; i >= 0; --i) {
        CustomerController* guest = Guest(line[static_cast<std::size_t>(i)]);
        if (!guest) {
            continue;
        }
        engine::GameObject& object = guest->gameObject();
        // Only a changed place is handed to the agent: a guest standing in line plans nothing.
        if (auto* agent = object.GetComponent<engine::NavAgent>()) {
            const engine::Vec2 place = SlotPoint(slots, head, step, i);
            if (!agent->hasDestination() || (agent->destination() - place).Length() > kSamePlace) {
                agent->SetDestination(place);
            }
        }
        const float depth = head.z + kSlotDepthStep * static_cast<float>(i);
        engine::Vec3 at = object.transform().position();
        if (at.z != depth) {
            at.z = depth;
            object.transform().SetPosition(at);
        }
    }
}

void CustomerFactory::ShowHeadRequest(const std::vector<engine::ObjectId>& line,
                                      const std::vector<engine::ObjectId>& waiting, int& shown,
                                      bool checkIn) {
    if (shown != 0 || line.empty() || waiting.empty() || !Holds(line, waiting.front())) {
        return;
    }
    CustomerController* guest = Guest(waiting.front());
    if (!guest) {
        return;
    }
    shown = static_cast<int>(waiting.size());
    guest->ChangeClockType(true);
    guest->SpawnProductById(checkIn ? guest->customerData.roomId : kBillItem);
}

CustomerController* CustomerFactory::ActiveCustomer() const {
    if (!isRoomEffectActive) {
        return nullptr;
    }
    const auto head = lines.CheckInTapTarget([this](engine::ObjectId id) { return StateOf(id); });
    return head ? Guest(*head) : nullptr;
}

void CustomerFactory::SetRoomFocusEffect(bool visible) {
    for (const auto& ref : restRooms) {
        if (RestRoom* room = ref.get()) {
            room->ShowFocusEffect(visible);
        }
    }
    roomEffectMicros_ = time().gameMicros();
    isRoomEffectActive = visible;
}

bool CustomerFactory::AnyFreeRoom() const {
    return std::any_of(restRooms.begin(), restRooms.end(), [](const engine::Ref<RestRoom>& ref) {
        const RestRoom* room = ref.get();
        return room && room->state == RoomState::Idle;
    });
}

void CustomerFactory::OnSelectCheckInLine() {
    if (!lines.CheckInTapTarget([this](engine::ObjectId id) { return StateOf(id); })) {
        return;
    }
    // The player now picks a room; with none free the clerk says so.
    SetRoomFocusEffect(true);
    if (!AnyFreeRoom()) {
        if (AssistantCharacter* clerk = clerkCharacter.get()) {
            clerk->ThrowBubble(BubbleType::NOROOM, 0);
        }
    }
}

void CustomerFactory::OnSelectCheckOutLine() {
    const auto head = lines.CheckOutTapTarget([this](engine::ObjectId id) { return StateOf(id); });
    if (!head) {
        return;
    }
    if (CustomerController* guest = Guest(*head)) {
        StartRoutine(CheckOut(engine::Ref<CustomerController>(*guest)));
    }
}

engine::Routine CustomerFactory::CheckOut(engine::Ref<CustomerController> guest) {
    CustomerController* customer = guest.get();
    if (!customer) {
        co_return;
    }
    PlaySfx(guestCheckOutClip);
    RemoveCustomerFromWaiting(customer->gameObject());
    // Serving pays the room's reward; a guest whose patience has just run out pays nothing.
    if (!customer->StopWaiting(static_cast<int>(kCheckOutPauseMs))) {
        co_return;
    }
    customer->state = CustomerState::AfterCheckOut;
    customer->PlayAnimation(CustomerController::LEAVE, false);
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessage(Message::WithPosition(VekMessageType::OnCustomerCheckout,
                                               customer->gameObject().transform().position()));
    }
    co_await engine::wait::RealSeconds(kCheckOutSeconds);
    customer = guest.get();
    if (!customer || customer->gameEnded()) {
        co_return;
    }
    if (customer->customerData.postOrder > 0) {
        if (IAfterCheckOutMachine* station = AfterCheckOutMachine.get()) {
            station->TakeCustomer(customer->gameObject());
        }
    }
    RouteOut(*customer);
}

}  // namespace velmora

// The guest's part in the level around it: the level's messages, the line heads it walks into,
// and facing the way it walks.
#include <cmath>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/trigger_body.hpp"
#include "engine/nav/trigger_zone.hpp"
#include "engine/scene/game_object.hpp"
#include "level/body_facing.hpp"
#include "level/customer_controller.hpp"
#include "level/dispose_command.hpp"

namespace velmora {

namespace {

// Design units from the next path point within which a walking guest keeps its facing.
constexpr float kFacingDistance = 0.2f;

}  // namespace

void CustomerController::Handle(const Message& message) {
    if (message.type == VekMessageType::OnGamePlay) {
        ApplyCoinBoostLook();
        return;
    }
    if (message.type != VekMessageType::OnGameEnd || gameEnded_) {
        return;
    }
    // The level is over: nothing more is counted, whatever the wait had left.
    gameEnded_ = true;
    StopWaitRoutine();
    waitActive_ = false;
    IsWaiting = false;
    elapsed_ = 0;
    timeEslapse = 0;
    ClearCommands();
    ClearActiveCommand();
    waitTimes = {0, 0, 0};
    SetCustomerActive(true);
    if (ICustomerSpawner* owner = spawner.get()) {
        if (auto out = owner->GetMoveOutCommand(gameObject())) {
            AddCommand(std::move(out));
        }
    }
    AddCommand(std::make_unique<DisposeCommand>());
}

void CustomerController::OnTriggerEnter(const engine::TriggerZone& zone) {
    const bool head = (zone.tag == CHECKIN_TAG && state == CustomerState::PreCheckIn) ||
                      (zone.tag == CHECKOUT_TAG && state == CustomerState::PreCheckOut);
    if (!head) {
        return;
    }
    const ICustomerSpawner* owner = spawner.get();
    if (!IsWaitDone() || (owner && owner->GetQueueIndex(gameObject()) == 0)) {
        if (MessageManager* bus = MessageManager::instance(engine())) {
            bus->SendMessage(Message::WithPosition(VekMessageType::OnCustomerBecameFirst,
                                                   gameObject().transform().position()));
        }
    }
}

void CustomerController::Update() {
    if (IsWaiting) {
        return;
    }
    const auto* agent = gameObject().GetComponent<engine::NavAgent>();
    if (!agent || !agent->hasDestination() || agent->arrived()) {
        return;
    }
    const engine::Vec2 at = agent->position();
    const engine::Vec2 next = agent->steeringTarget();
    const engine::Vec2 d = next - at;
    if (std::sqrt(d.x * d.x + d.y * d.y) < kFacingDistance * rules.designUnit) {
        return;
    }
    engine::GameObject* turned = body ? body.get() : &gameObject();
    SetTurned(*turned, d.x > 0);
}

void CustomerController::SetCustomerActive(bool active) {
    if (auto* agent = gameObject().GetComponent<engine::NavAgent>()) {
        agent->SetEnabled(active);
    }
    if (auto* collider = gameObject().GetComponent<engine::TriggerBody>()) {
        collider->SetEnabled(active);
    }
}

}  // namespace velmora

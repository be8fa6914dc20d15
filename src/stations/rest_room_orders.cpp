// A guest's stay in its room: settling in, each order with its three-phase patience clock, the
// clerk serving it, the sleep after the last order, and the guest leaving for its next stop.
#include <algorithm>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/helper_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/assistant_character.hpp"
#include "level/body_facing.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/food_factory.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/order_factory.hpp"
#include "level/product_factory.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/i_after_order_machine.hpp"
#include "stations/rest_room.hpp"

namespace velmora {

namespace {

constexpr double kSettleSeconds = 1;           // a guest settling in before its first order
constexpr double kOrderDelaySeconds = 1;       // before each order is asked for
constexpr double kHurriedDelaySeconds = 0.05;  // the same for a first order set to start red
constexpr double kAfterOrderSeconds = 1;       // after an order, before the guest goes back in
constexpr double kMadSeconds = 0.66;           // the guest's anger after an order ran out
constexpr float kOrderAnnounceSeconds = 0.5f;  // the order's message follows its picture
constexpr float kPictureLift = 0.05f;          // z of the order picture towards the camera

engine::Micros Micros(float seconds) {
    return engine::SecondsToMicros(seconds);
}

}  // namespace

void RestRoom::SetCurrentCustomer(engine::GameObject& guest) {
    if (auto* controller = guest.GetComponent<CustomerController>()) {
        currentCustomer = engine::Ref<CustomerController>(*controller);
    }
}

void RestRoom::DoOrders() {
    // One stay at a time: a second hand-over while one runs changes nothing.
    if (!currentCustomer || (stayRoutine_ != 0 && engine().routines().IsRunning(stayRoutine_))) {
        return;
    }
    stayRoutine_ = StartRoutine(IterateOrders());
}

engine::Routine RestRoom::IterateOrders() {
    engine::Ref<CustomerController> weakGuest = currentCustomer;
    {
        CustomerController& guest = *weakGuest;
        guest.SetCustomerActive(false);
        // Rooms left of the middle face the other way, unless the guest is seen resting inside.
        const bool turned = gameObject().transform().position().x < centerX && !hasRestAnim;
        engine::GameObject* art = guest.body ? guest.body.get() : &guest.gameObject();
        SetTurned(*art, turned);
        ordersRecord.assign(static_cast<std::size_t>(std::max(0, guest.customerData.totalOrder)),
                            false);
    }
    if (!timeManipulated) {
        weakGuest->GoInside(true, hasRestAnim);
        CloseDoor(true);
        const auto* levels = LevelDataController::Instance(engine());
        if (levels && levels->GetCurrentTotalPassedLevel() != 0) {
            co_await engine::wait::Seconds(kSettleSeconds);
        }
    }
    for (currentOrderIndex = 0; currentOrderIndex < static_cast<int>(ordersRecord.size());
         ++currentOrderIndex) {
        if (!weakGuest) {
            break;
        }
        co_await OneOrder();
    }
    if (!weakGuest) {
        // The guest went (the level is being torn down): the room was used all the same.
        currentCustomer = {};
        CloseDoor(false);
        MakeRoomDirty();
        co_return;
    }

    sleeping_ = true;
    SpawnEffect(sleepEffectPrefab, EffectPosition(0), kSleepSeconds);
    co_await engine::wait::Seconds(kSleepSeconds);
    sleeping_ = false;
    if (!weakGuest) {
        currentCustomer = {};
        CloseDoor(false);
        MakeRoomDirty();
        co_return;
    }

    CustomerController& guest = *weakGuest;
    guest.GoInside(false, hasRestAnim);
    guest.SetCustomerActive(true);
    // Noted on the guest and paid when it leaves the check-out line.
    guest.roomCheckoutReward = CheckoutReward() * CoinMultiplier();
    CloseDoor(false);
    MakeRoomDirty();
    currentCustomer = {};
    ReleaseGuest(guest);
}

void RestRoom::ReleaseGuest(CustomerController& guest) {
    CustomerFactory* spawner = CustomerFactory::Instance(engine());
    if (guest.customerData.preCheckOut > 0) {
        IAfterOrderMachine* after = spawner ? spawner->AfterOrderMachine.get() : nullptr;
        if (after) {
            // The state is set before the station takes the guest: it reads it.
            guest.state = CustomerState::AfterOrder;
            after->TakeCustomer(guest.gameObject());
            return;
        }
        LogContentErrorOnce(kNoAfterOrderStation,
                            "a guest visits an after-order station the level lacks");
    }
    guest.state = CustomerState::PreCheckOut;
    if (spawner) {
        spawner->TakeCustomer(guest);
    }
}

engine::Routine RestRoom::OneOrder() {
    engine::Ref<CustomerController> weakGuest = currentCustomer;
    const HelperData* help = Help();
    waitTimes = {OrdersWaitTime() + static_cast<float>(help ? help->greenTimePlus : 0),
                 kYellowSeconds, kRedSeconds};
    elapsed_ = 0;
    timeEslapse = 0;
    currentActiveOrder = -1;
    bored_ = false;

    co_await engine::wait::Seconds(timeManipulated ? kHurriedDelaySeconds : kOrderDelaySeconds);
    if (timeManipulated) {
        SetWaitingRed();
    }
    OrderFactory* orders = OrderFactory::Instance(engine());
    if (!orders) {
        LogContentErrorOnce(kNoOrderIds, "the level has no order generator; orders skipped");
        co_return;
    }
    if (!orders->CanGetOrder()) {
        co_await engine::wait::Until([this] {
            const OrderFactory* factory = OrderFactory::Instance(engine());
            return !factory || factory->CanGetOrder();
        });
        orders = OrderFactory::Instance(engine());
    }
    const int order = orders ? orders->GetOrderData() : -1;
    if (order <= 0) {
        // Nothing to ask for: the order is skipped, with no clock and nothing counted.
        LogContentErrorOnce(kNoOrderIds, "the level provides no order ids; orders skipped");
        co_return;
    }
    if (!weakGuest) {
        co_return;
    }
    currentActiveOrder = order;
    ShowOrder(*weakGuest);

    const engine::Micros green = Micros(waitTimes[0]);
    const engine::Micros yellow = green + Micros(waitTimes[1]);
    const engine::Micros total = yellow + Micros(waitTimes[2]);
    bool lastLike = weakGuest->isLike;
    weakGuest->UpdateHappyStatus(weakGuest->isHappy && weakGuest->isLike);
    while (elapsed_ <= total) {
        co_await engine::wait::NextFrame();
        CustomerController* guest = weakGuest.get();
        if (!guest) {
            break;
        }
        elapsed_ += time().gameDeltaMicros();
        timeEslapse = static_cast<float>(engine::MicrosToSeconds(elapsed_));
        RoundClockController* face = clock.get();
        if (elapsed_ < green) {
            if (face) {
                face->SetFillAmount(
                    static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(green)),
                    0);
            }
        } else if (elapsed_ < yellow) {
            guest->isLike = false;
            if (face) {
                face->SetFillAmount(static_cast<float>(static_cast<double>(elapsed_ - green) /
                                                       static_cast<double>(yellow - green)),
                                    1);
            }
        } else if (elapsed_ < total) {
            guest->isLike = false;
            if (!bored_) {
                bored_ = true;
                guest->PlayAnimation(CustomerController::BORED, false);
                PlaySfx(guest->customerAngry);
            }
            if (face) {
                face->SetFillAmount(static_cast<float>(static_cast<double>(elapsed_ - yellow) /
                                                       static_cast<double>(total - yellow)),
                                    2);
            }
        }
        if (guest->isLike != lastLike) {
            lastLike = guest->isLike;
            guest->UpdateHappyStatus(guest->isHappy && guest->isLike);
        }
    }
    EndOrder(weakGuest.get());
    if (!weakGuest) {
        co_return;
    }

    const std::size_t index = static_cast<std::size_t>(currentOrderIndex);
    if (index < ordersRecord.size() && ordersRecord[index]) {
        co_await engine::wait::Seconds(kAfterOrderSeconds);
    } else {
        if (GameController* game = GameController::Instance(engine())) {
            game->AddNoServeCount(1);
        }
        weakGuest->PlayAnimation(CustomerController::MAD, false);
        co_await engine::wait::Seconds(kMadSeconds);
        co_await engine::wait::Seconds(kAfterOrderSeconds);
    }
    if (weakGuest) {
        weakGuest->GoInside(true, hasRestAnim);
        CloseDoor(true);
    }
}

void RestRoom::ShowOrder(CustomerController& guest) {
    ProductFactory* products = ProductFactory::Instance(engine());
    HotelProduct* picture =
        products ? products->SpawnFoodById(currentActiveOrder, gameObject()) : nullptr;
    activeProp = picture ? engine::Ref<HotelProduct>(*picture) : engine::Ref<HotelProduct>{};
    if (picture) {
        engine::Vec3 at = clock ? clock->gameObject().transform().position()
                                : gameObject().transform().position();
        // Centred on the clock whatever the picture's pivot: its pivot sits that far below the
        // centre (y grows downwards).
        engine::GameObject& shown = picture->gameObject();
        if (shown.childCount() > 0) {
            if (const auto* sprite = shown.child(0).GetComponent<engine::SpriteRenderer>()) {
                const float height =
                    sprite->DrawSize().y * shown.child(0).transform().lossyScale().y;
                const auto* described =
                    engine().system<engine::SpriteCatalog>().Find(sprite->sprite);
                const float pivot = described ? described->pivot.y : 0.5f;
                at.y -= height / 2 - pivot * height;
            }
        }
        at.z -= kPictureLift;
        shown.transform().SetPosition(at);
    }
    guest.GoInside(false, hasRestAnim);
    guest.PlayAnimation(CustomerController::CALL, false);
    CloseDoor(false);
    PlaySfx(guest.bubbleUpClip);
    guest.isLike = true;
    if (MessageManager* bus = MessageManager::instance(engine())) {
        bus->SendMessageWithDelay(Message::CustomerOrder(currentActiveOrder),
                                  kOrderAnnounceSeconds);
    }
}

void RestRoom::EndOrder(CustomerController* guest) {
    if (guest) {
        guest->isHappy = guest->isHappy && guest->isLike;
        guest->isLike = true;
        guest->UpdateHappyStatus(false);
        PlaySfx(guest->bubbleDownClip);
    }
    if (HotelProduct* picture = activeProp.get()) {
        picture->DisposeFood();
    }
    activeProp = {};
    if (RoundClockController* face = clock.get()) {
        face->HideClock();
    }
    currentActiveOrder = -1;
}

void RestRoom::SetWaitingRed() {
    timeManipulated = false;
    elapsed_ = Micros(waitTimes[0]) + Micros(waitTimes[1]);
    timeEslapse = static_cast<float>(engine::MicrosToSeconds(elapsed_));
}

void RestRoom::ResetOrderClock() {
    if (currentActiveOrder <= 0) {
        return;
    }
    elapsed_ = 0;
    timeEslapse = 0;
    bored_ = false;
    // Back in the first phase, the guest likes it again (the clock loop shows the mark).
    if (CustomerController* guest = currentCustomer.get()) {
        guest->isLike = true;
    }
}

engine::Routine RestRoom::Serve() {
    AssistantCharacter* clerk = character.get();
    const int order = currentActiveOrder;
    if (!clerk || order <= 0 || !clerk->HaveItem(order)) {
        // Also when the order ended while the clerk walked: it is shown what it was sent for.
        co_await FailStep(BubbleType::MISSING, order > 0 ? order : missingOrder_, 0.5);
        co_return;
    }
    const FoodFactory* foods = FoodFactory::Instance(engine());
    const ItemTemplate* item = foods ? foods->GetFood(order) : nullptr;
    const bool throwable = !item || !item->foodBase || item->foodBase->isThrowable;
    if (throwable) {
        clerk->RemoveItem(order);
        CompleteOrderWork();
    } else if (MessageManager* bus = MessageManager::instance(engine())) {
        // An item the clerk may not throw away (fresh flowers) goes through the room's flower
        // pot; the clerk keeps it until then.
        bus->SendMessage(
            Message::TryDeliverNonThrowable(engine::Ref<engine::Component>(*this), order));
    }
    workDone = true;
}

void RestRoom::CompleteOrderWork() {
    CustomerController* guest = currentCustomer.get();
    if (currentActiveOrder <= 0 || !guest) {
        return;
    }
    if (const AssistantCharacter* clerk = character.get()) {
        PlaySfx(clerk->workClip);
    }
    ProductFactory* products = ProductFactory::Instance(engine());
    // The item's value is already doubled by the coin boost.
    const int coins = products ? products->GetFoodReward(currentActiveOrder) : 0;
    GameController* game = GameController::Instance(engine());
    if (game) {
        game->AddCoinGain(coins);
    }
    guest->SpawnCoinEffect(coins);
    guest->SpawnTargetProp(static_cast<int>(CustomerController::Objective::Coin));
    PlaySfx(guest->customerHappy);

    const std::size_t index = static_cast<std::size_t>(currentOrderIndex);
    if (index < ordersRecord.size()) {
        ordersRecord[index] = true;
    }
    if (elapsed_ <= Micros(waitTimes[0])) {
        if (game) {
            game->AddLikeGain(1);
        }
        guest->SpawnLikeEffect();
        guest->PlayAnimation(CustomerController::LIKE, false);
        guest->SpawnTargetProp(static_cast<int>(CustomerController::Objective::Like));
    }
    guest->isHappy = guest->isHappy && guest->isLike;
    guest->isLike = true;
    currentActiveOrder = -1;
    // The clock loop sees the order's time used up and ends it at its next frame.
    elapsed_ = Micros(waitTimes[0]) + Micros(waitTimes[1]) + Micros(waitTimes[2]);
    timeEslapse = static_cast<float>(engine::MicrosToSeconds(elapsed_));
}

}  // namespace velmora

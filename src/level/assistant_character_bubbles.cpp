// The clerk's feedback bubbles: each call shows its own picture for kBubbleSeconds of game time.
#include <algorithm>

#include "core/audio_controller.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/assistant_character.hpp"
#include "level/game_controller.hpp"
#include "level/hotel_product.hpp"
#include "level/product_factory.hpp"

namespace velmora {

namespace {

// Bubble pictures sit this much nearer the camera than the frame.
constexpr float kPictureDepth = 0.1f;
// Used by the pictures MakeBubblePicture builds; the product shown for a missing item keeps its
// own sorting order.
constexpr int kBubbleSortingOrder = 20;

// The picture's displayed height and its pivot's height fraction, from its first sprite.
void PictureHeight(engine::GameObject& picture, float& height, float& pivot) {
    // With no sprite at all the height stays 0, which makes the caller's centring offset 0 as
    // well.
    height = 0;
    pivot = 0.5f;
    const auto* sprite = picture.GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!sprite) {
        return;
    }
    // Scaling by the lossy scale gives the height in world units, the unit of the positions it is
    // later subtracted from.
    height = sprite->DrawSize().y * sprite->transform().lossyScale().y;
    // A sprite the catalogue doesn't describe keeps the pivot at 0.5, which counts as already
    // centred.
    if (const auto* described =
            picture.engine().system<engine::SpriteCatalog>().Find(sprite->sprite)) {
        pivot = described->pivot.y;
    }
}

// The picture object's name, for the driver and tests ("Bubble_FullHand").
const char* PictureName(BubbleType type) {
    switch (type) {
        case BubbleType::FULLHAND:
            return "Bubble_FullHand";
        case BubbleType::WORKING:
            return "Bubble_Working";
        case BubbleType::MISSING:
            return "Bubble_Missing";
        case BubbleType::NOROOM:
            return "Bubble_NoRoom";
    }
    return "Bubble_Picture";
}

}  // namespace

// Looks in the list kept from the start message first, even if that list is empty, then in the
// game controller's current level, then in the level data controller's. With no list from any of
// them the answer is false.
bool AssistantCharacter::ConditionsContain(int condition) const {
    const std::vector<std::int32_t>* conditions = haveConditions_ ? &conditions_ : nullptr;
    if (!conditions) {
        if (const GameController* game = GameController::Instance(engine());
            game && game->currentLevel) {
            conditions = &game->currentLevel->conditions;
        } else if (const LevelDataController* levels = LevelDataController::Instance(engine());
                   levels && levels->currentLevel) {
            conditions = &levels->currentLevel->conditions;
        }
    }
    return conditions &&
           std::find(conditions->begin(), conditions->end(), condition) != conditions->end();
}

// Calls are not merged: each runs its own routine under a fresh serial, so two bubbles of the same
// type and item can be on show together.
void AssistantCharacter::ThrowBubble(BubbleType type, int itemId) {
    StartAsyncRoutine(ShowBubble(type, itemId, ++nextBubble_));
}

// The picture becomes a child of the clerk, not of the frame, so switching the frame off doesn't
// hide it; ShowBubble must destroy it. The frame only lends its position, and without a frame the
// clerk's own position is used.
engine::Ref<engine::GameObject> AssistantCharacter::MakeBubblePicture(const std::string& sprite,
                                                                      BubbleType type) {
    engine::GameObject& picture = gameObject().CreateChild(PictureName(type));
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = kBubbleSortingOrder;
    const engine::Vec3 at = bubble ? bubble->transform().position() : transform().position();
    picture.transform().SetPosition({at.x, at.y, at.z - kPictureDepth});
    return engine::Ref<engine::GameObject>(picture);
}

engine::Routine AssistantCharacter::ShowBubble(BubbleType type, int itemId, std::uint64_t serial) {
    bubbles_.push_back({type, itemId, serial});
    if (engine::GameObject* frame = bubble.get()) {
        frame->SetActive(true);
    }
    if (AudioController* audio = AudioController::Instance(engine())) {
        audio->Vibrate();
    }
    engine::Ref<engine::GameObject> picture;
    engine::Ref<HotelProduct> product;
    switch (type) {
        case BubbleType::FULLHAND:
            picture = MakeBubblePicture(bubbleObject[0], type);
            // Condition 1 in the level suppresses the message but not the bubble. A refused throw
            // arrives here too, since it also shows a FULLHAND bubble.
            if (!ConditionsContain(1)) {
                if (MessageManager* bus = MessageManager::instance(engine())) {
                    bus->SendMessage(Message(VekMessageType::OnFullHand));
                }
            }
            break;
        case BubbleType::WORKING:
            picture = MakeBubblePicture(bubbleObject[1], type);
            break;
        // Shares the picture of the full-hands bubble but sends no message.
        case BubbleType::NOROOM:
            picture = MakeBubblePicture(bubbleObject[0], type);
            break;
        case BubbleType::MISSING:
            // An id of 0 or less, or no factory, leaves the frame on show with nothing in it for
            // the full time.
            if (ProductFactory* factory = ProductFactory::Instance(engine());
                factory && itemId > 0) {
                if (HotelProduct* shown = factory->SpawnFoodById(itemId, gameObject())) {
                    product = engine::Ref<HotelProduct>(shown);
                    float height = 0;
                    float pivot = 0.5f;
                    PictureHeight(shown->gameObject(), height, pivot);
                    const engine::Vec3 at =
                        bubble ? bubble->transform().position() : transform().position();
                    // Lowers the product so that its middle, not its pivot, lies on the frame's
                    // position. With height 2 and pivot 0.25 it goes down by 2 / 2 - 0.25 * 2 =
                    // 0.5; with pivot 0.5 it isn't moved.
                    shown->transform().SetPosition(
                        {at.x, at.y - (height / 2 - pivot * height), at.z - kPictureDepth});
                }
            }
            break;
    }

    co_await engine::wait::Seconds(kBubbleSeconds);

    // Looked up again through the reference because the picture may have been destroyed during the
    // wait.
    if (engine::GameObject* shown = picture.get()) {
        engine().Destroy(shown);
    }
    // The picture goes back only while it is still this bubble's (not pooled and handed out
    // again meanwhile).
    if (HotelProduct* shown = product.get();
        shown && !shown->isPooled() && shown->gameObject().parent() == &gameObject()) {
        shown->DisposeFood();
    }
    // Erasing by serial removes just this call's entry; matching by type and item would also drop
    // an identical bubble still on show.
    std::erase_if(bubbles_, [serial](const ShownBubble& b) { return b.serial == serial; });
    // Overlapping bubbles share the frame: it goes when the last of them ends.
    if (engine::GameObject* frame = bubble.get(); frame && bubbles_.empty()) {
        frame->SetActive(false);
    }
}

}  // namespace velmora

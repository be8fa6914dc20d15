/*
 * Builds a hotel's island in the lobby, lets it be dragged sideways within a limit and moves
 * background layers along with it at their own rates. BuildIsland assembles the objects from a
 * layout and wires the controller before switching the island on; Awake then subscribes to the
 * scroll events, and each event clamps the content and shifts the layers. SpawnTutorial shows the
 * welcome bubble once per tutorial id, using the template BuildIsland stored. Layers are borrowed,
 * so OnDestroy returns them to the positions noted when they were added.
 */
#include "screens/lobby/world_map_controller.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora {

namespace {

constexpr const char* kIslandLayout = "Scenes/Lobby/Island";
constexpr const char* kTutorialLayout = "Scenes/Lobby/IslandTutorial";

// A layout that can't be loaded stops the build with an exception naming it, whereas most nodes
// absent from a loaded layout are merely skipped by the builders below.
std::string LayoutText(engine::Engine& engine, const char* document) {
    const auto layout = engine.assets().Load(document);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + document + " is missing");
    }
    return layout->text;
}

std::string HotelName(engine::Engine& engine, std::int32_t hotelId) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(hotelId) : nullptr;
    // Without hotel data, or for an id it doesn't hold, the name is made from the number, for
    // example "Hotel 3".
    return hotel ? hotel->hotelName : "Hotel " + std::to_string(hotelId);
}

// The first visit's welcome: a bubble over the island that a tap closes.
void BuildWelcome(engine::GameObject& parent, std::int32_t hotelId) {
    engine::Engine& engine = parent.engine();
    engine::UiLayout::BuildChildren(parent, LayoutText(engine, kTutorialLayout));
    engine::GameObject* tutorial = parent.FindChild("IslandTutorial");
    if (!tutorial) {
        return;
    }
    if (engine::GameObject* text = tutorial->FindChild("Bubble/Text")) {
        if (auto* label = text->GetComponent<engine::Text>()) {
            // The {0} in the localised text, or in the English fallback, is filled with the
            // hotel's name.
            label->text = engine::Localization::Format(
                engine.system<engine::Localization>().Get(
                    "island_welcome",
                    "Welcome to {0}! Drag the island to look around, then tap "
                    "Play to open the doors."),
                {HotelName(engine, hotelId)});
        }
    }
    engine::GameObject* bubble = tutorial->FindChild("Bubble");
    auto* button = bubble ? bubble->GetComponent<engine::Button>() : nullptr;
    if (button) {
        // The handler holds a Ref and looks the object up on each tap, so a tap that comes after
        // the tutorial is gone does nothing. It destroys the whole IslandTutorial node, not just
        // the bubble.
        engine::Ref<engine::GameObject> ref(*tutorial);
        button->onClick
            .AddListener([ref] {
                if (engine::GameObject* t = ref.get()) {
                    t->engine().Destroy(t);
                }
            })
            .Release();
    }
}

}  // namespace

void WorldMapController::Awake() {
    // The flag keeps a repeated call from subscribing twice. It is set only when a scroll rect is
    // present, so scrollRect must be assigned before this runs for dragging to reach the layers.
    if (engine::ScrollRect* scroll = scrollRect.get(); scroll && !listening_) {
        listening_ = true;
        engine::Ref<WorldMapController> self(*this);
        scroll->onValueChanged
            .AddListener([self](engine::Vec2 value) {
                if (WorldMapController* island = self.get()) {
                    island->OnScrollValueChanged(value);
                }
            })
            .Release();
    }
}

void WorldMapController::OnDestroy() {
    // The layers belong to the world and stay for the next island: put them back in place.
    for (const ParallaxLayer& layer : layers_) {
        // A layer may have been destroyed before the island, hence the null test.
        if (engine::RectTransform* rect = layer.rect.get()) {
            rect->anchoredPosition = layer.origin;
        }
    }
}

// The layer must be at its resting position when passed in, because that position is stored as the
// origin for all later shifts and for the final restore. The scroll handler is then run once so
// the new layer matches the current offset straight away; it ignores its argument, so an empty
// value will do.
void WorldMapController::AddParallaxLayer(engine::RectTransform& layer, float factor) {
    layers_.push_back({engine::Ref<engine::RectTransform>(layer), factor, layer.anchoredPosition});
    OnScrollValueChanged({});
}

float WorldMapController::offset() const {
    const engine::RectTransform* rect = content.get();
    return rect ? rect->anchoredPosition.x : 0;
}

void WorldMapController::OnScrollValueChanged(engine::Vec2) {
    engine::RectTransform* rect = content.get();
    if (!rect) {
        return;
    }
    // The limit is applied to the content itself, so the position is corrected in place before any
    // layer reads it.
    rect->anchoredPosition.x = std::clamp(rect->anchoredPosition.x, -kScrollLimit, kScrollLimit);
    const float x = rect->anchoredPosition.x;
    for (const ParallaxLayer& layer : layers_) {
        if (engine::RectTransform* back = layer.rect.get()) {
            // Worked out from the stored origin and not from the layer's present position, so
            // repeated events don't add up. With an origin x of 20, a factor of 0.5 and the
            // content at -100, the layer sits at -30; its y stays at the origin.
            back->anchoredPosition = {layer.origin.x + x * layer.factor, layer.origin.y};
        }
    }
}

// Returns true only when the welcome was launched by this call. Absent game data or an unset
// template returns false before anything is recorded, so a later call can still show it.
bool WorldMapController::SpawnTutorial() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->gameData || !tutorialTemplate) {
        return false;
    }
    auto& seen = data->gameData->tutorialsData;
    if (std::find(seen.begin(), seen.end(), tutorialId) != seen.end()) {
        return false;
    }
    // The id is recorded and SaveData called before the bubble is built, so the welcome counts as
    // seen even if the player never taps it away.
    seen.push_back(tutorialId);
    data->SaveData();
    tutorialTemplate(gameObject());
    return true;
}

WorldMapController& BuildIsland(engine::GameObject& parent, std::int32_t hotelId) {
    engine::Engine& engine = parent.engine();
    engine::GameObject& island = parent.CreateChild("Island_" + std::to_string(hotelId), false);
    engine::UiLayout::BuildInto(island, LayoutText(engine, kIslandLayout));
    engine::GameObject* content = island.FindChild("Content");
    if (!content) {
        throw std::runtime_error(std::string("the lobby layout ") + kIslandLayout +
                                 " has no 'Content'");
    }
    if (engine::GameObject* picture = content->FindChild("Picture")) {
        if (auto* image = picture->GetComponent<engine::Image>()) {
            // The sprite name is derived from the id, so hotel 2 looks for "island_hotel_2".
            const std::string sprite = "island_hotel_" + std::to_string(hotelId);
            // A hotel added to the catalogue before its picture shows the first island.
            image->sprite =
                engine.system<engine::SpriteCatalog>().Find(sprite) ? sprite : "island_hotel_1";
        }
    }
    if (engine::GameObject* label = content->FindChild("Name/Label")) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->text = HotelName(engine, hotelId);
        }
    }
    auto& scroll = island.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.content =
        engine::Ref<engine::RectTransform>(content->GetComponent<engine::RectTransform>());
    WorldMapController& controller = island.AddComponent<WorldMapController>();
    // The hotel id doubles as the tutorial id, which gives each hotel its own welcome.
    controller.tutorialId = hotelId;
    controller.scrollRect = engine::Ref<engine::ScrollRect>(scroll);
    controller.content = scroll.content;
    // The id is captured by value, as the template runs later from SpawnTutorial, after this
    // function has returned.
    controller.tutorialTemplate = [hotelId](engine::GameObject& under) {
        BuildWelcome(under, hotelId);
    };
    // Activation comes last so that the controller's scrollRect and content are already set when
    // the island goes live; Awake does not subscribe without a scroll rect.
    island.SetActive(true);
    return controller;
}

}  // namespace velmora

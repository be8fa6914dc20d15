/*
 * Builds and runs two announcement screens of the lobby, one for a newly opened hotel and one for
 * when no further hotel is ready. The build functions fill a state node from its layout and attach
 * the component. On enabling, each screen writes its texts and empties the currency bar; its
 * button puts the bar back and starts the closing. Closing ends by destroying the queue's
 * placeholder and switching to "EmptyState".
 */
#include "screens/lobby/new_hotel_state.hpp"

#include <stdexcept>
#include <string>

#include "core/widgets/currency_bar_link.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace velmora {

namespace {

void BuildFrom(engine::GameObject& state, const char* document) {
    const auto layout = state.engine().assets().Load(document);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + document + " is missing");
    }
    engine::UiLayout::BuildChildren(state, layout->text);
}

// The layout must already be built under `state`, since the path is looked up among its children.
// A missing object or component throws here instead of leaving an empty reference.
template <class T>
engine::Ref<T> Part(engine::GameObject& state, const char* path) {
    engine::GameObject* object = state.FindChild(path);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) {
        throw std::runtime_error(std::string("the lobby screen '") + state.name() + "' has no '" +
                                 path + "'");
    }
    return engine::Ref<T>(*component);
}

// Lets the pop-up queue move on: the placeholder that opened the screen goes.
void ReleaseHolder(engine::Engine& engine, engine::Ref<engine::GameObject>& holder) {
    if (engine::GameObject* h = holder.get()) {
        engine.Destroy(h);
    }
    // `holder` is the screen's own field, passed by reference, so the next showing does not start
    // with the old placeholder.
    holder = {};
}

}  // namespace

// NewHotelState

void NewHotelState::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/NextButton", &NewHotelState::OnClickNext);
}

void NewHotelState::OnEnable() {
    LevelPanelState::OnEnable();
    const LevelDataController* levels = LevelDataController::Instance(engine());
    // With worldIndex 3 this gives 4: the sprite looked for is "ad_hotel_4", and the name falls
    // back to "Hotel 4" if there is no data for that hotel. Without level data the index counts as
    // 1, which gives hotel 2.
    shownHotel_ = (levels ? levels->worldIndex : 1) + 1;
    const HotelDataController* hotels = HotelDataController::Instance(engine());
    const HotelData* hotel = hotels ? hotels->GetHotelDataById(shownHotel_) : nullptr;
    const std::string name = hotel ? hotel->hotelName : "Hotel " + std::to_string(shownHotel_);
    // The picture is the hotel that has just opened, the one the text names.
    if (engine::Image* image = hotelImage.get()) {
        const std::string sprite = "ad_hotel_" + std::to_string(shownHotel_);
        image->sprite =
            engine().system<engine::SpriteCatalog>().Find(sprite) ? sprite : "ad_hotel_1";
    }
    if (engine::Text* text = description.get()) {
        text->text = engine::Localization::Format(
            Localized("new_hotel_des",
                      "Your hotel has reached unprecedented heights! It is time to expand your "
                      "business . The {0} is waiting for you. Good luck!"),
            {name});
    }
    SetText("Window/HotelName", name);
    SetText("Window/Title", Localized("new_hotel", "New hotel!"));
    SetText("Window/NextButton/Label", Localized("next", "Next"));
    engine().system<CurrencyBarLink>().ChangeToEmpty();
}

void NewHotelState::OnClickNext() {
    // A second click while Close is waiting would return the currency bar twice and start another
    // Close.
    if (closing_) {
        return;
    }
    closing_ = true;
    PlayClip("Disappear");
    engine().system<CurrencyBarLink>().ReturnToPrevious();
    StartRoutine(Close(engine::Ref<NewHotelState>(*this)));
}

engine::Routine NewHotelState::Close(engine::Ref<NewHotelState> self) {
    co_await engine::wait::RealSeconds(kReleaseSeconds);
    ReleaseHolder(self->engine(), self->popupHolder);
    // Cleared so that the guard in OnClickNext lets the button work when the same component is
    // shown again.
    self->closing_ = false;
    self->Switch("EmptyState");
}

// ComingSoonState

void ComingSoonState::Awake() {
    LevelPanelState::Awake();
    OnClick("Window/OkButton", &ComingSoonState::OnClickOk);
}

void ComingSoonState::OnEnable() {
    LevelPanelState::OnEnable();
    SetText("Window/Title", Localized("coming_soon", "Coming Soon"));
    SetText("Window/Body", Localized("coming_soon_des",
                                     "You have opened every hotel! New hotels are on their way."));
    SetText("Window/OkButton/Label", Localized("ok", "OK"));
    engine().system<CurrencyBarLink>().ChangeToEmpty();
}

void ComingSoonState::OnClickOk() {
    if (closing_) {
        return;
    }
    engine().system<CurrencyBarLink>().ReturnToPrevious();
    CloseThen(&ComingSoonState::Release);
}

// The follow-up handed to CloseThen: it frees the placeholder and then leaves the screen, the same
// order as in NewHotelState::Close.
void ComingSoonState::Release() {
    ReleaseHolder(engine(), popupHolder);
    Switch("EmptyState");
}

NewHotelState& BuildNewHotelState(engine::GameObject& state) {
    // The layout comes first, so that the children which Part and Awake refer to by path exist
    // before the component does.
    BuildFrom(state, "Scenes/Lobby/NewHotelState");
    NewHotelState& screen = state.AddComponent<NewHotelState>();
    screen.hotelImage = Part<engine::Image>(state, "Window/HotelImage");
    screen.description = Part<engine::Text>(state, "Window/Description");
    return screen;
}

ComingSoonState& BuildComingSoonState(engine::GameObject& state) {
    BuildFrom(state, "Scenes/Lobby/ComingSoonState");
    // No parts are fetched here because this screen reaches its texts by path in OnEnable.
    return state.AddComponent<ComingSoonState>();
}

}  // namespace velmora

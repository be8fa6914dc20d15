/*
 * Builds the lobby's hotel list and runs its rows. BuildSelectHotelState fills the node from a
 * layout, adds the screen component and makes one row per hotel id, handing each row its parts
 * before switching it on. A row then takes its hotel from its place in the list and refreshes its
 * progress and lock when enabled. A tap goes from the row to the screen, which checks it and asks
 * the lobby to move. Accepting a choice and closing both start a delayed routine that undoes the
 * currency bar change made in OnEnable.
 */
#include "screens/lobby/select_hotel_state.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "screens/economy/currency_state.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora {

namespace {

constexpr const char* kLayout = "Scenes/Lobby/SelectHotelState";
constexpr const char* kRowLayout = "Scenes/Lobby/SelectHotelRow";
constexpr float kRowHeight = 168;  // canvas units from one row's top to the next

std::string LayoutText(engine::Engine& engine, const char* document) {
    const auto layout = engine.assets().Load(document);
    if (!layout) {
        throw std::runtime_error(std::string("the lobby layout ") + document + " is missing");
    }
    return layout->text;
}

const HotelData* Hotel(engine::Engine& engine, std::int32_t hotelId) {
    const HotelDataController* hotels = HotelDataController::Instance(engine);
    return hotels ? hotels->GetHotelDataById(hotelId) : nullptr;
}

// Throws when either the object or its component is absent, so a row that got through the build
// has its parts set.
template <class T>
engine::Ref<T> Part(engine::GameObject& row, const char* path) {
    engine::GameObject* object = row.FindChild(path);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) {
        throw std::runtime_error(std::string("the hotel row layout has no '") + path + "'");
    }
    return engine::Ref<T>(*component);
}

engine::Ref<engine::GameObject> Child(engine::GameObject& row, const char* path) {
    engine::GameObject* object = row.FindChild(path);
    if (!object) {
        throw std::runtime_error(std::string("the hotel row layout has no '") + path + "'");
    }
    return engine::Ref<engine::GameObject>(*object);
}

}  // namespace

// SelectHotelElement

void SelectHotelElement::Awake() {
    // Index 0 gives hotel 1, index 3 gives hotel 4. This relies on the rows being the content's
    // first children and on catalogue ids that run from 1 without gaps.
    hotelId = gameObject().SiblingIndex() + 1;
    if (engine::Image* image = hotelImage.get()) {
        const std::string sprite = "ad_hotel_" + std::to_string(hotelId);
        image->sprite =
            engine().system<engine::SpriteCatalog>().Find(sprite) ? sprite : "ad_hotel_1";
    }
    if (engine::Text* name = hotelName.get()) {
        const HotelData* hotel = Hotel(engine(), hotelId);
        name->text = hotel ? hotel->hotelName : "Hotel " + std::to_string(hotelId);
    }
    OnClick("Banner", &SelectHotelElement::OnClickChangeWorld);
}

void SelectHotelElement::OnEnable() {
    Init();
}

void SelectHotelElement::Init() {
    const LevelDataController* levels = LevelDataController::Instance(engine());
    const bool onShow = levels && levels->worldIndex == hotelId;
    open_ = SelectHotelState::IsOpen(engine(), hotelId);
    if (engine::GameObject* s = selection.get()) {
        s->SetActive(open_ && onShow);
    }
    if (engine::Image* b = banner.get()) {
        // A closed hotel keeps the plain banner under its mask, so that its row still reads.
        b->sprite = open_ && onShow ? kBannerOn : kBannerOff;
    }
    if (engine::GameObject* back = levelTextBg.get()) {
        back->SetActive(open_);
    }
    if (engine::GameObject* m = mask.get()) {
        m->SetActive(!open_);
    }
    engine::Text* label = levelText.get();
    if (!label) {
        return;
    }
    if (open_) {
        const int done = levels ? levels->GetLatestLevelDoneByHotel(hotelId) : 0;
        const int total = levels ? levels->GetTotalHotelLevels(hotelId) : 0;
        const HotelData* hotel = Hotel(engine(), hotelId);
        const int requirement = hotel ? hotel->requirement : total;
        // With a requirement of 12 and 18 levels, 11 done shows 11/12, while 12 done is no longer
        // below the requirement and shows 12/18. Without catalogue data the requirement equals the
        // total, so both cases give the total.
        const int target = done < requirement ? requirement : total;
        label->text = std::to_string(done) + "/" + std::to_string(target);
    } else {
        // Hotel 1 is open by definition, so a closed row has a hotel before it to name.
        const HotelData* previous = Hotel(engine(), hotelId - 1);
        const std::string name =
            previous ? previous->hotelName : "Hotel " + std::to_string(hotelId - 1);
        label->text = Localized("complete", "Complete") + " " + name + " " +
                      Localized("to_unlock", "to Unlock");
    }
    // Reputation events are not built yet: no hotel has one running.
    if (engine::GameObject* noti = eventNoti.get()) {
        noti->SetActive(false);
    }
}

void SelectHotelElement::OnClickChangeWorld() {
    if (SelectHotelState* screen = gameObject().GetComponentInParent<SelectHotelState>()) {
        screen->OnClickChangeWorld(hotelId);
    }
}

// SelectHotelState

bool SelectHotelState::IsOpen(engine::Engine& engine, std::int32_t hotelId) {
    // Answered before the level data is looked up, so the first hotel stays open even without a
    // controller.
    if (hotelId == 1) {
        return true;
    }
    const LevelDataController* levels = LevelDataController::Instance(engine);
    // The test for ids above 1 turns down 0 and negative ids, which have no previous hotel to ask
    // about.
    return levels && hotelId > 1 && levels->IsReadyToChangeWorld(hotelId - 1);
}

void SelectHotelState::Awake() {
    OnClick("Window/CloseButton", &SelectHotelState::OnClickClose);
}

void SelectHotelState::OnEnable() {
    // The component can be shown again after a close, and a flag left set would refuse taps on the
    // reopened list.
    closing_ = false;
    SetText("Window/Title", Localized("hotels", "Hotels"));
    if (CurrencyState* bar = CurrencyState::Instance(engine())) {
        // ReturnBarLater takes this change back, which is why both ways out of the screen start
        // it.
        bar->ChangeState("CoinState", true);
    }
}

bool SelectHotelState::OnClickChangeWorld(std::int32_t index) {
    if (!IsOpen(engine(), index) || closing_) {
        return false;
    }
    const double now = time().realtimeSinceStartup();
    // Measured from the last accepted choice, as refused taps leave timeStamp_ alone: after one at
    // 10.0, a tap at 10.6 is refused and one at 11.0 passes. The starting value of -1000 lets the
    // first tap through.
    if (now - timeStamp_ < kTapGuardSeconds) {
        return false;
    }
    if (LevelDataController* levels = LevelDataController::Instance(engine())) {
        // Set before the lobby is told to move. If the hotel yields no level, currentLevel keeps
        // its value and the move still goes ahead.
        if (auto level = levels->GetLatestLevelByHotel(index)) {
            levels->currentLevel = level;
        }
    }
    timeStamp_ = now;
    if (LobbyState* l = lobby.get()) {
        l->ChangeWorldWithDelay(index);
    }
    // The lobby's fog closes this screen meanwhile: the wait outlives it.
    StartAsyncRoutine(ReturnBarLater(engine::Ref<SelectHotelState>(*this)));
    return true;
}

void SelectHotelState::OnClickClose() {
    if (closing_) {
        return;
    }
    // Blocks a second close, which would return the bar twice, and a hotel choice made while the
    // fog is closing the screen.
    closing_ = true;
    if (LobbyState* l = lobby.get()) {
        l->ChangeStateWithFogEffect("EmptyState");
    }
    StartAsyncRoutine(ReturnBarLater(engine::Ref<SelectHotelState>(*this)));
}

// Takes the Ref by value so the coroutine frame keeps its own copy through the wait. The bar is
// looked up afterwards, not held as a pointer across it.
engine::Routine SelectHotelState::ReturnBarLater(engine::Ref<SelectHotelState> self) {
    co_await engine::wait::RealSeconds(kReturnSeconds);
    if (CurrencyState* bar = CurrencyState::Instance(self->engine())) {
        bar->ReturnToPreviousState();
    }
}

SelectHotelState& BuildSelectHotelState(engine::GameObject& state) {
    engine::Engine& engine = state.engine();
    engine::UiLayout::BuildChildren(state, LayoutText(engine, kLayout));
    engine::GameObject* list = state.FindChild("Window/List");
    engine::GameObject* content = list ? list->FindChild("Content") : nullptr;
    if (!content) {
        throw std::runtime_error(std::string("the lobby layout ") + kLayout +
                                 " has no 'Window/List/Content'");
    }
    SelectHotelState& screen = state.AddComponent<SelectHotelState>();

    // One row per hotel in id order: a row's place gives its hotel.
    std::vector<std::int32_t> ids;
    if (const HotelDataController* hotels = HotelDataController::Instance(engine)) {
        for (const HotelData& hotel : hotels->hotelsData) {
            ids.push_back(hotel.id);
        }
    }
    std::sort(ids.begin(), ids.end());
    // unique drops neighbouring repeats only, hence the sort first: 3, 1, 2, 1 becomes 1, 1, 2, 3
    // and then 1, 2, 3.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const std::string rowText = LayoutText(engine, kRowLayout);
    float y = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Created switched off, so that Awake and OnEnable wait until the parts below are set;
        // they would otherwise find empty references and leave the row unfilled.
        engine::GameObject& row = content->CreateChild("Hotel_" + std::to_string(i + 1), false);
        engine::UiLayout::BuildInto(row, rowText);
        if (auto* rect = row.GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition.y = y;
        }
        y += kRowHeight;
        SelectHotelElement& element = row.AddComponent<SelectHotelElement>();
        element.banner = Part<engine::Image>(row, "Banner");
        element.hotelImage = Part<engine::Image>(row, "Banner/HotelImage");
        element.hotelName = Part<engine::Text>(row, "Banner/HotelName");
        element.levelText = Part<engine::Text>(row, "LevelText");
        element.levelTextBg = Child(row, "Banner/LevelTextBg");
        element.selection = Child(row, "Banner/Selection");
        element.eventNoti = Child(row, "Banner/EventNoti");
        element.mask = Child(row, "Mask");
        screen.rows_.emplace_back(element);
        row.SetActive(true);
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        // After the loop y is the height of all rows together, 840 for five; a greater height from
        // the layout is kept.
        rect->sizeDelta.y = std::max(rect->sizeDelta.y, y);
    }
    auto& scroll = list->AddComponent<engine::ScrollRect>();
    scroll.vertical = true;
    scroll.horizontal = false;
    scroll.content =
        engine::Ref<engine::RectTransform>(content->GetComponent<engine::RectTransform>());
    return screen;
}

}  // namespace velmora

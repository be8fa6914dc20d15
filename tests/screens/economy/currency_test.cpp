/*
 * Fixture that brings up the data services on a scene and then, as a separate step, the overlay
 * screens that read them. SetUp has to finish first, because the screens are built over the loaded
 * save; a test can change the record between the two calls. BuildOverlays sets the UI root before
 * anything else, since Find resolves its paths from there and the taps by path go through Find.
 * The pointers kept here do not own what they point at.
 */
#include "screens/economy/currency_test.hpp"

#include "core/message_manager.hpp"
#include "data/boost_data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/pass_helper_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "online/game_services.hpp"
#include "screens/economy/boost_test.hpp"

namespace velmora::testing {

namespace {

// The names are the paths that BuildOverlays looks up, so renaming a node here makes Find throw
// there. The sort orders place the currency bar (20) over the panels (10) and under the shop (30).
constexpr const char* kOverlays = R"({"roots": [
  {"name": "SubCanvas", "canvas": {"sortOrder": 10, "match": 0.5}, "children": [
    {"name": "SubStateMachine", "rect": {"stretch": [0, 0, 0, 0]}, "children": [
      {"name": "EmptyState", "rect": {"stretch": [0, 0, 0, 0]}},
      {"name": "PlayPanelState", "rect": {"stretch": [0, 0, 0, 0]}},
      {"name": "RefillEnergyState", "rect": {"stretch": [0, 0, 0, 0]}}]}]},
  {"name": "CurrencyCanvas", "canvas": {"sortOrder": 20, "match": 0.5}, "children": [
    {"name": "CurrencyBar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                     "pivot": [0.5, 0], "size": [0, 100]}}]},
  {"name": "Sub2Canvas", "canvas": {"sortOrder": 30, "match": 0.5}, "children": [
    {"name": "Sub2StateMachine", "rect": {"stretch": [0, 0, 0, 0]}, "children": [
      {"name": "EmptyState", "rect": {"stretch": [0, 0, 0, 0]}},
      {"name": "ShopState", "rect": {"stretch": [0, 0, 0, 0]}}]}]}]})";

}  // namespace

void CurrencyTest::SetUp() {
    engine::GameObject& services = scene().CreateRoot("Services");
    services.AddComponent<MessageManager>();
    services.CreateChild("Hotels").AddComponent<HotelDataController>();
    services.CreateChild("Levels").AddComponent<LevelDataController>();
    services.CreateChild("Boosts").AddComponent<BoostDataController>();
    services.CreateChild("PassHelper").AddComponent<PassHelperController>();
    services.CreateChild("PlayerClassify").AddComponent<PlayerClassifyController>();
    DataController& controller = services.CreateChild("Data").AddComponent<DataController>();
    // Loading takes some frames, so the clock is stepped until the controller reports it, within a
    // limit of 120. Tests use the record as soon as SetUp returns.
    StepUntil([&controller] { return controller.isLoaded(); }, 120);
    // The downcast holds because the object handed over on this same line is a ScriptedAds. The
    // services take ownership through the unique_ptr, and the fixture keeps only a plain pointer
    // for scripting adverts.
    ads_ = &static_cast<ScriptedAds&>(
        eng().system<GameServices>().SetAds(std::make_unique<ScriptedAds>()));
}

void CurrencyTest::BuildOverlays() {
    // Built inactive and shown at once, as a scene is: the machines show only their first state.
    ui_ = &scene().CreateRoot("Ui", false);
    // The nodes must exist before the Find calls below, which attach the machines and fill in the
    // panels.
    engine::UiLayout::BuildChildren(*ui_, kOverlays);
    sub_ = &Find("SubCanvas/SubStateMachine").AddComponent<engine::ScreenMachine>();
    sub_->initialState = "EmptyState";
    sub2_ = &Find("Sub2Canvas/Sub2StateMachine").AddComponent<engine::ScreenMachine>();
    sub2_->initialState = "EmptyState";
    refill_ = &BuildRefillEnergyState(Find("SubCanvas/SubStateMachine/RefillEnergyState"));
    bar_ = &BuildCurrencyBar(Find("CurrencyCanvas/CurrencyBar"), nullptr);
    ui_->SetActive(true);
    // Done after the root is active, so the bar changes state on live objects.
    bar_->ChangeState("CoinGemEnergyState", true);
}

// Paths are relative to the UI root and leave out its own name. A missing node, or a call before
// BuildOverlays, throws instead of returning null, so callers can use the reference without a
// check.
engine::GameObject& CurrencyTest::Find(const std::string& path) {
    engine::GameObject* object = ui_ ? ui_->FindChild(path) : nullptr;
    if (!object) {
        throw std::runtime_error("no '" + path + "' in the overlays");
    }
    return *object;
}

// The tap is sent to a screen position, not to the element: a rectangle at x 100 with width 50 is
// tapped at x 125. True therefore says that the UI took the tap, not which element did. An element
// without a rectangle records a failure and returns false, and the test goes on.
bool CurrencyTest::TapOn(engine::GameObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) {
        ADD_FAILURE() << element.name() << " is not a UI element";
        return false;
    }
    const engine::Rect r = rect->ScreenRect();
    return eng().system<engine::InputRouter>().TapAt(r.x + r.width / 2, r.y + r.height / 2) ==
           engine::TapOutcome::Ui;
}

bool CurrencyTest::TapOn(const std::string& path) {
    return TapOn(Find(path));
}

// A reference that no longer resolves gives a marker string, so a comparison fails with a readable
// message instead of dereferencing null.
std::string CurrencyTest::TextOf(const engine::Ref<engine::Text>& text) const {
    const engine::Text* t = text.get();
    return t ? t->text : "<missing>";
}

// Counts as shown only if every parent is active too; an object that is gone counts as hidden.
bool CurrencyTest::Shown(const engine::Ref<engine::GameObject>& object) const {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

bool CurrencyTest::Shown(const engine::Ref<engine::Text>& text) const {
    const engine::Text* t = text.get();
    return t && t->gameObject().activeInHierarchy();
}

}  // namespace velmora::testing

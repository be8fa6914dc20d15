// The campaign player's hands and eyes: finding what is on screen and tapping it, the frames
// stepped between looks, and the wall clock moved on while it is away.

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_card.hpp"
#include "bots/campaign_parts.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/open_scenes.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/date_time.hpp"
#include "engine/time/time_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace velmora {

namespace {

bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CampaignPlayer::CloseAdvertIfShown() {
    for (engine::Scene* scene : engine::OpenScenesActiveFirst(engine_.scenes())) {
        for (const auto& root : scene->Roots()) {
            AdCard* card = root ? root->GetComponentInChildren<AdCard>(false) : nullptr;
            if (!card || card->isClosing()) {
                continue;
            }
            // Its close button shows after a few seconds, as a player waits for it.
            engine_.StepUntil([&] { return card->canClose(); },
                              static_cast<int>(kFps * (AdCard::kCloseAfterSeconds + 1)));
            engine::Button* close = card->closeButton();
            Tap(close ? &close->gameObject() : nullptr);
            return true;
        }
    }
    return false;
}

engine::GameObject* CampaignPlayer::FindActive(const std::string& name) {
    return engine::FindActiveObject(engine_.scenes(), name);
}

engine::GameObject* CampaignPlayer::FindPath(const std::string& path) {
    return engine_.scenes().Find(path);
}

bool CampaignPlayer::Tap(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) {
        return false;
    }
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) {
        return false;
    }
    auto& input = engine_.system<engine::InputRouter>();
    engine::Vec2 point = rect->ScreenRect().center();
    // A button in a scroll view may lie outside its viewport: the player scrolls it into view
    // first, as a wheel or a drag would.
    for (int scrolls = 0; scrolls < 4; ++scrolls) {
        const engine::Graphic* hit = input.RaycastUi(point);
        if (hit && IsUnder(&hit->gameObject(), *object)) {
            break;
        }
        const auto* scroll = object->GetComponentInParent<engine::ScrollRect>();
        const auto* view =
            scroll ? scroll->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!view) {
            break;
        }
        const engine::Vec2 middle = view->ScreenRect().center();
        input.Scroll(middle, {middle.x - point.x, middle.y - point.y});
        Frames(1);
        point = rect->ScreenRect().center();
    }
    const bool reached = input.TapAt(point.x, point.y) == engine::TapOutcome::Ui;
    Frames(1);
    return reached;
}

void CampaignPlayer::Frames(int n) {
    engine_.StepFrames(n);
}

void CampaignPlayer::ComeBackAfter(double seconds) {
    engine::ManualTimeSource* clock = engine_.manualClock();
    if (!clock || seconds <= 0) {
        return;
    }
    clock->SetUtc(engine::DateTime(clock->UtcNow().micros() + engine::SecondsToMicros(seconds)));
    report_.waitedSeconds += seconds;
}

}  // namespace velmora

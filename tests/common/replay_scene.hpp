#pragma once

#include <cstdint>

#include "engine/app/application_events.hpp"
#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/event/connection.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace velmora::testing {

// What reached the play button and the back key, with the tick and wall clock of the last click.
struct TallyCounts {
    int clicks = 0;
    int backs = 0;
    std::int64_t lastClickTick = -1;
    std::int64_t lastClickUtc = 0;
};

// Keeps the counts: every input of a recorded session leaves a mark here, and the mark is in the
// state hash.
class InputTally : public engine::Component {
public:
    TallyCounts counts;
    engine::Connection clickConnection;
    engine::Connection appConnection;

    void HashState(engine::StateHasher& hasher) const override {
        hasher.Int(counts.clicks).Int(counts.backs).Int(counts.lastClickTick);
        hasher.Int(counts.lastClickUtc);
    }
};

// Takes a random step every tick, so that the generator's use shows in the tree.
class Drifter : public engine::Component {
protected:
    void Update() override {
        engine::Random& random = engine().random();
        engine::Vec3 p = transform().localPosition();
        p.x += random.Range(-1.0f, 1.0f);
        p.y += static_cast<float>(random.Range(-2, 3));
        transform().SetLocalPosition(p);
    }
};

// A small scene for recording and replaying: a 200x100 play button at the top-left corner of the
// screen, a drifting object and the tally.
inline InputTally& BuildReplayScene(engine::Engine& eng) {
    engine::Scene& scene = eng.scenes().CreateScene("Play");
    eng.scenes().SetActiveScene(scene);
    engine::GameObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>().matchWidthOrHeight = 1;
    engine::GameObject& play = canvas.CreateChild("Play");
    auto& rect = play.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.sizeDelta = {200, 100};
    play.AddComponent<engine::Image>();
    auto& button = play.AddComponent<engine::Button>();
    scene.CreateRoot("Drifter").AddComponent<Drifter>();
    auto& tally = scene.CreateRoot("Tally").AddComponent<InputTally>();
    engine::Engine* e = &eng;
    InputTally* t = &tally;
    tally.clickConnection = button.onClick.AddListener([e, t] {
        ++t->counts.clicks;
        t->counts.lastClickTick = e->time().frameCount();
        t->counts.lastClickUtc = e->time().UtcNow().micros();
    });
    tally.appConnection = eng.system<engine::ApplicationEvents>().onEvent.AddListener(
        [t](engine::ApplicationEvent event) {
            if (event == engine::ApplicationEvent::BackPressed) {
                ++t->counts.backs;
            }
        });
    return tally;
}

}  // namespace velmora::testing

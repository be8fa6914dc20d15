#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace velmora {

// One hotel's island in the lobby: a picture wider than the screen that the player drags sideways
// (its content kept within kScrollLimit canvas units of the centre), with the background layers
// of the world following at a fraction of the island's movement (parallax). The island also owns
// the hotel's first-visit tutorial.
class WorldMapController : public engine::Component {
public:
    static constexpr float kScrollLimit = 100;  // canvas units either side of the centre

    // A background layer moved by `factor` times the island's offset (0 stands still, 1 moves
    // with the island).
    struct ParallaxLayer {
        engine::Ref<engine::RectTransform> rect;
        float factor = 0;
        engine::Vec2 origin;  // the layer's anchored position with the island centred
    };

    std::int32_t tutorialId = 1;  // the island's hotel id, also its tutorial's key in tutorialsData
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> content;
    // Builds the first-visit tutorial under the given parent (the island's object); absent for an
    // island without one.
    std::function<void(engine::GameObject&)> tutorialTemplate;

    std::int32_t worldId() const { return tutorialId; }

    // Adds a background layer; its current anchored position is taken as its centred place.
    void AddParallaxLayer(engine::RectTransform& layer, float factor);
    const std::vector<ParallaxLayer>& parallaxLayers() const { return layers_; }

    // The first visit of this hotel: when tutorialsData lacks tutorialId and the island has a
    // tutorial, the id is added, the save written and the tutorial created. Returns whether it was.
    bool SpawnTutorial();
    // Keeps the content within the limit and moves the parallax layers (the scroll view calls it
    // after every scroll).
    void OnScrollValueChanged(engine::Vec2 value);
    // Tapping the island does nothing.
    void OnClickIsland() {}

    // The island content's horizontal offset from the centre, in canvas units.
    float offset() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<ParallaxLayer> layers_;
    bool listening_ = false;
};

// Builds hotel `hotelId`'s island (layout "Scenes/Lobby/Island", picture "island_hotel_<id>")
// under `parent` and returns its controller. The island is named "Island_<id>".
WorldMapController& BuildIsland(engine::GameObject& parent, std::int32_t hotelId);

}  // namespace velmora

#pragma once

#include <array>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace velmora {

class LobbyState;

// The lobby's small animations after a win: the ten-level progress box (its bar, its number and
// the half-way picture of the box), a box flying from the level number into the bar, a reputation
// point flying to the side list and the play button's level number popping to the next level.
// Every tween runs in real time, so the animations play while a pop-up freezes the game.
class LobbyEffect : public engine::Component {
public:
    static constexpr double kFlySeconds = 1;        // a flying prop's trip, then it goes
    static constexpr double kFillDelaySeconds = 1;  // the bar rises once the box has landed
    static constexpr double kFillSeconds = 0.5;     // one tenth of the bar
    static constexpr double kGrowSeconds = 0.25;    // the level number swells...
    static constexpr double kShrinkSeconds = 0.15;  // ...and settles back
    static constexpr float kGrowScale = 1.25f;

    // Scene references, set by the scene builder (BuildLobbyEffect).
    engine::Ref<engine::Text> progressNumber;
    engine::Ref<engine::Image> progressBar;  // filled horizontally
    engine::Ref<engine::Image> halfBox;
    engine::Ref<LobbyState> lobby;
    // The box before and after the half of the ten levels.
    std::array<std::string, 2> boxSprite{"lobby_box_closed", "lobby_box_half"};
    std::string boxProp = "lobby_box_closed";  // the flying box's picture
    std::string likeProp = "fx_like";          // the flying reputation point's picture
    engine::Vec2 boxPropSize{72, 72};          // canvas units
    engine::Vec2 likePropSize{56, 56};

    // Shows the progress of the passed levels counted over every hotel: n = total mod 10, the bar
    // at n tenths, n + "/10", and the half-way box once n reaches 5.
    void InitProgressBar();
    // A box flies from `spawnPos` to the bar over kFlySeconds (ease in-out) and goes; the bar
    // then rises by a tenth from where it stands.
    void SpawnBoxPropEffect(engine::GameObject& spawnPos);
    // A reputation point flies from `spawnPos` to `target` over kFlySeconds (ease in-out).
    void SpawnLikeEffect(engine::GameObject& spawnPos, engine::GameObject& target);
    // Pops the play button's level number and, as it settles, shows the next level (or "Coming
    // soon" with the play button dimmed when every level of its hotel is done).
    void IncreaseLevel(engine::Text& levelText);

    // What the box shows now, for tests and the driver.
    int shownProgress() const { return shownProgress_; }
    int flyingProps() const { return flying_; }

private:
    // A prop of `sprite` over the lobby canvas at `from`'s place, flying to `to`'s place.
    engine::GameObject* Fly(const std::string& sprite, engine::Vec2 size, engine::GameObject& from,
                            engine::GameObject& to);
    static engine::Routine IncreaseLevelRoutine(engine::Ref<LobbyEffect> self,
                                                engine::Ref<engine::Text> levelText);
    int shownProgress_ = 0;
    int flying_ = 0;
};

// Adds the effect to the hub's progress box, reading its children "ProgressFill", "HalfBox" and
// "ProgressNumber", and returns it.
LobbyEffect& BuildLobbyEffect(engine::GameObject& progressBox, LobbyState& lobby);

// The play button's text for level `id` of a hotel ("Level 6", localised).
std::string PlayButtonLevelText(engine::Engine& engine, int id);

}  // namespace velmora

/*
 * Subscribes to the button at Start and looks up the audio controller and sound name at each
 * click, so a name changed later is used from the next click.
 */
#include "core/widgets/button_click_audio.hpp"

#include "core/audio_controller.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"

namespace velmora {

void ButtonClickAudio::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        clicked_ = button->onClick.AddListener([this] {
            if (AudioController* audio = AudioController::Instance(engine())) {
                audio->PlaySfx(btnClickAudio);
            }
        });
    }
}

}  // namespace velmora

/*
 * Writes the build label in two steps: Start replaces the whole text, then a routine appends to
 * it, so the version must be set before the suffix arrives.
 */
#include "core/version_text.hpp"

#include <string>

#include "data/player_classify_controller.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

namespace {

std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Blank input must leave here, as substr would throw for a start of npos. For " 1.2\n" the
    // first kept index is 1 and the last 3, giving length 3.
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void VersionText::Start() {
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text) {
        return;
    }
    const auto version = engine().assets().Load("build_version");
    text->text = "Ver " + (version ? Trimmed(version->text) : std::string());
    StartRoutine(AppendClassify());
}

engine::Routine VersionText::AppendClassify() {
    co_await engine::wait::RealSeconds(1.0);
    // Looked up again because the component may have gone during the wait.
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine());
    if (text && classify) {
        text->text += "t" + std::to_string(classify->GetPlayerClassifyLevel());
    }
}

}  // namespace velmora

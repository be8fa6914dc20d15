/*
 * Composes the message of a content failure and keeps its parts separately, so InDocument can
 * rebuild it under another name.
 */
#include "data/content_error.hpp"

namespace velmora {

namespace {

// An empty position leaves out the " at ..." part.
std::string Compose(const std::string& document, const std::string& position,
                    const std::string& detail) {
    std::string text = "content error in \"" + document + "\"";
    if (!position.empty()) {
        text += " at " + position;
    }
    return text + ": " + detail;
}

}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved from.
ContentError::ContentError(std::string document, std::string position, std::string detail)
    : engine::FatalError(Compose(document, position, detail)),
      document_(std::move(document)),
      position_(std::move(position)),
      detail_(std::move(detail)) {}

}  // namespace velmora

#pragma once

#include <optional>
#include <string>

#include "data/content_error.hpp"
#include "engine/log/log.hpp"
#include "online/game_services.hpp"

namespace velmora {

// Parses the document under remote-configuration `key`, falling back to the shipped text. A remote
// value that does not parse is logged and the shipped document used instead, so a bad remote push
// cannot stop the game; a shipped document that does not parse throws ContentError (a broken
// build). `parse(text, documentName)` returns the record.
template <class Parse>
auto ParseRemoteOrShipped(const GameServices& services, const std::string& key,
                          const std::string& shippedText, const std::string& shippedName,
                          Parse parse) -> decltype(parse(shippedText, shippedName)) {
    if (std::optional<std::string> remote = services.RemoteValue(key)) {
        try {
            return parse(*remote, "remote:" + key);
        } catch (const ContentError& error) {
            engine::Log::Error("remote value \"", key,
                               "\" ignored, using the shipped document: ", error.what());
        }
    }
    return parse(shippedText, shippedName);
}

}  // namespace velmora

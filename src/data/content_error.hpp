#pragma once

#include <string>

#include "engine/app/fatal_error.hpp"

namespace velmora {

// A shipped or remote document that cannot be read: names the document and where in it the problem
// lies ("line 3, column 14" for malformed text, "/rooms/2/id" for a field of the wrong kind).
class ContentError : public engine::FatalError {
public:
    ContentError(std::string document, std::string position, std::string detail);

    const std::string& document() const { return document_; }
    const std::string& position() const { return position_; }
    const std::string& detail() const { return detail_; }
    // The same error attributed to `document`.
    ContentError InDocument(const std::string& document) const {
        return {document, position_, detail_};
    }

private:
    std::string document_;
    std::string position_;
    std::string detail_;
};

}  // namespace velmora

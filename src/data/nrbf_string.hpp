#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The container of the save and advert files: one string serialised in the MS-NRBF binary format
// (stream header, a single BinaryObjectString record, message end).
class NrbfString {
public:
    // The container bytes holding `text` (UTF-8, stored as is).
    static std::string Encode(std::string_view text);
    // The string held in `bytes`; bytes after the end record are ignored. Throws std::runtime_error
    // naming what is wrong when the bytes are not such a container.
    static std::string Decode(std::string_view bytes);
};

}  // namespace velmora

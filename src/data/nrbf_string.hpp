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

    // The container followed by a digest of it ("SHA256" and 64 hexadecimal digits). Readers of
    // the plain container skip it, as they skip any bytes after the end record.
    static std::string EncodeWithDigest(std::string_view text);

    enum class Digest {
        Absent,   // no digest after the end record (an older writer, or the plain container)
        Matches,  // the container is as it was written
        Differs,  // the container or its digest changed after it was written
    };
    struct Checked {
        std::string text;
        Digest digest = Digest::Absent;
    };
    // Decode, and whether the digest after the end record matches the container.
    static Checked DecodeChecked(std::string_view bytes);
};

}  // namespace velmora

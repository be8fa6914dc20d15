/*
 * Wraps a text in a .NET binary serialization stream that holds a single string, and unwraps it
 * again. Encode writes the fixed header, the string record and the end record; DecodeContainer
 * reads them back in the same order and throws on a mismatch. The checked pair adds a SHA-256
 * digest after the end record, where plain Decode does not look, so Decode reads both forms. The
 * layout is fixed byte by byte, so writer and reader must change together.
 */
#include "data/nrbf_string.hpp"

#include <cstdint>
#include <stdexcept>

#include "engine/crypto/crypto.hpp"

namespace velmora {

namespace {

constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kObjectId = 1;
constexpr std::string_view kDigestTag = "SHA256";
// A SHA-256 digest is 32 bytes, written as two hex digits each.
constexpr std::size_t kDigestDigits = 64;

// Writes the lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF. The unsigned copy keeps the shifts free of sign extension.
void PutInt32(std::string& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A forward-only cursor whose reads throw instead of running past the end. It does not own the
// bytes, so they must outlive it and any view Take returns.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t Byte(const char* what) {
        if (pos_ >= bytes_.size()) {
            throw std::runtime_error(std::string("save container truncated in ") + what);
        }
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }

    std::int32_t Int32(const char* what) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(Byte(what)) << (8 * i);
        }
        return static_cast<std::int32_t>(v);
    }

    // The 7-bit variable-length count of a length-prefixed string: at most five bytes, at most
    // 2^31-1.
    std::size_t Length() {
        // Five groups of 7 bits make 35, more than 32 bits can hold, hence the 64-bit accumulator.
        // The bytes AC 02 give 44 + 2 * 128 = 300. Too large a value, or a fifth byte that still
        // has its high bit set, ends at the throw below.
        std::uint64_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t b = Byte("the string length");
            value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                if (value > 0x7FFFFFFFu) {
                    break;
                }
                return static_cast<std::size_t>(value);
            }
        }
        throw std::runtime_error("save container has an invalid string length");
    }

    std::size_t Position() const { return pos_; }

    std::string_view Take(std::size_t count) {
        // Compares with what is left instead of adding count to pos_, which could overflow; pos_
        // never exceeds the size, so the subtraction cannot wrap.
        if (bytes_.size() - pos_ < count) {
            throw std::runtime_error("save container truncated in the string");
        }
        std::string_view part = bytes_.substr(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void Expect(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("save container has ") + what);
    }
}

}  // namespace

std::string NrbfString::Encode(std::string_view text) {
    // The same limit Length enforces, so nothing is written that could not be read back.
    if (text.size() > 0x7FFFFFFFu) {
        throw std::length_error("string too long for the save container");
    }
    std::string out;
    // The framing takes at most 28 bytes: 22 before the length, up to 5 for the length and 1 at
    // the end.
    out.reserve(text.size() + 32);
    out.push_back(static_cast<char>(kSerializedStreamHeader));
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kBinaryObjectString));
    PutInt32(out, kObjectId);
    auto length = static_cast<std::uint32_t>(text.size());
    // Runs at least once, so an empty text still gets its single zero length byte. For 300 it
    // writes AC, with the high bit announcing more, then 02.
    do {
        auto b = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        out.push_back(static_cast<char>(length ? (b | 0x80) : b));
    } while (length);
    out.append(text);
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

namespace {

struct Container {
    std::string text;
    std::size_t end = 0;  // bytes up to and including the end record
};

Container DecodeContainer(std::string_view bytes) {
    Reader in(bytes);
    Expect(in.Byte("the header") == kSerializedStreamHeader, "no stream header");
    const std::int32_t rootId = in.Int32("the header");
    Expect(in.Int32("the header") == kHeaderId, "an unexpected header id");
    Expect(in.Int32("the header") == kMajorVersion, "an unsupported major version");
    Expect(in.Int32("the header") == kMinorVersion, "an unsupported minor version");
    Expect(in.Byte("the string record") == kBinaryObjectString, "no string record");
    // The root id may be any value, provided the string record carries the same one.
    Expect(in.Int32("the string record") == rootId, "a string record that is not the root object");
    const std::size_t length = in.Length();
    Container container;
    container.text = std::string(in.Take(length));
    Expect(in.Byte("the end record") == kMessageEnd, "no end record after the string");
    container.end = in.Position();
    return container;
}

}  // namespace

std::string NrbfString::Decode(std::string_view bytes) {
    return DecodeContainer(bytes).text;
}

std::string NrbfString::EncodeWithDigest(std::string_view text) {
    std::string out = Encode(text);
    // The digest covers the whole container, header and end record included, so it has to be taken
    // before the tag is appended.
    const std::string digest = engine::Sha256Hex(out);
    out.append(kDigestTag);
    out.append(digest);
    return out;
}

// Only a broken container throws. A digest that differs is reported beside the decoded text, so
// the caller must look at `digest` before relying on `text`.
NrbfString::Checked NrbfString::DecodeChecked(std::string_view bytes) {
    Container container = DecodeContainer(bytes);
    Checked checked;
    checked.text = std::move(container.text);
    const std::string_view tail = bytes.substr(container.end);
    // A tail that is empty or shorter than the tag also counts as Absent, as substr merely
    // shortens the view.
    if (tail.substr(0, kDigestTag.size()) != kDigestTag) {
        checked.digest = Digest::Absent;
        return checked;
    }
    // Anything after the digest is ignored, like bytes after the end record.
    const std::string_view stored = tail.substr(kDigestTag.size(), kDigestDigits);
    // A digest cut short compares unequal and so gives Differs.
    checked.digest = stored == engine::Sha256Hex(bytes.substr(0, container.end)) ? Digest::Matches
                                                                                 : Digest::Differs;
    return checked;
}

}  // namespace velmora

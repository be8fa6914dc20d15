#include "engine/encoding/utf8.hpp"

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// How many bytes, from the start of `text`, form the longest prefix of a well-formed sequence
// (the "maximal subpart"); `complete` says whether that prefix is a whole sequence.
std::size_t ValidPrefix(std::string_view text, bool& complete) {
    complete = false;
    if (text.empty()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) {
        complete = true;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            low = 0xA0;  // no overlong three-byte forms
        } else if (b0 == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            low = 0x90;  // no overlong four-byte forms
        } else if (b0 == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;  // a stray continuation byte, C0, C1 or F5..FF
    }
    std::size_t i = 1;
    for (; i < length && i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const bool ok = i == 1 ? (b >= low && b <= high) : Continuation(b);
        if (!ok) {
            return i;
        }
    }
    complete = i == length;
    return i;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
    bool complete = false;
    const std::size_t n = ValidPrefix(text, complete);
    return complete ? n : 0;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t n = Utf8SequenceLength(text.substr(pos));
        if (n == 0) {
            return false;
        }
        pos += n;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool complete = false;
        const std::size_t n = ValidPrefix(text.substr(pos), complete);
        if (complete) {
            out.append(text.substr(pos, n));
            pos += n;
        } else {
            out.append(kReplacement);
            pos += n == 0 ? 1 : n;
        }
    }
    return out;
}

}  // namespace engine

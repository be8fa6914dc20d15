/*
 * Converts between 8-bit text and UTF-16 code units in both directions. Reading takes one sequence
 * at a time: the lead byte fixes its length, the continuation bytes fill in the code point, and
 * the range is checked before its units are written. Writing joins a high and a low surrogate that
 * stand side by side, then encodes each code point by its size. The functions share no state.
 */
#include "engine/encoding/utf16.hpp"

#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

// The offset is that of the sequence's first byte, even when a later byte is the bad one.
[[noreturn]] void Invalid(std::size_t offset) {
    throw std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(offset));
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Does not reject surrogates: a lone 0xD800 falls in the three-byte branch and becomes ED A0 80.
void AppendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Wtf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit and four bytes give two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            Invalid(i);
        }
        // Must come before the loop, which reads text[i + k] without a bounds check.
        if (text.size() - i < length) {
            Invalid(i);
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(byte)) {
                Invalid(i);
            }
            cp = (cp << 6) | (byte & 0x3F);
        }
        // Overlong forms decode below the minimum: C0 80 gives 0, under 0x80. F4 90 80 80 gives
        // 0x110000, above the limit.
        if (cp < minimum || cp > 0x10FFFF) {
            Invalid(i);
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top ten bits 0x3D give D83D and low ten bits 0x200 give
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            // Three-byte surrogates are the lone units of WTF-8 and are kept as they are.
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

std::string Utf16ToWtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // A high surrogate at the end, or with no low one after it, is written alone.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            const std::uint32_t low = units[i + 1];
            AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else {
            AppendCodePoint(out, unit);
        }
    }
    return out;
}

}  // namespace engine

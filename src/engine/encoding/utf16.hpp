#pragma once

#include <string>
#include <string_view>

namespace engine {

// Conversions between 8-bit text and UTF-16 code units.
//
// The 8-bit side is WTF-8: UTF-8 that may also hold lone surrogates (U+D800..U+DFFF), each as its
// own three-byte sequence. A surrogate pair is always written as the four-byte sequence of its
// code point, so every sequence of UTF-16 units has exactly one 8-bit form and
// Utf16ToWtf8 / Wtf8ToUtf16 round-trip any units, paired or not. Valid UTF-8 reads unchanged.

// Throws std::invalid_argument (naming the byte offset) on bytes that are neither UTF-8 nor a
// three-byte surrogate: overlong forms, truncated sequences, code points above U+10FFFF.
std::u16string Wtf8ToUtf16(std::string_view text);
std::string Utf16ToWtf8(std::u16string_view units);

}  // namespace engine

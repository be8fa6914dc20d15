#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Checking and repairing UTF-8 from outside the game (driver input, file names, damaged
// documents), so that text passed on to JSON answers and log lines is always valid.

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates (U+D800..U+DFFF), nothing
// above U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view text);

// `text` with every byte that does not start a well-formed sequence replaced by U+FFFD (each
// maximal ill-formed subpart becomes one replacement character, as Unicode recommends). Valid
// text comes back unchanged.
std::string ToValidUtf8(std::string_view text);

// The length of the well-formed sequence starting at `text[0]`, or 0 when none starts there
// (also for an empty view).
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace engine

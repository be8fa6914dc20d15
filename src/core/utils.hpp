#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/time/date_time.hpp"
#include "engine/ui/material.hpp"

namespace velmora {

// Helpers shared across the game: stored time stamps, duration texts, the save file's scrambling,
// the sign-in nonce and material copies.
class Utils {
public:
    Utils() = delete;

    // Stored time stamps are seconds since 2000-01-01 00:00:00 (not 1970); no time zone shift.
    static double ConvertToUnixTime(engine::DateTime time);
    static engine::DateTime ConvertFromUnixTime(double stamp);

    // "mm:ss" for -3599..3599 seconds, else "h:mm:ss" (division truncates towards zero).
    static std::string FormatTimeSecond(int seconds);
    // "mm:00" for -59..59 minutes, else "h:mm:00".
    static std::string FormatTime(int minutes);
    // Below 10: rounded to a whole number with two digits ("07"); otherwise the plain number in
    // positional notation ("12", "12.5", "100000").
    static std::string FormatTimeEndGame(float total);

    // Whole parts of a duration in seconds (truncated; out-of-range values saturate).
    static int GetDays(float seconds);
    static int GetHours(float seconds);
    static int GetHoursInDay(float seconds);
    static int GetMinutes(float seconds);
    static int GetSeconds(float seconds);

    // XORs the i-th UTF-16 unit of `input` with unit (i mod key length) of `key`; applying it twice
    // with the same key gives the input back. Both sides are UTF-8 text, where the result may hold
    // lone surrogates: they are written as WTF-8 (see engine/encoding/utf16.hpp) so that the
    // scrambled save reads back exactly. Throws std::invalid_argument for an empty key or input
    // that is not UTF-8.
    static std::string XOROperator(const std::string& input, const std::string& key);

    // A sign-in nonce of `length` characters from kNonceCharset, drawn from secure random bytes.
    // Throws std::invalid_argument with "Expected nonce to have positive length" when `length` is
    // not positive.
    static std::string GenerateRandomString(int length);
    // The same with a given source of single random bytes, drawn 16 to a round.
    static std::string GenerateRandomString(int length,
                                            const std::function<std::uint8_t()>& nextByte);
    // SHA-256 of the nonce's UTF-8 bytes as 64 lowercase hexadecimal digits.
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

    // A new material copied from `material`, to be changed without touching the shared one (the
    // dress room tints its previews this way).
    static engine::Material CreateMaterialInstance(const engine::Material& material);

    // The 64 nonce characters (there is no capital W).
    static constexpr const char* kNonceCharset =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    // 2000-01-01 00:00:00 UTC, the origin of stored time stamps.
    static engine::DateTime StampEpoch();
};

}  // namespace velmora

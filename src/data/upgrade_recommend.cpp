/*
 * Parses a compact list in two passes of the same splitter: first into entries at '-', then each
 * entry into fields at '_'. For example "3_12_2-5_x_1" gives the record {3, 12, 2} and reports
 * "5_x_1" as malformed.
 */
#include "data/upgrade_recommend.hpp"

#include <charconv>
#include <string_view>

namespace velmora {

namespace {

// The parts are views into text, which must outlive them. Empty parts are kept, so n separators
// give n + 1 parts.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool ParseInt(std::string_view text, std::int32_t& out) {
    if (text.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both checks are needed: ec rejects non-numbers and overflow, and ptr rejects trailing
    // characters such as "12x".
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::vector<UpgradeRecommend> UpgradeRecommend::ParseList(const std::string& text,
                                                          std::vector<std::string>* malformed) {
    std::vector<UpgradeRecommend> result;
    if (text.empty()) {
        return result;
    }
    for (std::string_view entry : Split(text, '-')) {
        auto fields = Split(entry, '_');
        UpgradeRecommend recommend;
        // A negative number cannot appear, as its '-' would already have split the entry.
        if (fields.size() == 3 && ParseInt(fields[0], recommend.level) &&
            ParseInt(fields[1], recommend.itemId) &&
            ParseInt(fields[2], recommend.recommendLevel)) {
            result.push_back(recommend);
        } else if (malformed) {
            malformed->emplace_back(entry);
        }
    }
    return result;
}

}  // namespace velmora

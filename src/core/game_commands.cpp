/*
 * Writes item levels as one line of text and carries such a line out on the player's record, so
 * that a recorded session can repeat the change. The writer and the parser must keep the same
 * format: the command's name, then ID:LEVEL words separated by spaces.
 */
#include "core/game_commands.hpp"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/data_controller.hpp"
#include "engine/engine.hpp"

namespace velmora {

namespace {

constexpr std::string_view kItemLevels = "item-levels";

// The whole text must be one integer: "3x" leaves a rest, while an empty or too large number sets
// the error.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// "ID:LEVEL" words after the command's name; false on any word that is not one.
bool ParseLevels(std::istringstream& words, std::vector<std::pair<int, int>>& out) {
    std::string word;
    while (words >> word) {
        const auto colon = word.find(':');
        int id = 0;
        int level = 0;
        // Splits at the first colon, so "12:3" gives 12 and 3, while "12:" and "1:2:3" are
        // rejected.
        if (colon == std::string::npos || !ParseInt(std::string_view(word).substr(0, colon), id) ||
            !ParseInt(std::string_view(word).substr(colon + 1), level)) {
            return false;
        }
        out.emplace_back(id, level);
    }
    return true;
}

}  // namespace

// The map is ordered by id, so equal levels give equal text: {7:1, 4:2} becomes "item-levels 4:2
// 7:1".
std::string ItemLevelsCommand(const std::map<int, int>& levels) {
    std::string text(kItemLevels);
    for (const auto& [id, level] : levels) {
        text += ' ' + std::to_string(id) + ':' + std::to_string(level);
    }
    return text;
}

bool RunGameCommand(engine::Engine& engine, const std::string& text) {
    std::istringstream words(text);
    std::string name;
    words >> name;
    if (name != kItemLevels) {
        return false;
    }
    std::vector<std::pair<int, int>> levels;
    DataController* data = DataController::Instance(engine);
    // Everything is checked before the first level is set, so a bad last word changes nothing.
    if (!ParseLevels(words, levels) || !data || !data->gameData) {
        return false;
    }
    for (const auto& [id, level] : levels) {
        data->SetItemLevel(id, level);
    }
    data->SaveData();
    return true;
}

}  // namespace velmora

/*
 * Holds one language's texts in memory and looks them up by key. Construction loads the first
 * known language; SetLanguage checks a code against the known list, has Load read that table, and
 * only then changes the current language. Load replaces the whole table, so no text of the
 * previous language lingers, and a key the new table lacks falls to the caller's fallback in Get.
 */
#include "engine/localization/localization.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {

const std::vector<Language>& Localization::KnownLanguages() {
    // The order matters: the constructor takes the first entry as the starting language.
    static const std::vector<Language> kLanguages = {
        {"en", "English", "en-US"},    {"fr", "Français", "fr-FR"},  {"de", "Deutsch", "de-DE"},
        {"es", "Español", "es-ES"},    {"pt", "Português", "pt-BR"}, {"it", "Italiano", "it-IT"},
        {"vi", "Tiếng Việt", "vi-VN"}, {"ja", "日本語", "ja-JP"},    {"ko", "한국어", "ko-KR"},
        {"zh", "中文", "zh-CN"},       {"ru", "Русский", "ru-RU"},   {"tr", "Türkçe", "tr-TR"},
    };
    return kLanguages;
}

Localization::Localization(Engine& engine) : engine_(engine) {
    current_ = KnownLanguages().front();
    Load(current_.code);
}

bool Localization::Load(const std::string& code) {
    const auto doc = engine_.assets().Load("Localization/" + code);
    if (!doc) {
        return false;
    }
    // A malformed shipped table is a content error: it throws.
    nlohmann::json json;
    std::string error;
    if (!json::Parse(doc->text, json, error)) {
        throw std::runtime_error("Localization/" + code + ": " + error);
    }
    // Filled apart from table_ and moved in at the end: a value that is not a string makes get
    // throw, and the table in use is then still whole.
    std::unordered_map<std::string, std::string> table;
    for (const auto& [key, text] : json.items()) {
        table[key] = text.get<std::string>();
    }
    table_ = std::move(table);
    return true;
}

bool Localization::SetLanguage(const std::string& code) {
    for (const Language& language : KnownLanguages()) {
        if (language.code == code) {
            // Loading comes before current_ changes, so after a missing table or a throw the
            // reported language still matches the loaded texts.
            if (!Load(code)) {
                Log::Warn("Localization: no table for language '", code, "'");
                return false;
            }
            current_ = language;
            return true;
        }
    }
    Log::Warn("Localization: unknown language '", code, "'");
    return false;
}

std::string Localization::Get(const std::string& key, const std::string& fallback) const {
    const auto it = table_.find(key);
    return it == table_.end() ? fallback : it->second;
}

}  // namespace engine

namespace engine {

std::string Localization::Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string token = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that itself contains "{0}"
        // cannot loop forever. Pattern "{0} of {1}" with "3" and "10" gives "3 of 10".
        for (size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at + args[i].size())) {
            pattern.replace(at, token.size(), args[i]);
        }
    }
    return pattern;
}

}  // namespace engine

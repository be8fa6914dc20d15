#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine_system.hpp"

namespace engine {

// A language the game can show, with its culture codes.
struct Language {
    std::string code;         // file name under content/Localization/ ("en")
    std::string name;         // as shown to the player ("English")
    std::string cultureCode;  // "en-US"
};

// The localisation table: keys to texts in the current language, read from
// content/Localization/<code>.json (a JSON object of key → text). A key missing from the table
// gives the fallback the calling code passes, which is the English text. Reached as
// engine.system<Localization>().
class Localization : public EngineSystem {
public:
    explicit Localization(Engine& engine);

    // Switches language; false (and English kept) for a code without a document.
    bool SetLanguage(const std::string& code);
    const Language& current() const { return current_; }
    const std::string& languageCode() const { return current_.code; }
    const std::string& cultureCode() const { return current_.cultureCode; }
    static const std::vector<Language>& KnownLanguages();

    // The text of `key`, or `fallback` when the table has no such key.
    std::string Get(const std::string& key, const std::string& fallback) const;
    // Replaces "{0}", "{1}", ... in `pattern` by the arguments in order.
    static std::string Format(std::string pattern, const std::vector<std::string>& args);
    bool Has(const std::string& key) const { return table_.count(key) > 0; }
    size_t size() const { return table_.size(); }

private:
    bool Load(const std::string& code);

    Engine& engine_;
    Language current_;
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace engine

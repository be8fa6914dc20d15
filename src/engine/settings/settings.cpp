#include "engine/settings/settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"

namespace engine {

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

Settings::~Settings() {
    Flush();
}

void Settings::Load() {
    auto text = ReadFile(file_);
    if (!text) {
        return;
    }
    try {
        auto doc = nlohmann::json::parse(*text);
        for (auto& [key, entry] : doc.items()) {
            if (entry.contains("int")) {
                values_[key] = entry["int"].get<int>();
            } else if (entry.contains("float")) {
                values_[key] = entry["float"].get<float>();
            } else if (entry.contains("string")) {
                values_[key] = entry["string"].get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        // A damaged file loses the settings, not the game: keep a copy and start from defaults.
        Log::Error("settings file ", file_.string(), " is unreadable (", e.what(),
                   "); starting from defaults");
        std::error_code ec;
        auto aside = file_;
        aside += ".damaged";
        std::filesystem::rename(file_, aside, ec);
        values_.clear();
        dirty_ = true;
    }
}

bool Settings::Flush() {
    if (!dirty_) {
        return true;
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value)) {
            doc[key] = {{"int", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            doc[key] = {{"float", *f}};
        } else {
            doc[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    if (!WriteFileAtomic(file_, doc.dump(1))) {
        return false;
    }
    dirty_ = false;
    return true;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void Settings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) {
        dirty_ = true;
    }
}

void Settings::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/time/date_time.hpp"

namespace engine {

// Persistent key-value settings (int, float, string), kept in one JSON file in the data folder.
// Changes are written atomically at the end of the frame in which they were made (and on Flush).
// A key holds one type at a time; reading it as another type gives the default. A stored value
// that does not fit its type (an int beyond 32 bits, a float beyond float range, a wrong JSON type)
// is dropped with a warning, so its key reads as the default. A file that is not a settings
// document is kept aside as "<file>.damaged-<UTC stamp>" (never over an earlier one) and the
// settings start from defaults.
class Settings {
public:
    // `now` (UTC) names the aside copy of a damaged file.
    explicit Settings(std::filesystem::path file, DateTime now = {});
    ~Settings();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes pending changes now. Returns false when the write failed (it is retried next time).
    bool Flush();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    // Every key with its value, in key order (the state hash reads them).
    const std::map<std::string, std::variant<int, float, std::string>>& values() const {
        return values_;
    }

private:
    using Value = std::variant<int, float, std::string>;
    void Load(DateTime now);
    void KeepDamaged(DateTime now);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Persistent key-value settings (int, float, string), kept in one JSON file in the data folder.
// Changes are written atomically at the end of the frame in which they were made (and on Flush).
// A key holds one type at a time; reading it as another type gives the default.
class Settings {
public:
    explicit Settings(std::filesystem::path file);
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

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace engine

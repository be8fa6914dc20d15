/*
 * Loads typed settings from a JSON object into a map, answers lookups from that map and writes the
 * whole map back when something has changed. The file is read once, during construction; after
 * that getters and setters touch memory only, and dirty_ tells Flush whether there is anything to
 * write. Each entry on disk is an object tagged with its type, such as {"volume": {"float": 0.5}},
 * so a value comes back with the type it was stored with. Nothing here takes a lock, so calls from
 * several threads need ordering by the caller.
 */
#include "engine/settings/settings.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"
#include "engine/storage/file_io.hpp"

namespace engine {

namespace {

// A stored number as an int, or nothing when it does not fit one (converting an out-of-range
// double to int is undefined).
std::optional<int> StoredInt(const nlohmann::json& value) {
    // Tested first because the JSON library also counts unsigned numbers as integers, and a huge
    // one would wrap when read as int64. 3000000000 is above the int maximum of 2147483647 and
    // gives nothing.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(v))
                   : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
                   ? std::optional<int>(static_cast<int>(v))
                   : std::nullopt;
    }
    // A fraction is cut off rather than refused: 3.9 is read as 3, while 1e10 gives nothing.
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // Strict bounds: truncation toward zero keeps anything in (min - 1, max + 1) in range.
        if (std::isfinite(v) && v > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
            v < static_cast<double>(std::numeric_limits<int>::max()) + 1.0) {
            return static_cast<int>(v);
        }
    }
    return std::nullopt;
}

// Takes any JSON number, so a whole number under the "float" tag, such as 2, is read as 2.0.
std::optional<float> StoredFloat(const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double v = value.get<double>();
    // The range is checked before the cast because narrowing a double beyond float range is
    // undefined; 1e39 is refused here.
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

}  // namespace

Settings::Settings(std::filesystem::path file, DateTime now) : file_(std::move(file)) {
    Load(now);
}

Settings::~Settings() {
    Flush();
}

void Settings::Load(DateTime now) {
    auto text = ReadFile(file_);
    // With no text, as on a first run, the map stays empty and dirty_ stays false, so no file is
    // written until something is changed.
    if (!text) {
        return;
    }
    try {
        nlohmann::json doc;
        std::string error;
        // A parse error and a document of the wrong shape are both thrown, so that one handler
        // below deals with them.
        if (!json::Parse(*text, doc, error)) {
            throw std::runtime_error(error);
        }
        if (!doc.is_object()) {
            throw std::runtime_error("not an object of settings");
        }
        for (auto& [key, entry] : doc.items()) {
            if (!entry.is_object()) {
                Log::Warn("setting \"", key, "\" is not a typed value: dropped");
                continue;
            }
            bool kept = false;
            // The first tag found decides, in the order int, float, string. An entry with a bad
            // "int" and a good "float" is dropped, not read as a float.
            if (auto i = entry.find("int"); i != entry.end()) {
                if (auto v = StoredInt(*i)) {
                    values_[key] = *v;
                    kept = true;
                }
            } else if (auto f = entry.find("float"); f != entry.end()) {
                if (auto v = StoredFloat(*f)) {
                    values_[key] = *v;
                    kept = true;
                }
            } else if (auto t = entry.find("string"); t != entry.end()) {
                if (t->is_string()) {
                    values_[key] = t->get<std::string>();
                    kept = true;
                }
            }
            if (!kept) {
                // Dropping an entry does not set dirty_, so it stays in the file until another
                // change causes a write.
                Log::Warn("setting \"", key, "\" holds no value of its type: dropped");
            }
        }
    } catch (const std::exception& e) {
        // A damaged file loses the settings, not the game: keep a copy and start from defaults.
        Log::Error("settings file ", file_.string(), " is unreadable (", e.what(),
                   "); starting from defaults");
        // The file must be moved aside before the next Flush writes to the same path.
        KeepDamaged(now);
        values_.clear();
        // Makes the next Flush write a document even if nothing is set by then; an empty map is
        // written as {}.
        dirty_ = true;
    }
}

// Every damaged file is kept under a name of its own: the evidence of an earlier damage is never
// overwritten by a later one.
void Settings::KeepDamaged(DateTime now) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    std::error_code ec;
    auto aside = file_;
    aside += std::string(".damaged-") + stamp;
    // Looks at the name itself without following links, so a dangling link also counts as taken. A
    // second damage within the same second gets the suffix "-2", the next "-3". If the status
    // cannot be read, the loop ends and the rename reports any problem.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file_;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("cannot keep the damaged settings file as ", aside.string(), ": ", ec.message());
    } else {
        Log::Warn("damaged settings file kept as ", aside.filename().string());
    }
}

bool Settings::Flush() {
    if (!dirty_) {
        return true;
    }
    // The ordered document keeps insertion order and the map iterates in key order, so equal
    // settings give equal text.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value)) {
            doc[key] = {{"int", *i}};
        } else if (auto* f = std::get_if<float>(&value)) {
            doc[key] = {{"float", *f}};
        } else {
            // Relies on the variant having exactly three types; a fourth would make std::get throw
            // here.
            doc[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    if (!WriteFileAtomic(file_, doc.dump(1))) {
        return false;
    }
    // Cleared only after a successful write, so a failed one stays pending for the next Flush.
    dirty_ = false;
    return true;
}

// No conversion between types: after SetFloat("x", 2), GetInt("x", 7) returns 7.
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

// Replaces the old value together with its type, and marks the settings dirty even when the value
// is the same.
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

// True for a value of any type, so a getter of another type can still return its default.
bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// Deleting an unknown key leaves dirty_ alone and so causes no write.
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

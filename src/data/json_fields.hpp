#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace velmora {

// Field-by-field reading of the game's JSON documents. A key that is absent (or null) leaves the
// field as it is, so records keep their defaults; a value of the wrong kind throws ContentError
// naming the field's path. The document name is added by the caller that knows it.
class JsonFields {
public:
    using Json = nlohmann::ordered_json;

    // Parses `text` as a JSON object; malformed text throws ContentError naming `document` and the
    // line and column of the fault.
    static Json ParseObject(std::string_view text, const std::string& document);

    static void Read(const Json& object, const char* key, std::int32_t& out,
                     const std::string& path);
    static void Read(const Json& object, const char* key, float& out, const std::string& path);
    static void Read(const Json& object, const char* key, double& out, const std::string& path);
    static void Read(const Json& object, const char* key, bool& out, const std::string& path);
    static void Read(const Json& object, const char* key, std::string& out,
                     const std::string& path);
    static void Read(const Json& object, const char* key, std::vector<std::int32_t>& out,
                     const std::string& path);
    static void Read(const Json& object, const char* key, std::vector<float>& out,
                     const std::string& path);
    // Calls `each` with every element of the array under `key` (each one checked to be an object)
    // and its path; nothing when the key is absent.
    static void ReadObjects(
        const Json& object, const char* key, const std::string& path,
        const std::function<void(const Json& element, const std::string& elementPath)>& each);
};

}  // namespace velmora

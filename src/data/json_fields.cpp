/*
 * Turns JSON text into typed fields, with every failure reported as a ContentError that says where
 * the fault lies. ParseObject yields the root object; the Read overloads and ReadObjects then pick
 * keys from it through Find, which decides whether there is a value at all, and check its kind
 * before converting. Paths grow as the reading descends, so the caller must pass each nested
 * object's own path for messages to be right. No state is kept between calls.
 */
#include "data/json_fields.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "engine/json/json_reader.hpp"

namespace velmora {

namespace {

using Json = JsonFields::Json;

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Leaves the document name empty, since only the path is known here. Being noreturn, it lets
// AsInt32 end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& path, const char* key, const std::string& detail) {
    throw ContentError("", path + "/" + key, detail);
}

// The result points into `object` and must not outlive it.
const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Unsigned values are tested as unsigned first, because a huge one read as int64 could turn
// negative and slip through the range check. 2147483647 passes and 2147483648 fails; 3.0 is
// refused too, as the parser stores it as floating point.
std::int32_t AsInt32(const Json& value, const std::string& path, const char* key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(v);
            }
        } else {
            auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(v);
            }
        }
        Fail(path, key, "integer out of 32-bit range");
    }
    Fail(path, key, std::string("expected an integer, found ") + value.type_name());
}

// Integers are accepted as well as fractions, so a float field may be written as 2 or 2.0.
double AsNumber(const Json& value, const std::string& path, const char* key) {
    if (!value.is_number()) {
        Fail(path, key, std::string("expected a number, found ") + value.type_name());
    }
    return value.get<double>();
}

}  // namespace

Json JsonFields::ParseObject(std::string_view text, const std::string& document) {
    Json root;
    engine::json::ReadError error;
    if (!engine::json::Parse(text, root, error)) {
        throw ContentError(document, LineAndColumn(text, error.byte), error.message);
    }
    if (!root.is_object()) {
        throw ContentError(document, "/",
                           std::string("expected an object, found ") + root.type_name());
    }
    return root;
}

// As in the other overloads, `out` is assigned only after the checks pass, so a throw leaves its
// former value.
void JsonFields::Read(const Json& object, const char* key, std::int32_t& out,
                      const std::string& path) {
    if (const Json* value = Find(object, key)) {
        out = AsInt32(*value, path, key);
    }
}

void JsonFields::Read(const Json& object, const char* key, float& out, const std::string& path) {
    if (const Json* value = Find(object, key)) {
        out = static_cast<float>(AsNumber(*value, path, key));
    }
}

void JsonFields::Read(const Json& object, const char* key, double& out, const std::string& path) {
    if (const Json* value = Find(object, key)) {
        out = AsNumber(*value, path, key);
    }
}

void JsonFields::Read(const Json& object, const char* key, bool& out, const std::string& path) {
    if (const Json* value = Find(object, key)) {
        // No conversion from numbers: 0 and 1 are refused.
        if (!value->is_boolean()) {
            Fail(path, key, std::string("expected a boolean, found ") + value->type_name());
        }
        out = value->get<bool>();
    }
}

void JsonFields::Read(const Json& object, const char* key, std::string& out,
                      const std::string& path) {
    if (const Json* value = Find(object, key)) {
        if (!value->is_string()) {
            Fail(path, key, std::string("expected a string, found ") + value->type_name());
        }
        out = value->get<std::string>();
    }
}

void JsonFields::Read(const Json& object, const char* key, std::vector<std::int32_t>& out,
                      const std::string& path) {
    if (const Json* value = Find(object, key)) {
        if (!value->is_array()) {
            Fail(path, key, std::string("expected an array, found ") + value->type_name());
        }
        // Filled apart and moved in at the end, so a bad element leaves `out` untouched and a good
        // array replaces the defaults instead of adding to them. An empty array therefore clears
        // the list, while an absent key keeps it.
        std::vector<std::int32_t> result;
        result.reserve(value->size());
        const std::string arrayPath = path + "/" + key;
        for (std::size_t i = 0; i < value->size(); ++i) {
            // Elements bypass Find, so a null inside the array is an error, not a skipped entry.
            // The index serves as the key, giving paths such as /golds/2.
            result.push_back(AsInt32((*value)[i], arrayPath, std::to_string(i).c_str()));
        }
        out = std::move(result);
    }
}

void JsonFields::Read(const Json& object, const char* key, std::vector<float>& out,
                      const std::string& path) {
    if (const Json* value = Find(object, key)) {
        if (!value->is_array()) {
            Fail(path, key, std::string("expected an array, found ") + value->type_name());
        }
        std::vector<float> result;
        result.reserve(value->size());
        const std::string arrayPath = path + "/" + key;
        for (std::size_t i = 0; i < value->size(); ++i) {
            result.push_back(
                static_cast<float>(AsNumber((*value)[i], arrayPath, std::to_string(i).c_str())));
        }
        out = std::move(result);
    }
}

// Elements are checked one at a time just before `each` sees them. If element 2 is not an object,
// `each` has already run for 0 and 1, so whatever it collected stays with the caller when the
// exception passes through.
void JsonFields::ReadObjects(
    const Json& object, const char* key, const std::string& path,
    const std::function<void(const Json& element, const std::string& elementPath)>& each) {
    const Json* value = Find(object, key);
    if (!value) {
        return;
    }
    if (!value->is_array()) {
        Fail(path, key, std::string("expected an array, found ") + value->type_name());
    }
    const std::string arrayPath = path + "/" + key;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        if (!element.is_object()) {
            Fail(arrayPath, std::to_string(i).c_str(),
                 std::string("expected an object, found ") + element.type_name());
        }
        each(element, arrayPath + "/" + std::to_string(i));
    }
}

}  // namespace velmora

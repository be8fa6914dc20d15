/*
 * Turns JSON nodes into typed field values, writes such values back as JSON text, and collects a
 * line for each repair. The readers check a node's kind and return nothing on a mismatch, which
 * leaves in place the default that ReadFields has set beforehand. The writers append to a string
 * supplied by the caller, so a whole record grows in one buffer.
 */
#include "data/record_fields.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"

namespace velmora {

// Recurses up to the document, whose path is empty, and adds one segment per level on the way
// back: "", "/boosts", "/boosts/2", "/boosts/2/quantity".
std::string FieldPath::str() const {
    if (parent_ == nullptr) {
        return {};
    }
    return parent_->str() + "/" + (key_ != nullptr ? std::string(key_) : std::to_string(index_));
}

void FieldRepairs::Add(const std::string& path, const std::string& what) {
    lines_.push_back(path + ": " + what);
}

void FieldRepairs::Log(const std::string& document, std::size_t maxLines) const {
    for (std::size_t i = 0; i < lines_.size() && i < maxLines; ++i) {
        engine::Log::Warn("\"", document, "\" ", lines_[i]);
    }
    // With 25 lines and a limit of 20, this reports 5 more. The comparison also keeps the unsigned
    // subtraction from wrapping.
    if (lines_.size() > maxLines) {
        engine::Log::Warn("\"", document, "\": ", lines_.size() - maxLines,
                          " more fields repaired");
    }
}

namespace record_json {

namespace {

void WrongKind(const Json& value, const char* expected, const FieldPath& path,
               FieldRepairs& repairs) {
    repairs.Add(path, std::string("expected ") + expected + ", found " + value.type_name() +
                          ": kept the default");
}

}  // namespace

// An explicit null counts as a missing key, so the default applies without a repair line. The node
// is tested before is_null(), which needs a non-empty one.
Node Find(const Json& object, const char* key) {
    const Node value = object.Find(key);
    return value && !value.is_null() ? value : Node();
}

std::optional<std::int64_t> Integer(const Json& value, const FieldPath& path,
                                    FieldRepairs& repairs) {
    // Unsigned values go first because is_number_integer() accepts them too. 9223372036854775808
    // becomes 9223372036854775807 here without a note; the range check in ReadFields then clamps
    // and reports it.
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.unsignedInteger();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return static_cast<std::int64_t>(v > kMax ? kMax : v);
    }
    if (value.is_number_integer()) {
        return value.integer();
    }
    WrongKind(value, "an integer", path, repairs);
    return std::nullopt;
}

std::optional<double> Number(const Json& value, const FieldPath& path, FieldRepairs& repairs) {
    // Integers are accepted as well, so a stored 5 reads as 5.0.
    if (value.is_number()) {
        return value.number();
    }
    WrongKind(value, "a number", path, repairs);
    return std::nullopt;
}

std::optional<bool> Boolean(const Json& value, const FieldPath& path, FieldRepairs& repairs) {
    if (value.is_boolean()) {
        return value.boolean();
    }
    WrongKind(value, "a boolean", path, repairs);
    return std::nullopt;
}

std::optional<std::vector<std::int32_t>> Int32List(const Json& value, const FieldPath& path,
                                                   FieldRepairs& repairs) {
    if (!value.is_array()) {
        WrongKind(value, "an array", path, repairs);
        return std::nullopt;
    }
    std::vector<std::int32_t> list;
    list.reserve(value.size());
    std::size_t i = 0;
    // The index also counts dropped elements, so a repair names the position in the document:
    // [1,"x",3] gives 1 and 3, with a note for element 1.
    for (Node element = value.first(); element; element = element.next(), ++i) {
        // Unsigned elements are compared as unsigned: through integer(), 18446744073709551615
        // would turn into -1 and seem to fit. Values out of range are dropped, not clamped.
        const bool fits =
            element.is_number_integer() &&
            (element.is_number_unsigned()
                 ? element.unsignedInteger() <=
                       static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                 : element.integer() >= std::numeric_limits<std::int32_t>::min() &&
                       element.integer() <= std::numeric_limits<std::int32_t>::max());
        if (fits) {
            list.push_back(static_cast<std::int32_t>(element.integer()));
        } else {
            repairs.Add(FieldPath(path, i), std::string("expected a 32-bit integer, found ") +
                                                element.type_name() + ": dropped");
        }
    }
    return list;
}

std::optional<std::size_t> ArraySize(const Json& value, const FieldPath& path,
                                     FieldRepairs& repairs) {
    if (!value.is_array()) {
        WrongKind(value, "an array", path, repairs);
        return std::nullopt;
    }
    // This counts elements of any kind, so for a record list it is an upper limit on the records
    // kept.
    return value.size();
}

bool IsObject(const Json& element, const FieldPath& path, FieldRepairs& repairs) {
    if (!element.is_object()) {
        repairs.Add(path,
                    std::string("expected an object, found ") + element.type_name() + ": dropped");
        return false;
    }
    return true;
}

// Nothing is escaped, so a key holding a quote, a backslash or a control character would break the
// JSON.
void WriteKey(std::string& out, const char* key) {
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

void WriteValue(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr);
}

void WriteValue(std::string& out, double value) {
    // JSON has no form for infinity or NaN. Since Find treats null as absent, such a field reads
    // back as its default.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // The library's own number formatting, so the text matches what it has always written.
    std::array<char, 64> digits{};
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

void WriteValue(std::string& out, bool value) {
    out.append(value ? "true" : "false");
}

void WriteValue(std::string& out, const std::vector<std::int32_t>& value) {
    out.push_back('[');
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i != 0) {
            out.push_back(',');
        }
        WriteValue(out, value[i]);
    }
    out.push_back(']');
}

std::string Describe(double value) {
    char text[32];
    // Fifteen significant digits print any 32-bit limit in full, such as 2147483647, and show 0.1
    // without rounding noise. The longest result still fits the buffer.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace record_json

}  // namespace velmora

#include "engine/json/json_reader.hpp"

#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

constexpr std::size_t kMaxMessageBytes = 300;

// Thrown by the parser callback to stop at the first container past the depth limit.
struct TooDeep {};

// Byte offset where the nesting first passes `maxDepth`, skipping string contents. Only run on a
// document the parser has already refused, to say where.
std::size_t FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                return i;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return text.size();
}

// Runs `parse` within the size limit, turning every way it can refuse the text into `error`.
template <class Run>
bool Guarded(std::string_view text, ReadError& error, const ReadLimits& limits, Run parse) {
    error = {};
    if (text.size() > limits.maxBytes) {
        error.message = "document of " + std::to_string(text.size()) +
                        " bytes is over the limit of " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    try {
        parse();
    } catch (const TooDeep&) {
        const std::size_t offset = FindTooDeep(text, limits.maxDepth);
        error.message = "nested deeper than " + std::to_string(limits.maxDepth) +
                        " levels at byte " + std::to_string(offset);
        error.byte = offset + 1;
        return false;
    } catch (const nlohmann::json::parse_error& failure) {
        // The parser quotes the token it stopped in, which in a damaged document can be most of
        // the file: the message is cut so that it stays one readable log line.
        error.message = Excerpt(failure.what(), kMaxMessageBytes);
        error.byte = failure.byte;
        return false;
    } catch (const nlohmann::json::exception& failure) {
        error.message = Excerpt(failure.what(), kMaxMessageBytes);
        return false;
    }
    return true;
}

template <class Json>
bool ParseAs(std::string_view text, Json& out, ReadError& error, const ReadLimits& limits) {
    out = nullptr;
    // The parser reports the depth of the enclosing containers before it opens a new one; the
    // first container past the limit stops the parse there, before anything deeper is built.
    typename Json::parser_callback_t guard =
        [&limits](int depth, nlohmann::json::parse_event_t event, Json& /*parsed*/) {
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= limits.maxDepth) {
                throw TooDeep{};
            }
            return true;
        };
    Json parsed;
    if (!Guarded(text, error, limits, [&] {
            parsed = Json::parse(text.begin(), text.end(), guard, /*allow_exceptions=*/true);
        })) {
        return false;
    }
    if (parsed.is_discarded()) {
        error.message = "document was discarded while parsing";
        return false;
    }
    out = std::move(parsed);
    return true;
}

// The parser's event interface over Events, with the depth limit applied where the building
// parser applies it: when a container opens inside `maxDepth` open ones.
class EventRelay {
public:
    using Json = nlohmann::ordered_json;

    EventRelay(Events& events, int maxDepth) : events_(events), maxDepth_(maxDepth) {}

    bool null() {
        events_.Null();
        return true;
    }
    bool boolean(bool value) {
        events_.Boolean(value);
        return true;
    }
    bool number_integer(Json::number_integer_t value) {
        events_.Integer(value);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        events_.Unsigned(value);
        return true;
    }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        events_.Float(value);
        return true;
    }
    bool string(Json::string_t& value) {
        events_.String(value);
        return true;
    }
    bool binary(Json::binary_t& /*value*/) { return true; }  // JSON text holds none
    bool start_object(std::size_t /*elements*/) {
        Open();
        events_.StartObject();
        return true;
    }
    bool key(Json::string_t& value) {
        events_.Key(value);
        return true;
    }
    bool end_object() {
        --depth_;
        events_.EndObject();
        return true;
    }
    bool start_array(std::size_t /*elements*/) {
        Open();
        events_.StartArray();
        return true;
    }
    bool end_array() {
        --depth_;
        events_.EndArray();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const Exception& failure) {
        throw failure;
    }

private:
    void Open() {
        if (depth_ >= maxDepth_) {
            throw TooDeep{};
        }
        ++depth_;
    }

    Events& events_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

bool Parse(std::string_view text, nlohmann::ordered_json& out, ReadError& error,
           const ReadLimits& limits) {
    return ParseAs(text, out, error, limits);
}

bool Parse(std::string_view text, nlohmann::json& out, ReadError& error, const ReadLimits& limits) {
    return ParseAs(text, out, error, limits);
}

bool ParseEvents(std::string_view text, Events& events, ReadError& error,
                 const ReadLimits& limits) {
    EventRelay relay(events, limits.maxDepth);
    return Guarded(text, error, limits,
                   [&] { nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &relay); });
}

bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
           const ReadLimits& limits) {
    ReadError detail;
    const bool ok = ParseAs(text, out, detail, limits);
    error = std::move(detail.message);
    return ok;
}

bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
           const ReadLimits& limits) {
    ReadError detail;
    const bool ok = ParseAs(text, out, detail, limits);
    error = std::move(detail.message);
    return ok;
}

std::string Excerpt(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) {
        return std::string(text);
    }
    std::size_t cut = maxChars;
    // Step back over UTF-8 continuation bytes so the cut never splits a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) +
           " bytes in all)";
}

}  // namespace engine::json

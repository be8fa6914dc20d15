#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::json {

// Bounds a document must keep before it is built. Deep nesting is refused while parsing: building,
// copying or destroying a value nested tens of thousands of levels deep recurses once per level
// and overflows the stack, so such a document must never become a value at all.
struct ReadLimits {
    std::size_t maxBytes = 64u << 20;  // bytes of text
    int maxDepth = 256;                // nested objects and arrays; the outermost one is level 1
};

// The one way the program turns text into JSON. Returns false, leaves `out` null and says in
// `error` what was wrong and where (the parser's message, "nested deeper than 256 levels at byte
// 1234", or the size) when the text is not a document within the limits.
bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
           const ReadLimits& limits = {});
bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
           const ReadLimits& limits = {});

// What was wrong with a refused document and where: `byte` counts the bytes read up to the fault
// (1 for the first byte, 0 when the fault is not at one place, such as the size).
struct ReadError {
    std::string message;
    std::size_t byte = 0;
};
bool Parse(std::string_view text, nlohmann::ordered_json& out, ReadError& error,
           const ReadLimits& limits = {});
bool Parse(std::string_view text, nlohmann::json& out, ReadError& error,
           const ReadLimits& limits = {});

// What a reader building its own structure is told, in document order, by ParseEvents. Strings
// and keys arrive unescaped. A number without a sign, fraction or exponent is Unsigned, one with a
// minus sign and neither is Integer, any other (or one too large for 64 bits) is Float.
class Events {
public:
    virtual ~Events() = default;
    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    virtual void Integer(std::int64_t value) = 0;
    virtual void Unsigned(std::uint64_t value) = 0;
    virtual void Float(double value) = 0;
    virtual void String(std::string& value) = 0;
    virtual void StartObject() = 0;
    virtual void Key(std::string& key) = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
};

// Parse without building a value: the same text is accepted and refused, with the same `error`,
// as by Parse. On a refusal `events` has seen the document up to the fault and what it built
// should be dropped.
bool ParseEvents(std::string_view text, Events& events, ReadError& error,
                 const ReadLimits& limits = {});

// The start of a document for a log line, cut to `maxChars` bytes (never inside a UTF-8
// sequence) with the full length noted: a damaged 20 MB document must not become a 20 MB line.
std::string Excerpt(std::string_view text, std::size_t maxChars = 300);

}  // namespace engine::json

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_reader.hpp"

namespace velmora::record_json {

class Document;

// One value of a parsed document, seen through the document that holds it; empty when there is no
// such value (a missing key, the end of a list).
class Node {
public:
    Node() = default;

    explicit operator bool() const { return document_ != nullptr; }
    bool is_null() const;
    bool is_object() const;
    bool is_array() const;
    bool is_boolean() const;
    bool is_number() const;
    bool is_number_integer() const;  // signed or unsigned
    bool is_number_unsigned() const;
    // The kind as the JSON library names it in messages ("object", "number", ...).
    const char* type_name() const;

    // The value's number or flag; meaningful only for a value of that kind.
    std::int64_t integer() const;
    std::uint64_t unsignedInteger() const;
    double number() const;  // any number, converted
    bool boolean() const;

    // The number of members or elements.
    std::size_t size() const;
    // The value under `key`, the last one when the key repeats (as a document built by the JSON
    // library keeps it); empty when absent or not an object.
    Node Find(std::string_view key) const;
    // The first member or element, and the one after this one.
    Node first() const;
    Node next() const;

private:
    friend class Document;
    Node(const Document* document, std::uint32_t index) : document_(document), index_(index) {}

    const Document* document_ = nullptr;
    std::uint32_t index_ = 0;
};

// A document parsed into one flat list of values, each object's members and each array's elements
// chained in document order. Reading a record needs no more than that, and building it costs a
// fraction of a general JSON value.
class Document final : private engine::json::Events {
public:
    // Parses `text`; false (and `error`) when it is not a document within `limits`, exactly as
    // engine::json::Parse refuses it.
    bool Parse(std::string_view text, engine::json::ReadError& error,
               const engine::json::ReadLimits& limits = {});
    // The whole document; empty before a successful parse.
    Node root() const;

private:
    friend class Node;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    enum class Type : std::uint8_t {
        Null,
        Object,
        Array,
        String,
        Boolean,
        Integer,
        Unsigned,
        Float
    };
    // 24 bytes: a finished game's record holds some ten thousand values.
    struct Value {
        Type type = Type::Null;
        bool flag = false;
        std::uint32_t next = kNone;  // the member or element after this one
        union {
            std::int64_t integer = 0;
            std::uint64_t unsignedInteger;
            double number;
            struct {
                std::uint32_t first;  // first member or element
                std::uint32_t size;
            } children;
        };
        std::uint32_t keyOffset = 0;  // a member's key, in keys_
        std::uint32_t keyLength = 0;
    };
    struct Open {
        std::uint32_t index;
        std::uint32_t last;  // its last member or element so far
    };

    Value& Add(Type type);
    void OpenContainer(Type type);

    void Null() override;
    void Boolean(bool value) override;
    void Integer(std::int64_t value) override;
    void Unsigned(std::uint64_t value) override;
    void Float(double value) override;
    void String(std::string& value) override;
    void StartObject() override;
    void Key(std::string& key) override;
    void EndObject() override;
    void StartArray() override;
    void EndArray() override;

    std::vector<Value> values_;
    std::string keys_;
    std::vector<Open> open_;       // the containers being read, innermost last
    std::uint32_t keyOffset_ = 0;  // the key of the member whose value comes next
    std::uint32_t keyLength_ = 0;
    bool parsed_ = false;
};

}  // namespace velmora::record_json

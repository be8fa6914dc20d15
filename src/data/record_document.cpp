/*
 * Flattens a JSON text into one array of values as the parser reports them, and reads that array
 * back through small handles holding a document pointer and an index. Parse drives the event
 * callbacks, and each value goes through Add, which links it to the innermost open container. A
 * node stays usable only while its document is alive, in place and not parsed again. Apart from
 * the bool test, a node's methods need a non-empty node, because they follow the document pointer
 * unchecked.
 */
#include "data/record_document.hpp"

namespace velmora::record_json {

bool Node::is_null() const {
    return document_->values_[index_].type == Document::Type::Null;
}

bool Node::is_object() const {
    return document_->values_[index_].type == Document::Type::Object;
}

bool Node::is_array() const {
    return document_->values_[index_].type == Document::Type::Array;
}

bool Node::is_boolean() const {
    return document_->values_[index_].type == Document::Type::Boolean;
}

bool Node::is_number() const {
    const Document::Type type = document_->values_[index_].type;
    return type == Document::Type::Integer || type == Document::Type::Unsigned ||
           type == Document::Type::Float;
}

bool Node::is_number_integer() const {
    const Document::Type type = document_->values_[index_].type;
    return type == Document::Type::Integer || type == Document::Type::Unsigned;
}

bool Node::is_number_unsigned() const {
    return document_->values_[index_].type == Document::Type::Unsigned;
}

const char* Node::type_name() const {
    switch (document_->values_[index_].type) {
        case Document::Type::Null:
            return "null";
        case Document::Type::Object:
            return "object";
        case Document::Type::Array:
            return "array";
        case Document::Type::String:
            return "string";
        case Document::Type::Boolean:
            return "boolean";
        case Document::Type::Integer:
        case Document::Type::Unsigned:
        case Document::Type::Float:
            return "number";
    }
    return "null";
}

// An unsigned value above the signed maximum would come out negative here, so a caller that may
// meet one has to look at unsignedInteger() first.
std::int64_t Node::integer() const {
    const Document::Value& value = document_->values_[index_];
    return value.type == Document::Type::Unsigned ? static_cast<std::int64_t>(value.unsignedInteger)
                                                  : value.integer;
}

// The numbers share one union, so this is meaningful only once is_number_unsigned() has returned
// true.
std::uint64_t Node::unsignedInteger() const {
    return document_->values_[index_].unsignedInteger;
}

double Node::number() const {
    const Document::Value& value = document_->values_[index_];
    switch (value.type) {
        case Document::Type::Integer:
            return static_cast<double>(value.integer);
        case Document::Type::Unsigned:
            return static_cast<double>(value.unsignedInteger);
        case Document::Type::Float:
            return value.number;
        default:
            return 0;
    }
}

bool Node::boolean() const {
    return document_->values_[index_].flag;
}

std::size_t Node::size() const {
    const Document::Value& value = document_->values_[index_];
    return value.type == Document::Type::Object || value.type == Document::Type::Array
               ? value.children.size
               : 0;
}

Node Node::Find(std::string_view key) const {
    const Document::Value& object = document_->values_[index_];
    if (object.type != Document::Type::Object) {
        return {};
    }
    const std::string_view keys = document_->keys_;
    // The scan goes on after a match so that the last duplicate wins: {"a":1,"a":2} gives 2 for
    // "a". Each lookup therefore walks all members.
    Node found;
    for (std::uint32_t i = object.children.first; i != Document::kNone;
         i = document_->values_[i].next) {
        const Document::Value& member = document_->values_[i];
        if (keys.substr(member.keyOffset, member.keyLength) == key) {
            found = Node(document_, i);
        }
    }
    return found;
}

// The kind is checked first because a scalar keeps its number in the same bytes as the child
// index.
Node Node::first() const {
    const Document::Value& value = document_->values_[index_];
    if (value.type != Document::Type::Object && value.type != Document::Type::Array) {
        return {};
    }
    const std::uint32_t index = value.children.first;
    return index == Document::kNone ? Node() : Node(document_, index);
}

Node Node::next() const {
    const std::uint32_t index = document_->values_[index_].next;
    return index == Document::kNone ? Node() : Node(document_, index);
}

bool Document::Parse(std::string_view text, engine::json::ReadError& error,
                     const engine::json::ReadLimits& limits) {
    values_.clear();
    keys_.clear();
    open_.clear();
    // Cleared up front, so a failed parse leaves root() empty even if an earlier parse succeeded.
    parsed_ = false;
    // A stored record has a value for every eight bytes or so, and a key for most of them.
    values_.reserve(text.size() / 8 + 16);
    keys_.reserve(text.size() / 2);
    if (!engine::json::ParseEvents(text, *this, error, limits)) {
        values_.clear();
        keys_.clear();
        return false;
    }
    parsed_ = !values_.empty();
    return parsed_;
}

// The outermost value is reported before anything inside it, so it sits at index 0.
Node Document::root() const {
    return parsed_ ? Node(this, 0) : Node();
}

Document::Value& Document::Add(Type type) {
    const auto index = static_cast<std::uint32_t>(values_.size());
    // Appending may move the array, so the parent reference is taken only after this line, and the
    // returned reference holds only until the next Add.
    Value& value = values_.emplace_back();
    value.type = type;
    if (!open_.empty()) {
        Open& open = open_.back();
        Value& parent = values_[open.index];
        if (parent.type == Type::Object) {
            value.keyOffset = keyOffset_;
            value.keyLength = keyLength_;
        }
        // For [7,8] the array is value 0. The 7 becomes value 1 and the array's first child; the 8
        // becomes value 2 and is linked from value 1 through `last`, which spares a walk along the
        // chain.
        if (parent.children.size == 0) {
            parent.children.first = index;
        } else {
            values_[open.last].next = index;
        }
        open.last = index;
        ++parent.children.size;
    }
    return value;
}

void Document::OpenContainer(Type type) {
    Value& value = Add(type);
    // The union starts out as an integer, so the child fields must be set here. With kNone as the
    // first child, an empty container ends iteration at once.
    value.children.first = kNone;
    value.children.size = 0;
    // Pushed only after Add, which would otherwise take the container for its own parent.
    open_.push_back({static_cast<std::uint32_t>(values_.size() - 1), kNone});
}

void Document::Null() {
    Add(Type::Null);
}

void Document::Boolean(bool value) {
    Add(Type::Boolean).flag = value;
}

void Document::Integer(std::int64_t value) {
    Add(Type::Integer).integer = value;
}

void Document::Unsigned(std::uint64_t value) {
    Add(Type::Unsigned).unsignedInteger = value;
}

void Document::Float(double value) {
    Add(Type::Float).number = value;
}

void Document::String(std::string& /*value*/) {
    // No stored record holds text: a string is only ever a value of the wrong kind.
    Add(Type::String);
}

void Document::StartObject() {
    OpenContainer(Type::Object);
}

// The key is kept as an offset because keys_ may move while it grows. The next Add copies offset
// and length into the member, so keys inside a nested object can overwrite them without harm.
void Document::Key(std::string& key) {
    keyOffset_ = static_cast<std::uint32_t>(keys_.size());
    keyLength_ = static_cast<std::uint32_t>(key.size());
    keys_.append(key);
}

// The links are already complete; popping makes the following values attach to the enclosing
// container again.
void Document::EndObject() {
    open_.pop_back();
}

void Document::StartArray() {
    OpenContainer(Type::Array);
}

void Document::EndArray() {
    open_.pop_back();
}

}  // namespace velmora::record_json

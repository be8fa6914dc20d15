#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/record_document.hpp"

namespace velmora {

// Where a value sits in a document ("/boosts/2/quantity"), spelled out only when a repair names
// it: reading a large record must not build a string per field. A path refers to its parent, so
// it lives no longer than the read that made it.
class FieldPath {
public:
    FieldPath() = default;  // the document itself
    FieldPath(const FieldPath& parent, const char* key) : parent_(&parent), key_(key) {}
    FieldPath(const FieldPath& parent, std::size_t index) : parent_(&parent), index_(index) {}
    std::string str() const;

private:
    const FieldPath* parent_ = nullptr;
    const char* key_ = nullptr;  // null for an element of a list
    std::size_t index_ = 0;
};

// What a lenient read or a range check changed, one line per field, each naming the field's path
// (for example "/boosts/2/quantity").
class FieldRepairs {
public:
    void Add(const std::string& path, const std::string& what);
    void Add(const FieldPath& path, const std::string& what) { Add(path.str(), what); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    // Writes the lines as warnings, at most `maxLines` of them and a count of the rest, so that a
    // badly damaged record cannot flood the log.
    void Log(const std::string& document, std::size_t maxLines = 20) const;

private:
    std::vector<std::string> lines_;
};

// The JSON primitives the field tables are built on, kept out of line because the JSON library is
// slow to compile. Each returns nothing (and notes why in `repairs`) when the value has the wrong
// kind.
namespace record_json {
using Json = Node;

// The value under `key`, or empty when the key is absent or holds null.
Node Find(const Json& object, const char* key);
// An integer, saturated to 64 bits; a fraction, a string or a boolean is the wrong kind.
std::optional<std::int64_t> Integer(const Json& value, const FieldPath& path,
                                    FieldRepairs& repairs);
std::optional<double> Number(const Json& value, const FieldPath& path, FieldRepairs& repairs);
std::optional<bool> Boolean(const Json& value, const FieldPath& path, FieldRepairs& repairs);
// Elements that are not 32-bit integers are dropped and noted.
std::optional<std::vector<std::int32_t>> Int32List(const Json& value, const FieldPath& path,
                                                   FieldRepairs& repairs);
// The number of elements when `value` is an array; nothing (noted) otherwise.
std::optional<std::size_t> ArraySize(const Json& value, const FieldPath& path,
                                     FieldRepairs& repairs);
// Whether an element of an array is an object; noted when it is not.
bool IsObject(const Json& element, const FieldPath& path, FieldRepairs& repairs);

// Records are written as text directly, without building a document first; the text is the
// JSON library's compact form of the same values. Keys are the tables' plain identifiers and are
// written as they are.
void WriteKey(std::string& out, const char* key);  // "key":
void WriteValue(std::string& out, std::int32_t value);
// The shortest digits that read back as the same double ("0.0" for zero); null when not finite.
void WriteValue(std::string& out, double value);
void WriteValue(std::string& out, bool value);
void WriteValue(std::string& out, const std::vector<std::int32_t>& value);

std::string Describe(double value);
}  // namespace record_json

template <class R>
struct Field;
template <class R>
using FieldTable = std::vector<Field<R>>;

template <class R>
void ReadFields(const record_json::Json& object, R& record, const FieldTable<R>& table,
                const FieldPath& path, FieldRepairs& repairs);
// Appends the record as a JSON object.
template <class R>
void WriteFields(std::string& out, const R& record, const FieldTable<R>& table);
template <class R>
void MendFields(R& record, const FieldTable<R>& table, const std::string& path,
                FieldRepairs& repairs);

// A field holding a list of records of another table, seen through the outer record's type.
template <class R>
class RecordListField {
public:
    virtual ~RecordListField() = default;
    virtual void Clear(R& record) const = 0;
    virtual void Read(const record_json::Json& array, R& record, const FieldPath& path,
                      FieldRepairs& repairs) const = 0;
    // Appends the list's records, separated by commas (the brackets are the caller's).
    virtual void Write(std::string& out, const R& record) const = 0;
    virtual void Mend(R& record, const std::string& path, FieldRepairs& repairs) const = 0;
};

// One field of a stored record: its key, the member it fills, the value it takes when the key is
// missing or holds the wrong kind of value, and the range it is clamped to. A record's table lists
// its fields once, in the order they are written, and serves reading, writing and range checks.
template <class R>
struct Field {
    enum class Kind { Int32, Double, Bool, Int32List, Records };

    const char* key = "";
    Kind kind = Kind::Int32;
    std::int32_t R::*int32 = nullptr;
    double R::*number = nullptr;
    bool R::*flag = nullptr;
    std::vector<std::int32_t> R::*int32List = nullptr;
    std::shared_ptr<const RecordListField<R>> records;
    double defaultValue = 0;
    double low = 0;
    double high = 0;
    bool writtenEmpty = false;  // a list kept only to read older records: always written empty
};

template <class R>
Field<R> Int32Field(const char* key, std::int32_t R::*member, std::int32_t defaultValue,
                    std::int32_t low, std::int32_t high) {
    Field<R> f;
    f.key = key;
    f.kind = Field<R>::Kind::Int32;
    f.int32 = member;
    f.defaultValue = defaultValue;
    f.low = low;
    f.high = high;
    return f;
}

template <class R>
Field<R> DoubleField(const char* key, double R::*member, double defaultValue, double low,
                     double high) {
    Field<R> f;
    f.key = key;
    f.kind = Field<R>::Kind::Double;
    f.number = member;
    f.defaultValue = defaultValue;
    f.low = low;
    f.high = high;
    return f;
}

template <class R>
Field<R> BoolField(const char* key, bool R::*member, bool defaultValue) {
    Field<R> f;
    f.key = key;
    f.kind = Field<R>::Kind::Bool;
    f.flag = member;
    f.defaultValue = defaultValue ? 1 : 0;
    return f;
}

// A list of integers (ids, day numbers); missing reads as empty.
template <class R>
Field<R> Int32ListField(const char* key, std::vector<std::int32_t> R::*member) {
    Field<R> f;
    f.key = key;
    f.kind = Field<R>::Kind::Int32List;
    f.int32List = member;
    return f;
}

template <class R, class Sub>
class RecordListOf final : public RecordListField<R> {
public:
    RecordListOf(std::vector<Sub> R::*member, const FieldTable<Sub>& table)
        : member_(member), table_(table) {}

    void Clear(R& record) const override { (record.*member_).clear(); }

    void Read(const record_json::Json& array, R& record, const FieldPath& path,
              FieldRepairs& repairs) const override {
        std::vector<Sub>& list = record.*member_;
        list.clear();
        const std::optional<std::size_t> size = record_json::ArraySize(array, path, repairs);
        if (!size) {
            return;
        }
        list.reserve(*size);
        std::size_t i = 0;
        for (record_json::Node element = array.first(); element; element = element.next(), ++i) {
            const FieldPath elementPath(path, i);
            if (record_json::IsObject(element, elementPath, repairs)) {
                Sub sub;
                ReadFields(element, sub, table_, elementPath, repairs);
                list.push_back(std::move(sub));
            }
        }
    }

    void Write(std::string& out, const R& record) const override {
        bool first = true;
        for (const Sub& sub : record.*member_) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            WriteFields(out, sub, table_);
        }
    }

    void Mend(R& record, const std::string& path, FieldRepairs& repairs) const override {
        std::vector<Sub>& list = record.*member_;
        for (std::size_t i = 0; i < list.size(); ++i) {
            MendFields(list[i], table_, path + "/" + std::to_string(i), repairs);
        }
    }

private:
    std::vector<Sub> R::*member_;
    const FieldTable<Sub>& table_;  // a table lives for the whole program
};

template <class R, class Sub>
Field<R> RecordsField(const char* key, std::vector<Sub> R::*member, const FieldTable<Sub>& table,
                      bool writtenEmpty = false) {
    Field<R> f;
    f.key = key;
    f.kind = Field<R>::Kind::Records;
    f.records = std::make_shared<RecordListOf<R, Sub>>(member, table);
    f.writtenEmpty = writtenEmpty;
    return f;
}

namespace record_fields_detail {

template <class R>
void SetDefault(R& record, const Field<R>& f) {
    using Kind = typename Field<R>::Kind;
    switch (f.kind) {
        case Kind::Int32:
            record.*f.int32 = static_cast<std::int32_t>(f.defaultValue);
            break;
        case Kind::Double:
            record.*f.number = f.defaultValue;
            break;
        case Kind::Bool:
            record.*f.flag = f.defaultValue != 0;
            break;
        case Kind::Int32List:
            (record.*f.int32List).clear();
            break;
        case Kind::Records:
            f.records->Clear(record);
            break;
    }
}

// `value` brought into the field's range; notes the change.
template <class Path>
double Clamped(double value, double defaultValue, double low, double high, const Path& path,
               FieldRepairs& repairs) {
    if (std::isnan(value)) {
        repairs.Add(path, "not a number, reset to " + record_json::Describe(defaultValue));
        return defaultValue;
    }
    if (value < low || value > high) {
        const double clamped = value < low ? low : high;
        repairs.Add(path, record_json::Describe(value) + " is outside " +
                              record_json::Describe(low) + ".." + record_json::Describe(high) +
                              ", clamped to " + record_json::Describe(clamped));
        return clamped;
    }
    return value;
}

}  // namespace record_fields_detail

// Reads every field of `table` from `object`: a missing key takes the field's default, a value of
// the wrong kind takes the default and is noted, a value out of range is clamped and noted. The
// rest of the record is read whatever one field holds.
template <class R>
void ReadFields(const record_json::Json& object, R& record, const FieldTable<R>& table,
                const FieldPath& path, FieldRepairs& repairs) {
    using Kind = typename Field<R>::Kind;
    for (const Field<R>& f : table) {
        record_fields_detail::SetDefault(record, f);
        const record_json::Node value = record_json::Find(object, f.key);
        if (!value) {
            continue;
        }
        const FieldPath fieldPath(path, f.key);
        switch (f.kind) {
            case Kind::Int32:
                if (auto v = record_json::Integer(value, fieldPath, repairs)) {
                    // Saturated to 64 bits, so the double holds every value in the field's range
                    // exactly and clamps anything beyond it.
                    record.*f.int32 = static_cast<std::int32_t>(
                        record_fields_detail::Clamped(static_cast<double>(*v), f.defaultValue,
                                                      f.low, f.high, fieldPath, repairs));
                }
                break;
            case Kind::Double:
                if (auto v = record_json::Number(value, fieldPath, repairs)) {
                    record.*f.number = record_fields_detail::Clamped(*v, f.defaultValue, f.low,
                                                                     f.high, fieldPath, repairs);
                }
                break;
            case Kind::Bool:
                if (auto v = record_json::Boolean(value, fieldPath, repairs)) {
                    record.*f.flag = *v;
                }
                break;
            case Kind::Int32List:
                if (auto v = record_json::Int32List(value, fieldPath, repairs)) {
                    record.*f.int32List = std::move(*v);
                }
                break;
            case Kind::Records:
                f.records->Read(value, record, fieldPath, repairs);
                break;
        }
    }
}

// Writes every field of `table`, in the table's order.
template <class R>
void WriteFields(std::string& out, const R& record, const FieldTable<R>& table) {
    using Kind = typename Field<R>::Kind;
    out.push_back('{');
    bool first = true;
    for (const Field<R>& f : table) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        record_json::WriteKey(out, f.key);
        switch (f.kind) {
            case Kind::Int32:
                record_json::WriteValue(out, record.*f.int32);
                break;
            case Kind::Double:
                record_json::WriteValue(out, record.*f.number);
                break;
            case Kind::Bool:
                record_json::WriteValue(out, record.*f.flag);
                break;
            case Kind::Int32List:
                record_json::WriteValue(out, record.*f.int32List);
                break;
            case Kind::Records:
                out.push_back('[');
                if (!f.writtenEmpty) {
                    f.records->Write(out, record);
                }
                out.push_back(']');
                break;
        }
    }
    out.push_back('}');
}

// Clamps every numeric field of a record in memory to its range (a non-number takes its default),
// noting each change.
template <class R>
void MendFields(R& record, const FieldTable<R>& table, const std::string& path,
                FieldRepairs& repairs) {
    using Kind = typename Field<R>::Kind;
    for (const Field<R>& f : table) {
        const std::string fieldPath = path + "/" + f.key;
        switch (f.kind) {
            case Kind::Int32:
                record.*f.int32 = static_cast<std::int32_t>(record_fields_detail::Clamped(
                    record.*f.int32, f.defaultValue, f.low, f.high, fieldPath, repairs));
                break;
            case Kind::Double:
                record.*f.number = record_fields_detail::Clamped(record.*f.number, f.defaultValue,
                                                                 f.low, f.high, fieldPath, repairs);
                break;
            case Kind::Bool:
            case Kind::Int32List:
                break;
            case Kind::Records:
                f.records->Mend(record, fieldPath, repairs);
                break;
        }
    }
}

}  // namespace velmora

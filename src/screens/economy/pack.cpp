/*
 * Turns the JSON text of reward bundles into Pack values and is strict about it: the first bad
 * field throws, and no partial list comes back. ParsePacks checks the frame of the document and
 * ReadPack reads one entry, using Count and Array for optional keys and CountValue to bound each
 * number. A missing optional key leaves its default, but a key of the wrong type is an error. The
 * path of the field, such as packs[2].items[0], is built up on the way down so that Fail can name
 * the exact spot.
 */
#include "screens/economy/pack.hpp"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/boost_type.hpp"
#include "engine/json/json_reader.hpp"

namespace velmora {

namespace {

// Being [[noreturn]], it lets callers go straight on after a failed check, as Array does when it
// dereferences the iterator below its checks.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw std::runtime_error("reward bundles: " + field + " " + what);
}

// A count of a reward kind: a whole number from 0 up to the 32-bit maximum.
std::int32_t CountValue(const nlohmann::json& value, const std::string& field) {
    if (!value.is_number_integer()) {
        Fail(field, "is not a whole number");
    }
    // The parser stores non-negative integers as unsigned, so this branch takes the usual counts.
    // The value is compared as 64 bits before it is narrowed: 3000000000 is refused here instead
    // of wrapping to a negative count.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(field, "is too large");
        }
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    const auto signedValue = value.get<std::int64_t>();
    if (signedValue < 0) {
        Fail(field, "is negative");
    }
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        Fail(field, "is too large");
    }
    return static_cast<std::int32_t>(signedValue);
}

// A missing key keeps the default of 0.
std::int32_t Count(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    return it == object.end() ? 0 : CountValue(*it, where + "." + key);
}

// Returns null for a missing key. Otherwise the pointer refers into `object` and is valid only as
// long as that JSON value lives unchanged.
const nlohmann::json* Array(const nlohmann::json& object, const char* key,
                            const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return nullptr;
    }
    if (!it->is_array()) {
        Fail(where + "." + key, "is not an array");
    }
    return &*it;
}

Pack ReadPack(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, "is not an object");
    }
    Pack pack;
    if (const auto id = value.find("id"); id != value.end()) {
        if (!id->is_string()) {
            Fail(where + ".id", "is not a string");
        }
        pack.id = id->get<std::string>();
    }
    pack.gem = Count(value, "gem", where);
    pack.coin = Count(value, "coin", where);
    pack.unlimitedHeartTime = Count(value, "unlimitedHeartTime", where);
    const nlohmann::json* items = Array(value, "items", where);
    const nlohmann::json* amounts = Array(value, "amounts", where);
    const std::size_t itemCount = items ? items->size() : 0;
    const std::size_t amountCount = amounts ? amounts->size() : 0;
    // A missing array counts as empty, so a bundle with neither key passes, while two amounts
    // without items fail with "has 2 entries for 0 items". The loop below relies on equal lengths
    // to index both arrays with k.
    if (itemCount != amountCount) {
        Fail(where + ".amounts", "has " + std::to_string(amountCount) + " entries for " +
                                     std::to_string(itemCount) + " items");
    }
    for (std::size_t k = 0; k < itemCount; ++k) {
        const std::string field = where + ".items[" + std::to_string(k) + "]";
        const nlohmann::json& item = (*items)[k];
        // The upper bound is checked on the 64-bit value, so the cast below cannot wrap a huge
        // number into a valid boost id.
        if (!item.is_number_integer() || !item.is_number_unsigned() ||
            item.get<std::uint64_t>() > 7000000u) {
            Fail(field, "is not a boost id");
        }
        const auto id = static_cast<std::int32_t>(item.get<std::uint64_t>());
        if (!IsBoostTypeId(id) || !IsOwnableBoost(static_cast<BoostType>(id))) {
            Fail(field, "is not a boost a player can own (" + std::to_string(id) + ")");
        }
        pack.items.push_back(id);
        pack.amounts.push_back(
            CountValue((*amounts)[k], where + ".amounts[" + std::to_string(k) + "]"));
    }
    return pack;
}

}  // namespace

std::vector<Pack> ParsePacks(std::string_view json) {
    nlohmann::json document;
    std::string error;
    if (!engine::json::Parse(json, document, error)) {
        throw std::runtime_error("reward bundles: not a JSON document: " + error);
    }
    if (!document.is_object()) {
        Fail("the document", "is not an object");
    }
    const auto packs = document.find("packs");
    if (packs == document.end()) {
        Fail("packs", "is missing");
    }
    if (!packs->is_array()) {
        Fail("packs", "is not an array");
    }
    std::vector<Pack> out;
    out.reserve(packs->size());
    for (std::size_t i = 0; i < packs->size(); ++i) {
        out.push_back(ReadPack((*packs)[i], "packs[" + std::to_string(i) + "]"));
    }
    return out;
}

}  // namespace velmora

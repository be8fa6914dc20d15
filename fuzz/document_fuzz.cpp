// Catalogue and tuning documents, shipped or replaced by remote values: a malformed document is
// refused with ContentError, never a crash; one that is read writes back to an equal document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/catalogue_json.hpp"
#include "data/content_error.hpp"
#include "data/tuning_json.hpp"

namespace {

template <class Parse, class Write>
void RoundTrip(const std::string& text, Parse parse, Write write) {
    try {
        auto first = parse(text);
        const std::string written = write(first);
        auto second = parse(written);
        if (write(second) != written) {
            std::abort();
        }
    } catch (const velmora::ContentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the document kind, so one corpus covers them all.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string name = "fuzz.json";
    switch (data[0] % 5) {
        case 0:
            RoundTrip(
                text,
                [&](const std::string& t) { return velmora::CatalogueJson::ParseHotel(t, name); },
                [](const auto& v) { return velmora::CatalogueJson::Write(v); });
            break;
        case 1:
            RoundTrip(
                text,
                [&](const std::string& t) { return velmora::CatalogueJson::ParseLevel(t, name); },
                [](const auto& v) { return velmora::CatalogueJson::Write(v); });
            break;
        case 2:
            RoundTrip(
                text,
                [&](const std::string& t) { return velmora::CatalogueJson::ParseBoosts(t, name); },
                [](const auto& v) { return velmora::CatalogueJson::Write(v); });
            break;
        case 3:
            try {
                velmora::TuningJson::ParsePassHelper(text, name);
            } catch (const velmora::ContentError&) {
            }
            break;
        default:
            try {
                velmora::TuningJson::ParsePlayerClassify(text, name);
            } catch (const velmora::ContentError&) {
            }
            break;
    }
    return 0;
}

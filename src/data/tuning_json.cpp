/*
 * Turns the text of two tuning documents into their records. Both parsers work alike: the text
 * becomes a JSON root object, then ReadObjects calls a lambda that fills one record and appends it
 * to a list in the result. The path handed to each lambda goes on to the reads inside it, so a
 * nested field is read with the path of its own element. A ContentError from a field read gets the
 * document name on its way out.
 */
#include "data/tuning_json.hpp"

#include <nlohmann/json.hpp>

#include "data/content_error.hpp"
#include "data/json_fields.hpp"

namespace velmora {

namespace {

using Json = JsonFields::Json;

}  // namespace

PassHelper TuningJson::ParsePassHelper(std::string_view text, const std::string& document) {
    // Stays outside the try block because ParseObject is given the document name itself; the field
    // readers below know only a path.
    const Json root = JsonFields::ParseObject(text, document);
    PassHelper table;
    try {
        JsonFields::ReadObjects(root, "passHelpers", "", [&](const Json& e, const std::string& p) {
            // A fresh record per element, so no value carries over from the element before.
            HelperData h;
            JsonFields::Read(e, "id", h.id, p);
            JsonFields::Read(e, "speedMult", h.speedMult, p);
            JsonFields::Read(e, "maxQueue", h.maxQueue, p);
            JsonFields::Read(e, "orderIntervalPlus", h.orderIntervalPlus, p);
            JsonFields::Read(e, "workTimeMult", h.workTimeMult, p);
            JsonFields::Read(e, "greenTimePlus", h.greenTimePlus, p);
            table.passHelpers.push_back(h);
        });
    } catch (const ContentError& error) {
        // Throwing from here drops the partly filled table, so a caller gets a complete record or
        // an exception.
        throw error.InDocument(document);
    }
    return table;
}

PlayerClassifyData TuningJson::ParsePlayerClassify(std::string_view text,
                                                   const std::string& document) {
    const Json root = JsonFields::ParseObject(text, document);
    PlayerClassifyData data;
    try {
        // The empty path stands for the document root; nested readers receive their own path as ep
        // or sp.
        const std::string p;
        JsonFields::Read(root, "levelThresholds", data.levelThresholds, p);
        JsonFields::Read(root, "moneyThresholds", data.moneyThresholds, p);
        JsonFields::ReadObjects(
            root, "adsSettingsCollection", p, [&](const Json& e, const std::string& ep) {
                AdsSettings settings;
                // The lists nest two deep: an outer element holds an "adsSettings" array, read
                // from e rather than root. The inner lambda fills settings, which is appended only
                // after the whole inner array has been read.
                JsonFields::ReadObjects(
                    e, "adsSettings", ep, [&](const Json& s, const std::string& sp) {
                        AdsSetting setting;
                        JsonFields::Read(s, "adsName", setting.adsName, sp);
                        JsonFields::Read(s, "adsQuota", setting.adsQuota, sp);
                        JsonFields::Read(s, "adsCooldown", setting.adsCooldown, sp);
                        settings.adsSettings.push_back(std::move(setting));
                    });
                // Appending keeps the order in which ReadObjects calls the lambda, so a position
                // in the collection follows from that order.
                data.adsSettingsCollection.push_back(std::move(settings));
            });
        JsonFields::ReadObjects(root, "adsFullConditions", p,
                                [&](const Json& e, const std::string& ep) {
                                    AdsFullCondition c;
                                    JsonFields::Read(e, "chapter", c.chapter, ep);
                                    JsonFields::Read(e, "level", c.level, ep);
                                    JsonFields::Read(e, "pauseThreshold", c.pauseThreshold, ep);
                                    JsonFields::Read(e, "failThreshold", c.failThreshold, ep);
                                    JsonFields::Read(e, "winThreshold", c.winThreshold, ep);
                                    JsonFields::Read(e, "giveUpThreshold", c.giveUpThreshold, ep);
                                    JsonFields::Read(e, "adsCooldown", c.adsCooldown, ep);
                                    data.adsFullConditions.push_back(c);
                                });
    } catch (const ContentError& error) {
        throw error.InDocument(document);
    }
    return data;
}

}  // namespace velmora

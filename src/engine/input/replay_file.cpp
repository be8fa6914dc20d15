/*
 * Turns a recorded session into JSON text lines and back, and computes a digest of a content
 * folder. Each Replay...Line function builds one line; ParseReplay cuts text at newlines, wraps
 * each parsed object in a LineReader and fills a ReplayFile, stopping at the first fault with its
 * line number. Writers and readers share no schema, so a field name or the set of fields for an
 * input kind has to change on both sides together. Parsing refuses ticks that go backwards, and
 * lastTick depends on that order. ContentDigest stands apart and works on files directly.
 */
#include "engine/input/replay_file.hpp"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/crypto.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/storage/file_io.hpp"

namespace engine {

namespace {

// A character's position is its 6-bit value: the encoder indexes the array and the decoder
// subtracts pointers into it.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit characters. "Hi" is 0x48 0x69: v
// becomes 0x486900, the indices are 18, 6 and 36, and the result is "SGk=".
std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Each char passes through uint8_t first because plain char may be signed: 0xFF would
        // widen to 0xFFFFFFFF and overwrite the bits of its neighbours.
        const std::uint32_t v = (std::uint32_t(std::uint8_t(bytes[i])) << 16u) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8u) |
                                std::uint8_t(bytes[i + 2]);
        out += kBase64[(v >> 18u) & 63u];
        out += kBase64[(v >> 12u) & 63u];
        out += kBase64[(v >> 6u) & 63u];
        out += kBase64[v & 63u];
    }
    // One or two bytes are left over. One gives two characters and "==", two give three characters
    // and "="; the unused low bits stay zero.
    if (i < bytes.size()) {
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16u;
        if (i + 1 < bytes.size()) {
            v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8u;
        }
        out += kBase64[(v >> 18u) & 63u];
        out += kBase64[(v >> 12u) & 63u];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6u) & 63u] : '=';
        out += '=';
    }
    return out;
}

// Reverses Base64Encode, giving nullopt for a length that is not a multiple of four or a character
// outside the alphabet, spaces and line breaks included. Empty text decodes to an empty string, so
// an empty player file survives the round trip.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        // Searches 64 entries rather than the whole array, so the terminating zero is not taken
        // for a character with value 64.
        const char* at = std::find(kBase64, kBase64 + 64, c);
        return at == kBase64 + 64 ? -1 : static_cast<int>(at - kBase64);
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is counted in the last group only; an '=' in an earlier group goes to value()
        // and is refused. For "SGk=" pad is 1, so the fourth character reads as 0 and two bytes
        // come out. For "ab=c" pad is also 1, but it covers the 'c', so the '=' itself is looked
        // up and refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int d = (k >= 4 - static_cast<std::size_t>(pad)) ? 0 : value(text[i + k]);
            if (d < 0) {
                return std::nullopt;
            }
            v = (v << 6u) | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>((v >> 16u) & 0xFFu);
        if (pad < 2) {
            out += static_cast<char>((v >> 8u) & 0xFFu);
        }
        if (pad < 1) {
            out += static_cast<char>(v & 0xFFu);
        }
    }
    return out;
}

// ToString and InputCommandKindFromString both search this table, so writing and reading agree on
// the text. The texts are stored in recordings: renaming one makes existing recordings fail as an
// unknown input kind. A kind without an entry would be written as "?", which does not read back.
constexpr std::pair<InputCommandKind, const char*> kKindNames[] = {
    {InputCommandKind::TapAt, "tap-at"},
    {InputCommandKind::TapNamed, "tap"},
    {InputCommandKind::Press, "press"},
    {InputCommandKind::Move, "move"},
    {InputCommandKind::Release, "release"},
    {InputCommandKind::Scroll, "scroll"},
    {InputCommandKind::Back, "back"},
    {InputCommandKind::Background, "background"},
    {InputCommandKind::Foreground, "foreground"},
    {InputCommandKind::SetClock, "set-clock"},
    {InputCommandKind::Resize, "resize"},
    {InputCommandKind::LoadScene, "load"},
    {InputCommandKind::Game, "game"},
};

// ordered_json keeps insertion order, so the parts appear in enum order; ReadCheckpoint finds them
// again by the same names.
nlohmann::ordered_json PartsJson(const StateHash& hash) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    for (int i = 0; i < kStatePartCount; ++i) {
        parts[ToString(static_cast<StatePart>(i))] = StateHash::Hex(hash.parts[i]);
    }
    return parts;
}

// A float or an out-of-range number converted to an integer is undefined behaviour inside the
// JSON library: take only whole numbers that fit.
template <class T>
bool WholeNumber(const nlohmann::ordered_json& value, T& out) {
    // std::in_range compares by value across signedness, so -1 does not pass for a huge uint64_t
    // and 3000000000 does not pass for a 32-bit int. out is written only on success.
    auto take = [&out](auto n) {
        if (!std::in_range<T>(n)) {
            return false;
        }
        out = static_cast<T>(n);
        return true;
    };
    // Unsigned is tested first because is_number_integer is true for unsigned values as well: a
    // seed above the int64_t maximum would turn negative if fetched as signed.
    if (value.is_number_unsigned()) {
        return take(value.get<std::uint64_t>());
    }
    return value.is_number_integer() && take(value.get<std::int64_t>());
}

// Field readers that name what is missing; a replay is a document we wrote, so anything off is
// an error rather than a default.
struct LineReader {
    // Both members refer to the caller's variables, so the parsed line and the error string must
    // outlive the reader.
    const nlohmann::ordered_json& j;
    std::string& error;

    // T selects the conversion at compile time. A failure sets error and returns false, so calls
    // chained with || or && stop at the first bad field and keep its message.
    template <class T>
    bool Get(const char* key, T& out) {
        auto it = j.find(key);
        if (it == j.end()) {
            error = std::string("missing \"") + key + "\"";
            return false;
        }
        // bool is an integral type in C++, but JSON true is not a number, so it is left to the
        // library conversion below.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (!WholeNumber(*it, out)) {
                error = std::string("\"") + key + "\" is not a whole number in range";
                return false;
            }
            return true;
        } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            out.clear();
            bool fits = it->is_array();
            for (std::size_t i = 0; fits && i < it->size(); ++i) {
                // emplace_back appends a zero and returns a reference to it for WholeNumber to
                // fill. The first bad element ends the loop, leaving the list partly filled.
                fits = WholeNumber((*it)[i], out.emplace_back());
            }
            if (!fits) {
                error = std::string("\"") + key + "\" is not a list of whole numbers in range";
                return false;
            }
            return true;
        }
        // Other types, such as strings and the environment map, use the library's conversion,
        // which throws when the JSON type does not fit.
        try {
            out = it->template get<T>();
        } catch (const std::exception&) {
            error = std::string("\"") + key + "\" has the wrong type";
            return false;
        }
        return true;
    }
};

// Requires each part this build knows and ignores additional ones, so adding a StatePart makes
// recordings without it unreadable.
bool ReadCheckpoint(LineReader& r, ReplayCheckpoint& out) {
    if (!r.Get("tick", out.hash.tick) || !r.Get("utc", out.utcMicros)) {
        return false;
    }
    auto parts = r.j.find("parts");
    if (parts == r.j.end() || !parts->is_object()) {
        r.error = "missing \"parts\"";
        return false;
    }
    for (int i = 0; i < kStatePartCount; ++i) {
        const char* name = ToString(static_cast<StatePart>(i));
        auto it = parts->find(name);
        std::optional<std::uint64_t> value;
        if (it != parts->end() && it->is_string()) {
            value = StateHash::ParseHex(it->get<std::string>());
        }
        if (!value) {
            r.error = std::string("part \"") + name + "\" is not 16 hexadecimal digits";
            return false;
        }
        out.hash.parts[i] = *value;
    }
    return true;
}

// Reads the fields common to all kinds, then those of its own kind; the cases have to mirror
// ReplayInputLine. The line's "tick" is stored as frame. Members the kind does not use are left
// untouched.
bool ReadInput(LineReader& r, InputCommand& out) {
    std::string kind;
    if (!r.Get("tick", out.frame) || !r.Get("kind", kind) || !r.Get("wall", out.wallClockMicros)) {
        return false;
    }
    if (!InputCommandKindFromString(kind, out.kind)) {
        r.error = "unknown input kind '" + kind + "'";
        return false;
    }
    switch (out.kind) {
        case InputCommandKind::TapNamed:
        case InputCommandKind::LoadScene:
        case InputCommandKind::Game:
            return r.Get("name", out.name);
        case InputCommandKind::TapAt:
        case InputCommandKind::Press:
        case InputCommandKind::Move:
        case InputCommandKind::Release:
            return r.Get("x", out.position.x) && r.Get("y", out.position.y);
        case InputCommandKind::Scroll:
            return r.Get("x", out.position.x) && r.Get("y", out.position.y) &&
                   r.Get("dx", out.delta.x) && r.Get("dy", out.delta.y);
        case InputCommandKind::SetClock:
            return r.Get("utc", out.utcMicros);
        case InputCommandKind::Resize:
            return r.Get("width", out.width) && r.Get("height", out.height);
        case InputCommandKind::Back:
        case InputCommandKind::Background:
        case InputCommandKind::Foreground:
            return true;
    }
    return true;
}

}  // namespace

const char* ToString(InputCommandKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

// The match is exact and case-sensitive; out keeps its value when the text is unknown.
bool InputCommandKindFromString(const std::string& text, InputCommandKind& out) {
    for (const auto& [k, name] : kKindNames) {
        if (text == name) {
            out = k;
            return true;
        }
    }
    return false;
}

// Looking at the last input and checkpoint is enough because ParseReplay keeps both lists in tick
// order. With no end line, a last input at 130 and a last hash at 120 give 130; an empty recording
// gives 0.
std::int64_t ReplayFile::lastTick() const {
    std::int64_t last = end ? end->hash.tick : 0;
    if (!inputs.empty()) {
        last = std::max(last, inputs.back().frame);
    }
    if (!checkpoints.empty()) {
        last = std::max(last, checkpoints.back().hash.tick);
    }
    return last;
}

// dump() without an indent writes no line breaks and escapes those inside strings. ParseReplay
// needs this, since it splits the text at newlines before parsing.
std::string ReplayHeaderLine(const ReplayHeader& h) {
    nlohmann::ordered_json j;
    j["type"] = "header";
    j["format"] = h.format;
    j["build"] = h.build;
    j["contentDigest"] = h.contentDigest;
    j["seed"] = h.seed;
    j["startUtc"] = h.startUtcMicros;
    // A readable copy of the start time; ParseReplay uses "startUtc" and ignores this one.
    j["startUtcText"] = DateTime(h.startUtcMicros).ToIso8601();
    j["localOffset"] = h.localOffsetMicros;
    // Two numbers in braces become a JSON array such as [1280, 720], the shape ParseReplay checks
    // for.
    j["screen"] = {h.screenWidth, h.screenHeight};
    j["clock"] = h.systemClock ? "system" : "manual";
    j["environment"] = h.environment;
    return j.dump();
}

std::string ReplayFileLine(const std::string& name, std::string_view bytes) {
    nlohmann::ordered_json j;
    j["type"] = "file";
    j["name"] = name;
    // Raw bytes may not be valid UTF-8, and dump() throws on a string that is not.
    j["base64"] = Base64Encode(bytes);
    return j.dump();
}

// Writes only what the kind uses. A field added here also needs reading in the same case of
// ReadInput, which otherwise ignores it without an error.
std::string ReplayInputLine(const InputCommand& c) {
    nlohmann::ordered_json j;
    j["type"] = "input";
    j["tick"] = c.frame;
    j["kind"] = ToString(c.kind);
    j["wall"] = c.wallClockMicros;
    switch (c.kind) {
        case InputCommandKind::TapNamed:
        case InputCommandKind::LoadScene:
        case InputCommandKind::Game:
            j["name"] = c.name;
            break;
        case InputCommandKind::TapAt:
        case InputCommandKind::Press:
        case InputCommandKind::Move:
        case InputCommandKind::Release:
            j["x"] = c.position.x;
            j["y"] = c.position.y;
            break;
        case InputCommandKind::Scroll:
            j["x"] = c.position.x;
            j["y"] = c.position.y;
            j["dx"] = c.delta.x;
            j["dy"] = c.delta.y;
            break;
        case InputCommandKind::SetClock:
            j["utc"] = c.utcMicros;
            break;
        case InputCommandKind::Resize:
            j["width"] = c.width;
            j["height"] = c.height;
            break;
        case InputCommandKind::Back:
        case InputCommandKind::Background:
        case InputCommandKind::Foreground:
            break;
    }
    return j.dump();
}

std::string ReplayHashLine(const ReplayCheckpoint& checkpoint, bool end) {
    nlohmann::ordered_json j;
    j["type"] = end ? "end" : "hash";
    j["tick"] = checkpoint.hash.tick;
    j["utc"] = checkpoint.utcMicros;
    // ReadCheckpoint does not read this combined value back; it restores the parts alone.
    j["hash"] = StateHash::Hex(checkpoint.hash.combined());
    j["parts"] = PartsJson(checkpoint.hash);
    return j.dump();
}

// Clears out first and then fills it line by line, so after a false return it may hold what came
// before the fault. Blank lines are skipped but still counted, which keeps reported line numbers
// equal to those in a text editor.
bool ParseReplay(std::string_view text, ReplayFile& out, std::string& error) {
    out = ReplayFile{};
    bool haveHeader = false;
    std::size_t lineNumber = 0;
    std::int64_t lastTick = 0;
    while (!text.empty()) {
        const std::size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        // Without a newline the rest is the last line and text becomes empty, ending the loop. A
        // trailing newline also leaves nothing, so it adds no extra line.
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        auto fail = [&](const std::string& what) {
            error = "replay line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        nlohmann::ordered_json j;
        std::string parseError;
        // The limits apply to each line: 16u << 20 is 16777216 bytes, with at most 8 levels of
        // nesting. Base64 spends four characters on three bytes, so a player file has to stay a
        // little under 12 MiB to fit.
        if (!json::Parse(line, j, parseError, json::ReadLimits{16u << 20, 8})) {
            return fail(parseError);
        }
        if (!j.is_object()) {
            return fail("not a JSON object");
        }
        std::string fieldError;
        LineReader r{j, fieldError};
        std::string type;
        if (!r.Get("type", type)) {
            return fail(fieldError);
        }
        // The first line that is not blank must be the header. Later lines bypass this block, so a
        // second header ends in the unknown type error below.
        if (!haveHeader) {
            if (type != "header") {
                return fail("a replay starts with its header");
            }
            ReplayHeader& h = out.header;
            std::string clock;
            std::vector<int> screen;
            if (!r.Get("format", h.format) || !r.Get("build", h.build) ||
                !r.Get("contentDigest", h.contentDigest) || !r.Get("seed", h.seed) ||
                !r.Get("startUtc", h.startUtcMicros) ||
                !r.Get("localOffset", h.localOffsetMicros) || !r.Get("screen", screen) ||
                !r.Get("clock", clock) || !r.Get("environment", h.environment)) {
                return fail(fieldError);
            }
            if (h.format != ReplayHeader::kFormat) {
                return fail("format " + std::to_string(h.format) + " is not the format " +
                            std::to_string(ReplayHeader::kFormat) + " this build reads");
            }
            if (screen.size() != 2 || screen[0] <= 0 || screen[1] <= 0) {
                return fail("\"screen\" is not [width, height]");
            }
            h.screenWidth = screen[0];
            h.screenHeight = screen[1];
            h.systemClock = clock == "system";
            haveHeader = true;
            continue;
        }
        // Blank lines may still follow the end, as they were skipped before this check.
        if (out.end) {
            return fail("nothing may follow the end line");
        }
        if (type == "file") {
            std::string name, encoded;
            if (!r.Get("name", name) || !r.Get("base64", encoded)) {
                return fail(fieldError);
            }
            auto bytes = Base64Decode(encoded);
            if (!bytes) {
                return fail("the bytes of '" + name + "' are not base64");
            }
            // RestoreSessionFiles joins this name to the data folder, where a '/' or ".." would
            // lead to another directory.
            if (name.empty() || name.find('/') != std::string::npos || name == "." ||
                name == "..") {
                return fail("'" + name + "' is not a file name of the data folder");
            }
            // A repeated name replaces the earlier bytes. File lines carry no tick, so they skip
            // the order check below.
            out.files[name] = std::move(*bytes);
            continue;
        }
        std::int64_t tick = 0;
        if (type == "input") {
            InputCommand command;
            if (!ReadInput(r, command)) {
                return fail(fieldError);
            }
            tick = command.frame;
            out.inputs.push_back(std::move(command));
        } else if (type == "hash" || type == "end") {
            ReplayCheckpoint checkpoint;
            if (!ReadCheckpoint(r, checkpoint)) {
                return fail(fieldError);
            }
            tick = checkpoint.hash.tick;
            if (type == "end") {
                out.end = checkpoint;
            } else {
                out.checkpoints.push_back(checkpoint);
            }
        } else {
            return fail("unknown line type '" + type + "'");
        }
        // Equal ticks are accepted, as several inputs and a hash may share one; 119 after 120 is
        // refused. ReplayPlayer only steps forward, so an input out of order would run at the
        // wrong tick.
        if (tick < lastTick || tick < 0) {
            return fail("tick " + std::to_string(tick) + " comes after tick " +
                        std::to_string(lastTick));
        }
        lastTick = tick;
    }
    if (!haveHeader) {
        error = "the replay is empty";
        return false;
    }
    return true;
}

// Puts the path before the parser's message, which already names the line, so the caller can show
// error as it is.
bool ReadReplayFile(const std::filesystem::path& path, ReplayFile& out, std::string& error) {
    auto text = ReadFile(path);
    if (!text) {
        error = "cannot read " + path.string();
        return false;
    }
    if (!ParseReplay(*text, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

std::string ContentDigest(const std::filesystem::path& contentDir) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Paths are taken relative to the folder, with '/' as separator on each platform, so the
        // digest does not change with where the content is installed.
        if (it->is_regular_file(ec)) {
            files.emplace_back(
                std::filesystem::relative(it->path(), contentDir, ec).generic_string(), it->path());
        }
    }
    // Directory listings come in no particular order; the digest must not depend on it.
    std::sort(files.begin(), files.end());
    std::string all;
    // The zero bytes and the size mark where each piece stops, so content cannot pass for the next
    // file's name. A file "a" holding "xyz" adds a, 0, 3, 0, xyz. Changing this layout changes the
    // digest of unchanged content.
    for (const auto& [name, path] : files) {
        const std::string bytes = ReadFile(path).value_or("");
        all += name;
        all += '\0';
        all += std::to_string(bytes.size());
        all += '\0';
        all += bytes;
    }
    return Sha256Hex(all);
}

}  // namespace engine

/*
 * Runs a line-based command session against the engine, answering each command with one line of
 * JSON. Run reads a line, Execute guards it, and Answer splits it into words, checks the argument
 * count, calls the registered handler and merges the handler's JSON object into the reply.
 * Handlers report bad input by throwing DriverError, which becomes an error reply, while
 * FatalError passes through every layer to Run's caller. The usage text given at registration also
 * fixes how many arguments a command accepts.
 */
#include "engine/automation/driver.hpp"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/app/fatal_error.hpp"
#include "engine/encoding/utf8.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

double ParseNumber(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "5s" leaves used at 1 against a size
        // of 2 and is refused. It also accepts "inf" and "nan", which the finite check catches.
        if (used != text.size() || !std::isfinite(value) || value < 0) {
            throw DriverError("");
        }
        return value;
    } catch (const std::exception&) {
        throw DriverError(std::string("expected a non-negative number of ") + what + ", got '" +
                          text + "'");
    }
}

// The argument counts a usage text declares (see Driver): words before the first ':' after the
// command's name; "[WORD]" optional, "WORD..." any number.
void ArgumentCounts(const std::string& usage, std::size_t& minArgs, std::size_t& maxArgs) {
    const std::string syntax = usage.substr(0, usage.find(':'));
    const auto words = Driver::Split(syntax);
    minArgs = 0;
    maxArgs = 0;
    // Starts at 1 to skip the command's name. "wait SECONDS" gives a minimum and maximum of 1, and
    // "time" gives 0 and 0.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A repeating word adds nothing to the minimum and ends the scan, so words after it are
        // not counted.
        if (w.size() >= 3 && w.compare(w.size() - 3, 3, "...") == 0) {
            maxArgs = std::numeric_limits<std::size_t>::max();
            break;
        }
        if (w.empty() || w.front() != '[') {
            ++minArgs;
        }
        ++maxArgs;
    }
}

// The usage text's syntax part, for the error of a wrong argument count.
std::string Syntax(const std::string& usage) {
    return usage.substr(0, usage.find(':'));
}

std::string TimeAnswer(Engine& engine) {
    nlohmann::ordered_json j;
    j["frame"] = engine.time().frameCount();
    j["realTime"] = engine.time().realtimeSinceStartup();
    j["gameTime"] = engine.time().time();
    j["timeScale"] = engine.time().timeScale();
    j["utc"] = engine.time().UtcNow().ToIso8601();
    return j.dump();
}

}  // namespace

// Several built-in handlers capture `this`, so they work only while the driver stays at the same
// address.
Driver::Driver(Engine& engine) : engine_(engine) {
    Register("wait", "wait SECONDS: runs frames at 60 per second for SECONDS of real time",
             [this](const std::vector<std::string>& args) {
                 double seconds = ParseNumber(args[0], "seconds");
                 // The limit is 604800 seconds, and exactly that much is still accepted.
                 if (seconds > 7 * 24 * 3600) {
                     throw DriverError("wait is limited to one week per command");
                 }
                 engine_.StepSeconds(seconds);
                 return TimeAnswer(engine_);
             });
    Register("frames", "frames N: runs N frames", [this](const std::vector<std::string>& args) {
        double n = ParseNumber(args[0], "frames");
        // Refuses fractions such as 2.5, and the upper bound keeps the cast to int in range.
        if (n != std::floor(n) || n > 10'000'000) {
            throw DriverError("frames takes a whole number up to 10000000");
        }
        engine_.StepFrames(static_cast<int>(n));
        return TimeAnswer(engine_);
    });
    Register("time", "time: the engine clock",
             [this](const std::vector<std::string>&) { return TimeAnswer(engine_); });
    Register("quit", "quit: ends the session", [this](const std::vector<std::string>&) {
        // Only sets the flag. Run tests it before the next read, so the reply to quit is still
        // written.
        quit_ = true;
        return std::string();
    });
    Register("help", "help: lists the commands", [this](const std::vector<std::string>&) {
        nlohmann::ordered_json j;
        // Reads commands_ when called, so commands registered after construction are listed too.
        for (const auto& [name, cmd] : commands_) {
            j["commands"][name] = cmd.usage;
        }
        return j.dump();
    });
    // Replaced by the offscreen renderer when there is one; without it the command says what it
    // needs instead of reading as unknown.
    Register("screenshot",
             "screenshot FILE: draws the current frame into a PNG file (needs --render)",
             [](const std::vector<std::string>&) -> std::string {
                 throw DriverError(
                     "screenshot needs the offscreen renderer: start the game with "
                     "--headless --render");
             });
}

void Driver::Register(const std::string& name, std::string usage, Handler handler) {
    Command command{std::move(usage), std::move(handler)};
    // Counts come from command.usage because `usage` has already been moved from. Storing under an
    // existing name replaces that command.
    ArgumentCounts(command.usage, command.minArgs, command.maxArgs);
    commands_[name] = std::move(command);
}

// Words are separated by blanks unless quoted, and quotes may sit inside a word: `a"b c"d` becomes
// the single word `ab cd`. Outside quotes a backslash is an ordinary character.
std::vector<std::string> Driver::Split(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    // Tells an empty quoted word from no word at all: `x ""` yields two words, the second empty.
    bool has = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            // The next character is taken literally, so `\"` gives a quote and `\n` gives the
            // letter n, not a line break.
            if (c == '\\' && i + 1 < line.size()) {
                current += line[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            has = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (has) {
                words.push_back(current);
                current.clear();
                has = false;
            }
        } else {
            current += c;
            has = true;
        }
    }
    if (inQuotes) {
        throw DriverError("unterminated quote");
    }
    if (has) {
        words.push_back(current);
    }
    return words;
}

std::string Driver::Quote(const std::string& text) {
    // The text is converted first because dump() throws on invalid UTF-8 by default. The result
    // includes its surrounding quotes.
    return nlohmann::json(ToValidUtf8(text)).dump();
}

std::string Driver::Execute(const std::string& line) {
    try {
        return Answer(line);
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("driver: cannot answer '", ToValidUtf8(json::Excerpt(line)),
                   "': ", ToValidUtf8(json::Excerpt(e.what())));
    }
    // A fixed literal, so this last resort needs no JSON building that could fail again. It covers
    // exceptions that escape Answer, including those thrown inside its own catch blocks.
    return R"({"ok":false,"error":"the answer could not be built"})";
}

std::string Driver::Answer(const std::string& line) {
    nlohmann::ordered_json answer;
    std::string name;
    // Set once the handler has run: from then on the answer reports success whatever else fails.
    bool done = false;
    try {
        auto words = Split(line);
        if (words.empty()) {
            throw DriverError("empty command");
        }
        // Stored before the lookup so that error replies can name the command; it stays empty if
        // splitting failed.
        name = words.front();
        auto it = commands_.find(name);
        if (it == commands_.end()) {
            throw DriverError("unknown command '" + name + "' (try help)");
        }
        const Command& command = it->second;
        std::vector<std::string> args(words.begin() + 1, words.end());
        // "frames" without a number has 0 arguments against a minimum of 1, so the reply is
        // "usage: frames N".
        if (args.size() < command.minArgs || args.size() > command.maxArgs) {
            throw DriverError("usage: " + Syntax(command.usage));
        }
        std::string body = command.handler(args);
        done = true;
        answer["ok"] = true;
        answer["command"] = ToValidUtf8(name);
        if (!body.empty()) {
            nlohmann::ordered_json extra;
            std::string error;
            if (json::Parse(ToValidUtf8(body), extra, error) && extra.is_object()) {
                for (auto& [k, v] : extra.items()) {
                    answer[k] = v;
                }
            } else {
                Log::Error("driver: the answer of '", ToValidUtf8(name),
                           "' is not a JSON object: ", error);
                answer["warning"] = "the command ran but its answer could not be read";
            }
        }
    } catch (const DriverError& e) {
        // Refused input is answered without a log entry, unlike other exceptions. Assigning a
        // whole new object drops any fields already filled in.
        answer = nlohmann::ordered_json{
            {"ok", false}, {"command", ToValidUtf8(name)}, {"error", ToValidUtf8(e.what())}};
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("driver command '", ToValidUtf8(json::Excerpt(line)),
                   "' failed: ", ToValidUtf8(json::Excerpt(e.what())));
        // A command that has taken effect must not be reported as failed, or the caller might run
        // it a second time.
        if (done) {
            answer = nlohmann::ordered_json{{"ok", true}, {"command", ToValidUtf8(name)}};
            answer["warning"] = "the command ran but its answer could not be read";
        } else {
            answer = nlohmann::ordered_json{
                {"ok", false}, {"command", ToValidUtf8(name)}, {"error", ToValidUtf8(e.what())}};
        }
    }
    // The indent of -1 keeps the reply on one line, as the protocol needs, and the replace handler
    // substitutes invalid bytes instead of throwing.
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads byte by byte so that memory stays bounded by maxBytes. An overlong line is consumed up to
// its newline, leaving the next call at a fresh line: with a limit of 4, "abcdef" stores "abcd"
// and returns TooLong.
Driver::LineRead Driver::ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) {
        return LineRead::End;
    }
    bool any = false;
    bool tooLong = false;
    while (true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading the buffer directly bypasses the stream's own state, so the end is flagged
            // by hand; the next call then returns End.
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < maxBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    // A final line without a newline still counts as a line, and so does an empty one that has its
    // newline.
    if (!any) {
        return LineRead::End;
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

void Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            Log::Warn("driver: refused a line longer than ", kMaxLineBytes, " bytes");
            out << R"({"ok":false,"error":"line longer than )" << kMaxLineBytes
                << R"( bytes refused"})" << '\n';
            out.flush();
            continue;
        }
        auto first = line.find_first_not_of(" \t\r");
        // Blank lines and '#' comments get no reply, so a client must not expect one for them.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        out << Execute(line) << '\n';
        // Flushed per reply so that a client waiting on a pipe sees the answer before it sends the
        // next command.
        out.flush();
    }
}

}  // namespace engine

#include "engine/automation/driver.hpp"

#include <cmath>
#include <istream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/app/fatal_error.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

double ParseNumber(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value) || value < 0) {
            throw DriverError("");
        }
        return value;
    } catch (const std::exception&) {
        throw DriverError(std::string("expected a non-negative number of ") + what + ", got '" +
                          text + "'");
    }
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

Driver::Driver(Engine& engine) : engine_(engine) {
    Register("wait", "wait SECONDS: runs frames at 60 per second for SECONDS of real time",
             [this](const std::vector<std::string>& args) {
                 if (args.size() != 1) {
                     throw DriverError("usage: wait SECONDS");
                 }
                 double seconds = ParseNumber(args[0], "seconds");
                 if (seconds > 7 * 24 * 3600) {
                     throw DriverError("wait is limited to one week per command");
                 }
                 engine_.StepSeconds(seconds);
                 return TimeAnswer(engine_);
             });
    Register("frames", "frames N: runs N frames", [this](const std::vector<std::string>& args) {
        if (args.size() != 1) {
            throw DriverError("usage: frames N");
        }
        double n = ParseNumber(args[0], "frames");
        if (n != std::floor(n) || n > 10'000'000) {
            throw DriverError("frames takes a whole number up to 10000000");
        }
        engine_.StepFrames(static_cast<int>(n));
        return TimeAnswer(engine_);
    });
    Register("time", "time: the engine clock",
             [this](const std::vector<std::string>&) { return TimeAnswer(engine_); });
    Register("quit", "quit: ends the session", [this](const std::vector<std::string>&) {
        quit_ = true;
        return std::string();
    });
    Register("help", "help: lists the commands", [this](const std::vector<std::string>&) {
        nlohmann::ordered_json j;
        for (const auto& [name, cmd] : commands_) {
            j["commands"][name] = cmd.usage;
        }
        return j.dump();
    });
}

void Driver::Register(const std::string& name, std::string usage, Handler handler) {
    commands_[name] = Command{std::move(usage), std::move(handler)};
}

std::vector<std::string> Driver::Split(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    bool has = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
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
    return nlohmann::json(text).dump();
}

std::string Driver::Execute(const std::string& line) {
    nlohmann::ordered_json answer;
    std::string name;
    try {
        auto words = Split(line);
        if (words.empty()) {
            throw DriverError("empty command");
        }
        name = words.front();
        auto it = commands_.find(name);
        if (it == commands_.end()) {
            throw DriverError("unknown command '" + name + "' (try help)");
        }
        std::vector<std::string> args(words.begin() + 1, words.end());
        std::string body = it->second.handler(args);
        answer["ok"] = true;
        answer["command"] = name;
        if (!body.empty()) {
            nlohmann::ordered_json extra;
            std::string error;
            if (!json::Parse(body, extra, error)) {
                throw std::runtime_error("command answer is not JSON: " + error);
            }
            for (auto& [k, v] : extra.items()) {
                answer[k] = v;
            }
        }
    } catch (const DriverError& e) {
        answer = nlohmann::ordered_json{{"ok", false}, {"command", name}, {"error", e.what()}};
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("driver command '", line, "' failed: ", e.what());
        answer = nlohmann::ordered_json{{"ok", false}, {"command", name}, {"error", e.what()}};
    }
    return answer.dump();
}

void Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        out << Execute(line) << '\n';
        out.flush();
    }
}

}  // namespace engine

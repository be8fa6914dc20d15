#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A command failed; the driver answers {"ok":false,"error":...} and goes on.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The headless automation protocol: one command a line, one JSON line back. The engine provides
// `wait SECONDS`, `frames N`, `time` and `quit`; the game registers the rest. A handler returns
// the JSON text of its answer object (without "ok"), or "" for a bare {"ok":true}.
class Driver {
public:
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    explicit Driver(Engine& engine);

    void Register(const std::string& name, std::string usage, Handler handler);
    // Runs one command line and returns its answer line (without newline).
    std::string Execute(const std::string& line);
    // Reads commands until end of input or `quit`; writes one answer line per command.
    void Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

    // Splits a command line into words; double quotes group words ("tap \"Play Button\"").
    static std::vector<std::string> Split(const std::string& line);
    // JSON string literal of `text`, quotes included.
    static std::string Quote(const std::string& text);

private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    Engine& engine_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
};

}  // namespace engine

#pragma once

#include <cstddef>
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
// `wait SECONDS`, `frames N`, `time`, `help` and `quit`; the game registers the rest. A handler
// returns the JSON text of its answer object (without "ok"), or "" for a bare {"ok":true}.
//
// Every command's argument count comes from its usage text, checked here before the handler
// runs: the words between the command's name and the first ':' are its arguments, a word in
// brackets ("[NAME]") is optional and a word ending in "..." takes any number. So
// "tree [NAME]: ..." takes zero or one argument and "quit: ..." none.
//
// Answers and log lines are always valid UTF-8 (bytes that are not are replaced by U+FFFD), and a
// line longer than kMaxLineBytes is refused without being held whole.
class Driver {
public:
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    explicit Driver(Engine& engine);

    void Register(const std::string& name, std::string usage, Handler handler);
    bool Has(const std::string& name) const { return commands_.count(name) != 0; }
    // Runs one command line and returns its answer line (without newline).
    std::string Execute(const std::string& line);
    // Reads commands until end of input or `quit`; writes one answer line per command. Blank lines
    // and lines starting with '#' are skipped without an answer.
    void Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

    enum class LineRead { Line, TooLong, End };
    // Reads one line (without its newline) of at most `maxBytes`; the rest of a longer line is
    // read and dropped, and TooLong returned with `line` holding its first `maxBytes`.
    static LineRead ReadLine(std::istream& in, std::string& line,
                             std::size_t maxBytes = kMaxLineBytes);

    // Splits a command line into words; double quotes group words ("tap \"Play Button\"").
    static std::vector<std::string> Split(const std::string& line);
    // JSON string literal of `text`, quotes included; bytes that are not UTF-8 become U+FFFD.
    static std::string Quote(const std::string& text);

private:
    struct Command {
        std::string usage;
        Handler handler;
        std::size_t minArgs = 0;
        std::size_t maxArgs = 0;
    };
    std::string Answer(const std::string& line);

    Engine& engine_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
};

}  // namespace engine

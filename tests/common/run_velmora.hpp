#pragma once

#include <filesystem>
#include <string>

namespace velmora::testing {

// The outcome of running the velmora executable as a player's machine would.
struct RunResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs `velmora ARGUMENTS --script FILE` with `script` written to a file in `dir`; its output is
// captured in `dir` too. An empty script runs without --script (for sub-commands).
RunResult RunVelmora(const std::string& arguments, const std::string& script,
                     const std::filesystem::path& dir);

// Shell-quotes a path.
std::string Quoted(const std::filesystem::path& path);

}  // namespace velmora::testing

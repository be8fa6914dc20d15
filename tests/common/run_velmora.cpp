/*
 * Builds a shell command for the velmora executable, runs it to its end and reads both output
 * streams back from files.
 */
#include "common/run_velmora.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "engine/storage/file_io.hpp"

namespace velmora::testing {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

RunResult RunVelmora(const std::string& arguments, const std::string& script,
                     const std::filesystem::path& dir) {
    std::string command = Quoted(VELMORA_BINARY_PATH) + " " + arguments;
    if (!script.empty()) {
        const auto scriptPath = dir / "script.txt";
        // The temporary stream closes with this statement, so the script is fully written before
        // the command starts.
        std::ofstream(scriptPath) << script;
        command += " --script " + Quoted(scriptPath);
    }
    command += " >" + Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt");
    RunResult result;
    const int raw = std::system(command.c_str());
    // -1 cannot be mistaken for an exit status, which runs from 0 to 255.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = engine::ReadFile(dir / "out.txt").value_or("");
    result.err = engine::ReadFile(dir / "err.txt").value_or("");
    return result;
}

}  // namespace velmora::testing

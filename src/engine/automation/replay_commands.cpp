/*
 * Adds three commands to the driver: one starts or ends a recording file, one plays a recording
 * back, one reports the state hash. The handlers reach the recorder through the engine when a
 * command runs, while playback goes through the runner passed in by the caller. Failures leave a
 * handler as DriverError, which the driver turns into an error answer, and successes return JSON
 * text.
 */
#include "engine/automation/replay_commands.hpp"

#include <nlohmann/json.hpp>

#include "engine/automation/driver.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_recorder.hpp"

namespace engine {

namespace {

nlohmann::ordered_json HashJson(const StateHash& hash) {
    nlohmann::ordered_json j;
    j["hash"] = StateHash::Hex(hash.combined());
    j["tick"] = hash.tick;
    for (int i = 0; i < kStatePartCount; ++i) {
        // The first access creates "parts" as an object, and ordered_json keeps insertion order,
        // so the parts print in StatePart order.
        j["parts"][ToString(static_cast<StatePart>(i))] = StateHash::Hex(hash.parts[i]);
    }
    return j;
}

}  // namespace

// The closures keep a bare pointer to the engine, so it must outlive the driver's use of these
// commands; the runner is copied into its closure.
void RegisterReplayCommands(Driver& driver, Engine& engine, ReplayRunner runner) {
    Engine* eng = &engine;
    driver.Register(
        "record",
        "record FILE|stop: records the session to FILE (from its start), or ends the file",
        [eng](const std::vector<std::string>& args) {
            if (args.size() != 1) {
                throw DriverError("usage: record FILE|stop");
            }
            InputRecorder& recorder = eng->system<InputRecorder>();
            if (args[0] == "stop") {
                // An empty result means no file was being recorded, which is answered as an error
                // rather than as a quiet success.
                auto path = recorder.StopFile();
                if (!path) {
                    throw DriverError("not recording");
                }
                nlohmann::ordered_json j = HashJson(recorder.Hash());
                j["stopped"] = path->string();
                return j.dump();
            }
            std::string error;
            if (!recorder.StartFile(args[0], error)) {
                throw DriverError(error);
            }
            nlohmann::ordered_json j;
            j["recording"] = args[0];
            j["tick"] = eng->time().frameCount();
            return j.dump();
        });
    driver.Register("replay",
                    "replay FILE: plays a recording in a fresh game and checks its state hashes",
                    [runner](const std::vector<std::string>& args) {
                        if (args.size() != 1) {
                            throw DriverError("usage: replay FILE");
                        }
                        // Calling an empty std::function would throw std::bad_function_call; this
                        // check gives a DriverError with a readable reason instead.
                        if (!runner) {
                            throw DriverError("this session cannot start a replay");
                        }
                        const ReplayOutcome outcome = runner(args[0]);
                        if (!outcome.ok) {
                            throw DriverError(outcome.Describe());
                        }
                        return outcome.Json();
                    });
    driver.Register("hash", "hash: the state hash now, as a whole and by part",
                    [eng](const std::vector<std::string>&) {
                        return HashJson(eng->system<InputRecorder>().Hash()).dump();
                    });
}

}  // namespace engine

#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// The start-up order the game relies on, run from the first scene once the persistent services
// exist: "Splash" is loaded exactly once when the remote configuration has an outcome (fetched,
// failed or unavailable) or after 4 s of real time, whichever comes first; the catalogue
// controllers and DataController register after that point, so that remote values are seen, and
// DataController publishes OnLoadingCompleted when the save has loaded.
class BootSequence : public engine::Component {
public:
    static constexpr double kRemoteConfigTimeoutSeconds = 4.0;
    static constexpr const char* kSplashScene = "Splash";

    bool splashRequested() const { return splashRequested_; }
    bool dataStarted() const { return dataStarted_; }

protected:
    void Start() override;

private:
    engine::Routine Run();
    bool RemoteConfigSettled() const;
    void StartDataControllers();

    bool splashRequested_ = false;
    bool dataStarted_ = false;
};

}  // namespace velmora

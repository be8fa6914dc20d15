#include "screens/lobby/upgrade_notice.hpp"

#include "engine/engine.hpp"
#include "engine/log/log.hpp"

namespace velmora {

namespace {
constexpr int kUpgradeNoticeId = 2;
}

void ScheduleUpgradeNotice(engine::Engine& /*engine*/, const std::string& itemName,
                           double secondsFromNow) {
    // Local notifications are not built yet: nothing is delivered.
    engine::Log::Debug("upgrade notice ", kUpgradeNoticeId, " for ", itemName, " in ",
                       secondsFromNow, " s (notifications not built yet)");
}

void CancelUpgradeNotice(engine::Engine& /*engine*/) {
    // Local notifications are not built yet: nothing is pending to cancel.
    engine::Log::Debug("upgrade notice ", kUpgradeNoticeId,
                       " cancelled (notifications not built yet)");
}

}  // namespace velmora

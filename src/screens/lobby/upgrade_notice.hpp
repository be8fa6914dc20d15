#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace velmora {

// The phone's notice that an upgrade is done ("noti_tittle_2" / "noti_des_2" with the item's
// name, on "news_channel2", data "2_Complete_upgrade"). Only one is pending at a time: scheduling
// another replaces it.
//
// Local notifications are not built yet: these hooks only log what they would do, so the upgrade
// screen already calls them where the notice is scheduled (an upgrade started, an advert cut) and
// cancelled (finished with gems).
void ScheduleUpgradeNotice(engine::Engine& engine, const std::string& itemName,
                           double secondsFromNow);
void CancelUpgradeNotice(engine::Engine& engine);

}  // namespace velmora

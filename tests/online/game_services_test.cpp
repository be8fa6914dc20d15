/*
 * Checks where game data is read from, the remote values or the shipped assets, and that calls
 * made through the services reach local recorders. The fixture hands out the engine's
 * GameServices, while the tests steer the remote source's values, fetch status and test mode.
 */
#include <gtest/gtest.h>

#include "data/data_test.hpp"
#include "engine/log/log.hpp"
#include "online/game_services.hpp"

namespace velmora::testing {
namespace {

class GameServicesTest : public DataTest {
protected:
    GameServices& services() { return eng().system<GameServices>(); }
};

TEST_F(GameServicesTest, LookupUsesARemoteValueOnlyOnceFetchedNonEmptyAndNotInTestMode) {
    const std::string shipped = eng().assets().Load("HotelsData/hotel_1").value().text;
    remote().SetValue("hotel_1", "{\"id\": 1}");
    remote().SetValue("boost_data", "");
    EXPECT_EQ(remote().fetchStatus(), RemoteFetchStatus::Unavailable);
    EXPECT_EQ(services().GetHotelData("hotel_1"), shipped);  // not fetched yet

    remote().SetFetchStatus(RemoteFetchStatus::Completed);
    EXPECT_EQ(services().GetHotelData("hotel_1"), "{\"id\": 1}");
    // An empty remote value falls back to the shipped document of the key's own name.
    EXPECT_EQ(services().GetBoostsData("boost_data"), eng().assets().Load("boost_data")->text);
    // Neither source has a document for this key, so the result is an empty optional.
    EXPECT_EQ(services().GetHotelData("hotel_7"), std::nullopt);

    // The remote value for hotel_1 is still set from here on; test mode hides it although the
    // fetch completed, and a failed fetch hides it afterwards.
    remote().SetTestMode(true);
    EXPECT_EQ(services().GetHotelData("hotel_1"), shipped);
    remote().SetTestMode(false);
    remote().SetFetchStatus(RemoteFetchStatus::Failed);
    EXPECT_EQ(services().GetHotelData("hotel_1"), shipped);
}

TEST_F(GameServicesTest, LocalStandInsRecordWhatTheGameSends) {
    services().analytics().LogTutorialBegin();
    services().analytics().SetUserProperty("player_class", "1");
    EXPECT_EQ(analytics().CountOf(analytics::kEventTutorialBegin), 1);
    EXPECT_EQ(analytics().userProperties().at("player_class"), "1");
    EXPECT_FALSE(services().cloudSave().IsSignedIn());
    EXPECT_FALSE(services().isTester());
}

}  // namespace
}  // namespace velmora::testing

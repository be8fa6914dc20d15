/*
 * Ties a listener's life to the Connection that AddListener returns: the signal calls the listener
 * while the handle is held and stops once the handle is disconnected, replaced or destroyed. The
 * tests record calls in a vector or a counter, so a missing call shows as clearly as an extra one.
 * Other cases follow the handle through moves, a disconnect in the middle of Invoke, the end of
 * the signal itself, and Release, which leaves the listener registered under an id.
 */
#include "engine/event/connection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/signal.hpp"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

TEST(ConnectionTest, ListenerHearsWhileHeldAndStopsAtScopeEnd) {
    Signal<int> signal;
    std::vector<int> heard;
    {
        Connection connection = signal.AddListener([&heard](int v) { heard.push_back(v); });
        signal.Invoke(1);
        EXPECT_TRUE(connection.connected());
        EXPECT_EQ(signal.listenerCount(), 1u);
    }
    // The handle was destroyed at the closing brace, so 2 must not reach heard.
    signal.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(signal.listenerCount(), 0u);
}

TEST(ConnectionTest, MoveCarriesTheListenerAndAssignmentDropsTheOneItReplaces) {
    Signal<> signal;
    Calls calls;
    Connection first = signal.AddListener([&calls] { calls.push_back("first"); });
    Connection moved(std::move(first));
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move): moved-from reads empty
    first.Disconnect();               // and disconnecting it touches nothing
    signal.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));

    // Assigning over a live handle must drop "first"; if it stayed, the next Invoke would record
    // it again and the count would be 2.
    moved = signal.AddListener([&calls] { calls.push_back("second"); });
    signal.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    EXPECT_EQ(signal.listenerCount(), 1u);

    std::optional<Connection> holder;
    holder.emplace(std::move(moved));
    signal.Invoke();
    holder.reset();
    signal.Invoke();
    EXPECT_EQ(calls, (Calls{"first", "second", "second"}));
}

TEST(ConnectionTest, DisconnectDuringInvokeSkipsOnlyListenersNotYetCalled) {
    struct Case {
        const char* name;
        int target;  // which listener the middle one disconnects
        // Calls expected from the Invoke in which the disconnect happens; second holds those of
        // the Invoke after it.
        Calls first;
        Calls second;
    };
    const Case cases[] = {
        {"itself", 1, {"0", "1", "2"}, {"0", "2"}},
        {"a later one", 2, {"0", "1"}, {"0", "1"}},
        {"an earlier one", 0, {"0", "1", "2"}, {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<> signal;
        Calls calls;
        Connection connections[3];
        connections[0] = signal.AddListener([&calls] { calls.push_back("0"); });
        // Captures by reference because connections[2] is filled after this lambda is made. With
        // target 0 or 2 it runs again in the second Invoke and disconnects a handle that is
        // already empty.
        connections[1] = signal.AddListener([&] {
            calls.push_back("1");
            connections[c.target].Disconnect();
        });
        connections[2] = signal.AddListener([&calls] { calls.push_back("2"); });
        signal.Invoke();
        EXPECT_EQ(calls, c.first);
        EXPECT_FALSE(connections[c.target].connected());
        calls.clear();
        signal.Invoke();
        EXPECT_EQ(calls, c.second);
    }
}

TEST(ConnectionTest, ConnectionOutlivingItsSignalReadsEmpty) {
    Connection connection;
    {
        Signal<> signal;
        connection = signal.AddListener([] {});
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_FALSE(connection.connected());
    connection.Disconnect();  // the signal is gone: nothing to touch
}

TEST(ConnectionTest, ConnectionsFollowAMovedSignalAndNotACopy) {
    Calls calls;
    Signal<> original;
    Connection connection = original.AddListener([&calls] { calls.push_back("heard"); });
    Signal<> moved(std::move(original));
    Signal<> copy(moved);
    EXPECT_TRUE(connection.connected());
    connection.Disconnect();
    moved.Invoke();
    EXPECT_TRUE(calls.empty());
    copy.Invoke();  // the copy keeps its own listener, owned by nobody
    EXPECT_EQ(calls, (Calls{"heard"}));
}

TEST(ConnectionTest, ReleasedListenerStaysUntilRemovedById) {
    Signal<> signal;
    int calls = 0;
    std::uint64_t id = 0;
    {
        Connection connection = signal.AddListener([&calls] { ++calls; });
        // Release empties the handle, so its destructor leaves the listener in place and the id is
        // needed to remove it.
        id = connection.Release();
        EXPECT_FALSE(connection.connected());
    }
    signal.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.RemoveListener(id));
    signal.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine

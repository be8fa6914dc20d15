#pragma once

#include <cstdint>

namespace velmora {

// Kinds of message on the game's bus. The numbers are stored (tutorial records name the type they
// await), so they never change; 18 and 20 are unused.
enum class VekMessageType : std::int32_t {
    OnGameStart = 0,                // data: the level's conditions
    OnGameEnd = 1,                  // no data
    OnWinGame = 2,                  // data: the current LevelData
    OnLoseGame = 3,                 // data: the current LevelData
    OnDataChange = 4,               // no data
    OnCustomerBecameFirst = 5,      // data: the guest's world position
    OnCustomerStopWaiting = 6,      // never sent
    OnGamePlay = 7,                 // no data
    OnGamePause = 8,                // no data
    OnCustomerOrder = 9,            // data: one-element array, the ordered item id
    OnCustomerCheckout = 10,        // data: the guest's world position
    OnCustomerCheckin = 11,         // data: the guest's world position
    OnCloseQueuePopup = 12,         // no data
    OnChangeScene = 13,             // no data
    OnFullHand = 14,                // no data
    OnCompleteTutorial = 15,        // no data
    OnTryDeliverNonThrowable = 16,  // data: the guest room, then the item id
    OnGoToHomeScreen = 17,          // no data
    OnLoadingCompleted = 19,        // no data
    OnDonePolicy = 21,              // no data
};

// The name of a message type as written in logs and documents ("OnGameStart"); "Unknown" for a
// number that names no type.
const char* ToString(VekMessageType type);

}  // namespace velmora

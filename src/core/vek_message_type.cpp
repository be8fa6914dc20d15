/*
 * Maps each message type to the spelling of its enumerator through a single switch, with a
 * fallback behind it for other numbers.
 */
#include "core/vek_message_type.hpp"

namespace velmora {

// The result points to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* ToString(VekMessageType type) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a type added to the enum but not here.
    switch (type) {
        case VekMessageType::OnGameStart:
            return "OnGameStart";
        case VekMessageType::OnGameEnd:
            return "OnGameEnd";
        case VekMessageType::OnWinGame:
            return "OnWinGame";
        case VekMessageType::OnLoseGame:
            return "OnLoseGame";
        case VekMessageType::OnDataChange:
            return "OnDataChange";
        case VekMessageType::OnCustomerBecameFirst:
            return "OnCustomerBecameFirst";
        case VekMessageType::OnCustomerStopWaiting:
            return "OnCustomerStopWaiting";
        case VekMessageType::OnGamePlay:
            return "OnGamePlay";
        case VekMessageType::OnGamePause:
            return "OnGamePause";
        case VekMessageType::OnCustomerOrder:
            return "OnCustomerOrder";
        case VekMessageType::OnCustomerCheckout:
            return "OnCustomerCheckout";
        case VekMessageType::OnCustomerCheckin:
            return "OnCustomerCheckin";
        case VekMessageType::OnCloseQueuePopup:
            return "OnCloseQueuePopup";
        case VekMessageType::OnChangeScene:
            return "OnChangeScene";
        case VekMessageType::OnFullHand:
            return "OnFullHand";
        case VekMessageType::OnCompleteTutorial:
            return "OnCompleteTutorial";
        case VekMessageType::OnTryDeliverNonThrowable:
            return "OnTryDeliverNonThrowable";
        case VekMessageType::OnGoToHomeScreen:
            return "OnGoToHomeScreen";
        case VekMessageType::OnLoadingCompleted:
            return "OnLoadingCompleted";
        case VekMessageType::OnDonePolicy:
            return "OnDonePolicy";
    }
    // Reached by a number without an enumerator: 18, cast from a stored value, matches no case and
    // gives "Unknown".
    return "Unknown";
}

}  // namespace velmora

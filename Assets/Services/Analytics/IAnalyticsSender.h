// Vorn.Tarnwick.Services.Analytics.IAnalyticsSender: the catalogue of the game's analytics
// events, one operation per event, named after the event's first two sub-type texts joined by a
// double underscore. The analytics tracker is its only caller (main thread); each operation
// builds its parameters through the tracker's queries and sends one record to every analytics
// service the client configuration switches on.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Enums {
class AnalyticItemInfo;
enum class AnalyticTutorialStep : std::int32_t;
} // namespace Vorn::Tarnwick::Game::Model::Enums

namespace Vorn::Tarnwick::Services::Analytics {

using ItemInfo = ::Vorn::Tarnwick::Game::Model::Enums::AnalyticItemInfo;
using AnalyticTutorialStep = ::Vorn::Tarnwick::Game::Model::Enums::AnalyticTutorialStep;

class IAnalyticsSender {
    FERROX_INTERFACE(IAnalyticsSender)
public:
    virtual ~IAnalyticsSender() = default;

    // Starts the services the configuration switches on; called once, after construction.
    virtual void StartAnalytics() = 0;
    // The first service's user id, or the empty text when it is switched off.
    virtual ferrox::StringRef GetUserIDKontagent() = 0;

    virtual void APP__GAME_PLAYER_INFO() = 0;
    virtual void APP__MAINTENANCE() = 0;
    virtual void APP__NETWORK_ERROR(ferrox::StringRef error) = 0;

    virtual void IAP__IAP_ADD_CURRENCY_CLICKED() = 0;
    virtual void IAP__IAP_PURCHASE_CLICKED() = 0;
    virtual void IAP__IAP_CANCEL_CLICKED() = 0;
    virtual void IAP__IAP_FAIL() = 0;
    // The balances and the time in game (seconds) after the purchase.
    virtual void IAP__IAP_SUCCESS(std::int32_t hc, std::int32_t sc, std::int32_t tig) = 0;
    virtual void RevenueTracking(std::int32_t cents) = 0;

    // A null info sends nothing; the three currency sources also skip a quantity of 0 or less.
    virtual void ECO__ITEM_SOURCE(ItemInfo* info) = 0;
    virtual void ECO__ITEM_SINK(ItemInfo* info) = 0;
    virtual void ECO__HC_SOURCE(ItemInfo* info) = 0;
    virtual void ECO__HC_SINK(ItemInfo* info) = 0;
    virtual void ECO__SC_SOURCE(ItemInfo* info) = 0;
    virtual void ECO__SC_SINK(ItemInfo* info) = 0;
    virtual void ECO__TC_SOURCE(ItemInfo* info) = 0;
    virtual void ECO__TC_SINK(ItemInfo* info) = 0;

    virtual void PROG__MATCH_MAKING() = 0;
    // mode "PVP" or "AW".
    virtual void PROG__MATCH_MAKING_FAIL(ferrox::StringRef mode, ferrox::StringRef reason) = 0;
    virtual void PROG__MISSION_STARTED() = 0;
    virtual void PROG__MISSION_FAILED() = 0;
    virtual void PROG__MISSION_COMPLETED() = 0;
    virtual void PROG__LEVEL_UP(std::int32_t level) = 0;
    virtual void PROG__MAKE_CHOICE(ferrox::StringRef choice) = 0;
    virtual void PROG_TUTORIAL_STARTED() = 0;
    virtual void PROG_TUTORIAL_STEP_COMPLETED(AnalyticTutorialStep step) = 0;

    // The second text is not read (the tracker passes the ad type twice).
    virtual void AD__AD_DISPLAY(ferrox::StringRef adType, ferrox::StringRef second) = 0;
    virtual void AD__AD_CLICKED(ferrox::StringRef adType) = 0;

    virtual void NAV__FIRST_GAMEPLAY() = 0;

    // room "GLOBAL", "GUILD" or "PRIVATE".
    virtual void SOC__CHAT_SCREEN_OPENED(ferrox::StringRef room) = 0;
    virtual void SOC__CHAT_SENT(ferrox::StringRef room) = 0;
    virtual void SOC__GUILD_CREATE() = 0;
    virtual void SOC__GUILD_APPLY() = 0;
    virtual void SOC__GUILD_JOIN() = 0;
    // kind "APPLY" or "INVITE".
    virtual void SOC__GUILD_DECLINED(ferrox::StringRef kind) = 0;
    // kind "SELF" or "KICK".
    virtual void SOC__GUILD_LEAVE(ferrox::StringRef kind) = 0;
    virtual void SOC__GUILD_PROMOTED(ferrox::StringRef memberId) = 0;
    virtual void SOC__GUILD_DEMOTED(ferrox::StringRef memberId) = 0;
    virtual void SOC__GUILD_INVITE() = 0;
    virtual void SOC__GUILD_REMOVE() = 0;

    virtual void AW__SLOT_OCCUPIED() = 0;
    virtual void AW__SLOT_CLEAR() = 0;
    virtual void AW__CARD_PLACED() = 0;
    virtual void AW__CARD_REMOVED() = 0;
    virtual void AW__WAR_STARTED() = 0;
    // howEnded "KILL_ALL", "SCORE" or "TIMER".
    virtual void AW__WAR_ENDED(ferrox::StringRef howEnded) = 0;

    // result "UpToDate" or "Obsolete".
    virtual void DLC__FORCEDUPDATE(ferrox::StringRef result) = 0;
    virtual void DLC__STARTCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) = 0;
    virtual void DLC__FINISHCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) = 0;
    // The exceptions of the three failure events are never null.
    virtual void DLC__FAILCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url,
                                      ferrox::ExceptionRef exception) = 0;
    virtual void DLC__STARTABTESTINGEVENT(ferrox::StringRef guid) = 0;
    virtual void DLC__FINISHABTESTINGEVENT(ferrox::StringRef guid, ferrox::StringRef variantId) = 0;
    virtual void DLC__FAILABTESTINGEVENT(ferrox::StringRef guid,
                                         ferrox::ExceptionRef exception) = 0;
    // ttig and duration in whole seconds.
    virtual void DLC__STARTREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                        std::int32_t ttig) = 0;
    virtual void DLC__FINISHREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                         std::int32_t ttig, std::int32_t duration) = 0;
    virtual void DLC__FAILREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                       ferrox::ExceptionRef exception, std::int32_t ttig,
                                       std::int32_t duration) = 0;
};

} // namespace Vorn::Tarnwick::Services::Analytics

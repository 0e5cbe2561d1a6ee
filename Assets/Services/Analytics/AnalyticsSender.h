// Vorn.Tarnwick.Services.Analytics.AnalyticsSender: the catalogue of analytics events. Every
// event operation builds one record (name, three sub-types, level, value, parameters) and sends
// it to the two analytics services the client configuration switches on: the custom-event
// service and the maker's record stream. Empty parameter values are dropped before either sees
// the set. The configuration sections are those current when the sender was made; a missing
// section counts as switched off. Main thread only.
#pragma once

#include "Services/Analytics/AnalyticsData.h"
#include "Services/Analytics/IAnalyticsSender.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Configuration {
class AnalyticsCfg;
class KontagentCfg;
enum class AWSRegion : std::int32_t;
} // namespace Vorn::Tarnwick::Configuration
namespace Vorn::Tarnwick::Services {
class ClientConfiguration;
}

namespace Vorn::Tarnwick::Services::Analytics {

// The two analytics services as the sender reaches them. The game uses the platform bridges
// (BridgeAnalyticsServices); tests record what arrives.
class AnalyticsServices {
public:
    virtual ~AnalyticsServices() = default;
    virtual void StartKontagent(System::String* apiKey) = 0;
    virtual void KontagentEvent(System::String* name, System::String* st1, System::String* st2,
                                System::String* st3, std::int32_t level, std::int32_t value,
                                ParameterSet* data) = 0;
    virtual void KontagentRevenue(std::int32_t cents) = 0;
    virtual ferrox::StringRef KontagentUserId() = 0;
    // A started client of the record stream: an object implementing the record client interface
    // (Vorn.VornAnalytic.IVornAnalytic). `region` is never Unknown.
    virtual ferrox::Ref<System::Object> CreateRecordClient(Configuration::AnalyticsCfg& cfg,
                                                           Configuration::AWSRegion region) = 0;
    // Asks where the device is; the answer reaches the record client by itself.
    virtual void StartLocator(System::String* url) = 0;
    // The application's short version ("ver" of the record stream).
    virtual ferrox::StringRef ShortVersion() = 0;
    // The connection status by name: "Unknown", "Offline", "WWAN" or "WiFi".
    virtual ferrox::StringRef ConnectionStatus() = 0;
};

// The platform bridges (the process's one instance).
AnalyticsServices& BridgeAnalyticsServices();

#define VORN_ANALYTICSSENDER_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::AnalyticsData>, _data,                    \
      ferrox::kFieldPrivate | ferrox::kFieldInitOnly)                                              \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate | ferrox::kFieldInitOnly)    \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::AnalyticsCfg>, _analyticsCfg,                   \
      ferrox::kFieldPrivate | ferrox::kFieldInitOnly)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::KontagentCfg>, _kontagentCfg,                   \
      ferrox::kFieldPrivate | ferrox::kFieldInitOnly)                                              \
    F(ferrox::Ref<System::Object>, _analytics, ferrox::kFieldPrivate)

class AnalyticsSender final : public System::Object, public IAnalyticsSender {
    FERROX_CLASS(AnalyticsSender, System::Object)
public:
    VORN_ANALYTICSSENDER_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticsSender() = default;
    // The serializer is kept, never used. Null sections count as switched off.
    static ferrox::Ref<AnalyticsSender>
    New(ferrox::Ref<AnalyticsData> data, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<Configuration::AnalyticsCfg> analyticsCfg,
        ferrox::Ref<Configuration::KontagentCfg> kontagentCfg,
        AnalyticsServices& services = BridgeAnalyticsServices());

    // The record client; null before StartAnalytics and while the record stream is off.
    ferrox::Ref<System::Object> get_analytics() const { return _analytics; }

    void StartAnalytics() override;
    ferrox::StringRef GetUserIDKontagent() override;

    void APP__GAME_PLAYER_INFO() override;
    void APP__MAINTENANCE() override;
    void APP__NETWORK_ERROR(ferrox::StringRef error) override;

    void IAP__IAP_ADD_CURRENCY_CLICKED() override;
    void IAP__IAP_PURCHASE_CLICKED() override;
    void IAP__IAP_CANCEL_CLICKED() override;
    void IAP__IAP_FAIL() override;
    void IAP__IAP_SUCCESS(std::int32_t hc, std::int32_t sc, std::int32_t tig) override;
    void RevenueTracking(std::int32_t cents) override;

    void ECO__ITEM_SOURCE(ItemInfo* info) override;
    void ECO__ITEM_SINK(ItemInfo* info) override;
    void ECO__HC_SOURCE(ItemInfo* info) override;
    void ECO__HC_SINK(ItemInfo* info) override;
    void ECO__SC_SOURCE(ItemInfo* info) override;
    void ECO__SC_SINK(ItemInfo* info) override;
    void ECO__TC_SOURCE(ItemInfo* info) override;
    void ECO__TC_SINK(ItemInfo* info) override;

    void PROG__MATCH_MAKING() override;
    void PROG__MATCH_MAKING_FAIL(ferrox::StringRef mode, ferrox::StringRef reason) override;
    void PROG__MISSION_STARTED() override;
    void PROG__MISSION_FAILED() override;
    void PROG__MISSION_COMPLETED() override;
    void PROG__LEVEL_UP(std::int32_t level) override;
    void PROG__MAKE_CHOICE(ferrox::StringRef choice) override;
    void PROG_TUTORIAL_STARTED() override;
    void PROG_TUTORIAL_STEP_COMPLETED(AnalyticTutorialStep step) override;

    void AD__AD_DISPLAY(ferrox::StringRef adType, ferrox::StringRef second) override;
    void AD__AD_CLICKED(ferrox::StringRef adType) override;

    void NAV__FIRST_GAMEPLAY() override;

    void SOC__CHAT_SCREEN_OPENED(ferrox::StringRef room) override;
    void SOC__CHAT_SENT(ferrox::StringRef room) override;
    void SOC__GUILD_CREATE() override;
    void SOC__GUILD_APPLY() override;
    void SOC__GUILD_JOIN() override;
    void SOC__GUILD_DECLINED(ferrox::StringRef kind) override;
    void SOC__GUILD_LEAVE(ferrox::StringRef kind) override;
    void SOC__GUILD_PROMOTED(ferrox::StringRef memberId) override;
    void SOC__GUILD_DEMOTED(ferrox::StringRef memberId) override;
    void SOC__GUILD_INVITE() override;
    void SOC__GUILD_REMOVE() override;

    void AW__SLOT_OCCUPIED() override;
    void AW__SLOT_CLEAR() override;
    void AW__CARD_PLACED() override;
    void AW__CARD_REMOVED() override;
    void AW__WAR_STARTED() override;
    void AW__WAR_ENDED(ferrox::StringRef howEnded) override;

    void DLC__FORCEDUPDATE(ferrox::StringRef result) override;
    void DLC__STARTCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) override;
    void DLC__FINISHCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url) override;
    void DLC__FAILCONFIGEVENT(ferrox::StringRef guid, ferrox::StringRef url,
                              ferrox::ExceptionRef exception) override;
    void DLC__STARTABTESTINGEVENT(ferrox::StringRef guid) override;
    void DLC__FINISHABTESTINGEVENT(ferrox::StringRef guid, ferrox::StringRef variantId) override;
    void DLC__FAILABTESTINGEVENT(ferrox::StringRef guid, ferrox::ExceptionRef exception) override;
    void DLC__STARTREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                std::int32_t ttig) override;
    void DLC__FINISHREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                                 std::int32_t ttig, std::int32_t duration) override;
    void DLC__FAILREQUESTEVENT(ferrox::StringRef guid, ferrox::StringRef contentId,
                               ferrox::ExceptionRef exception, std::int32_t ttig,
                               std::int32_t duration) override;

private:
    bool KontagentOn() const;
    bool AnalyticsOn() const;
    // The common path: drops the empty values (in `parameters` itself), then sends the record.
    void LogEvent(const char* st1, const char* st2, ferrox::StringRef st3, ferrox::StringRef name,
                  std::int32_t level, std::int32_t value, ParameterSet* parameters);
    void LogTutorialEvent(std::int32_t step);
    // The tutorial step's four keys ("mid", "tier", "mt", "tid"), added or overwritten.
    void ReplaceTutorialData(ParameterSet& parameters, std::int32_t step,
                             ferrox::StringRef stepName);
    void LogEconomy(const char* st2, ferrox::StringRef st3, ferrox::StringRef name, ItemInfo* info,
                    AnalyticsData::Composite sets);
    void LogProgress(const char* st2, ferrox::StringRef st3, ferrox::StringRef name);
    // A copy of the set for the record client, "ver" added (to the set too) when absent.
    ferrox::Ref<System::Object> ConvertToVornAnalytic(ParameterSet* parameters);
    ParameterSetRef NewDlcSet();

    AnalyticsServices* m_Services = nullptr;
};

// (the parameter-set builder) → a new sender over the client configuration current at the call,
// the sections being those the configuration holds then.
class AnalyticsSenderFactory final
    : public ferrox::corlib::DelegateImpl<AnalyticsSenderFactory, ferrox::Ref<System::Object>,
                                          ferrox::Ref<AnalyticsData>> {
    FERROX_CLASS(AnalyticsSenderFactory, System::MulticastDelegate)
public:
    AnalyticsSenderFactory() = default;
};

ferrox::Ref<AnalyticsSenderFactory>
MakeAnalyticsSenderFactory(ferrox::Ref<ClientConfiguration> configuration,
                           ferrox::Ref<System::Object> serializer);

// AnalyticsData, AnalyticsSender and its factory class.
void RegisterAnalyticsSenderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics

// Vorn.Tarnwick.Services.HelpShiftService: the customer-support desk and its unread count.
// Switched on, it installs the desk with the document's key, domain and app id and names the
// player by the backend's player id; purchases and Launch go to the bridge in every case (the
// bridge ignores them while the desk was never installed).
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class IAPRef;
}

namespace Vorn::Tarnwick::Services {

using NotificationsCountHandler = System::Action<std::int32_t>;

#define VORN_HELPSHIFTSERVICE_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::NotificationsCountHandler>,                          \
      onNotificationsChangeCount, ferrox::kFieldPublic)                                            \
    F(bool, _enabled, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)

class HelpShiftService final : public System::Object {
    FERROX_CLASS(HelpShiftService, System::Object)
public:
    VORN_HELPSHIFTSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    HelpShiftService() = default;
    // userId: the backend's player id.
    static ferrox::Ref<HelpShiftService> New(bool enabled, ferrox::StringRef apiKey,
                                             ferrox::StringRef domainName, ferrox::StringRef appId,
                                             ferrox::StringRef userId,
                                             ferrox::Ref<Game::Model::Rules::PlayRules> info);
    // From the document's Helpshift section (missing: switched off).
    static ferrox::Ref<HelpShiftService> New(const Configuration::HelpshiftCfg* cfg,
                                             ferrox::StringRef userId,
                                             ferrox::Ref<Game::Model::Rules::PlayRules> info);

    void Launch();
    std::int32_t NotificationsCount();
    void NotificationsAsyncCount(std::int32_t count);
    static void OnIAPPurchased(ferrox::Ref<Game::Model::Reference::Items::IAPRef> product);
    void PauseDisplayNotifications();
    void ResumeDisplayNotifications();
    bool Enabled() const { return _enabled; }
};

void RegisterHelpShiftServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services

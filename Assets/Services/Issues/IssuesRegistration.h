// Vorn.Tarnwick.Registry.IssuesRegistration: the table of issues the player can see. Each key
// is a named Issue factory (a new issue at every resolution) setting the issue's source, codes,
// fixed English message and dialog buttons; every issue but "UnsupportedDevice" carries the
// container's "IssueEnvironment" table, and "Maintenance" shows the translation of the client
// configuration's maintenance message when there is one.
//
// Vorn.Tarnwick.Registry.IssuesHandlingRegistration: the issue dispatcher over the two dialog
// commands, the IssueFactory, the "IssueEnvironment" table (build and backend identity at the
// moment the issue is made) and the two resynchronisations the backend commands call on
// "CLIENT_RESYNC_REQUIRED" (ResyncClient and the command factory "resync").
#pragma once

#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

class IssuesRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(IssuesRegistration, System::Object)
public:
    static constexpr const char* UNHANDLED_EXCEPTION = "UnhandledException";
    static constexpr const char* AUTHENTICATION_FAILED = "AuthenticationFailed";
    static constexpr const char* AUTHENTICATION_TIMEOUT = "AuthenticationTimeout";
    static constexpr const char* VORNON_MESSAGE_TIMEOUT = "VornOnMessageTimeout";
    static constexpr const char* VORNON_MESSAGE_FAILED = "VornOnMessageFailed";
    static constexpr const char* DOWNLOADING_FAILED = "DownloadingFailed";
    static constexpr const char* UNSUPPORTED_DEVICE = "UnsupportedDevice";
    static constexpr const char* MAINTENANCE = "Maintenance";
    static constexpr const char* FORCED_UPDATE_REQUIRED = "ForcedUpdateRequired";
    static constexpr const char* FILE_ERROR = "FileError";
    static constexpr const char* VERSION_CHANGED = "VersionChanged";

    IssuesRegistration() = default;
    void Register(DI::Container* container) override;
};

class IssuesHandlingRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(IssuesHandlingRegistration, System::Object)
public:
    static constexpr const char* ISSUE_ENVIRONMENT = "IssueEnvironment";
    static constexpr const char* RESYNC = "resync";

    IssuesHandlingRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterIssuesRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry

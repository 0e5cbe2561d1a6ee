// Vorn.Tarnwick.Junk.MainRegistration: the start-up registrations. The named settings every
// later step reads (content address, version, build tag, configuration address), the holders of
// start-up state (progress record, start-up operation set, client configuration, A/B-test
// answers, client version), the status tracker, the start-up service (online or offline, a new
// one at each resolve), the actions "restartClient" and "resyncVersion", and the level-start
// injection "env.Start" that starts everything.
#pragma once

#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "ferrox/corlib/System/Delegate.h"

#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Junk {

inline constexpr const char* kRootUrl = "rootUrl";
inline constexpr const char* kGameVersion = "gameVersion";
inline constexpr const char* kBuildTag = "buildTag";
inline constexpr const char* kClientConfigUrl = "clientConfigUrl";
inline constexpr const char* kStartupOperation = "StartupOperation";
inline constexpr const char* kABTestingResolution = "ABTestingResoulution";
inline constexpr const char* kResyncVersion = "resyncVersion";
inline constexpr const char* kLocalBuildTag = "local_build_tag";
// The content server's folder of this game; "rootUrl" is it followed by "gameVersion".
inline constexpr const char* kContentPath = "/marl-live/tarnwick/ios/";

// The main bar forgets what it showed (the main bar's registration registers it).
using ForgetMainBarDelegate = UIIoC::Game::MainBar::ForgetMainBarDelegate;

class MainRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MainRegistration, System::Object)
public:
    MainRegistration() = default;
    void Register(DI::Container* container) override;
};

// The content server's base address (scheme and host, no trailing slash). A built-in https
// address by default; hosts set another one before the container's first use.
std::string ContentServer();
void SetContentServer(std::string address);

// The build tag: the build's own, or for an untagged build the trimmed text resource
// "local_build_tag" (an error when there is none).
std::string ResolveBuildTag();

void RegisterMainRegistrationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Junk

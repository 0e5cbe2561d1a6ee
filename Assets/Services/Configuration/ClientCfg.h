// Vorn.Tarnwick.Configuration: the client configuration document "client.conf" as classes. Each
// member is a public field named as in the document; a member the document leaves out keeps
// what the constructor gives it. Every switch starts `OFF`, so a section or a status that the
// document does not switch on stays off (see ClientConfigurationReader).
#pragma once

#include "ClientKit/VornOn/IVornOnPort.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// Image is used only by reference in this header, so the forward declaration is enough and the
// runtime's own header is not pulled in.
class Image;
}

namespace Vorn::Tarnwick::Configuration {

// Mind the order: ON is 0 and OFF is 1, the reverse of a bool. Testing the number as a truth value
// gives the opposite answer, and zeroed memory means ON. Compare with Switch::ON or Switch::OFF by
// name.
enum class Switch : std::int32_t { ON = 0, OFF = 1 };

// Unknown is 0, so a zeroed region reads as Unknown and not as a real one. The numbers are written
// out because RegisterClientCfgClasses repeats each name with its number; add a region in both
// places.
enum class AWSRegion : std::int32_t {
    Unknown = 0,
    USEast1 = 1,
    USWest1 = 2,
    USWest2 = 3,
    EUWest1 = 4,
    EUCentral1 = 5,
    APSoutheast1 = 6,
    APNortheast1 = 7,
    APSoutheast2 = 8,
    SAEast1 = 9,
    CNNorth1 = 10,
};

using TagList = System::Collections::Generic::List<ferrox::StringRef>;

// The maker's page for this game, opened when the user accepts a forced update and the document
// names no address of its own.
inline constexpr const char* kDefaultForcedUpdateUrl = "https://www.vorn.example/tarnwick";

// Each F(type, name, access) entry is expanded twice: with FERROX_DECLARE_FIELD it becomes a
// member of the class, with FERROX_RECORD_FIELD it becomes a description in ClientCfg.cpp. A
// member added outside the list would be declared but not described. The types are spelled from
// the global namespace, so an entry means the same wherever the list is expanded.
#define VORN_STATUSCFG_FIELDS(F)                                                                   \
    F(::Vorn::Tarnwick::Configuration::Switch, Maintenance, ferrox::kFieldPublic)                  \
    F(ferrox::StringRef, MaintenanceMessage, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::TagList>, ObsoleteTags, ferrox::kFieldPublic)   \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::TagList>, DeprecatedTags, ferrox::kFieldPublic) \
    F(ferrox::StringRef, ForcedUpdateUrl, ferrox::kFieldPublic)

// Tells whether the service is under maintenance and which builds are too old. The constructor
// supplies empty tag lists, the default update address and Maintenance OFF, so a status without a
// document blocks no build. MaintenanceMessage gets no text from it, so a reader has to allow for
// null.
class StatusCfg final : public System::Object {
    FERROX_CLASS(StatusCfg, System::Object)
public:
    // Both tag lists are references that can be set to null from outside, since the fields are
    // public; IsObsolete checks for that before it walks ObsoleteTags. DeprecatedTags has no such
    // helper, so its users must check for themselves.
    VORN_STATUSCFG_FIELDS(FERROX_DECLARE_FIELD)
    StatusCfg();
    // Whether `buildTag` is listed in ObsoleteTags (exact, case-sensitive).
    bool IsObsolete(const System::String* buildTag);
};

// The first member has the same name as its type. This compiles because the type is written with
// its full path; the short name would change its meaning inside the class.
#define VORN_NETWORKCFG_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnEnvironment>, VornOnEnvironment,                \
      ferrox::kFieldPublic)                                                                        \
    F(float, VornOnTimeout, ferrox::kFieldPublic)                                                  \
    F(::Vorn::Tarnwick::Configuration::Switch, BackgroundDLC, ferrox::kFieldPublic)

// Written out by hand because its constructor is inline. It sets BackgroundDLC alone; the
// environment reference is not created here, so it must be checked for null before use.
class NetworkCfg final : public System::Object {
    FERROX_CLASS(NetworkCfg, System::Object)
public:
    VORN_NETWORKCFG_FIELDS(FERROX_DECLARE_FIELD)
    NetworkCfg() : BackgroundDLC(Switch::OFF) {}
};

// The member Switch is named like the enum, so the full path in the type is required. Later
// members of a class with this field also need the path, as the short name then finds the member.
// The section switch is separate from the other values: an account or stream name may be filled in
// while the section is OFF.
#define VORN_ANALYTICSCFG_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(::Vorn::Tarnwick::Configuration::AWSRegion, region, ferrox::kFieldPublic)                    \
    F(ferrox::StringRef, AccountId, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, IdentityPoolId, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, UnauthRoleArn, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, AuthRoleArn, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, StreamName, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, AppName, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, EnvName, ferrox::kFieldPublic)                                            \
    F(ferrox::StringRef, GeolocationURL, ferrox::kFieldPublic)

// Pairs the switch with one id. The constructor sets only the switch, so the id may be null even
// when the document turns the section ON.
#define VORN_KONTAGENTCFG_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, KontagentId, ferrox::kFieldPublic)

// Member names are the document's keys, letter for letter, and that includes PlayHavenAppToke.
// Changing the spelling here alone would leave the document's value without a field to go to.
#define VORN_PLAYHAVENCFG_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, PlayHavenAppToke, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, PlayHavenSecretCode, ferrox::kFieldPublic)                                \
    F(std::int32_t, PlayHavenMaxMissionCompletedCount, ferrox::kFieldPublic)

#define VORN_NANIGANSCFG_FIELDS(F)                                                                 \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, NanigansId, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, IapPrefix, ferrox::kFieldPublic)

// The keys are spelled with HelpShift, while the class and the ClientCfg member use Helpshift.
// Keep both spellings as they are, since each has to agree with the document.
#define VORN_HELPSHIFTCFG_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, HelpShiftApiKey, ferrox::kFieldPublic)                                    \
    F(ferrox::StringRef, HelpShiftDomainName, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, HelpShiftAppId, ferrox::kFieldPublic)

// The reward amount is a plain signed number with no range check in this class, so code that uses
// it has to deal with zero or negative values.
#define VORN_FLURRYADSCFG_FIELDS(F)                                                                \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, FlurryAdsApiKey, ferrox::kFieldPublic)                                    \
    F(ferrox::StringRef, FlurryAdsAdSpaceName, ferrox::kFieldPublic)                               \
    F(std::int32_t, FlurryAdsRewardAmount, ferrox::kFieldPublic)

// The zone id here belongs to this section alone; MoPubCfg has its own AdColonyMoPubZoneId, and
// setting one does not set the other.
#define VORN_ADCOLONYCFG_FIELDS(F)                                                                 \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, AdColonyAppId, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, AdColonyZoneId, ferrox::kFieldPublic)

// Ad unit ids come in pairs, one for tablets and one for phones, first the regular pair and then
// one test pair per ad source. A new source needs both members. MoPubAvailableForNonSpendersOnly
// is a second switch, independent of the section's own: with the section ON and this one OFF, the
// restriction is not asked for. Every line except the last must end in a backslash, or the list is
// cut short.
#define VORN_MOPUBCFG_FIELDS(F)                                                                    \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, AdColonyMoPubZoneId, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, MoPubITunesAppId, ferrox::kFieldPublic)                                   \
    F(ferrox::StringRef, MoPubAdUnitTablets, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, MoPubAdUnitPhones, ferrox::kFieldPublic)                                  \
    F(ferrox::StringRef, MoPubTestMarketplaceAdUnitTablets, ferrox::kFieldPublic)                  \
    F(ferrox::StringRef, MoPubTestMarketplaceAdUnitPhones, ferrox::kFieldPublic)                   \
    F(ferrox::StringRef, MoPubTestAdColonyAdUnitTablets, ferrox::kFieldPublic)                     \
    F(ferrox::StringRef, MoPubTestAdColonyAdUnitPhones, ferrox::kFieldPublic)                      \
    F(ferrox::StringRef, MoPubTestFlurryAdUnitTablets, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, MoPubTestFlurryAdUnitPhones, ferrox::kFieldPublic)                        \
    F(ferrox::StringRef, MoPubTestPlayHavenAdUnitTablets, ferrox::kFieldPublic)                    \
    F(ferrox::StringRef, MoPubTestPlayHavenAdUnitPhones, ferrox::kFieldPublic)                     \
    F(ferrox::StringRef, MoPubTestFANAdUnitTablets, ferrox::kFieldPublic)                          \
    F(ferrox::StringRef, MoPubTestFANAdUnitPhones, ferrox::kFieldPublic)                           \
    F(ferrox::StringRef, MoPubTestIAdsAdUnitTablets, ferrox::kFieldPublic)                         \
    F(ferrox::StringRef, MoPubTestIAdsAdUnitPhones, ferrox::kFieldPublic)                          \
    F(std::int32_t, MoPubSessionNumber, ferrox::kFieldPublic)                                      \
    F(std::int32_t, MoPubNumMinutesBeforeNextAd, ferrox::kFieldPublic)                             \
    F(std::int32_t, MoPubNumMinutesBeforeFirstAd, ferrox::kFieldPublic)                            \
    F(std::int32_t, MoPubAmountPerDay, ferrox::kFieldPublic)                                       \
    F(::Vorn::Tarnwick::Configuration::Switch, MoPubAvailableForNonSpendersOnly,                   \
      ferrox::kFieldPublic)

// All three strings are left unset by the constructor; only the switch has a default.
#define VORN_ADXCFG_FIELDS(F)                                                                      \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, AdXURLScheme, ferrox::kFieldPublic)                                       \
    F(ferrox::StringRef, AdXClientId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, AdXAppleId, ferrox::kFieldPublic)

// Two switches with separate meanings: Switch turns the section on, VornAdjustIsSandboxSwitch
// picks the sandbox. Both start OFF, so a document that turns on only the first gets the section
// without the sandbox.
#define VORN_VORNADJUSTCFG_FIELDS(F)                                                               \
    F(::Vorn::Tarnwick::Configuration::Switch, Switch, ferrox::kFieldPublic)                       \
    F(ferrox::StringRef, VornAdjustAppToken, ferrox::kFieldPublic)                                 \
    F(ferrox::StringRef, VornAdjustIapEventToken, ferrox::kFieldPublic)                            \
    F(ferrox::StringRef, VornAdjustTutorialEventToken, ferrox::kFieldPublic)                       \
    F(::Vorn::Tarnwick::Configuration::Switch, VornAdjustIsSandboxSwitch, ferrox::kFieldPublic)

// A platform-service section: every switch-typed member starts OFF.
#define VORN_DECLARE_SERVICE_SECTION(Name, FIELDS)                                                 \
    class Name final : public System::Object {                                                     \
        FERROX_CLASS(Name, System::Object)                                                         \
    public:                                                                                        \
        FIELDS(FERROX_DECLARE_FIELD)                                                               \
        Name();                                                                                    \
    };

// Each line declares a class with the members of its list and a constructor whose body is in
// ClientCfg.cpp; without that body the program does not link once the class is created. A new
// section therefore takes a field list, a line here, a constructor, a description, a registration
// and a member in ClientCfg.
VORN_DECLARE_SERVICE_SECTION(AnalyticsCfg, VORN_ANALYTICSCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(KontagentCfg, VORN_KONTAGENTCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(PlayhavenCfg, VORN_PLAYHAVENCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(NanigansCfg, VORN_NANIGANSCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(HelpshiftCfg, VORN_HELPSHIFTCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(FlurryAdsCfg, VORN_FLURRYADSCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(AdColonyCfg, VORN_ADCOLONYCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(MoPubCfg, VORN_MOPUBCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(AdxCfg, VORN_ADXCFG_FIELDS)
VORN_DECLARE_SERVICE_SECTION(VornAdjustCfg, VORN_VORNADJUSTCFG_FIELDS)

#undef VORN_DECLARE_SERVICE_SECTION

#define VORN_CLIENTCFG_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::StatusCfg>, Status, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::NetworkCfg>, Network, ferrox::kFieldPublic)     \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::AnalyticsCfg>, Analytics, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::KontagentCfg>, Kontagent, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::PlayhavenCfg>, Playhaven, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::NanigansCfg>, Nanigans, ferrox::kFieldPublic)   \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::HelpshiftCfg>, Helpshift, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::FlurryAdsCfg>, FlurryAds, ferrox::kFieldPublic) \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::AdColonyCfg>, AdColony, ferrox::kFieldPublic)   \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::MoPubCfg>, MoPub, ferrox::kFieldPublic)         \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::AdxCfg>, Adx, ferrox::kFieldPublic)             \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::VornAdjustCfg>, VornAdjust, ferrox::kFieldPublic)

class ClientCfg final : public System::Object {
    // The root of the document: one reference per section, each named after the section it holds.
    FERROX_CLASS(ClientCfg, System::Object)
public:
    // The defaulted constructor creates no sections, so in a new ClientCfg each reference is null,
    // Status and Network included. The OFF defaults exist only once a section object has been
    // made; check the reference before reading its switch.
    VORN_CLIENTCFG_FIELDS(FERROX_DECLARE_FIELD)
    ClientCfg() = default;
};

// Registers the two enums with their constant names as well as the classes. It has to run before
// code looks these types up in the image by name.
void RegisterClientCfgClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Configuration

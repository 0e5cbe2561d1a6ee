/*
 * Gives the configuration classes their starting values, describes their fields to the runtime and
 * registers them under one namespace. The field lists come from the macros in the header, so
 * members and descriptions are built from the same source. Constructors run before a document's
 * values are applied, which is why their defaults stand for whatever the document leaves out.
 * IsObsolete is the one piece of logic, a lookup in the list of tags held by StatusCfg.
 */
#include "Services/Configuration/ClientCfg.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Configuration {

namespace {
// ON is 0, so a zeroed switch would read as ON; the constructors below have to set OFF explicitly.
constexpr Switch kOff = Switch::OFF;
} // namespace

// Expands each header list a second time, now to record the fields. A class missing here would
// have members the runtime has no description of.
FERROX_DESCRIBE(StatusCfg){VORN_STATUSCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(NetworkCfg){
    VORN_NETWORKCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AnalyticsCfg){
    VORN_ANALYTICSCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(KontagentCfg){
    VORN_KONTAGENTCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PlayhavenCfg){
    VORN_PLAYHAVENCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(NanigansCfg){
    VORN_NANIGANSCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HelpshiftCfg){
    VORN_HELPSHIFTCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(FlurryAdsCfg){
    VORN_FLURRYADSCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AdColonyCfg){
    VORN_ADCOLONYCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(MoPubCfg){
    VORN_MOPUBCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AdxCfg){
    VORN_ADXCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(VornAdjustCfg){
    VORN_VORNADJUSTCFG_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ClientCfg){
    VORN_CLIENTCFG_FIELDS(FERROX_RECORD_FIELD)}

// Both lists start empty instead of null, so they can be read or added to without a document.
StatusCfg::StatusCfg()
    : Maintenance(kOff), ObsoleteTags(ferrox::New<TagList>()),
      DeprecatedTags(ferrox::New<TagList>()),
      ForcedUpdateUrl(ferrox::NewString(kDefaultForcedUpdateUrl)) {}

// A null tag or list counts as not obsolete, and null elements are skipped. With the list "1.0",
// "1.1", the tag "1.1" matches at index 1, while "1.1b" matches nothing.
bool StatusCfg::IsObsolete(const System::String* buildTag) {
    if (!buildTag || !ObsoleteTags)
        return false;
    for (std::int32_t i = 0; i < ObsoleteTags->get_Count(); ++i) {
        ferrox::StringRef tag = ObsoleteTags->get_Item(i);
        if (tag && tag->View() == buildTag->View())
            return true;
    }
    return false;
}

AnalyticsCfg::AnalyticsCfg() : Switch(kOff) {}
KontagentCfg::KontagentCfg() : Switch(kOff) {}
PlayhavenCfg::PlayhavenCfg() : Switch(kOff) {}
NanigansCfg::NanigansCfg() : Switch(kOff) {}
HelpshiftCfg::HelpshiftCfg() : Switch(kOff) {}
FlurryAdsCfg::FlurryAdsCfg() : Switch(kOff) {}
AdColonyCfg::AdColonyCfg() : Switch(kOff) {}
// This section has two independent switches, and both need the explicit OFF.
MoPubCfg::MoPubCfg() : Switch(kOff), MoPubAvailableForNonSpendersOnly(kOff) {}
AdxCfg::AdxCfg() : Switch(kOff) {}
VornAdjustCfg::VornAdjustCfg() : Switch(kOff), VornAdjustIsSandboxSwitch(kOff) {}

void RegisterClientCfgClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Configuration";
    ferrox::Class& sw = ferrox::RegisterEnum<Switch>(image, ns, "Switch");
    // The names and numbers repeat the enum in the header by hand; a constant changed there must
    // be changed here too.
    ferrox::corlib::SetEnumConstants(&sw, {{"ON", 0}, {"OFF", 1}});
    ferrox::Class& region = ferrox::RegisterEnum<AWSRegion>(image, ns, "AWSRegion");
    ferrox::corlib::SetEnumConstants(&region, {{"Unknown", 0},
                                               {"USEast1", 1},
                                               {"USWest1", 2},
                                               {"USWest2", 3},
                                               {"EUWest1", 4},
                                               {"EUCentral1", 5},
                                               {"APSoutheast1", 6},
                                               {"APNortheast1", 7},
                                               {"APSoutheast2", 8},
                                               {"SAEast1", 9},
                                               {"CNNorth1", 10}});
    // A new section class needs its own line here as well as its field description above.
    ferrox::RegisterClass<StatusCfg>(image, ns);
    ferrox::RegisterClass<NetworkCfg>(image, ns);
    ferrox::RegisterClass<AnalyticsCfg>(image, ns);
    ferrox::RegisterClass<KontagentCfg>(image, ns);
    ferrox::RegisterClass<PlayhavenCfg>(image, ns);
    ferrox::RegisterClass<NanigansCfg>(image, ns);
    ferrox::RegisterClass<HelpshiftCfg>(image, ns);
    ferrox::RegisterClass<FlurryAdsCfg>(image, ns);
    ferrox::RegisterClass<AdColonyCfg>(image, ns);
    ferrox::RegisterClass<MoPubCfg>(image, ns);
    ferrox::RegisterClass<AdxCfg>(image, ns);
    ferrox::RegisterClass<VornAdjustCfg>(image, ns);
    ferrox::RegisterClass<ClientCfg>(image, ns);
}

} // namespace Vorn::Tarnwick::Configuration

/*
 * Puts together a settings sub-dialog from three cooperating parts: a view model that reads
 * settings, a view that binds widgets to it, and a container registration that creates both on
 * demand. Text flows one way: the view model formats it, readable bindings carry it to the view,
 * and the view writes it to labels. Button presses go the other way, through closures that call
 * the view model. The only state that changes after construction is the press counter and the flag
 * it raises, which swaps two groups of widgets. The view model must get its settings when it is
 * created, since every later read goes through them.
 */
#include "UI/Screens/Common/Settings/About/AboutDialog.h"

#include "Localization/Strings.h"
#include "Platform/Facebook/FB.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Common/Settings/SettingsTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
namespace Tools = Common::RegistrationTools;

constexpr const char* kAboutPrefab = "AboutGameDialog";
// Used as the lookup name for the A/B table, so it must match the registered name letter for
// letter. If the two differ, the table is not found and the three addresses read from it appear
// blank.
constexpr const char* kABTestingResolution = "ABTestingResoulution";

// A null string becomes an empty one, so callers can append the result without a check of their
// own.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

// Changes only ASCII a to z: "1.4b" becomes "1.4B". The bytes of multi-byte UTF-8 characters lie
// outside that range, so accented letters pass through unchanged and the text stays valid.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The page's three kinds of piece.
std::string FirstTitle(const char* title) {
    return "[FEDA00][b]" + Upper(title) + ":[/b][-]";
}
// The line break comes first, so an entry can follow a title or another entry without either
// having to end its own line.
std::string Entry(const char* label, const std::string& value) {
    return "\n[04F1F3]" + std::string(label) + ":[-] " + value;
}

// The leading blank line separates the section from the one before, which is why the first title
// has its own helper. The switch opens a second colour inside the title's, so there are two
// closing [-] marks. Any value other than ON reads OFF.
std::string SectionTitle(const char* title, Configuration::Switch on) {
    return "\n\n[FEDA00][b]" + Upper(title) + " (" +
           (on == Configuration::Switch::ON ? "[00FF00]ON[-]" : "[FF0000]OFF[-]") + "):[/b][-]";
}

// A service section: its switch, then its entries. Every text entry of a service is one of its
// tokens or identifiers and is masked; counts and switches are shown.
struct Shown {
    const char* label;
    std::string value;
};
// The section type is a template parameter because the services share no base here; the code needs
// only a Switch member. The entries are built by the caller before this function runs, so the null
// check below cannot protect an entry that reads from the section.
template <class Section>
void AddSection(std::string& text, const char* title, const ferrox::Ref<Section>& section,
                std::initializer_list<Shown> entries) {
    // A service without configuration leaves no trace, not even a title. One that is configured
    // but switched off still lists its entries under an OFF title.
    if (!section)
        return;
    text += SectionTitle(title, section->Switch);
    for (const Shown& entry : entries)
        text += Entry(entry.label, entry.value);
}

std::string SwitchName(Configuration::Switch value) {
    return value == Configuration::Switch::ON ? "ON" : "OFF";
}

// Appends the sections in a fixed order. Masked entries pass the mask itself and never read the
// configuration field, so the real value does not enter the text. A new token or identifier should
// be added the same way.
void AddServiceSections(std::string& text, const Configuration::ClientCfg& cfg) {
    const std::string m = kMasked;
    AddSection(text, "Helpshift", cfg.Helpshift, {{"ApiKey", m}, {"DomainName", m}, {"AppId", m}});
    AddSection(text, "AdColony", cfg.AdColony, {{"AppId", m}, {"ZoneId", m}});
    AddSection(text, "ADX", cfg.Adx, {{"URLScheme", m}, {"ClientId", m}, {"AppleId", m}});
    // This outer check is needed although AddSection tests for null too: RewardAmount is read
    // while the argument list is built, before AddSection is entered. The other sections that show
    // a count or a switch are guarded for the same reason.
    if (cfg.FlurryAds)
        AddSection(text, "FlurryAds", cfg.FlurryAds,
                   {{"ApiKey", m},
                    {"AdSpaceName", m},
                    {"RewardAmount", std::to_string(cfg.FlurryAds->FlurryAdsRewardAmount)}});
    AddSection(text, "Nanigans", cfg.Nanigans, {{"Id", m}, {"IapPrefix", m}});
    if (cfg.Playhaven)
        AddSection(text, "PlayHaven", cfg.Playhaven,
                   {{"AppToken", m},
                    {"SecretCode", m},
                    {"MaxMissionCompletedCount",
                     std::to_string(cfg.Playhaven->PlayHavenMaxMissionCompletedCount)}});
    AddSection(text, "Kontagent", cfg.Kontagent, {{"Id", m}, {"UserId", m}});
    AddSection(text, "Analytics", cfg.Analytics,
               {{"region", m},
                {"AccountId", m},
                {"IdentityPoolId", m},
                {"UnauthRoleArn", m},
                {"AuthRoleArn", m},
                {"StreamName", m},
                {"AppName", m},
                {"EnvName", m},
                {"GeolocationURL", m},
                {"IDFA", m}});
    if (const auto& mopub = cfg.MoPub)
        AddSection(
            text, "MoPub", mopub,
            {{"AdColonyMoPubZoneId", m},
             {"ITunesAppId", m},
             {"AdUnitTablets", m},
             {"AdUnitPhones", m},
             {"TestMarketplaceAdUnitTablets", m},
             {"TestMarketplaceAdUnitPhones", m},
             {"TestAdColonyAdUnitTablets", m},
             {"TestAdColonyAdUnitPhones", m},
             {"TestFlurryAdUnitTablets", m},
             {"TestFlurryAdUnitPhones", m},
             {"TestPlayHavenAdUnitTablets", m},
             {"TestPlayHavenAdUnitPhones", m},
             {"TestFANAdUnitTablets", m},
             {"TestFANAdUnitPhones", m},
             {"TestIAdsAdUnitTablets", m},
             {"TestIAdsAdUnitPhones", m},
             {"SessionNumber", std::to_string(mopub->MoPubSessionNumber)},
             {"NumMinutesBeforeNextAd", std::to_string(mopub->MoPubNumMinutesBeforeNextAd)},
             {"AmountPerDay", std::to_string(mopub->MoPubAmountPerDay)},
             {"AvailableForNonSpendersOnly", SwitchName(mopub->MoPubAvailableForNonSpendersOnly)}});
    if (const auto& adjust = cfg.VornAdjust)
        AddSection(text, "Adjust", adjust,
                   {{"AppToken", m},
                    {"IapEventToken", m},
                    {"TutorialEventToken", m},
                    {"IsSandbox", SwitchName(adjust->VornAdjustIsSandboxSwitch)}});
}

// A missing table, a missing key and a null value all give an empty string, so the entry's label
// still appears with nothing after it.
std::string AbEntry(const ferrox::Ref<StringTable>& table, const char* key) {
    ferrox::StringRef value;
    if (table && table->TryGetValue(ferrox::NewString(key), &value))
        return Utf8(value);
    return "";
}

// The settings are stored as a plain object, so each use casts them back to the interface. A null
// reference and an object of another type both fail the cast and raise the same null reference
// error.
ISettings& SettingsOf(const ObjectRef& settings) {
    auto* typed = dynamic_cast<ISettings*>(settings.Get());
    if (!typed)
        ferrox::RaiseNullReference();
    return *typed;
}

} // namespace

FERROX_DESCRIBE(IAboutViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AboutViewModel) {
    // The same field list declares the members in the header, so a field added there is declared
    // and recorded together.
    VORN_ABOUTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, DebugButtonPressed);
    FERROX_METHOD(builder, ReadGameVersion);
    FERROX_METHOD(builder, ReadDebugInfo);
}

ferrox::Ref<AboutViewModel> AboutViewModel::New(ferrox::Ref<System::Object> settings,
                                                ferrox::Ref<System::Action<>> close,
                                                ferrox::Ref<StringTable> abTesting,
                                                ferrox::Ref<System::Object> cfg) {
    // Checked before the move below empties the argument. An object that is not an ISettings is
    // reported in the same way as null.
    if (!dynamic_cast<ISettings*>(settings.Get()))
        ferrox::corlib::ThrowArgumentNull("settings");
    ferrox::Ref<AboutViewModel> vm = ferrox::New<AboutViewModel>();
    vm->_settings = std::move(settings);
    vm->_close = std::move(close);
    vm->_abTesting = std::move(abTesting);
    vm->_cfg = std::move(cfg);
    // Each view model gets its own flag, starting at false, so a newly created dialog has to go
    // through the button sequence again.
    vm->_canShowDebug = Flag::New(false);
    return vm;
}

ferrox::StringRef AboutViewModel::ReadGameVersion() {
    return SettingsOf(_settings).get_gameVersion();
}

Readable<ferrox::StringRef> AboutViewModel::gameVersion() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AboutViewModel::ReadGameVersion>(
            ferrox::Ref<AboutViewModel>(this)));
}

void AboutViewModel::Close() {
    // The local reference keeps the action in hand for the whole call, even if the field changes
    // while it runs. Without an action, closing does nothing.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// Presses 1, 2, 3, 4 move the counter from 1 to 4 and raise the flag. Presses 1, 2, 4 fail at the
// last step, because 4 is not 2 + 1, and reset the counter to 0. Since 1 is tested first, it
// restarts the sequence at any point: 1, 2, 1, 2, 3, 4 succeeds.
void AboutViewModel::DebugButtonPressed(std::int32_t number) {
    if (number == 1) {
        _lastDebugButtonPressed = 1;
    } else if (number == _lastDebugButtonPressed + 1) {
        _lastDebugButtonPressed = number;
        if (number == DEBUG_BUTTONS_COUNT && kHasDebugPage)
            _canShowDebug->set_value(true);
    } else {
        _lastDebugButtonPressed = 0;
    }
}

// Builds the whole text afresh on each call, so it reflects the settings, the social SDK's state
// and the configuration at that moment. The service sections are left out if there is no
// configuration object or it holds no document yet.
ferrox::StringRef AboutViewModel::ReadDebugInfo() {
    // An ordinary if on a constant: the code below must still compile in builds without the page,
    // but there it neither runs nor touches the settings.
    if (!kHasDebugPage)
        return ferrox::NewString("");
    ISettings& settings = SettingsOf(_settings);
    // Addresses and the build's own labels are shown; identifiers (the player's) are masked.
    std::string text = FirstTitle("General info");
    text += Entry("BuildTag", Utf8(settings.get_buildTag()));
    text += Entry("ABTesting", Utf8(settings.get_abTesting()));
    // The backend environment's game-server id and edge address are identifiers of the
    // deployment: masked.
    text += Entry("CGS", kMasked);
    text += Entry("EdgeUri", kMasked);
    text += Entry("ReferenceUri", AbEntry(_abTesting, "referencePath"));
    text += Entry("ContentDlcUri", AbEntry(_abTesting, "contentDlcPath"));
    text += Entry("ClientDlcUri", AbEntry(_abTesting, "clientDlcPath"));
    text += Entry("PlayerId", kMasked);
    // The social network's SDK: its application id is an identifier, masked.
    text += SectionTitle("Facebook", ::Vorn::Social::FB::get_IsInitialized()
                                         ? Configuration::Switch::ON
                                         : Configuration::Switch::OFF);
    text += Entry("AppId", kMasked);
    // The service sections once the client configuration has arrived.
    if (auto* cfg = dynamic_cast<Services::ClientConfiguration*>(_cfg.Get()))
        if (const ferrox::Ref<Configuration::ClientCfg> document = cfg->_cfg)
            AddServiceSections(text, *document);
    return ferrox::NewString(text);
}

Readable<ferrox::StringRef> AboutViewModel::debugInfo() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AboutViewModel::ReadDebugInfo>(
            ferrox::Ref<AboutViewModel>(this)));
}

// --- the view

FERROX_DESCRIBE(AboutView) {
    VORN_ABOUTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowVersion);
    FERROX_METHOD(builder, ShowDebugInfo);
    FERROX_METHOD(builder, ShowDebug);
}

void AboutView::Wire() {
    const ferrox::Ref<AboutView> self(this);
    const ferrox::Ref<IAboutViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AboutView::ShowVersion>(self),
        vm->gameVersion()));
    AddBinding(UIButtonBinding::Create(closeButton,
                                       System::Action<>::Create<&IAboutViewModel::Close>(vm)));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AboutView::ShowDebugInfo>(self),
        vm->debugInfo()));
    // The position in this array decides the number a button reports, so reordering it changes the
    // sequence the user must press.
    const ferrox::Ref<UIButton> buttons[] = {debugButton1, debugButton2, debugButton3,
                                             debugButton4};
    for (std::int32_t i = 0; i < 4; ++i) {
        // A missing button is skipped without renumbering the rest: without debugButton3,
        // debugButton4 still reports 4.
        if (!buttons[i])
            continue;
        // The closure stores objects, so the number is boxed. Slot 0 is the view model and slot 1
        // the number, and the reads below must keep that order. Each pass boxes its own value:
        // with i = 2, the third button always reports 3.
        auto press = System::Action<>::Bind(Capture(vm, ferrox::Box(i + 1)), [](Closure* captured) {
            captured->Get<IAboutViewModel>(0)->DebugButtonPressed(
                ferrox::UnboxAs<std::int32_t>(captured->Get<System::Object>(1)));
        });
        AddBinding(UIButtonBinding::Create(buttons[i], press));
    }
    // The view never counts presses itself. The last press raises the flag in the view model, and
    // this binding carries the change back to the two groups.
    AddBinding(ReadableBinding<bool>::New(System::Action<bool>::Create<&AboutView::ShowDebug>(self),
                                          Readable<bool>(vm->canShowDebug())));
}

void AboutView::ShowVersion(ferrox::StringRef version) {
    if (!gameVersion)
        return;
    gameVersion->set_text(
        Localization::Strings::GetStringFormat("IDS_GAME_VERSION", {Upper(Utf8(version))}));
}

// A null text clears the label instead of passing null to it.
void AboutView::ShowDebugInfo(ferrox::StringRef text) {
    if (debugInfo)
        debugInfo->set_text(text ? text : ferrox::NewString(""));
}

// The groups are opposites: true hides the normal one and shows the debug one. Each is checked
// separately, so a prefab with only one of them still works.
void AboutView::ShowDebug(bool shown) {
    if (normalGroup)
        normalGroup->SetActive(!shown);
    if (debugGroup)
        debugGroup->SetActive(shown);
}

namespace AboutRegistration {

// Creation is layered: the container builds the factory, calling the factory with a close action
// builds the dialog state, and the view model is created only when the inner factory is invoked.
void Register(const CRef& container) {
    container->Register<AboutUIStateFactory>([](CRef c) {
        return AboutUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                // The container and the close action are captured because the view model is made
                // later, after this lambda's own parameters may be gone. Their order here fixes
                // the slot numbers read inside.
                auto viewModels = Tools::Factory<IAboutViewModel>::Bind(
                    Capture(CRef(c), onClose),
                    [](Closure* captured) -> ferrox::Ref<IAboutViewModel> {
                        DI::Container* from = captured->Get<DI::Container>(0);
                        // The settings use Resolve because New rejects a null; the A/B table and
                        // the client configuration use TryResolve because the page can do without
                        // them.
                        return AboutViewModel::New(
                            from->Resolve<ISettings>(),
                            ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)),
                            from->TryResolve<StringTable>(ferrox::NewString(kABTestingResolution)),
                            ObjectRef(from->TryResolve<Services::ClientConfiguration>()));
                    });
                return ObjectRef(Tools::CreateDialogUIState<IAboutViewModel, AboutView>(
                    CRef(c), ferrox::NewString(kAboutPrefab), viewModels));
            });
    });
}

} // namespace AboutRegistration

// Each type with a describe block above is registered here, so a new one needs its own line as
// well.
void RegisterAboutClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAboutViewModel>(image, kAboutNamespace);
    ferrox::RegisterClass<AboutViewModel>(image, kAboutNamespace);
    ferrox::RegisterClass<AboutView>(image, kAboutNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About

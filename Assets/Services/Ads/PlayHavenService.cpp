/*
 * Asks the PlayHaven kit for promotional content at named moments of the game, such as opening the
 * bank or completing a mission. Init reads the configuration, starts the kit and hooks the game
 * events that report purchases and set the flags for a running purchase or alliance war. The
 * launch, close and mission methods all go through ContentRequest, which refuses while the service
 * is off, while either flag is set or before the tutorial is complete. Init therefore has to run
 * before any request can reach the kit.
 */
#include "Services/Ads/PlayHavenService.h"

#include "Game/Play/PlayOrdersSeams.h"
#include "Platform/PlayHaven/PlayHavenInterface.h"
#include "Services/Ads/SectionText.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Services {

namespace {

namespace Types = Analytics::GameEventTypes;
using Facade = ::Vorn::PlayHavenInterface;

// One pass over the pattern: a mission id that holds "{1}" itself is copied, not filled again.
std::string Fill(std::string_view pattern, const std::string& first,
                 const std::string& second = "") {
    // Replaces "{0}" with the first text and "{1}" with the second: "a{0}b{1}" with "x" and "2"
    // gives "axb2". A pattern without marks comes back unchanged.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view rest = pattern.substr(i);
        if (rest.substr(0, 3) == "{0}" || rest.substr(0, 3) == "{1}") {
            text += rest[1] == '0' ? first : second;
            // Together with the loop's own step this moves past the three characters of the mark.
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace

FERROX_DESCRIBE(IPlayHavenService) {}

FERROX_DESCRIBE(PlayHavenService) {
    builder.AddInterface(ferrox::ClassOf<IPlayHavenService>());
    // The field list comes from the class's own macro, so its fields need no second list here.
    VORN_PLAYHAVENSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, GameLaunch);
    FERROX_METHOD(builder, BankLaunch);
    FERROX_METHOD(builder, StoreLaunch);
    FERROX_METHOD(builder, AgentInventoryLaunch);
    FERROX_METHOD(builder, GearInventoryLaunch);
    FERROX_METHOD(builder, BankClose);
    FERROX_METHOD(builder, StoreClose);
    FERROX_METHOD(builder, AgentInventoryClose);
    FERROX_METHOD(builder, GearInventoryClose);
    FERROX_METHOD(builder, OfferwallClosed);
    FERROX_METHOD(builder, IAPCancelledInStore);
    FERROX_METHOD(builder, TutorialEnd);
    FERROX_METHOD(builder, InsufficientFundsHC);
    FERROX_METHOD(builder, MissionCompleted);
    FERROX_METHOD(builder, Abort);
    FERROX_METHOD(builder, Destroy);
    FERROX_METHOD(builder, Enabled);
    FERROX_METHOD(builder, OnWillDisplayContent);
    FERROX_METHOD(builder, OnDismisContent);
}

ferrox::Ref<PlayHavenService>
PlayHavenService::New(ferrox::Ref<ClientConfiguration> cfg, ferrox::Ref<System::Object> playerPrefs,
                      ferrox::Ref<Analytics::GameEvents> gameEvents,
                      ferrox::Ref<TutorialCompleteTest> isTutorialComplete) {
    if (!cfg)
        ferrox::corlib::ThrowArgumentNull("cfg");
    // MissionCompleted dereferences this cast without a test, so an object of the wrong type is
    // refused here just like null. The tutorial test may be missing.
    if (!dynamic_cast<IPlayerPrefsWrapper*>(playerPrefs.Get()))
        ferrox::corlib::ThrowArgumentNull("playerPrefsWrapper");
    if (!gameEvents)
        ferrox::corlib::ThrowArgumentNull("gameEvents");
    auto self = ferrox::New<PlayHavenService>();
    self->_cfg = std::move(cfg);
    self->_playerPrefsWrapper = std::move(playerPrefs);
    self->_gameEvents = std::move(gameEvents);
    self->_isTutorialComplete = std::move(isTutorialComplete);
    return self;
}

void PlayHavenService::Init() {
    const ferrox::Ref<Configuration::PlayhavenCfg> section = _cfg->Get()->Playhaven;
    // Set before the early return, so MissionCompleted goes on counting when the section is
    // present but switched off. Without a section the limit is 0 and no mission is counted.
    _maxMissionCompletedCount = section ? section->PlayHavenMaxMissionCompletedCount : 0;
    _enabled = section && section->Switch == Configuration::Switch::ON;
    if (!_enabled)
        return;
    Facade::Init(SectionText(section->PlayHavenAppToke), SectionText(section->PlayHavenSecretCode));
    ferrox::Ref<PlayHavenService> self(this);
    // The manager's own content events (the facade made the manager, when the kit could).
    if (::Vorn::PlayHaven::PlayHavenManager* manager =
            ::Vorn::PlayHaven::PlayHavenSdkSlot().Get().Instance()) {
        // When there is no manager, only these two content handlers are left out; the game events
        // below are hooked all the same.
        manager->dismissContent.Add([self](const std::string& placement) {
            self->OnDismisContent(ferrox::NewString(placement));
        });
        manager->willDisplayContent.Add([self](const std::string& placement) {
            self->OnWillDisplayContent(ferrox::NewString(placement));
        });
    }
    Analytics::GameEvents& hub = *_gameEvents;
    // Each handler is appended with Combine, as a plain assignment to the shared events would
    // remove the listeners of other services.
    hub.OnIAPPurchaseClicked = ferrox::corlib::Combine(
        hub.OnIAPPurchaseClicked,
        Types::OnIAPRef::Bind(
            self, [](PlayHavenService* s, ferrox::Ref<Game::Model::Reference::Items::IAPRef>) {
                // From here until the purchase is cancelled, succeeds or fails, ContentRequest
                // sends nothing, so no content is requested in the middle of a payment.
                s->_isIAPTransactionStarted = true;
            }));
    hub.OnIAPCancelClicked = ferrox::corlib::Combine(
        hub.OnIAPCancelClicked,
        Types::OnTwoTexts::Bind(
            self, [](PlayHavenService* s, ferrox::StringRef productId, ferrox::StringRef) {
                // Must be cleared before IAPCancelledInStore below, whose content request would
                // otherwise be refused by this very flag.
                s->_isIAPTransactionStarted = false;
                s->ReportPurchase(productId, 1);
                s->IAPCancelledInStore();
            }));
    hub.OnIAPSuccess = ferrox::corlib::Combine(
        hub.OnIAPSuccess,
        Types::OnTwoTexts::Bind(
            self, [](PlayHavenService* s, ferrox::StringRef productId, ferrox::StringRef) {
                s->_isIAPTransactionStarted = false;
                s->ReportPurchase(productId, 0);
            }));
    hub.OnIAPFail = ferrox::corlib::Combine(
        hub.OnIAPFail, Types::OnIAPFailed::Bind(
                           self, [](PlayHavenService* s, ferrox::StringRef productId,
                                    ferrox::StringRef, std::int32_t, ::Vorn::Vornon::ErrorType) {
                               s->_isIAPTransactionStarted = false;
                               s->ReportPurchase(productId, 2);
                           }));
    hub.OnAWWarStarted = ferrox::corlib::Combine(
        hub.OnAWWarStarted, Types::OnBool::Bind(self, [](PlayHavenService* s, bool) {
            // Holds back content requests until the event for the war's end arrives.
            s->_isAllianceWarStarted = true;
        }));
    hub.OnAWWarEnded = ferrox::corlib::Combine(
        hub.OnAWWarEnded,
        Types::OnWarEnded::Bind(
            self, [](PlayHavenService* s, ferrox::Ref<Game::Model::Warfare::PreviousWarResult>) {
                s->_isAllianceWarStarted = false;
            }));
}

// The resolution is cast straight to the facade's PurchaseResult. The handlers in Init pass 0 for
// a success, 1 for a cancelled purchase and 2 for a failed one, so these numbers must stay in step
// with that enum.
void PlayHavenService::ReportPurchase(const ferrox::StringRef& productId, std::int32_t resolution) {
    if (!_enabled)
        return;
    try {
        Facade::SendIapTrackingRequest(SectionText(productId),
                                       static_cast<Facade::PurchaseResult>(resolution));
    } catch (const ferrox::ScriptException&) {
        // Without the offers kit's manager there is nobody to tell; the purchase goes on.
    }
}

void PlayHavenService::OnWillDisplayContent(ferrox::StringRef) {
    _isInterfaceOpen = true;
    Analytics::Raise(_gameEvents->OnADClicked, ferrox::NewString(AD_NAME));
}

void PlayHavenService::OnDismisContent(ferrox::StringRef) {
    if (_isInterfaceOpen)
        Analytics::Raise(_gameEvents->OnADDisplay, ferrox::NewString(AD_NAME));
    // Cleared after the test above, so a second dismissal with no display in between raises no
    // event.
    _isInterfaceOpen = false;
}

void PlayHavenService::ContentRequest(const std::string& placement, bool testTutorial) {
    // Raised before any test, so listeners learn of the placement even when the service is off or
    // the request is refused.
    Analytics::Raise(_gameEvents->OnADTypeChanged, ferrox::NewString(placement));
    if (!_enabled || _isIAPTransactionStarted || _isAllianceWarStarted)
        return;
    // A missing tutorial test counts as a tutorial that is not complete, and the request is
    // dropped.
    if (testTutorial && !(_isTutorialComplete && _isTutorialComplete->Invoke()))
        return;
    Facade::ContentRequest(placement);
}

// This and the similar methods below differ only in the placement name. Each passes true for the
// tutorial test, so none of them reaches the kit during the tutorial.
void PlayHavenService::GameLaunch() {
    ContentRequest("game_launch", true);
}
void PlayHavenService::BankLaunch() {
    ContentRequest("bank_launch", true);
}
void PlayHavenService::StoreLaunch() {
    ContentRequest("store_launch", true);
}
void PlayHavenService::AgentInventoryLaunch() {
    ContentRequest("agent_inventory_launch", true);
}
void PlayHavenService::GearInventoryLaunch() {
    ContentRequest("gear_inventory_launch", true);
}
void PlayHavenService::BankClose() {
    ContentRequest("bank_close", true);
}
void PlayHavenService::StoreClose() {
    ContentRequest("store_close", true);
}
void PlayHavenService::AgentInventoryClose() {
    ContentRequest("agent_inventory_close", true);
}
void PlayHavenService::GearInventoryClose() {
    ContentRequest("gear_inventory_close", true);
}
void PlayHavenService::OfferwallClosed() {
    ContentRequest("offerwall_closed", true);
}
void PlayHavenService::IAPCancelledInStore() {
    ContentRequest("iap_cancelled_in_store", true);
}
// Subject to the same test as the others: the tutorial must already read as complete when this is
// called, or nothing is requested.
void PlayHavenService::TutorialEnd() {
    ContentRequest("tutorial_end", true);
}
void PlayHavenService::InsufficientFundsHC() {
    ContentRequest("insufficient_funds_hc", true);
}

// Counts completions per mission and makes the count part of the placement. With a limit of 3 and
// 2 stored, this call stores 3 and asks for the placement with 3; the next call finds 3 and
// returns without counting or asking.
void PlayHavenService::MissionCompleted(ferrox::StringRef missionId) {
    auto& prefs = *dynamic_cast<IPlayerPrefsWrapper*>(_playerPrefsWrapper.Get());
    const std::string id = SectionText(missionId);
    // The mission id is filled into the key, so each mission has a counter of its own in the
    // player preferences.
    const ferrox::StringRef key = ferrox::NewString(Fill(MISSION_COUNTER_KEY, id));
    const std::int32_t done = prefs.GetInt(key);
    if (done >= _maxMissionCompletedCount)
        return;
    // Stored before the request and whatever its outcome: a completion during the tutorial, a
    // purchase or a war still uses up one of the mission's numbers.
    prefs.SetInt(key, done + 1);
    ContentRequest(Fill(MISSION_PLACEMENT, id, std::to_string(done + 1)), true);
}

void PlayHavenService::Abort() {
    // Init starts the facade only when the service is enabled, so a service that is off leaves it
    // alone here and in Destroy.
    if (_enabled)
        Facade::CancelCurrentContentRequest();
}

void PlayHavenService::Destroy() {
    if (_enabled)
        Facade::Destroy();
}

void RegisterPlayHavenServiceClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IPlayHavenService>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<PlayHavenService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services

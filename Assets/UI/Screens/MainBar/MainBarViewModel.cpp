/*
 * Supplies the main bar with the player's figures, badge counts and button states, and carries out
 * its commands. New checks the services, fills in a bar and subscribes it to state, resource, mail
 * and pause events, and OnDestroyed takes those subscriptions back. Values go out as cached
 * readers, each backed by a Read method that asks the game's services. Commands pass through Run,
 * which invokes a callback given at creation and can then signal that values may have changed. The
 * lair and back commands also report their press to the tutorial's exclusions.
 */
#include "UI/Screens/MainBar/MainBarViewModel.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Social/HelpShiftService.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

namespace Rules = Tarnwick::Game::Model::Rules;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Rules::CoreStat;
using Rules::Resource;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using BarSelf = ferrox::Ref<MainBar>;

namespace {

// Throws under the argument's name both for a null reference and for an object that lacks the
// interface, since dynamic_cast gives null in either case. The result is a plain reference and
// lasts only as long as the caller's Ref keeps the object alive.
template <class T> T& Face(const ferrox::Ref<System::Object>& object, const char* name) {
    auto* face = dynamic_cast<T*>(object.Get());
    if (!face)
        ferrox::corlib::ThrowArgumentNull(name);
    return *face;
}

// For arguments that already have their exact type, where only null has to be ruled out.
template <class T> void Require(const T& value, const char* name) {
    if (!value)
        ferrox::corlib::ThrowArgumentNull(name);
}

// The message dialog's on-closed action of the alliance lock: one shared do-nothing action.
const ferrox::Ref<System::Action<>>& Nothing() {
    // Created on the first call and shared afterwards, which works because the action captures
    // nothing.
    static const ferrox::Ref<System::Action<>> nothing = System::Action<>::Static([] {});
    return nothing;
}

} // namespace

// Fields are recorded from the shared list, so a new entry there needs no change here. Methods are
// listed by hand, and only these three are recorded.
FERROX_DESCRIBE(MainBar) {
    VORN_MAINBAR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowLair);
    FERROX_METHOD(builder, ShowAlliance);
    FERROX_METHOD(builder, GoBack);
}

// All checks run before the bar exists, so a bad argument throws without leaving a half-built bar
// subscribed to events. The callbacks, the chat factory, the notification center and the help
// service are not checked and may be empty.
ferrox::Ref<MainBar> MainBar::New(Args a) {
    Require(a.playInfo, "playInfo");
    // The result is dropped; the call only proves that the object has the interface. The field
    // keeps the untyped reference, and later uses go through Face again.
    Face<Tarnwick::Game::Play::IPlayOrders>(a.playOrders, "playOrders");
    Face<Tarnwick::Game::Operators::IMailbox>(a.mailbox, "mailbox");
    Require(a.combinedMail, "combinedMail");
    Face<Services::IPlayerPrefsWrapper>(a.playerPrefs, "playerPrefs");
    Require(a.showMessage, "showMessage");
    Face<ClientKit::Common::ITimer>(a.timer, "timer");
    BarSelf bar = ferrox::New<MainBar>();
    // The holders have to be created before anything calls set_value on them further down.
    bar->_visibleTop = Holder<bool>::New(true);
    bar->_visibleBottom = Holder<bool>::New(true);
    bar->_chat = Holder<ferrox::Ref<Chat::IMiniChatViewModel>>::New();
    bar->_notificationCenter =
        Holder<ferrox::Ref<Notifications::INotificationCenterViewModel>>::New();
    bar->_mode = MainBarMode::NoButton;
    bar->_prevMode = MainBarMode::NoButton;
    bar->_title = Holder<ferrox::StringRef>::New(ferrox::NewString(kTitleNotSet));
    // Has to come before Subscribe, which gets the timer back through timer().
    bar->Setup(a.timer);
    bar->_info = std::move(a.playInfo);
    bar->_orders = std::move(a.playOrders);
    bar->_mailbox = std::move(a.mailbox);
    bar->_combinedMail = std::move(a.combinedMail);
    bar->_showLair = std::move(a.showLair);
    bar->_showObjectives = std::move(a.showObjectives);
    bar->_showShop = std::move(a.showShop);
    bar->_showAlliance = std::move(a.showAlliance);
    bar->_showMailbox = std::move(a.showMailbox);
    bar->_showBank = std::move(a.showBank);
    bar->_showMoneyProtection = std::move(a.showMoneyProtection);
    bar->_showPveEnergy = std::move(a.showPveEnergy);
    bar->_showPvpEnergy = std::move(a.showPvpEnergy);
    bar->_showHP = std::move(a.showHP);
    bar->_showPlayerProfile = std::move(a.showPlayerProfile);
    bar->_showAgents = std::move(a.showAgents);
    bar->_openChat = std::move(a.openChat);
    bar->_goBack = std::move(a.goBack);
    bar->_changeNickname = std::move(a.changeNickname);
    bar->_chatFactory = std::move(a.chatFactory);
    bar->_moreClick = std::move(a.moreClick);
    bar->_playerPrefs = std::move(a.playerPrefs);
    bar->_showMessage = std::move(a.showMessage);
    bar->_notificationCenter->set_value(std::move(a.notificationCenter));
    // Runs only once _info and _mailbox are filled, because Subscribe uses both without a null
    // check of _info.
    bar->Subscribe(true);
    // Without a factory the holder stays empty, and OnDestroyed then has no chat to destroy.
    if (bar->_chatFactory)
        bar->_chat->set_value(bar->_chatFactory->Invoke());
    bar->_moPubRequest = std::move(a.moPubRequest);
    bar->_playHavenGameLaunch = std::move(a.playHavenGameLaunch);
    bar->_helpShift = std::move(a.helpShift);
    bar->_canGoBack = std::move(a.canGoBack);
    // Creating the bar counts as the first launch, so this has to follow the assignment of
    // _playHavenGameLaunch.
    bar->GameLaunch();
    return bar;
}

// One method both adds and removes, so the two lists stay side by side. The delegates are built
// anew on each call, so removal relies on them matching by target and method, not by identity.
// Three events share the same handler.
void MainBar::Subscribe(bool add) {
    const BarSelf self(this);
    auto changed = System::Action<>::Create<&MainBar::HandleStateChanged>(self);
    auto mailStatus =
        Tarnwick::Game::Operators::MailStatusHandler::Create<&MainBar::HandleMailStatusChanged>(
            self);
    auto pause = System::Action<bool>::Create<&MainBar::OnPause>(self);
    auto& mailbox = Face<Tarnwick::Game::Operators::IMailbox>(_mailbox, "mailbox");
    auto& timer = Face<ClientKit::Common::ITimer>(this->timer(), "timer");
    if (add) {
        _info->add_OnSomeStateChanged(changed);
        _info->add_OnResourcesChanged(changed);
        mailbox.add_OnMailStatusChanged(mailStatus);
        mailbox.add_OnMailChanged(changed);
        timer.add_OnPause(pause);
    } else {
        // Mirrors the list above. An event added there but not removed here would still call the
        // bar after it was destroyed.
        _info->remove_OnSomeStateChanged(changed);
        _info->remove_OnResourcesChanged(changed);
        mailbox.remove_OnMailStatusChanged(mailStatus);
        mailbox.remove_OnMailChanged(changed);
        timer.remove_OnPause(pause);
    }
}

// Fits the handler's signature; which mail changed does not matter, because the counts are read
// afresh.
void MainBar::HandleMailStatusChanged(ferrox::Ref<Tarnwick::Game::Model::Mailing::GameMail>) {
    SignalStuffThatChanged();
}

// The local reference keeps the bar alive while its subscriptions, which may hold the last
// references to it, are removed. The base comes last because Subscribe(false) still needs the
// timer.
void MainBar::OnDestroyed() {
    const BarSelf keep(this);
    if (_chat && _chat->get_value())
        _chat->get_value()->Destroy();
    // New sets _info before it subscribes, so an empty _info means there is nothing to remove, and
    // Subscribe would fail on it.
    if (_info)
        Subscribe(false);
    IMainBar::OnDestroyed();
}

void MainBar::GameLaunch() {
    if (_playHavenGameLaunch)
        _playHavenGameLaunch->Invoke();
}

// Coming back from a pause counts as another launch; going into one does nothing.
void MainBar::OnPause(bool paused) {
    if (!paused)
        GameLaunch();
}

// --- cached values

#define VORN_MAINBAR_CACHED(Type_, Name_, Getter_)                                                 \
    Readable<Type_> MainBar::Name_() {                                                             \
        return Cache<Type_>(System::Func<Type_>::Create<&MainBar::Getter_>(BarSelf(this)));        \
    }
// Each line defines an accessor that wraps its Read method, bound to this bar, in a cached value.
// A new value needs a line here and a reader of the same type.
VORN_MAINBAR_CACHED(std::int32_t, money, ReadMoney)
VORN_MAINBAR_CACHED(std::int32_t, gold, ReadGold)
VORN_MAINBAR_CACHED(std::int32_t, pveEnergy, ReadPveEnergy)
VORN_MAINBAR_CACHED(std::int32_t, maxPveEnergy, ReadMaxPveEnergy)
VORN_MAINBAR_CACHED(std::int32_t, pvpEnergy, ReadPvpEnergy)
VORN_MAINBAR_CACHED(std::int32_t, maxPvpEnergy, ReadMaxPvpEnergy)
VORN_MAINBAR_CACHED(std::int32_t, hp, ReadHP)
VORN_MAINBAR_CACHED(std::int32_t, maxHP, ReadMaxHP)
VORN_MAINBAR_CACHED(std::int32_t, playerLevel, ReadPlayerLevel)
VORN_MAINBAR_CACHED(std::int32_t, currentXp, ReadCurrentXp)
VORN_MAINBAR_CACHED(std::int32_t, maxXp, ReadMaxXp)
VORN_MAINBAR_CACHED(bool, isHomeSelected, ReadHomeSelected)
VORN_MAINBAR_CACHED(bool, isMailSelected, ReadMailSelected)
VORN_MAINBAR_CACHED(bool, isAllianceSelected, ReadAllianceSelected)
VORN_MAINBAR_CACHED(bool, isStoreSelected, ReadStoreSelected)
VORN_MAINBAR_CACHED(bool, isMoreSelected, ReadMoreSelected)
VORN_MAINBAR_CACHED(bool, isGoalsSelected, ReadGoalsSelected)
VORN_MAINBAR_CACHED(std::int32_t, storeCountBadge, ReadStoreCountBadge)
VORN_MAINBAR_CACHED(bool, isAnySale, ReadAnySale)
VORN_MAINBAR_CACHED(bool, isEnabled, ReadEnabled)
VORN_MAINBAR_CACHED(bool, isGoalsButtonEnabled, ReadGoalsButtonEnabled)
VORN_MAINBAR_CACHED(bool, isHomeButtonEnabled, ReadHomeButtonEnabled)
VORN_MAINBAR_CACHED(bool, isBackButtonEnabled, ReadBackButtonEnabled)
VORN_MAINBAR_CACHED(bool, isBackButtonShown, ReadBackButtonShown)
VORN_MAINBAR_CACHED(std::int32_t, completedObjectivesCount, ReadCompletedObjectivesCount)
VORN_MAINBAR_CACHED(std::int32_t, helpShiftNotificationsCount, ReadHelpShiftNotificationsCount)
VORN_MAINBAR_CACHED(std::int32_t, unreadMailCount, ReadUnreadMailCount)
VORN_MAINBAR_CACHED(std::int32_t, leaderTrainingLevel, ReadLeaderTrainingLevel)
VORN_MAINBAR_CACHED(ferrox::StringRef, leaderIconId, ReadLeaderIconId)
#undef VORN_MAINBAR_CACHED

std::int32_t MainBar::ReadMoney() {
    // Gives 0 both when the player has no resources object and when it holds no money entry.
    auto resources = _info->GetPlayerResources();
    return resources ? resources->GetValue(Resource::Money, 0) : 0;
}
std::int32_t MainBar::ReadGold() {
    return _info->GetPlayerHC();
}
std::int32_t MainBar::ReadPveEnergy() {
    return _info->GetEffectiveCoreCurStat(CoreStat::EPvE);
}
std::int32_t MainBar::ReadMaxPveEnergy() {
    return _info->GetEffectiveCoreMaxStat(CoreStat::EPvE);
}
std::int32_t MainBar::ReadPvpEnergy() {
    return _info->GetEffectiveCoreCurStat(CoreStat::EPvP);
}
std::int32_t MainBar::ReadMaxPvpEnergy() {
    return _info->GetEffectiveCoreMaxStat(CoreStat::EPvP);
}
std::int32_t MainBar::ReadHP() {
    return _info->GetEffectiveCoreCurStat(CoreStat::HP);
}
std::int32_t MainBar::ReadMaxHP() {
    return _info->GetEffectiveCoreMaxStat(CoreStat::HP);
}
std::int32_t MainBar::ReadPlayerLevel() {
    return _info->GetPlayerLevel();
}
std::int32_t MainBar::ReadCurrentXp() {
    return _info->GetPlayerXP();
}
// Experience is measured against the next level: a player at level 7 gets the amount required for
// level 8.
std::int32_t MainBar::ReadMaxXp() {
    return _info->GetPlayerXPRequiredForLevel(_info->GetPlayerLevel() + 1);
}

// Adds sales, unseen boxes and bundles. Take box A, unlocked, unseen and on sale, box B, locked
// and on sale, one product on sale and two bundles: the sales are 3, A adds 1 as unseen and the
// bundles add 2, so the badge shows 6. A box can thus count twice.
std::int32_t MainBar::ReadStoreCountBadge() {
    auto& prefs = Face<Services::IPlayerPrefsWrapper>(_playerPrefs, "playerPrefs");
    // The boxes in store, their locks and the products on sale stand while the rules' store
    // offers revision stays; the boxes already seen (the preferences) and the bundles on sale
    // (which follow the clock) are read every time.
    const std::uint64_t revision = _info->GetStoreOffersRevision();
    // The separate flag forces the first read even if the rules' revision happens to equal the
    // initial value of _storeOffersRevision.
    if (!_storeOffersRead || revision != _storeOffersRevision) {
        // Both are reset before the refill; otherwise every new revision would add to the old
        // totals.
        _purchasableBoxIds.clear();
        _storeSalesCount = 0;
        const auto boxes = _info->GetAllMysteryBoxesInStore();
        // The lock matters only for this list; the sales count below includes locked boxes too.
        for (const auto& box : boxes)
            if (box && !_info->IsMysteryBoxLockedForPurchase(box.Get()))
                _purchasableBoxIds.push_back(box->id);
        for (const auto& box : boxes)
            if (box && box->isOnSale)
                ++_storeSalesCount;
        for (const auto& iap : _info->GetIAPs())
            if (iap && iap->onSale)
                ++_storeSalesCount;
        // Stores the revision fetched before the lists were read, so a change during the read
        // would differ from it and cause a new read next time.
        _storeOffersRevision = revision;
        _storeOffersRead = true;
    }
    std::int32_t count = _storeSalesCount;
    // A stored value of 0 marks a box as not yet seen. Only the ids are cached, so a box drops out
    // of the count as soon as its preference changes.
    for (const auto& id : _purchasableBoxIds)
        if (prefs.GetInt(id) == 0)
            ++count;
    count += static_cast<std::int32_t>(
        Face<Tarnwick::Game::Play::IPlayOrders>(_orders, "playOrders").GetBundlesOnSale().size());
    return count;
}

bool MainBar::ReadAnySale() {
    return Rules::PlayRules::IsAnySale();
}

// The bar is enabled unless the tutorial holds a disable entry for the main bar itself; entries
// for other elements do not count.
bool MainBar::ReadEnabled() {
    return !_info->GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) { return e.element == UIElement::MainBar; });
}

// Takes the element as a plain integer, so callers cast the enum and the test casts each entry's
// element the same way.
bool MainBar::HasEnabledElement(std::int32_t element) {
    return _info->GetExclusions()->Has<Ex::UI_EnableElement>(
        [element](const Ex::UI_EnableElement& e) {
            return static_cast<std::int32_t>(e.element) == element;
        });
}

// An enable entry matters only while the bar is disabled. With the bar locked and an entry for the
// objectives button, this gives true while ReadEnabled gives false.
bool MainBar::ReadGoalsButtonEnabled() {
    return ReadEnabled() ||
           HasEnabledElement(static_cast<std::int32_t>(UIElement::ObjectivesButton));
}
bool MainBar::ReadHomeButtonEnabled() {
    return ReadEnabled() || HasEnabledElement(static_cast<std::int32_t>(UIElement::HomeButton));
}
bool MainBar::ReadBackButtonEnabled() {
    return ReadEnabled() || HasEnabledElement(static_cast<std::int32_t>(UIElement::MainBackButton));
}
// Without a callback the back button is shown.
bool MainBar::ReadBackButtonShown() {
    return !_canGoBack || _canGoBack->Invoke();
}

std::int32_t MainBar::ReadCompletedObjectivesCount() {
    return _info->GetCompletedNotClaimedObjectivesCount();
}
std::int32_t MainBar::ReadHelpShiftNotificationsCount() {
    return _helpShift ? _helpShift->NotificationsCount() : 0;
}
std::int32_t MainBar::ReadUnreadMailCount() {
    return _combinedMail->GetNumOfCombinedMailItems();
}
std::int32_t MainBar::ReadLeaderTrainingLevel() {
    auto leader = _info->GetActiveTeamLeader();
    return leader ? Rules::PlayRules::GetTrainingLevel(leader.Get()) : 0;
}
// Gives an empty reference when there is no leader or the leader has no agent reference.
ferrox::StringRef MainBar::ReadLeaderIconId() {
    auto leader = _info->GetActiveTeamLeader();
    return leader && leader->agentRef ? leader->agentRef->icon : ferrox::StringRef();
}

// --- commands

void MainBar::Run(const Action& action, bool signal) {
    // The action may close the screen and release the bar, so this reference keeps it alive for
    // the signal that follows. The signal comes after the action so that readers see its result,
    // and it is sent even when no action was given.
    const BarSelf keep(this);
    if (action)
        action->Invoke();
    if (signal)
        SignalStuffThatChanged();
}

void MainBar::ReportPressed(std::int32_t element) {
    ferrox::Ref<Ex::UI_OnElementPressed> pressed =
        _info->GetExclusions()->Get<Ex::UI_OnElementPressed>(
            [element](const Ex::UI_OnElementPressed& e) {
                return static_cast<std::int32_t>(e.element) == element;
            });
    // Often there is nothing to tell: the tutorial may have no entry for this element, or an entry
    // without a callback.
    if (pressed && pressed->onPressed)
        pressed->onPressed->Invoke(static_cast<UIElement>(element));
}

void MainBar::ShowLair() {
    // The reference inside Run ends when Run returns, so this one covers the report and the
    // request that come after it.
    const BarSelf keep(this);
    Run(_showLair, true);
    ReportPressed(static_cast<std::int32_t>(UIElement::HomeButton));
    if (_moPubRequest)
        _moPubRequest->Invoke(ferrox::NewString("home_button_pressed"));
}

void MainBar::ShowAlliance() {
    const BarSelf keep(this);
    // Any result other than Passed stops here: the player sees the required level in a message,
    // and neither the callback nor the signal runs.
    if (_info->IsPlayerEligibleToUseAlliance() !=
        Tarnwick::Game::Model::Terms::ValidationResult::Passed) {
        const std::int32_t level = _info->GetPlayerLevelRequirementToUseAlliance();
        _showMessage->Invoke(
            Localization::Strings::GetString("IDS_FEATURE_LOCKED"),
            Localization::Strings::GetStringFormat("IDS_FEATURE_LOCKED_ALLIANCE", {level}),
            Nothing());
        return;
    }
    Run(_showAlliance, true);
}

void MainBar::GoBack() {
    const BarSelf keep(this);
    Run(_goBack, false);
    ReportPressed(static_cast<std::int32_t>(UIElement::MainBackButton));
    // Checked after the callback, so a SetMode call made by it is already visible. Going from
    // another mode to Home sends the request; Home following Home does not.
    if (_mode == MainBarMode::Home && _prevMode != MainBarMode::Home && _moPubRequest)
        _moPubRequest->Invoke(ferrox::NewString("back_to_home_screen"));
}

void MainBar::ShowMailbox() {
    Run(_showMailbox, true);
}
void MainBar::ShowStore() {
    Run(_showShop, true);
}
void MainBar::ShowObjectives() {
    Run(_showObjectives, true);
}
void MainBar::ShowMore() {
    Run(_moreClick, true);
}
// Passes false, so no refresh follows, unlike the lair, alliance, mail, store, objectives, more,
// bank and money protection commands.
void MainBar::ShowAgents() {
    Run(_showAgents, false);
}
void MainBar::ShowBank() {
    Run(_showBank, true);
}
void MainBar::ShowMoneyProtection() {
    Run(_showMoneyProtection, true);
}
void MainBar::ShowPveEnergy() {
    Run(_showPveEnergy, false);
}
void MainBar::ShowPvpEnergy() {
    Run(_showPvpEnergy, false);
}
void MainBar::ShowHP() {
    Run(_showHP, false);
}
void MainBar::ShowPlayerProfile() {
    Run(_showPlayerProfile, false);
}
void MainBar::ShowChat() {
    Run(_openChat, false);
}

// The nickname button opens the nickname dialog through the action the registration hands over.
void MainBar::ChangeNickname() {
    Run(_changeNickname, false);
}

// There is no test for an unchanged mode: setting Home twice leaves _prevMode at Home too, which
// GoBack then treats as no arrival. The signal comes last so that readers see both modes updated.
void MainBar::SetMode(MainBarMode mode) {
    const BarSelf keep(this);
    _prevMode = _mode;
    _mode = mode;
    SignalStuffThatChanged();
}

// The title has a holder of its own, so it is set there directly without signalling the cached
// values.
void MainBar::SetTitle(ferrox::StringRef title) {
    _title->set_value(std::move(title));
}

// Registers only the view model; the view classes have their own function,
// RegisterMainBarViewClasses.
void RegisterMainBarViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MainBar>(image, kMainBarNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar

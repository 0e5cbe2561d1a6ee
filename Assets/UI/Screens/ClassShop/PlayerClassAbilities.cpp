/*
 * Supplies the values and actions behind a class ability's list item and its upgrade dialog. Both
 * view models keep the rules object, the ability and the active class, and each read goes through
 * a short-lived Values built from those three. A macro generates the readers and getters they have
 * in common, so the two show the same figures. A state change in the rules reaches
 * HandleStateChanged, which signals the model; progress and time left can also follow a timer.
 * Clicking an item dispatches an event that carries its ability, while the dialog sends the
 * upgrade order. The registration at the end binds the factories to the container.
 */
#include "UI/Screens/ClassShop/PlayerClassAbilities.h"
#include "UI/Screens/ClassShop/PlayerClassAbilityViews.h"
#include "UI/Screens/ClassShop/PlayerClassView.h"

#include "ClientKit/Timer/ITimer.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Localization/Strings.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ClassShop {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace R = Tarnwick::Game::Model::Reference::PlayerClasses;

// The view models hold the rules as a plain object, so the cast is repeated on each use. A null
// reference and an object of another type both end in the null reference error; the New methods
// check the type first, so a model built there gets past this.
PlayRules& AbilityRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Localized text comes back as UTF-8 so that Locked and the purchase message can join pieces in a
// std::string; Str turns the finished text into a runtime string.
std::string Text(const char* key) {
    return ferrox::ToUtf8(Localization::Strings::GetString(key).Get());
}

std::string Format(const char* key, const Plexa::FormatArgs& args) {
    return ferrox::ToUtf8(Localization::Strings::GetStringFormat(key, args).Get());
}

// A null entity and an entity without a name both give an empty string, so callers can append the
// result unchecked.
std::string NameOf(ClientKit::Reference::EntityRef* entity) {
    if (!entity)
        return {};
    ferrox::StringRef name = entity->get_name();
    return name ? ferrox::ToUtf8(name.Get()) : std::string();
}

ferrox::StringRef Str(const std::string& text) {
    return ferrox::NewString(text.c_str());
}

// The shared values, over the rules, the ability and the class.
struct Values {
    // Must be there, unlike the two pointers below: Of raises an error before a Values without
    // rules can exist.
    PlayRules& rules;
    // Borrowed from the view model's reference and may be null, which is why the members below
    // test it before asking the rules about the ability.
    R::PlayerClassAbilityRef* ability;
    // Also borrowed, and null when the rules named no active class. It serves only as a condition
    // here: IsPurchased, Status and Level need it, while costs, times and descriptions do without
    // it.
    R::PlayerClassRef* cls;

    bool IsActive() const { return ability && ability->isActiveAbility; }
    // Asks about all class abilities, not this one: it is false while any of them is upgrading,
    // and it can be true for an ability that is locked or already full. PurchaseUpgrade tests the
    // same condition before it sends an order.
    bool CanUpgrade() const { return !rules.IsAnyClassAbilityUpgrading(); }
    bool IsPurchased() const {
        return ability && cls && rules.IsPlayerClassAbilityPurchased(ability);
    }
    AbilityStatus Status() const {
        // With no ability or no class the status is Full, so IsUpgrading is false. For an ability
        // without a class, Locked then gives the IDS_MAX text.
        if (!ability || !cls)
            return AbilityStatus::Full;
        return rules.GetPlayerClassAbilityStatus(ability);
    }
    ferrox::StringRef Icon() const {
        // A missing ability or icon still yields a string object, so the reader does not hand out
        // null.
        return ability && ability->icon ? ability->icon : ferrox::NewString("");
    }
    ferrox::StringRef Name() const { return ability ? Str(NameOf(ability)) : Str("_"); }
    // Builds the effect text for one given level; Description and DescriptionNext differ just in
    // the level they pass. A null description is replaced by a string object before it goes to the
    // rules.
    ferrox::StringRef EffectText(std::int32_t level) const {
        if (!ability)
            return Str("_");
        ferrox::StringRef text = ability->get_description();
        return rules.GetEffectsDescription(text ? text : ferrox::NewString(""), ability->effects,
                                           level);
    }
    ferrox::StringRef Description() const {
        // Level 1 stands when there is no ability or the rules return no upgrade. An ability whose
        // current upgrade is level 3 is described with its level 3 effects.
        std::int32_t level = 1;
        if (ability)
            if (auto current = rules.GetPlayerClassAbilityCurrentOrFirstUpgrade(ability))
                level = current->abilityLevel;
        return EffectText(level);
    }
    ferrox::StringRef DescriptionNext() const {
        // Starts from 1 as Description does, so with no further upgrade the text is the one for
        // level 1. LevelNext reports 0 in that case, which tells the two situations apart.
        std::int32_t level = 1;
        if (ability)
            if (auto next = rules.GetPlayerClassAbilityNextUpgrade(ability))
                level = next->abilityLevel;
        return EffectText(level);
    }
    std::int32_t Level() const {
        if (!ability || !cls)
            return 0;
        // The rules fall back to the first upgrade when there is no current one, so a level above
        // 0 does not prove that the ability was bought; IsPurchased answers that.
        auto current = rules.GetPlayerClassAbilityCurrentOrFirstUpgrade(ability);
        return current ? current->abilityLevel : 0;
    }
    std::int32_t LevelMax() const {
        // The maximum comes from the ability alone through a static call, so it needs neither a
        // player class nor the player's progress.
        return ability ? PlayRules::GetPlayerClassAbilityMaxUpgradeLevel(ability) : 0;
    }
    std::int32_t LevelNext() const {
        if (!ability)
            return 0;
        auto next = rules.GetPlayerClassAbilityNextUpgrade(ability);
        // 0 means that there is no next upgrade.
        return next ? next->abilityLevel : 0;
    }
    // Explains why the next upgrade is closed. Only a Locked status with a next upgrade leads to
    // the detailed text; Full gives the IDS_MAX text, and the other cases give the plain
    // IDS_LOCKED text. The detailed text has up to two parts, a class level and an ability level,
    // in that order.
    ferrox::StringRef Locked() const {
        if (!ability)
            return Str(Text("IDS_LOCKED"));
        // Read once and compared twice, so both tests see the same answer from the rules.
        const AbilityStatus status = Status();
        if (status == AbilityStatus::Full)
            return Str(Text("IDS_MAX"));
        if (status != AbilityStatus::Locked)
            return Str(Text("IDS_LOCKED"));
        auto next = rules.GetPlayerClassAbilityNextUpgrade(ability);
        if (!next)
            return Str(Text("IDS_LOCKED"));
        std::string text;
        bool classPart = false;
        // A required class level of 0 or less means no class condition. With level 5, the text is
        // the unlock phrase with the class name, a space, then the level phrase with 5.
        if (next->upgReqClassAtLevel >= 1) {
            // A requirement without a class reference uses the general word for a class, so the
            // sentence still has a subject.
            const std::string className =
                next->upgReqClassRef ? NameOf(next->upgReqClassRef.Get()) : Text("IDS_CLASS");
            text += Format("IDS_UNLOCK_AT_X", {className});
            // Numbers are widened to 64 bits to fit the format arguments.
            text += " " + Format("IDS_REQUIRED_LEVEL",
                                 {static_cast<std::int64_t>(next->upgReqClassAtLevel)});
            classPart = true;
        }
        bool abilityPart = false;
        if (next->upgReqAbilityAtLevel > 0) {
            // The ability part continues the sentence after a comma when a class part came first;
            // standing alone, it opens with the IDS_REQUIRE phrase.
            text += classPart ? std::string(", ") : Format("IDS_REQUIRE", {});
            // Without a named ability the requirement refers to this ability itself. A required
            // level of 2 then gives its own name followed by the upgrade phrase with 2.
            text += NameOf(next->upgReqAbilityRef ? next->upgReqAbilityRef.Get() : ability);
            text += " " + Format("IDS_UPGRADE_X",
                                 {static_cast<std::int64_t>(next->upgReqAbilityAtLevel)});
            abilityPart = true;
        }
        // When neither condition was set, text is still empty and the plain locked label takes its
        // place.
        return Str(classPart || abilityPart ? text : Text("IDS_LOCKED"));
    }
    float Progress() const {
        // A full time below 1 counts as finished. This covers a missing ability and also keeps the
        // division below away from zero.
        const std::int32_t full = ability ? rules.GetPlayerClassAbilityUpgradeFullTime(ability) : 0;
        if (full < 1)
            return 1.0f;
        const std::int32_t left = rules.GetPlayerClassAbilityUpgradeRemaininTime(ability);
        // Share of the time already spent: a full time of 200 with 50 left gives 150 / 200 = 0.75.
        // The casts matter, since integer division would give 0 until the end.
        return static_cast<float>(full - left) / static_cast<float>(full);
    }
    System::TimeSpan Left() const {
        // No ability means zero seconds, which AbilityCountdown prints as 00:00:00.
        const std::int32_t seconds =
            ability ? rules.GetPlayerClassAbilityUpgradeRemaininTime(ability) : 0;
        return System::TimeSpan::FromSeconds(static_cast<double>(seconds));
    }
    std::int32_t Cost() const {
        // A cost of 0 can also mean that there is no ability, so it does not by itself mark an
        // upgrade as free.
        return ability ? rules.GetPlayerClassAbilityUpgradeCostCF(ability) : 0;
    }
};

// Works for both view models because they use the same three field names. The result holds a
// reference and raw pointers into what the model keeps alive, so use it within the expression that
// asks for it and do not store it.
template <class VM> Values Of(VM& vm) {
    return Values{AbilityRules(vm._playInfo), vm._abilityRef.Get(), vm._playerClassRef.Get()};
}

// Callbacks are optional: a null action is skipped, so Close and ShowHelp can pass theirs on
// unchecked.
void Run(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

} // namespace

ferrox::StringRef AbilityCountdown(System::TimeSpan left) {
    // Total hours are used so that days are not lost: 1 day, 2 hours, 5 minutes and 9 seconds
    // print as 26:05:09. Truncation drops the part of an hour that the minutes and seconds already
    // show.
    const auto hours = static_cast<std::int64_t>(std::trunc(left.TotalHours()));
    return Str(
        Plexa::CompositeFormat("{0:00}:{1:00}:{2:00}", {hours, left.Minutes(), left.Seconds()}));
}

FERROX_DESCRIBE(EvtShowPlayerClassAbility){VORN_EVTSHOWPLAYERCLASSABILITY_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IPlayerClassAbilityValues) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IPlayerClassAbilityItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IPlayerClassAbilityViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The shared members of both view models; volatile values follow the timer while upgrading.
#define VORN_ABILITY_SHARED(Class_)                                                                \
    bool Class_::ReadIsActiveAbility() {                                                           \
        return Of(*this).IsActive();                                                               \
    }                                                                                              \
    bool Class_::ReadCanUpgrade() {                                                                \
        return Of(*this).CanUpgrade();                                                             \
    }                                                                                              \
    bool Class_::ReadIsPurchased() {                                                               \
        return Of(*this).IsPurchased();                                                            \
    }                                                                                              \
    AbilityStatus Class_::ReadCurrentStatus() {                                                    \
        return Of(*this).Status();                                                                 \
    }                                                                                              \
    ferrox::StringRef Class_::ReadIcon() {                                                         \
        return Of(*this).Icon();                                                                   \
    }                                                                                              \
    ferrox::StringRef Class_::ReadName() {                                                         \
        return Of(*this).Name();                                                                   \
    }                                                                                              \
    ferrox::StringRef Class_::ReadDescription() {                                                  \
        return Of(*this).Description();                                                            \
    }                                                                                              \
    std::int32_t Class_::ReadUpgradeLevel() {                                                      \
        return Of(*this).Level();                                                                  \
    }                                                                                              \
    std::int32_t Class_::ReadUpgradeLevelMax() {                                                   \
        return Of(*this).LevelMax();                                                               \
    }                                                                                              \
    ferrox::StringRef Class_::GetLockedString() {                                                  \
        return Of(*this).Locked();                                                                 \
    }                                                                                              \
    float Class_::ReadUpgradingProgress() {                                                        \
        return Of(*this).Progress();                                                               \
    }                                                                                              \
    System::TimeSpan Class_::ReadTimeLeft() {                                                      \
        return Of(*this).Left();                                                                   \
    }                                                                                              \
    std::int32_t Class_::ReadNextCostCF() {                                                        \
        return Of(*this).Cost();                                                                   \
    }                                                                                              \
    bool Class_::IsUpgrading() {                                                                   \
        return Of(*this).Status() == AbilityStatus::Upgrading;                                     \
    }                                                                                              \
    void Class_::HandleStateChanged() {                                                            \
        SignalStuffThatChanged();                                                                  \
    }                                                                                              \
    VORN_ABILITY_CACHED(Class_, bool, isActiveAbility, ReadIsActiveAbility)                        \
    VORN_ABILITY_CACHED(Class_, bool, canUpgrade, ReadCanUpgrade)                                  \
    VORN_ABILITY_CACHED(Class_, bool, isPurchased, ReadIsPurchased)                                \
    VORN_ABILITY_CACHED(Class_, AbilityStatus, currentStatus, ReadCurrentStatus)                   \
    VORN_ABILITY_CACHED(Class_, ferrox::StringRef, icon, ReadIcon)                                 \
    VORN_ABILITY_CACHED(Class_, ferrox::StringRef, name, ReadName)                                 \
    VORN_ABILITY_CACHED(Class_, ferrox::StringRef, description, ReadDescription)                   \
    VORN_ABILITY_CACHED(Class_, ferrox::StringRef, levelDescription, ReadDescription)              \
    VORN_ABILITY_CACHED(Class_, std::int32_t, upgradeLevel, ReadUpgradeLevel)                      \
    VORN_ABILITY_CACHED(Class_, std::int32_t, upgradeLevelMax, ReadUpgradeLevelMax)                \
    VORN_ABILITY_CACHED(Class_, ferrox::StringRef, lockedString, GetLockedString)                  \
    VORN_ABILITY_VOLATILE(Class_, float, upgradingProgress, ReadUpgradingProgress)                 \
    VORN_ABILITY_VOLATILE(Class_, System::TimeSpan, timeLeft, ReadTimeLeft)                        \
    VORN_ABILITY_CACHED(Class_, std::int32_t, nextCostCF, ReadNextCostCF)

// Defines a getter that gives Cache a delegate to the named reader. The shared macro above uses it
// before this definition, which works because macros expand where they are used; it must still be
// defined before the first VORN_ABILITY_SHARED line below.
#define VORN_ABILITY_CACHED(Class_, Type_, Getter_, Reader_)                                       \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
// As the cached getter, but with a timer it also passes IsUpgrading as the condition and the
// reader as the source. Without a timer it falls back to a plain cached value. The choice is made
// at each call of the getter.
#define VORN_ABILITY_VOLATILE(Class_, Type_, Getter_, Reader_)                                     \
    Readable<Type_> Class_::Getter_() {                                                            \
        const ferrox::Ref<Class_> self(this);                                                      \
        auto read = System::Func<Type_>::Create<&Class_::Reader_>(self);                           \
        if (!timer())                                                                              \
            return Cache<Type_>(read);                                                             \
        return CacheVolatile<Type_>(System::Func<bool>::Create<&Class_::IsUpgrading>(self), read); \
    }

// Records the readers and handlers that VORN_ABILITY_SHARED defines, so a method renamed there has
// to be renamed here too. It expects a variable called builder, and is meant for use inside a
// FERROX_DESCRIBE body.
#define VORN_ABILITY_DESCRIBE_SHARED                                                               \
    FERROX_METHOD(builder, ReadIsActiveAbility);                                                   \
    FERROX_METHOD(builder, ReadCanUpgrade);                                                        \
    FERROX_METHOD(builder, ReadIsPurchased);                                                       \
    FERROX_METHOD(builder, ReadCurrentStatus);                                                     \
    FERROX_METHOD(builder, ReadIcon);                                                              \
    FERROX_METHOD(builder, ReadName);                                                              \
    FERROX_METHOD(builder, ReadDescription);                                                       \
    FERROX_METHOD(builder, ReadUpgradeLevel);                                                      \
    FERROX_METHOD(builder, ReadUpgradeLevelMax);                                                   \
    FERROX_METHOD(builder, GetLockedString);                                                       \
    FERROX_METHOD(builder, ReadUpgradingProgress);                                                 \
    FERROX_METHOD(builder, ReadTimeLeft);                                                          \
    FERROX_METHOD(builder, ReadNextCostCF);                                                        \
    FERROX_METHOD(builder, IsUpgrading);                                                           \
    FERROX_METHOD(builder, HandleStateChanged);

// --- the item

FERROX_DESCRIBE(PlayerClassAbilityItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PLAYERCLASSABILITYITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    VORN_ABILITY_DESCRIBE_SHARED
    FERROX_METHOD(builder, Click);
}

// Builds a ready item: checks the rules, fills the fields, reads the active class and subscribes
// to state changes. The ability and the click command may be null. The timer is not set here; the
// registered factory does that through Setup.
ferrox::Ref<PlayerClassAbilityItemViewModel>
PlayerClassAbilityItemViewModel::New(ObjectRef playInfo, AbilityRefPtr ability,
                                     ferrox::Ref<ShowPlayerClassAbility> onClick) {
    // The cast also fails for an object of another type, so this error does not always mean null.
    // It comes before anything is created or subscribed.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    auto vm = ferrox::New<PlayerClassAbilityItemViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_abilityRef = std::move(ability);
    vm->_onClick = std::move(onClick);
    // Read through the model's field, because the parameter was moved from above. The class is
    // taken once here, and later reads use this stored reference.
    vm->_playerClassRef = AbilityRules(vm->_playInfo).GetActivePlayerClass();
    // Subscribed last, so a state change finds every field filled in.
    AbilityRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassAbilityItemViewModel::HandleStateChanged>(vm));
    return vm;
}

// Takes back the subscription made in New with a handler built from the same object and method.
// The two must stay matched, or the rules would go on calling a destroyed item.
void PlayerClassAbilityItemViewModel::OnDestroyed() {
    // Casts directly instead of calling AbilityRules, so a model without rules can be destroyed
    // without an error.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassAbilityItemViewModel::HandleStateChanged>(
                ferrox::Ref<PlayerClassAbilityItemViewModel>(this)));
    IPlayerClassAbilityItemViewModel::OnDestroyed();
}

void PlayerClassAbilityItemViewModel::Click() {
    // Hands over just the ability; the registered command turns it into an event, so the item
    // knows nothing about the dialog.
    if (_onClick)
        _onClick->Invoke(_abilityRef);
}

// Expands to the shared readers and getters of the item. Values are computed by Values, so a
// change there reaches the item and the dialog together.
VORN_ABILITY_SHARED(PlayerClassAbilityItemViewModel)

// --- the dialog

FERROX_DESCRIBE(PlayerClassAbilityViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PLAYERCLASSABILITYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    VORN_ABILITY_DESCRIBE_SHARED
    FERROX_METHOD(builder, ClickPurchase);
    FERROX_METHOD(builder, PurchaseUpgrade);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ReadPlayerClassName);
    FERROX_METHOD(builder, ReadCurrentCF);
    FERROX_METHOD(builder, ReadUpgradeLevelNext);
    FERROX_METHOD(builder, ReadDescriptionNext);
}

// Like the item's New, with the play orders checked as well, since PurchaseUpgrade casts them
// without a test. The message dialog and both callbacks may be null and are tested at their use.
ferrox::Ref<PlayerClassAbilityViewModel>
PlayerClassAbilityViewModel::New(ObjectRef playInfo, ObjectRef playOrders,
                                 ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                                 AbilityRefPtr ability, ferrox::Ref<System::Action<>> onClose,
                                 ferrox::Ref<System::Action<>> showHelp) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    auto vm = ferrox::New<PlayerClassAbilityViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_playOrders = std::move(playOrders);
    vm->_messageDialog = std::move(messageDialog);
    vm->_abilityRef = std::move(ability);
    vm->_onClose = std::move(onClose);
    vm->_showHelp = std::move(showHelp);
    // The rules have to be in the model before this line, as the parameter no longer holds them.
    vm->_playerClassRef = AbilityRules(vm->_playInfo).GetActivePlayerClass();
    AbilityRules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassAbilityViewModel::HandleStateChanged>(vm));
    return vm;
}

// Mirrors the subscription in New in the same way as the item does, and calls the base last, while
// the fields are still needed above.
void PlayerClassAbilityViewModel::OnDestroyed() {
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PlayerClassAbilityViewModel::HandleStateChanged>(
                ferrox::Ref<PlayerClassAbilityViewModel>(this)));
    IPlayerClassAbilityViewModel::OnDestroyed();
}

// Gives the dialog the same members as the item; the four values defined after it exist for the
// dialog alone.
VORN_ABILITY_SHARED(PlayerClassAbilityViewModel)

ferrox::StringRef PlayerClassAbilityViewModel::ReadPlayerClassName() {
    return Str(NameOf(_playerClassRef.Get()));
}
std::int32_t PlayerClassAbilityViewModel::ReadCurrentCF() {
    auto resources = AbilityRules(_playInfo).GetPlayerResources();
    // Missing resources and a missing CF entry both read as 0.
    return resources ? resources->GetValue(Resource::CF, 0) : 0;
}
std::int32_t PlayerClassAbilityViewModel::ReadUpgradeLevelNext() {
    return Of(*this).LevelNext();
}
ferrox::StringRef PlayerClassAbilityViewModel::ReadDescriptionNext() {
    return Of(*this).DescriptionNext();
}

VORN_ABILITY_CACHED(PlayerClassAbilityViewModel, ferrox::StringRef, playerClassName,
                    ReadPlayerClassName)
VORN_ABILITY_CACHED(PlayerClassAbilityViewModel, std::int32_t, currentCF, ReadCurrentCF)
VORN_ABILITY_CACHED(PlayerClassAbilityViewModel, std::int32_t, upgradeLevelNext,
                    ReadUpgradeLevelNext)
VORN_ABILITY_CACHED(PlayerClassAbilityViewModel, ferrox::StringRef, descriptionNext,
                    ReadDescriptionNext)

void PlayerClassAbilityViewModel::ClickPurchase() {
    // The button buys the dialog's own ability; PurchaseUpgrade takes any ability, which lets it
    // be called with another one.
    PurchaseUpgrade(_abilityRef);
}

// Sends the upgrade order or explains why it cannot. An ability that is null or has no next
// upgrade ends quietly. Funds are tested before the running upgrade, so a player who is short of
// funds gets the message even while another ability is upgrading.
void PlayerClassAbilityViewModel::PurchaseUpgrade(AbilityRefPtr ability) {
    // Holds the model for the whole call, in case the order or the message leads to its release.
    const ferrox::Ref<PlayerClassAbilityViewModel> keep(this);
    if (!ability)
        return;
    PlayRules& rules = AbilityRules(_playInfo);
    if (!rules.GetPlayerClassAbilityNextUpgrade(ability.Get()))
        return;
    // The cost is used twice: for the funds test and, if that fails, as the number at the front of
    // the message. A cost of 500 against 300 CF shows 500 followed by the localized text.
    const std::int32_t cost = rules.GetPlayerClassAbilityUpgradeCostCF(ability.Get());
    if (rules.IsEnoughResource(Resource::CF, cost)) {
        // One upgrade at a time: the rules would refuse this one, so nothing is sent.
        if (rules.IsAnyClassAbilityUpgrading()) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString("ClassShop: another ability is upgrading; nothing sent").Get());
            return;
        }
        // The reference cast would throw on a wrong type; New has already checked it.
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_playOrders)
            .UpgradePlayerClassAbility(ability, false);
        return;
    }
    // Reached only when funds are short. Without a message dialog the click has no visible effect;
    // with one, the action passed along does nothing.
    if (_messageDialog)
        _messageDialog->Invoke(Localization::Strings::GetString("IDS_CANT_PURCHASE"),
                               Str(std::to_string(cost) + " " + Text("IDS_CLASS_FUNDS_REQURED")),
                               System::Action<>::Static([] {}));
}

// Only runs the callback from New; the model does not remove itself.
void PlayerClassAbilityViewModel::Close() {
    Run(_onClose);
}

void PlayerClassAbilityViewModel::ShowHelp() {
    Run(_showHelp);
}

// --- the registration

VORN_DESCRIBE_SHELL_DELEGATE(ShowPlayerClassAbility)
VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassAbilityViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PlayerClassAbilityItemViewModelFactory)

FERROX_DESCRIBE(PlayerClassAbilityRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Binds the views first, then the show command and the two view model factories. Each lambda
// receives its container again as an argument when the command or factory is invoked, and resolves
// from there, so services are looked up at the call and not at registration.
void PlayerClassAbilityRegistration::Register(DI::Container* container) {
    PlayerClassAbilityViewsRegistration::Register(container);
    container->Register<ShowPlayerClassAbility>([](CRef c) {
        return ShowPlayerClassAbility::Bind(c, [](DI::Container* from, AbilityRefPtr ability) {
            // Each call makes a new event, which carries the ability to whoever handles it.
            auto evt = ferrox::New<EvtShowPlayerClassAbility>();
            evt->abilityRef = std::move(ability);
            Common::Dispatch(CRef(from), evt);
        });
    });
    container->Register<PlayerClassAbilityViewModelFactory>([](CRef c) {
        return PlayerClassAbilityViewModelFactory::Bind(
            c,
            [](DI::Container* from, AbilityRefPtr ability,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<IPlayerClassAbilityViewModel> {
                // Help is resolved when it is asked for, so opening the dialog does not need the
                // help command.
                auto help = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                    owner->Resolve<Common::ShowHelp>()->Invoke(
                        ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::ClassPowers));
                });
                // Rules and orders are resolved as required services, while the message dialog is
                // only tried, because the model can work without it.
                auto vm = PlayerClassAbilityViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()),
                    from->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                    from->TryResolve<Common::MessageDialogCommand>(), std::move(ability),
                    std::move(onClose), help);
                // The countdown and progress of a running upgrade follow the frame clock.
                vm->Setup(from->TryResolve<ClientKit::Common::ITimer>());
                return vm;
            });
    });
    container->Register<PlayerClassAbilityItemViewModelFactory>([](CRef c) {
        return PlayerClassAbilityItemViewModelFactory::Bind(
            c,
            [](DI::Container* from,
               AbilityRefPtr ability) -> ferrox::Ref<IPlayerClassAbilityItemViewModel> {
                auto vm = PlayerClassAbilityItemViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()), std::move(ability),
                    from->Resolve<ShowPlayerClassAbility>());
                // Set before the item is handed out, so its progress and time getters can find the
                // timer when a view first asks. A missing timer is allowed and leaves them as
                // plain cached values.
                vm->Setup(from->TryResolve<ClientKit::Common::ITimer>());
                return vm;
            });
    });
}

// Puts the types of this part into the script image, the views included, so one call covers them.
// A new class or delegate of this kind needs its own line here.
void RegisterPlayerClassAbilityClasses(ferrox::Image& image) {
    // Registered under the namespace of the rules, unlike the class shop types below.
    ferrox::RegisterEnum<AbilityStatus>(image, "Vorn.Tarnwick.Game.Model.Rules");
    ferrox::RegisterClass<EvtShowPlayerClassAbility>(image, kClassShopNamespace);
    ferrox::RegisterClass<IPlayerClassAbilityValues>(image, kClassShopNamespace);
    ferrox::RegisterClass<IPlayerClassAbilityItemViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<IPlayerClassAbilityViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassAbilityItemViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassAbilityViewModel>(image, kClassShopNamespace);
    ferrox::RegisterClass<ShowPlayerClassAbility>(image, kClassShopNamespace);
    // Registered under an explicit name nested in the registration class, which differs from the
    // C++ name; the item's factory keeps its own.
    ferrox::RegisterClass<PlayerClassAbilityViewModelFactory>(
        image, kClassShopNamespace, "PlayerClassAbilityRegistration/ViewModelFactory");
    ferrox::RegisterClass<PlayerClassAbilityItemViewModelFactory>(image, kClassShopNamespace);
    ferrox::RegisterClass<PlayerClassAbilityRegistration>(image, kClassShopNamespace);
    RegisterPlayerClassAbilityViewClasses(image);
    RegisterPlayerClassViewClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ClassShop

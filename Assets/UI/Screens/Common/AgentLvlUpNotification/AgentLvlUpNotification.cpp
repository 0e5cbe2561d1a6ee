/*
 * Turns a stored agent level-up into a main-bar dialog and marks it read once the player closes
 * it. ShowLevelUp, run by the registered command, checks that the player's rules still know the
 * agent, then either marks the notification read or dispatches an event carrying digest and
 * notification. The dialog state registered beside it builds the view model from that event; the
 * view binds the readable values to its Show methods and hands the image ids to binding factories.
 * A click travels back to the view model, which marks the same notification in the same digest and
 * then runs the hide action.
 */
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace N = Tarnwick::Game::Model::State::Notifications;
using ClientKit::Notifications::INotificationDigest;
using Tarnwick::Game::Model::Rules::PlayRules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VM = AgentLvlUpNotificationViewModel;
using VMRef = ferrox::Ref<VM>;

namespace {

// The level-up inside a play-rules notification of the digest, or null.
N::AgentLevelUpNotification* LevelUpOf(System::Object* notification) {
    // Two casts are needed because the digest holds a wrapper and the level-up sits inside it.
    // dynamic_cast yields null for a null pointer as well as for a foreign type, so callers need
    // one null test for every mismatch.
    auto* wrapper = dynamic_cast<Tarnwick::Notifications::PlayRulesNotification*>(notification);
    return wrapper ? dynamic_cast<N::AgentLevelUpNotification*>(wrapper->notification.Get())
                   : nullptr;
}

// Raises the same null-reference error for a null playInfo and for an object of another type. The
// returned reference is borrowed: it stays valid as long as something keeps the play info alive.
PlayRules& RulesOf(const ObjectRef& playInfo) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// The rules read an agent's training level from its first copy and its cap from the rarity's
// table at that level; a state or a reference without them has neither (0, no cap).
std::int32_t TrainingLevelOf(Tarnwick::Game::Model::State::Agents::AgentState* agent) {
    // The order of the tests matters: the list is checked for null before it is counted, and
    // GetTrainingLevel runs once a first copy is known to exist.
    return agent && agent->trainingLevels && agent->trainingLevels->Count() > 0
               ? PlayRules::GetTrainingLevel(agent)
               : 0;
}

// Training levels count from 1, so with a table of 5 caps the levels 1 to 5 pass while 0 and 6 are
// refused. Callers test this before asking the rules for a cap or for the next level's experience.
bool HasCap(Tarnwick::Game::Model::Reference::Agents::AgentRef* agent, std::int32_t training) {
    return agent && agent->rarityRef && agent->rarityRef->trainingLevelsCaps && training >= 1 &&
           training <= agent->rarityRef->trainingLevelsCaps->Count();
}

ferrox::StringRef Decimal(std::int32_t value) {
    return ferrox::NewString(std::to_string(value));
}

// A null text becomes an empty string, so the caller can put the result into a format argument
// without a test of its own.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// A label that is not set on the view is skipped, which lets the Show methods run without checking
// their widgets.
void SetLiteral(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

// "[06FFFF]<label>:[-] <old> [1AFEAD]+<gain>"
ferrox::StringRef StatLine(const char* labelKey, std::int32_t old, std::int32_t delta) {
    // With a label text of "Speed", old 120 and delta 15 the result is "[06FFFF]Speed:[-] 120
    // [1AFEAD]+15". A missing label text leaves that place empty and the numbers still appear. The
    // plus sign is fixed text, and delta is the gain itself, not the new total.
    const ferrox::StringRef label = Localization::Strings::GetString(labelKey);
    return ferrox::NewString("[06FFFF]" + (label ? label->ToUtf8() : std::string()) + ":[-] " +
                             std::to_string(old) + " [1AFEAD]+" + std::to_string(delta));
}

} // namespace

// --- view model

FERROX_DESCRIBE(IAgentLvlUpNotificationViewModel) {
    // Marks the described class abstract, in step with the pure virtual methods of the C++ type.
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentLvlUpNotificationViewModel) {
    // Expands the same field list that declares the members, so the recorded fields cannot drift
    // from the class. A new field goes into the list, not here.
    VORN_AGENTLVLUPNOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
}

// Checks all three inputs before it creates anything, so a failed call leaves no half-filled view
// model. A digest or notification of the wrong type raises the same argument error as a null one.
// The checks must also stay ahead of the moves below, which empty the parameters.
VMRef VM::New(ObjectRef playInfo, ObjectRef digest, ObjectRef notification,
              ferrox::Ref<System::Action<>> onClose) {
    PlayRules& rules = RulesOf(playInfo);
    if (!dynamic_cast<INotificationDigest*>(digest.Get()))
        ferrox::corlib::ThrowArgumentNull("digest");
    N::AgentLevelUpNotification* levelUp = LevelUpOf(notification.Get());
    if (!levelUp)
        ferrox::corlib::ThrowArgumentNull("notification");
    VMRef vm = ferrox::New<VM>();
    // Moving the play info into the field does not disturb the rules reference taken above: the
    // object stays the same and the view model now keeps it alive.
    vm->_playInfo = std::move(playInfo);
    vm->_digest = std::move(digest);
    vm->_notification = std::move(notification);
    vm->_onClose = std::move(onClose);
    // The inner level-up gets its own strong reference, so the Read methods can use it without
    // casting the wrapper again.
    vm->_agentLevelUpNotification = ferrox::Ref<N::AgentLevelUpNotification>(levelUp);
    vm->_agentState = rules.GetAgentState(levelUp->agentId);
    // The agent may have left the player's state. Then the reference and training level are not
    // filled in, and the readers that depend on them fall back to empty text, 0 or false.
    if (vm->_agentState) {
        vm->_agentRef = vm->_agentState->agentRef;
        // This is a snapshot taken at creation. ReadTrainingLevel and ReadLevelMax work from it,
        // while the experience and cap readers count again from the state.
        vm->_trainingLevel = TrainingLevelOf(vm->_agentState.Get());
    }
    return vm;
}

// Defines one accessor per value: it binds the named Read method to a strong reference to this
// view model and passes that delegate to Cache. The computation lives in the Read method, so a
// change to a value belongs there.
#define VORN_LVLUP_VALUE(T_, Name_, Read_)                                                         \
    Readable<T_> VM::Name_() {                                                                     \
        return Cache<T_>(System::Func<T_>::Create<&VM::Read_>(VMRef(this)));                       \
    }
// Each entry gives the value type, the accessor and its reader. The type must agree with both the
// reader's return type and the interface's Readable.
VORN_LVLUP_VALUE(ferrox::StringRef, name, ReadName)
VORN_LVLUP_VALUE(ferrox::StringRef, iconId, ReadIconId)
VORN_LVLUP_VALUE(ferrox::StringRef, backgroundId, ReadBackgroundId)
VORN_LVLUP_VALUE(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_LVLUP_VALUE(std::int32_t, level, ReadLevel)
VORN_LVLUP_VALUE(std::int32_t, levelMax, ReadLevelMax)
VORN_LVLUP_VALUE(std::int32_t, defenseDelta, ReadDefenseDelta)
VORN_LVLUP_VALUE(std::int32_t, offenseDelta, ReadOffenseDelta)
VORN_LVLUP_VALUE(std::int32_t, defenseOld, ReadDefenseOld)
VORN_LVLUP_VALUE(std::int32_t, offenseOld, ReadOffenseOld)
VORN_LVLUP_VALUE(std::int32_t, nextLevelXp, ReadNextLevelXp)
VORN_LVLUP_VALUE(bool, xpLevelCapReached, ReadXpLevelCapReached)
#undef VORN_LVLUP_VALUE

ferrox::StringRef VM::ReadName() {
    // Without an agent reference the name is empty, not null; the two image ids below follow the
    // same rule.
    return _agentRef ? _agentRef->get_name() : ferrox::NewString("");
}

ferrox::StringRef VM::ReadIconId() {
    return _agentRef ? _agentRef->icon : ferrox::NewString("");
}

ferrox::StringRef VM::ReadBackgroundId() {
    return _agentRef ? _agentRef->backgroundImage : ferrox::NewString("");
}

std::int32_t VM::ReadTrainingLevel() {
    return _trainingLevel;
}

// Taken from the notification, not from the agent's current xpLevel, so the dialog shows the level
// that was announced even if the state holds another one. The gains and old values below come from
// the notification for the same reason.
std::int32_t VM::ReadLevel() {
    return _agentLevelUpNotification->newAgentLevel;
}

std::int32_t VM::ReadLevelMax() {
    // Goes through the readable, not the field, so the maximum is worked out from the same
    // training level that the view displays.
    const std::int32_t training = trainingLevel()->get_value();
    // Without a usable cap the result is 0, which ShowLevelMax then writes as "/0".
    return HasCap(_agentRef.Get(), training)
               ? PlayRules::GetAgentMaxXpLevel(_agentRef.Get(), training)
               : 0;
}

std::int32_t VM::ReadDefenseDelta() {
    return _agentLevelUpNotification->defenseDelta;
}

std::int32_t VM::ReadOffenseDelta() {
    return _agentLevelUpNotification->offenseDelta;
}

std::int32_t VM::ReadDefenseOld() {
    return _agentLevelUpNotification->defenseOld;
}

std::int32_t VM::ReadOffenseOld() {
    return _agentLevelUpNotification->offenseOld;
}

// Gives the experience still missing, not the total for the next level. It works from the agent's
// current level and experience, unlike ReadLevel, which uses the announced level.
std::int32_t VM::ReadNextLevelXp() {
    const std::int32_t training = TrainingLevelOf(_agentState.Get());
    // Returning here protects both the state access below and the rules call, which needs a
    // training level inside the cap table.
    if (!_agentState || !HasCap(_agentRef.Get(), training))
        return 0;
    const std::int32_t next =
        RulesOf(_playInfo).GetAgentNextLevelXP(_agentRef.Get(), training, _agentState->xpLevel);
    // With 500 needed and 420 held the result is 80; with 520 held the difference would be -20 and
    // 0 is returned.
    return std::max(0, next - _agentState->xp);
}

bool VM::ReadXpLevelCapReached() {
    // HasCap must come before the rules call. An agent without a cap counts as not at its maximum,
    // so the view takes the experience branch and shows the 0 from ReadNextLevelXp.
    return _agentState && HasCap(_agentState->agentRef.Get(), TrainingLevelOf(_agentState.Get())) &&
           PlayRules::IsAgentAtMaxXpLevel(_agentState.Get());
}

void VM::ClickClose() {
    // Closing the dialog can release the last outside reference to this view model, so this one
    // keeps it alive until the method returns.
    const VMRef keep(this);
    // Marking comes before closing, so the notification is already read when the close action
    // takes the dialog down.
    if (auto* digest = dynamic_cast<INotificationDigest*>(_digest.Get()))
        digest->MarkAsRead(_notification);
    // The local copy holds the action for the length of the call, whatever happens to the field
    // meanwhile. A null action means that the click just marks the notification.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// --- view

FERROX_DESCRIBE(AgentLvlUpNotificationView) {
    // The Show methods are recorded along with the fields. Wire binds them as action targets, so a
    // new Show method should be listed here as well.
    VORN_AGENTLVLUPNOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowTrainingLevel);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowLevelMax);
    FERROX_METHOD(builder, ShowDefense);
    FERROX_METHOD(builder, ShowOffense);
    FERROX_METHOD(builder, ShowNextLevel);
}

// Has to run before Wire, which reads both factories once. Either may be null; the dialog then
// opens without that picture's binding.
void AgentLvlUpNotificationView::Setup(
    ferrox::Ref<Asset::AgentIconBindingFactory> photoBindingFactory,
    ferrox::Ref<Asset::AgentBackgroundBindingFactory> backgroundBindingFactory) {
    _agentPhotoBindingFactory = std::move(photoBindingFactory);
    _agentBackgroundBindingFactory = std::move(backgroundBindingFactory);
}

void AgentLvlUpNotificationView::Wire() {
    using View = AgentLvlUpNotificationView;
    // The view model must be set by now, as it is used below without a null test.
    const ferrox::Ref<IAgentLvlUpNotificationViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    // A picture is bound if the factory exists and returns a binding for this id and texture; a
    // null result is skipped instead of being added.
    if (_agentPhotoBindingFactory)
        if (ObjectRef binding = _agentPhotoBindingFactory->Invoke(vm->iconId().Object(), AgentImage,
                                                                  ferrox::NewString("list_item")))
            AddBinding(binding);
    if (_agentBackgroundBindingFactory)
        if (ObjectRef binding = _agentBackgroundBindingFactory->Invoke(
                vm->backgroundId().Object(), AgentBackgroundImage, ferrox::NewString("list_item")))
            AddBinding(binding);
    using Bindings::ReadableBinding;
    // Each binding joins one readable to one Show method. AddBinding hands it to the base view, so
    // nothing here has to keep or release it.
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowTrainingLevel>(self), vm->trainingLevel()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowLevel>(self), vm->level()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowLevelMax>(self), vm->levelMax()));
    // Old value and gain share one binding because they are written as one line of text. Both are
    // int32, so the compiler would not notice if they were swapped: the order must match
    // ShowDefense.
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&View::ShowDefense>(self),
        vm->defenseOld(), vm->defenseDelta()));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&View::ShowOffense>(self),
        vm->offenseOld(), vm->offenseDelta()));
    // The cap flag comes first, matching ShowNextLevel, which needs both values to choose its
    // text.
    AddBinding(ReadableBinding<bool, std::int32_t>::New(
        System::Action<bool, std::int32_t>::Create<&View::ShowNextLevel>(self),
        vm->xpLevelCapReached(), vm->nextLevelXp()));
    // Close and confirm do the same thing. A button that is not set is skipped, so a layout with
    // just one of them works.
    for (const ferrox::Ref<UIButton>& button : {CloseButton, ConfirmButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button,
                System::Action<>::Create<&IAgentLvlUpNotificationViewModel::ClickClose>(vm)));
}

void AgentLvlUpNotificationView::ShowName(ferrox::StringRef name) {
    // This label is a plain UILabel, so it takes its text directly and has its own null test
    // instead of going through SetLiteral.
    if (NameLabel)
        NameLabel->set_text(Localization::Strings::GetStringFormat(
            "IDS_LEVELED_UP", {Plexa::FormatArg(Upper(name))}));
}

void AgentLvlUpNotificationView::ShowTrainingLevel(std::int32_t value) {
    SetLiteral(TrainingLevelLabel, Decimal(value));
}

void AgentLvlUpNotificationView::ShowLevel(std::int32_t value) {
    SetLiteral(LevelLabel, Decimal(value));
}

void AgentLvlUpNotificationView::ShowLevelMax(std::int32_t value) {
    // A value of 40 becomes "/40". The slash belongs to this label; LevelLabel holds the bare
    // number.
    SetLiteral(LevelMaxLabel, ferrox::NewString("/" + std::to_string(value)));
}

void AgentLvlUpNotificationView::ShowDefense(std::int32_t old, std::int32_t delta) {
    // The caption comes from the IDS_STEALTH string, so the player reads that text beside the
    // defence numbers. ShowOffense does the same with IDS_SPEED.
    SetLiteral(DefenseLabel, StatLine("IDS_STEALTH", old, delta));
}

void AgentLvlUpNotificationView::ShowOffense(std::int32_t old, std::int32_t delta) {
    SetLiteral(OffenseLabel, StatLine("IDS_SPEED", old, delta));
}

void AgentLvlUpNotificationView::ShowNextLevel(bool capReached, std::int32_t xp) {
    // At the cap the experience value is ignored, since no further level can be reached at this
    // training level.
    if (capReached) {
        const ferrox::StringRef cap = Localization::Strings::GetString("IDS_MAXIMUM_LEVEL_REACHED");
        SetLiteral(NextLevelXpLabel,
                   ferrox::NewString("[06FFFF]" + (cap ? cap->ToUtf8() : std::string())));
    } else {
        SetLiteral(NextLevelXpLabel, Localization::Strings::GetStringFormat(
                                         "IDS_NEXT_LEVEL_IN_X_XP", {Plexa::FormatArg(xp)}));
    }
}

// --- registration

namespace {

using MainBar::Notifications::AgentLvlUpNotificationCommand;

// Runs when the dialog state starts, with the event that ShowLevelUp dispatched. The event must
// carry a digest and a level-up notification, or New raises an argument error.
ferrox::Ref<IAgentLvlUpNotificationViewModel>
MakeViewModel(DI::Container* c, ferrox::Ref<EvtShowAgentLvlUpNotification> evt) {
    if (!evt)
        ferrox::corlib::ThrowArgumentNull("evt");
    // The hide command is resolved at the click, not here. The action holds a reference to the
    // container so that it can still do so later.
    auto hide = System::Action<>::Bind(
        CRef(c), [](DI::Container* c) { c->Resolve<Common::HideMainbarDialog>()->Invoke(); });
    // Resolve is used for the play info because the view model cannot be built without it.
    return AgentLvlUpNotificationViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), evt->digest, evt->notification,
        hide);
}

void SetupView(DI::Container* c, ferrox::Ref<AgentLvlUpNotificationView> view) {
    // TryResolve lets the dialog work in a container without the image factories; the view accepts
    // null for both.
    view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                c->TryResolve<Asset::AgentBackgroundBindingFactory>());
}

// Opens the dialog. A level-up whose agent the player no longer holds has nothing to show: it
// is marked read at once, so that it does not stay pending before every later banner.
void ShowLevelUp(DI::Container* c, ObjectRef digest, ObjectRef notification) {
    N::AgentLevelUpNotification* levelUp = LevelUpOf(notification.Get());
    const auto info = c->TryResolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    // These conditions are tested before the event is sent, so an unsuitable notification opens no
    // dialog and does not reach the checks in New.
    if (!levelUp || !rules || !rules->GetAgentState(levelUp->agentId)) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(levelUp ? "AgentLvlUpNotification: agent " +
                                            std::to_string(levelUp->agentId) +
                                            " is no longer held; its level-up is marked read"
                                      : std::string("AgentLvlUpNotification: not a level-up; "
                                                    "marked read"))
                .Get());
        // A null or foreign digest fails the cast, and the method then ends with just the warning
        // logged.
        if (auto* face = dynamic_cast<INotificationDigest*>(digest.Get()))
            face->MarkAsRead(notification);
        return;
    }
    ferrox::Ref<EvtShowAgentLvlUpNotification> evt = ferrox::New<EvtShowAgentLvlUpNotification>();
    // The references are moved into the event at this point because the branch above still needs
    // them.
    evt->digest = std::move(digest);
    evt->notification = std::move(notification);
    Common::Dispatch(CRef(c), evt);
}

} // namespace

void AgentLvlUpNotificationRegistrationSteps::Register(const CRef& container) {
    // Registers a factory that binds ShowLevelUp to the container, so the command's caller passes
    // just the digest and the notification.
    container->Register<AgentLvlUpNotificationCommand>(
        [](CRef c) { return AgentLvlUpNotificationCommand::Bind(c, &ShowLevelUp); });
    // Two steps are nested here: the outer function builds the factory, and the inner one creates
    // a dialog state each time that factory is invoked. MakeViewModel and SetupView are bound to
    // the same container.
    container->Register<AgentLvlUpNotificationUIStateFactory>([](CRef c) {
        return AgentLvlUpNotificationUIStateFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            return Tools::CreateDialogStartableUIState<IAgentLvlUpNotificationViewModel,
                                                       AgentLvlUpNotificationView,
                                                       EvtShowAgentLvlUpNotification>(
                CRef(c), ferrox::NewString(kAgentLvlUpPrefab),
                Tools::StartedFactory<IAgentLvlUpNotificationViewModel,
                                      EvtShowAgentLvlUpNotification>::Bind(CRef(c), &MakeViewModel),
                Tools::ViewSetup<AgentLvlUpNotificationView>::Bind(CRef(c), &SetupView));
        });
    });
}

FERROX_DESCRIBE(AgentLvlUpNotificationRegistration) {
    // The interface and the default-registrator attribute are recorded in the class description,
    // in addition to the C++ base class.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AgentLvlUpNotificationRegistration::Register(DI::Container* container) {
    // The steps take a counted reference, so the raw pointer is wrapped for the length of the
    // call.
    AgentLvlUpNotificationRegistrationSteps::Register(CRef(container));
}

void RegisterAgentLvlUpNotificationClasses(ferrox::Image& image) {
    // The abstract view model comes before the class derived from it; keep a base ahead of its
    // subclasses when adding entries. The registration class goes into a namespace of its own.
    ferrox::RegisterClass<IAgentLvlUpNotificationViewModel>(image, kAgentLvlUpNamespace);
    ferrox::RegisterClass<AgentLvlUpNotificationViewModel>(image, kAgentLvlUpNamespace);
    ferrox::RegisterClass<AgentLvlUpNotificationView>(image, kAgentLvlUpNamespace);
    ferrox::RegisterClass<AgentLvlUpNotificationRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentLvlUpNotification

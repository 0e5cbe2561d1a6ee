/*
 * Backs the notice that a structure's upgrade has started or finished, and the two container
 * delegates that show and hide it. Calling the show delegate packs the structure, the event type
 * and a continuation into an event and dispatches it; the hide delegate dispatches an event
 * without data. The view model offers name, icon and event type as cached readables and takes
 * every closing through Close, which acts once. Close runs its two callbacks first and then tells
 * a matching tutorial exclusion that the screen is gone.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeNotification.h"

#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using NoticeRef = ferrox::Ref<StructureUpgradeNotificationViewModel>;
using CRef = ferrox::Ref<DI::Container>;

// Anything other than Started gets the finished caption, so a further event type would need its
// own case here.
const char* UpgradeNotificationCaptionKey(EventType eventType) {
    return eventType == EventType::Started ? "IDS_INITIATED_UPGRADE_OF" : "IDS_FINISHED_UPGRADE_OF";
}

// The references are moved in without checks. close and onClose may be null, as Close tests each
// before calling it.
NoticeRef StructureUpgradeNotificationViewModel::New(StructureStateRef structure,
                                                     EventType eventType,
                                                     ferrox::Ref<System::Action<>> close,
                                                     ferrox::Ref<System::Action<>> onClose,
                                                     ferrox::Ref<System::Object> exclusions) {
    NoticeRef vm = ferrox::New<StructureUpgradeNotificationViewModel>();
    vm->_structure = std::move(structure);
    vm->_eventType = eventType;
    vm->_close = std::move(close);
    vm->_onClose = std::move(onClose);
    vm->_exclusions = std::move(exclusions);
    return vm;
}

// A missing structure, kind or name each ends in an empty string, so a bound label never receives
// null.
ferrox::StringRef StructureUpgradeNotificationViewModel::ReadStructureName() {
    auto kind = _structure ? _structure->structureRef : nullptr;
    auto name = kind ? kind->get_name() : nullptr;
    return name ? name : ferrox::NewString("");
}
// The same fallback applies to the icon: a kind without a listIcon gives an empty string, not
// null.
ferrox::StringRef StructureUpgradeNotificationViewModel::ReadStructureIcon() {
    auto kind = _structure ? _structure->structureRef : nullptr;
    return kind && kind->listIcon ? kind->listIcon : ferrox::NewString("");
}

// The getter is bound to a NoticeRef of this object, not to a bare pointer, so the delegate has a
// counted target; the two readables below do the same.
Readable<EventType> StructureUpgradeNotificationViewModel::eventType() {
    return Cache<EventType>(
        System::Func<EventType>::Create<&StructureUpgradeNotificationViewModel::ReadEventType>(
            NoticeRef(this)));
}
Readable<ferrox::StringRef> StructureUpgradeNotificationViewModel::structureName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<
            &StructureUpgradeNotificationViewModel::ReadStructureName>(NoticeRef(this)));
}
Readable<ferrox::StringRef> StructureUpgradeNotificationViewModel::structureIcon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<
            &StructureUpgradeNotificationViewModel::ReadStructureIcon>(NoticeRef(this)));
}

void StructureUpgradeNotificationViewModel::Close() {
    // A callback may drop the last outside reference to this view model; keep holds it until the
    // members used further down have been read.
    NoticeRef keep(this);
    // The button, the animation's end and both timers all close: the continuation (which may
    // close the upgrade screen too) runs for the first only.
    if (_closed)
        return;
    // Set before the callbacks run: if _close leads back into Close, the inner call returns at
    // once and _onClose still runs only once.
    _closed = true;
    if (_close)
        _close->Invoke();
    if (_onClose)
        _onClose->Invoke();
    // Without play rules, or without an exclusion for this very screen, nothing is reported and
    // the notice is closed all the same.
    if (auto* rules = PlayRulesOf(_exclusions.Get()))
        if (auto gone = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
                [](const Ex::UI_OnScreenDestroyed& e) {
                    return e.screen == UIScreen::WarehouseUpgradeComplete;
                }))
            if (gone->onDestroyed)
                gone->onDestroyed->Invoke(UIScreen::WarehouseUpgradeComplete);
}

void StructureUpgradeRegistration::Register(DI::Container* container) {
    // Bind ties the delegate to the container, so callers pass just the structure, type and
    // continuation and need not know about events.
    container->Register<ShowStructureUpgradeNotification>([](CRef c) {
        return ShowStructureUpgradeNotification::Bind(
            c, [](DI::Container* c, StructureStateRef structure, EventType type,
                  ferrox::Ref<System::Action<>> onClose) {
                auto evt = ferrox::New<EvtShowStructureUpgradeNotification>();
                evt->structure = std::move(structure);
                evt->eventType = type;
                evt->onClose = std::move(onClose);
                Common::Dispatch(CRef(c), std::move(evt));
            });
    });
    container->Register<HideUpgradeNotification>([](CRef c) {
        return HideUpgradeNotification::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtHideUpgradeNotification>());
        });
    });
    RegisterStructureUpgradeState(container);
}

// The field macro is expanded again here, with FERROX_RECORD_FIELD as F, so the class description
// follows the declared members.
FERROX_DESCRIBE(EvtShowStructureUpgradeNotification){
    VORN_EVTSHOWSTRUCTUREUPGRADENOTIFICATION_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtHideUpgradeNotification) {}
FERROX_DESCRIBE(IStructureUpgradeNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(StructureUpgradeNotificationViewModel) {
    VORN_STRUCTUREUPGRADENOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
// The interface and the attribute mark the class as a default registrator, which lets it be
// recognised by its description.
FERROX_DESCRIBE(StructureUpgradeRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void RegisterStructureUpgradeNotificationClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<EvtShowStructureUpgradeNotification>(image, ns);
    ferrox::RegisterClass<EvtHideUpgradeNotification>(image, ns);
    ferrox::RegisterClass<IStructureUpgradeNotificationViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradeNotificationViewModel>(image, ns);
    ferrox::RegisterClass<StructureUpgradeRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion

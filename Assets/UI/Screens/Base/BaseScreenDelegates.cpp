/*
 * Turns UI delegate calls into events sent through a DI container, and supplies the runtime type
 * descriptions those delegates and events need. Each Dispatching function binds a container to a
 * callback; when the delegate is invoked, the callback allocates an event, copies its arguments
 * into the fields and hands the event to Common::Dispatch. The delegates therefore hold no screen
 * logic, and what happens next depends on whoever handles the event in that container.
 * RegisterBaseScreenDelegateClasses then adds the described types, plus the enums, to a ferrox
 * image under their namespace strings.
 */
#include "UI/Screens/Base/BaseScreenDelegates.h"

#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Base/BaseScreenDispatch.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game {

namespace {
using CRef = ferrox::Ref<DI::Container>;
} // namespace

namespace Craft::CraftNotification {
// Defaulted here rather than in the class body, so the code that builds and destroys the event's
// members is generated in this file, where the reference and record headers are included.
EvtShowCraftNotification::EvtShowCraftNotification() = default;
EvtShowCraftNotification::~EvtShowCraftNotification() = default;
// The field-list macro is expanded with FERROX_RECORD_FIELD, so the description follows that list
// and a field added there is picked up without an edit here. The closing brace ends the event's
// description; the delegate macro after it on the same line is a separate one.
FERROX_DESCRIBE(EvtShowCraftNotification){VORN_EVTSHOWCRAFTNOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(CraftNotificationUIStateFactory)
} // namespace Craft::CraftNotification

namespace Craft::AssemblyDetails {
VORN_DESCRIBE_SHELL_DELEGATE(AssemblyDetailsUIStateFactory)
} // namespace Craft::AssemblyDetails

namespace Facilities::UpgradeNotification {
EvtShowUpgradeNotification::EvtShowUpgradeNotification() = default;
EvtShowUpgradeNotification::~EvtShowUpgradeNotification() = default;
FERROX_DESCRIBE(EvtShowUpgradeNotification){VORN_EVTSHOWUPGRADENOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(UpgradeNotificationUIStateFactory)
} // namespace Facilities::UpgradeNotification

namespace Facilities::Details {
// The body is empty because this event records no fields: its type alone carries the message.
FERROX_DESCRIBE(EvtHideUpgradeNotification) {}
VORN_DESCRIBE_SHELL_DELEGATE(FacilityDetailsUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowUpgradeNotification)
VORN_DESCRIBE_SHELL_DELEGATE(HideUpgradeNotification)

ferrox::Ref<ShowUpgradeNotification> DispatchingShowUpgradeNotification(CRef c) {
    // The lambda captures nothing. Its own c hides the outer one and is the raw container pointer
    // passed in at invocation, which is why it is wrapped in a CRef again before dispatch.
    return ShowUpgradeNotification::Bind(
        c, [](DI::Container* c, FacilityStateRef facility, EventType type, OperationType op) {
            auto evt = ferrox::New<UpgradeNotification::EvtShowUpgradeNotification>();
            // The parameter is already this callback's own reference, so moving it passes that
            // reference on to the event instead of taking another.
            evt->facility = std::move(facility);
            evt->eventType = type;
            evt->operation = op;
            // Dispatch comes last because evt is given away here: all fields must be set
            // beforehand, and evt must not be used afterwards.
            Common::Dispatch(CRef(c), std::move(evt));
        });
}

ferrox::Ref<HideUpgradeNotification> DispatchingHideUpgradeNotification(CRef c) {
    // Takes no arguments beyond the container, so each invocation simply sends a fresh, field-less
    // event.
    return HideUpgradeNotification::Bind(c, [](DI::Container* c) {
        Common::Dispatch(CRef(c), ferrox::New<EvtHideUpgradeNotification>());
    });
}
} // namespace Facilities::Details

namespace Gear {
EvtShowGearDetails::EvtShowGearDetails() = default;
EvtShowGearDetails::~EvtShowGearDetails() = default;
FERROX_DESCRIBE(EvtShowGearDetails){
    VORN_EVTSHOWGEARDETAILS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitToGearShop) {}
VORN_DESCRIBE_SHELL_DELEGATE(ShowGearPurchase)
VORN_DESCRIBE_SHELL_DELEGATE(ExitToGearShop)

ferrox::Ref<ShowGearPurchase> DispatchingShowGearPurchase(CRef c) {
    return ShowGearPurchase::Bind(c, [](DI::Container* c, GearRefRef gear) {
        // The delegate and event names differ: invoking ShowGearPurchase sends EvtShowGearDetails,
        // so a handler has to listen for the latter.
        auto evt = ferrox::New<EvtShowGearDetails>();
        evt->gear = std::move(gear);
        Common::Dispatch(CRef(c), std::move(evt));
    });
}

ferrox::Ref<ExitToGearShop> DispatchingExitToGearShop(CRef c) {
    return ExitToGearShop::Bind(
        c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<EvtExitToGearShop>()); });
}
} // namespace Gear

namespace Gear::PurchaseNotification {
EvtShowPurchaseNotification::EvtShowPurchaseNotification() = default;
EvtShowPurchaseNotification::~EvtShowPurchaseNotification() = default;
FERROX_DESCRIBE(EvtShowPurchaseNotification){VORN_EVTSHOWPURCHASENOTIFICATION_FIELDS(
    FERROX_RECORD_FIELD)} VORN_DESCRIBE_SHELL_DELEGATE(PurchaseNotificationUIStateFactory)
} // namespace Gear::PurchaseNotification

namespace Gear::Details {
EvtShowPurchaseStartedNotification::EvtShowPurchaseStartedNotification() = default;
EvtShowPurchaseStartedNotification::~EvtShowPurchaseStartedNotification() = default;
EvtShowPurchaseFinishedNotification::EvtShowPurchaseFinishedNotification() = default;
EvtShowPurchaseFinishedNotification::~EvtShowPurchaseFinishedNotification() = default;
// Both stage events expand the same field list, which keeps their fields identical.
// StageDispatcher relies on this to fill either one with the same code.
FERROX_DESCRIBE(EvtShowPurchaseStartedNotification){VORN_EVTSHOWPURCHASESTAGE_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtShowPurchaseFinishedNotification){
    VORN_EVTSHOWPURCHASESTAGE_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromPurchaseNotification) {}
VORN_DESCRIBE_SHELL_DELEGATE(GearDetailsUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowPurchaseStartedNotification)
VORN_DESCRIBE_SHELL_DELEGATE(ShowPurchaseFinishedNotification)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromPurchaseNotification)

namespace {
// Shared body for the two purchase-stage delegates. D is the delegate type to bind and E the event
// to send; E must have gearRef, gearCount and eventType, and D must accept a callback taking gear,
// type and count in that order. Invoking the started delegate with a count of 3, for example,
// sends an EvtShowPurchaseStartedNotification whose gearCount is 3.
template <class D, class E> ferrox::Ref<D> StageDispatcher(CRef c) {
    return D::Bind(c, [](DI::Container* c, GearRefRef gear, EventType type, std::int32_t count) {
        auto evt = ferrox::New<E>();
        evt->gearRef = std::move(gear);
        evt->gearCount = count;
        evt->eventType = type;
        Common::Dispatch(CRef(c), std::move(evt));
    });
}
} // namespace

// The delegate and event types must be paired by stage here, since the template would accept a
// started delegate with a finished event without complaint.
ferrox::Ref<ShowPurchaseStartedNotification> DispatchingShowPurchaseStartedNotification(CRef c) {
    return StageDispatcher<ShowPurchaseStartedNotification, EvtShowPurchaseStartedNotification>(
        std::move(c));
}

ferrox::Ref<ShowPurchaseFinishedNotification> DispatchingShowPurchaseFinishedNotification(CRef c) {
    return StageDispatcher<ShowPurchaseFinishedNotification, EvtShowPurchaseFinishedNotification>(
        std::move(c));
}

ferrox::Ref<ExitFromPurchaseNotification> DispatchingExitFromPurchaseNotification(CRef c) {
    return ExitFromPurchaseNotification::Bind(c, [](DI::Container* c) {
        Common::Dispatch(CRef(c), ferrox::New<EvtExitFromPurchaseNotification>());
    });
}
} // namespace Gear::Details

// Every type described above is registered here, so a new event or delegate needs both a
// description and a line in this function. The second argument must be the constant for the type's
// own namespace: several namespaces reuse simple names such as EventType, and the namespace string
// tells them apart.
void RegisterBaseScreenDelegateClasses(ferrox::Image& image) {
    namespace CN = Craft::CraftNotification;
    namespace UN = Facilities::UpgradeNotification;
    namespace FD = Facilities::Details;
    namespace PN = Gear::PurchaseNotification;
    namespace GD = Gear::Details;
    ferrox::RegisterClass<Craft::AssemblyDetails::AssemblyDetailsUIStateFactory>(
        image, Craft::AssemblyDetails::kAssemblyDetailsNamespace);
    ferrox::RegisterEnum<CN::EventType>(image, CN::kCraftNotificationNamespace);
    ferrox::RegisterClass<CN::EvtShowCraftNotification>(image, CN::kCraftNotificationNamespace);
    ferrox::RegisterClass<CN::CraftNotificationUIStateFactory>(image,
                                                               CN::kCraftNotificationNamespace);
    // Where a namespace registers enums, they come before its classes; keep that grouping when
    // adding entries.
    ferrox::RegisterEnum<UN::EventType>(image, UN::kUpgradeNotificationNamespace);
    ferrox::RegisterEnum<UN::OperationType>(image, UN::kUpgradeNotificationNamespace);
    ferrox::RegisterClass<UN::EvtShowUpgradeNotification>(image, UN::kUpgradeNotificationNamespace);
    ferrox::RegisterClass<UN::UpgradeNotificationUIStateFactory>(image,
                                                                 UN::kUpgradeNotificationNamespace);
    ferrox::RegisterClass<FD::EvtHideUpgradeNotification>(image, FD::kDetailsNamespace);
    ferrox::RegisterClass<FD::FacilityDetailsUIStateFactory>(image, FD::kDetailsNamespace);
    ferrox::RegisterClass<FD::ShowUpgradeNotification>(image, FD::kDetailsNamespace);
    ferrox::RegisterClass<FD::HideUpgradeNotification>(image, FD::kDetailsNamespace);
    ferrox::RegisterEnum<Gear::UIGearClass>(image, Gear::kGearNamespace);
    ferrox::RegisterClass<Gear::EvtShowGearDetails>(image, Gear::kGearNamespace);
    ferrox::RegisterClass<Gear::EvtExitToGearShop>(image, Gear::kGearNamespace);
    ferrox::RegisterClass<Gear::ShowGearPurchase>(image, Gear::kGearNamespace);
    ferrox::RegisterClass<Gear::ExitToGearShop>(image, Gear::kGearNamespace);
    ferrox::RegisterEnum<PN::EventType>(image, PN::kPurchaseNotificationNamespace);
    ferrox::RegisterClass<PN::EvtShowPurchaseNotification>(image,
                                                           PN::kPurchaseNotificationNamespace);
    ferrox::RegisterClass<PN::PurchaseNotificationUIStateFactory>(
        image, PN::kPurchaseNotificationNamespace);
    // The two stage events are separate classes despite their identical fields, so each needs its
    // own registration.
    ferrox::RegisterClass<GD::EvtShowPurchaseStartedNotification>(image, GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::EvtShowPurchaseFinishedNotification>(image,
                                                                   GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::EvtExitFromPurchaseNotification>(image, GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::GearDetailsUIStateFactory>(image, GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::ShowPurchaseStartedNotification>(image, GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::ShowPurchaseFinishedNotification>(image, GD::kGearDetailsNamespace);
    ferrox::RegisterClass<GD::ExitFromPurchaseNotification>(image, GD::kGearDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game

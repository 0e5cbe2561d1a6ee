/*
 * Tells the player that a region is locked and which region to play first to unlock it. The show
 * command packs a globe and a location into an event and dispatches it; the state factory turns
 * that event into a view model and a view. The view model derives its texts from the location and
 * the play info, and the view writes them to its labels. Both buttons lead to Close, which points
 * the globe at the required region and then runs an action that invokes the exit command, which
 * dispatches the exit event. A null required name means that there is nothing to play first, and
 * the view then blanks the related labels.
 */
#include "UI/Shell/Screens/RegionLocked.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// The interface is described with no fields or methods; the code here reaches it through
// dynamic_cast.
FERROX_DESCRIBE(IGlobe) {}

void RegisterGlobeSeamClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IGlobe>(image, "Vorn.Tarnwick.UIIoC.Game.Globe");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe

namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked {

using Tarnwick::Game::Model::Rules::IPlayInfo;
using UIIoC::Common::ViewModels::IBidirectionalValue;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;

namespace {

// Casts the stored object to IPlayInfo on each use. A missing object and one of the wrong type
// raise the same null-reference error.
IPlayInfo& InfoOf(const ObjectRef& info) {
    auto* face = dynamic_cast<IPlayInfo*>(info.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

// A null text becomes an empty string, so callers can join or format the result without a check.
// The invariant culture keeps the capitals independent of the device's language.
std::string UpperText(const ferrox::StringRef& text) {
    if (!text)
        return {};
    return ferrox::ToUtf8(System::Strings::ToUpperInvariant(text.Get()).Get());
}

// Passes a missing location on as a null name, which ShowRequired and ShowGoTo take to mean that
// no region is required.
ferrox::StringRef NameOf(const ferrox::Ref<LocationRef>& location) {
    if (!location)
        return nullptr;
    return location->get_name();
}

ferrox::Ref<IRegionLockedViewModel> MakeViewModel(DI::Container* c,
                                                  ferrox::Ref<EvtShowRegionLocked> evt) {
    // The event's location and globe are read below, so the event itself must exist. Whether those
    // two are present is checked by New.
    if (!evt)
        ferrox::RaiseNullReference();
    // The exit command is resolved when the dialog closes, not when it is built; the action holds
    // only the container until then.
    auto close = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<ExitFromRegionLockedDialogCommand>()->Invoke();
    });
    return RegionLockedViewModel::New(c->Resolve<IPlayInfo>(), evt->location, evt->globe,
                                      std::move(close));
}

} // namespace

// --- RegionLockedViewModel

FERROX_DESCRIBE(EvtShowRegionLocked){
    VORN_EVTSHOWREGIONLOCKED_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromRegionLocked) {
}
VORN_DESCRIBE_SHELL_DELEGATE(RegionLockedUIStateFactory)

FERROX_DESCRIBE(IRegionLockedViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(RegionLockedViewModel) {
    // The header's field list is reused here to record the fields of the view model.
    VORN_REGIONLOCKEDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Checks all four arguments before creating anything. For info and globe the cast is the test, so
// an object of the wrong type is reported as a null argument, and the later casts of these two
// fields can rely on the check.
ferrox::Ref<RegionLockedViewModel> RegionLockedViewModel::New(ObjectRef info,
                                                              ferrox::Ref<LocationRef> location,
                                                              ObjectRef globe,
                                                              ferrox::Ref<System::Action<>> close) {
    if (!dynamic_cast<IPlayInfo*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!location)
        ferrox::corlib::ThrowArgumentNull("location");
    if (!dynamic_cast<Globe::IGlobe*>(globe.Get()))
        ferrox::corlib::ThrowArgumentNull("globe");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    ferrox::Ref<RegionLockedViewModel> vm = ferrox::New<RegionLockedViewModel>();
    // The fields are filled before the subscription below, since a state change makes the texts be
    // read again from them.
    vm->_info = std::move(info);
    vm->_location = std::move(location);
    vm->_globe = std::move(globe);
    vm->_close = std::move(close);
    // The texts are re-read whenever the player's state changes.
    InfoOf(vm->_info).add_OnSomeStateChanged(vm->StateHandler());
    return vm;
}

// Called for both adding and removing, with a new delegate each time, so removal depends on
// delegates matching by target and method.
ferrox::Ref<System::Action<>> RegionLockedViewModel::StateHandler() {
    return System::Action<>::Create<&RegionLockedViewModel::HandleStateChanged>(
        ferrox::Ref<RegionLockedViewModel>(this));
}

void RegionLockedViewModel::OnDestroyed() {
    // Keeps the object alive until the base class has finished, even if removing the handler drops
    // a reference to it.
    ferrox::Ref<RegionLockedViewModel> keep(this);
    // Pairs with the subscription made in New, so state changes stop reaching this object before
    // the base teardown begins.
    if (_info)
        InfoOf(_info).remove_OnSomeStateChanged(StateHandler());
    IRegionLockedViewModel::OnDestroyed();
}

// Only the first required mission counts: with missions A and B listed, the result is the location
// of A. A missing or empty list gives null, which then travels through NameOf to the view as a
// null name.
ferrox::Ref<LocationRef> RegionLockedViewModel::RequiredLocation() {
    const auto& required = _location->reqMissions;
    if (!required || required->Count() < 1)
        return nullptr;
    return InfoOf(_info).GetMissionLocation(required->get_Item(0).Get());
}

ferrox::StringRef RegionLockedViewModel::ReadRegionName() {
    return NameOf(_location);
}

// Looks the location up again on every read instead of storing it, so the name follows the current
// play info.
ferrox::StringRef RegionLockedViewModel::ReadRegionRequiredName() {
    return NameOf(RequiredLocation());
}

// Gives the icon's name, not a picture; Wire hands it to the texture factory together with the
// "Locations/" prefix.
ferrox::StringRef RegionLockedViewModel::ReadImage() {
    return _location->icon;
}

Readable<ferrox::StringRef> RegionLockedViewModel::regionName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&RegionLockedViewModel::ReadRegionName>(
            ferrox::Ref<RegionLockedViewModel>(this)));
}

Readable<ferrox::StringRef> RegionLockedViewModel::regionRequiredName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&RegionLockedViewModel::ReadRegionRequiredName>(
            ferrox::Ref<RegionLockedViewModel>(this)));
}

Readable<ferrox::StringRef> RegionLockedViewModel::image() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&RegionLockedViewModel::ReadImage>(
            ferrox::Ref<RegionLockedViewModel>(this)));
}

// Leaves the globe where it is when the location lists no required mission; with one or more, it
// centres the globe on the first mission's location. The close action runs in both cases.
void RegionLockedViewModel::Close() {
    ferrox::Ref<RegionLockedViewModel> keep(this);
    // The globe turns to the region to play before the dialog goes.
    if (_location->reqMissions && _location->reqMissions->Count() >= 1) {
        // The reference form of the cast would throw on a wrong type, but New has already checked
        // that the globe is an IGlobe.
        ObjectRef center = dynamic_cast<Globe::IGlobe&>(*_globe).get_centerLocation();
        // The centre arrives as a plain object and must be a writable value holding a location
        // reference. If it is not, the error is raised before _close runs and the dialog is not
        // told to go.
        auto* value = dynamic_cast<IBidirectionalValue<ferrox::Ref<LocationRef>>*>(center.Get());
        if (!value)
            ferrox::RaiseNullReference();
        // Uses the same lookup as the required name, so the globe turns to the region that the
        // dialog names.
        value->set_value(RequiredLocation());
    }
    // Last, because the action starts the exit from the dialog; keep holds the view model until it
    // returns.
    _close->Invoke();
}

// --- RegionLockedView

FERROX_DESCRIBE(RegionLockedView) {
    VORN_REGIONLOCKEDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowRegionName);
    FERROX_METHOD(builder, ShowRequired);
    FERROX_METHOD(builder, ShowGoTo);
}

// Needs the texture factory from Setup, which the registration supplies through its view setup
// step; without it, wiring stops with an error before any binding is added.
void RegionLockedView::Wire() {
    const ferrox::Ref<RegionLockedView> self(this);
    const ferrox::Ref<IRegionLockedViewModel> vm = get_viewModel();
    if (!_textureBindingFactory)
        ferrox::RaiseNullReference();
    ObjectRef picture = _textureBindingFactory->Invoke(vm->image().Object(), Image,
                                                       ferrox::NewString("Locations/"));
    // The factory may give no binding, in which case the dialog goes on without one for the
    // picture.
    if (picture)
        AddBinding(std::move(picture));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RegionLockedView::ShowRegionName>(self),
        vm->regionName()));
    // The region name is bound a second time here because this sentence uses both names and must
    // be rewritten when either changes. The order of the readables must match ShowRequired: two
    // strings in the wrong order would still compile.
    AddBinding(ReadableBinding<ferrox::StringRef, ferrox::StringRef>::New(
        System::Action<ferrox::StringRef,
                       ferrox::StringRef>::Create<&RegionLockedView::ShowRequired>(self),
        vm->regionName(), vm->regionRequiredName()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RegionLockedView::ShowGoTo>(self),
        vm->regionRequiredName()));
    // Makes a separate action for each button from the same view model, so the close and cross
    // buttons behave alike, including the turn of the globe.
    const auto close = [](const ferrox::Ref<IRegionLockedViewModel>& vm) {
        return System::Action<>::Create<&IRegionLockedViewModel::Close>(vm);
    };
    AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(CloseButton, close(vm)));
    AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(CrossButton, close(vm)));
}

void RegionLockedView::ShowRegionName(ferrox::StringRef regionName) {
    if (!RegionNameLabel)
        ferrox::RaiseNullReference();
    // A null name shows as an empty label, because UpperText turns null into an empty string.
    RegionNameLabel->set_text(ferrox::NewString(UpperText(regionName)));
}

void RegionLockedView::ShowRequired(ferrox::StringRef regionName, ferrox::StringRef requiredName) {
    if (!RegionRequiredLabel)
        ferrox::RaiseNullReference();
    // Only null counts as nothing required; an empty name would still produce the sentence.
    if (!requiredName) {
        RegionRequiredLabel->set_text(ferrox::NewString(""));
        return;
    }
    // The arguments fill the text in the order of its key: X is the locked region, Y the one to
    // play. Names "North" and "South" are passed as "NORTH" and "SOUTH".
    RegionRequiredLabel->set_text(Localization::Strings::GetStringFormat(
        "IDS_X_IS_NOT_YET_AVAILABLE_COMPLETE_MISSIONS_IN_Y_TO_UNLOCK_IT",
        {UpperText(regionName), UpperText(requiredName)}));
}

void RegionLockedView::ShowGoTo(ferrox::StringRef requiredName) {
    if (!GoToRegionLabel)
        ferrox::RaiseNullReference();
    // Clears the label explicitly, so that a name shown earlier does not stay when the requirement
    // disappears.
    if (!requiredName) {
        GoToRegionLabel->set_text(ferrox::NewString(""));
        return;
    }
    const std::string goTo = ferrox::ToUtf8(Localization::Strings::GetString("IDS_GO_TO").Get());
    // Only the region name is put in capitals and inside the sub tags, on a second line. With "Go
    // to" and "South" the label gets "Go to", a line break and "[sub]SOUTH[/sub]".
    GoToRegionLabel->set_text(
        ferrox::NewString(goTo + "\n[sub]" + UpperText(requiredName) + "[/sub]"));
}

// --- registration

namespace RegionLockedRegistration {

// Registers the two commands that open and close the dialog and the factory that builds its state.
// The commands only dispatch events and do not touch the view or the view model.
void Register(const CRef& c) {
    c->Register<ShowRegionLockedDialogCommand>([](CRef c) {
        return ShowRegionLockedDialogCommand::Bind(c, [](DI::Container* c, ObjectRef globe,
                                                         ObjectRef location) {
            auto evt = ferrox::New<EvtShowRegionLocked>();
            // The location arrives as a plain object, so its class is checked before the
            // static_cast, which does no check of its own. A null location passes here and is
            // rejected later by New, as is a missing or unsuitable globe.
            if (location && !ferrox::IsInstanceOf(location.Get(), ferrox::ClassOf<LocationRef>()))
                ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
            evt->location = ferrox::Ref<LocationRef>(static_cast<LocationRef*>(location.Get()));
            evt->globe = std::move(globe);
            Common::Dispatch(CRef(c), std::move(evt));
        });
    });
    // Invoked by the close action from MakeViewModel; its event carries no data.
    c->Register<ExitFromRegionLockedDialogCommand>([](CRef c) {
        return ExitFromRegionLockedDialogCommand::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromRegionLocked>());
        });
    });
    c->Register<RegionLockedUIStateFactory>([](CRef c) {
        // The close action handed to this factory is left unnamed and unused, because the dialog
        // leaves through the exit command instead.
        return RegionLockedUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>>) -> ObjectRef {
                const CRef container(c);
                auto viewModels =
                    Tools::StartedFactory<IRegionLockedViewModel, EvtShowRegionLocked>::Bind(
                        container, [](DI::Container* c, ferrox::Ref<EvtShowRegionLocked> evt) {
                            return MakeViewModel(c, std::move(evt));
                        });
                // Resolves the texture factory and gives it to the view, which must happen before
                // Wire runs.
                auto setup = Tools::ViewSetup<RegionLockedView>::Bind(
                    container, [](DI::Container* c, ferrox::Ref<RegionLockedView> view) {
                        view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>());
                    });
                return Tools::CreateDialogStartableUIState<IRegionLockedViewModel, RegionLockedView,
                                                           EvtShowRegionLocked>(
                    container, ferrox::NewString(kRegionLockedPrefab), viewModels, setup);
            });
    });
}

} // namespace RegionLockedRegistration

void RegisterRegionLockedClasses(ferrox::Image& image) {
    // Registers the globe interface along with the dialog's own classes, so one call covers both
    // namespaces.
    Globe::RegisterGlobeSeamClasses(image);
    ferrox::RegisterClass<EvtShowRegionLocked>(image, kRegionLockedNamespace);
    ferrox::RegisterClass<EvtExitFromRegionLocked>(image, kRegionLockedNamespace);
    ferrox::RegisterClass<RegionLockedUIStateFactory>(image, kRegionLockedNamespace);
    ferrox::RegisterClass<IRegionLockedViewModel>(image, kRegionLockedNamespace);
    ferrox::RegisterClass<RegionLockedViewModel>(image, kRegionLockedNamespace);
    ferrox::RegisterClass<RegionLockedView>(image, kRegionLockedNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked

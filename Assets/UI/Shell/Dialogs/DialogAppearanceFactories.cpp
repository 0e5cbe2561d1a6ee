/*
 * Builds a dialog's appearance from its game object and registers the factories that do so, with
 * the slots and backgrounds they rely on. A factory call finds or makes the appearance and ties it
 * to a named slot through StackedDialogAppearance; for the shell's own tweened kinds it first
 * hooks input blocking and OnDialogAppearing onto the transitions. A slot in turn opens its
 * background when it fills and closes it when it empties. Slots, heights and durations are
 * resolved by name when a factory runs, so MAIN_BAR_TOP_HEIGHT must be resolvable before a factory
 * that reads it is invoked.
 */
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"

#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Behaviour.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using Dialogs::ITweenedAppearance;
using Dialogs::TransitionEvent;
using Dialogs::TweenedDialogAppearance;
using Dialogs::UpTweenedDialogAppearance;
using UIIoC::Common::Views::Appearances::AnimatedAppearance;
using UIIoC::Common::Views::Appearances::AppearanceRef;
using UIIoC::Common::Views::Appearances::FerroxBehaviourAppearance;
using UIIoC::Common::Views::Appearances::GameObjectAppearance;
using UIIoC::Common::Views::Appearances::IAppearance;
using UIIoC::Common::Views::Appearances::MultiAppearance;
using UIIoC::Common::Views::Appearances::TweenedAppearance;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;

// Each delegate type described here has its RegisterClass line at the end of the file; a new one
// needs both.
VORN_DESCRIBE_SHELL_DELEGATE(SmallDialogAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TweenedStackedDialogAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(UpTweenedStackedDialogAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(UpTweenedStackedSmallDialogAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(EnableScreenCommand)
VORN_DESCRIBE_SHELL_DELEGATE(EnableInputCommand)
VORN_DESCRIBE_SHELL_DELEGATE(EnableDragEvents)
VORN_DESCRIBE_SHELL_DELEGATE(DisableDragEvents)
VORN_DESCRIBE_SHELL_DELEGATE(OnDialogAppearing)
VORN_DESCRIBE_SHELL_DELEGATE(IsUIStartedDelegate)

namespace {

// The two slot names serve both the registrations in Register and the lookup in Stacked, so the
// two places agree by construction.
const char* const kDialogStackedSlot = "dialogStackedSlot";
const char* const kNoBlurSlot = "dialogStackedSlotNoBlur";
const char* const kMainBarTopHeight = "MAIN_BAR_TOP_HEIGHT";
const char* const kTweenDuration = "DIALOG_TWEEN_DURATION";
// Matched at run time against the class's own namespace and name, so a rename of that class has to
// be repeated here; no compile error would show the mismatch.
const char* const kBlurNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";
const char* const kBlurClass = "BlurUpdater";

// An object without the IAppearance face is refused here with a null reference exception, rather
// than at a later Open or Close.
AppearanceRef AsAppearance(ObjectRef o) {
    auto* face = dynamic_cast<IAppearance*>(o.Get());
    if (!face)
        ferrox::RaiseNullReference();
    // The face points into the object that o holds, so the cast has to come before the move and
    // the reference is handed over together with the pointer.
    return AppearanceRef(std::move(o), face);
}

#define VORN_DIALOGCONTAINERHOOK_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)

// What the slots' background events and the input hooks call; the commands are resolved when
// the event fires.
class DialogContainerHook final : public System::Object {
    FERROX_CLASS(DialogContainerHook, System::Object)
public:
    VORN_DIALOGCONTAINERHOOK_FIELDS(FERROX_DECLARE_FIELD)
    DialogContainerHook() = default;
    // Registered name of the background that Background() resolves. Only MakeSlot sets it; the
    // hooks from AddInputHooks leave it null and bind just the three methods that never read it.
    // The characters are not copied, so they must outlive the hook, as the string literals passed
    // by Register do.
    const char* backgroundName = nullptr;
    void OpenBackground() { Background()->Open(); }
    void CloseBackground() { Background()->Close(); }
    // The argument is the enabled state, not the blocked one: false blocks the input, true gives
    // it back.
    void BlockInput() { _container->Resolve<EnableInputCommand>()->Invoke(false); }
    void ReleaseInput() { _container->Resolve<EnableInputCommand>()->Invoke(true); }
    void DialogAppearing() { _container->Resolve<OnDialogAppearing>()->Invoke(); }

private:
    AppearanceRef Background() {
        return AsAppearance(_container->Resolve<IAppearance>(ferrox::NewString(backgroundName)));
    }
};

FERROX_DESCRIBE(DialogContainerHook) {
    VORN_DIALOGCONTAINERHOOK_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, BlockInput);
    FERROX_METHOD(builder, ReleaseInput);
    FERROX_METHOD(builder, DialogAppearing);
}

// Wraps the raw container pointer in a Ref again, so that the hook holds its own reference until
// the events fire.
ferrox::Ref<DialogContainerHook> Hook(DI::Container* c) {
    ferrox::Ref<DialogContainerHook> hook = ferrox::New<DialogContainerHook>();
    hook->_container = CRef(c);
    return hook;
}

// One hook serves both events, so the background that is closed on emptying carries the same name
// as the one opened on filling.
ObjectRef MakeSlot(CRef c, const char* background) {
    ferrox::Ref<StackedSlot> slot = StackedSlot::New();
    ferrox::Ref<DialogContainerHook> hook = Hook(c.Get());
    hook->backgroundName = background;
    slot->add_onFilled(StackEvent::Create<&DialogContainerHook::OpenBackground>(hook));
    slot->add_onEmpty(StackEvent::Create<&DialogContainerHook::CloseBackground>(hook));
    return slot;
}

// Fetches a component the dialog has to carry. The object and the component are both tested with
// IsAlive, and a failure of either raises, so callers use the result without a check of their own.
template <class T> ferrox::Ref<T> Required(const GoRef& dialog) {
    if (!OndraEngine::IsAlive(dialog))
        ferrox::RaiseNullReference();
    ferrox::Ref<T> found = dialog->GetComponent<T>();
    if (!OndraEngine::IsAlive(found))
        ferrox::RaiseNullReference();
    return found;
}

// Input blocked from every animation start to its finish; each start plays the dialog sound.
void AddInputHooks(DI::Container* c, const ObjectRef& appearance) {
    // The hooks need the ITweenedAppearance face; an appearance without it raises before any
    // handler is added.
    auto* tweened = dynamic_cast<ITweenedAppearance*>(appearance.Get());
    if (!tweened)
        ferrox::RaiseNullReference();
    ferrox::Ref<DialogContainerHook> hook = Hook(c);
    tweened->add_onTransitionStarted(
        TransitionEvent::Create<&DialogContainerHook::BlockInput>(hook));
    // This handler is the only one here that turns the input back on, so a tweened appearance must
    // report a finish for every start it reports.
    tweened->add_onTransitionFinished(
        TransitionEvent::Create<&DialogContainerHook::ReleaseInput>(hook));
    tweened->add_onTransitionStarted(
        TransitionEvent::Create<&DialogContainerHook::DialogAppearing>(hook));
}

// The slot is looked up each time an appearance is made. Dialogs share a stack only because the
// slot registrations are scoped to one instance.
ObjectRef Stacked(DI::Container* c, const ObjectRef& appearance, const char* slot, bool small) {
    return StackedDialogAppearance::New(AsAppearance(appearance),
                                        c->Resolve<IStackedSlot>(ferrox::NewString(slot)), small);
}

ObjectRef HookedAndStacked(DI::Container* c, const ObjectRef& appearance, const char* slot,
                           bool small) {
    // Hooks go onto the inner appearance before it is wrapped: what Stacked returns is the
    // wrapper, not the tweened object whose transitions matter.
    AddInputHooks(c, appearance);
    return Stacked(c, appearance, slot, small);
}

std::int32_t MainBarTop(DI::Container* c) {
    return c->Resolve<std::int32_t>(ferrox::NewString(kMainBarTopHeight));
}

// Read through the container and not from kDialogTweenDuration, so the registration under that
// name decides the duration.
float TweenDuration(DI::Container* c) {
    return c->Resolve<float>(ferrox::NewString(kTweenDuration));
}

// The dialog's up-tweened appearance limited to (top, 0) and timed.
ferrox::Ref<UpTweenedDialogAppearance> UpTweened(DI::Container* c, const GoRef& dialog,
                                                 std::int32_t top) {
    ferrox::Ref<UpTweenedDialogAppearance> a = Required<UpTweenedDialogAppearance>(dialog);
    // With a main bar top of 80 the limits are (80, 0); the fullscreen and small variants pass 0
    // and get (0, 0).
    a->SetVerticalLimits(top, 0);
    a->SetTweenDuration(TweenDuration(c));
    return a;
}

// Make is a template argument, so neither lambda captures anything. The delegate is bound to the
// container handed to the factory lambda, and Make resolves everything from that one. A name lets
// several makers share one delegate type, as "Fullscreen" and "NoBlur" do; a null name registers
// the unnamed default.
template <class F, ObjectRef (*Make)(DI::Container*, GoRef)>
void RegisterFactory(const CRef& c, const char* name = nullptr) {
    auto factory = [](CRef c) {
        return F::Bind(c,
                       [](DI::Container* c, GoRef dialog) { return Make(c, std::move(dialog)); });
    };
    if (name)
        c->Register<F>(ferrox::NewString(name), factory);
    else
        c->Register<F>(factory);
}

ObjectRef Standard(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, DialogAppearanceFactoryRegistration::GetAppearance(CRef(c), dialog),
                            kDialogStackedSlot, false);
}

// Differs from Standard only in the small flag, which is passed through to
// StackedDialogAppearance.
ObjectRef Small(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, DialogAppearanceFactoryRegistration::GetAppearance(CRef(c), dialog),
                            kDialogStackedSlot, true);
}

ObjectRef FullscreenStandard(DI::Container* c, GoRef dialog) {
    ObjectRef appearance = DialogAppearanceFactoryRegistration::GetAppearance(CRef(c), dialog);
    // GetAppearance has already limited an up-tweened appearance to the main bar, say (80, 0);
    // this replaces the limits with (0, 0). An appearance of another type keeps its own. It has to
    // happen before the wrapping, while the object can still be cast.
    if (auto* up = dynamic_cast<UpTweenedDialogAppearance*>(appearance.Get()))
        up->SetVerticalLimits(0, 0);
    return HookedAndStacked(c, appearance, kDialogStackedSlot, false);
}

// No fallback as in Standard: a dialog without a live TweenedDialogAppearance raises.
ObjectRef TweenedStacked(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, Required<TweenedDialogAppearance>(dialog), kDialogStackedSlot,
                            false);
}

// Asks for the UpTweenedDialogAppearance directly, even on a dialog where GetAppearance would
// prefer a TweenedDialogAppearance.
ObjectRef UpTweenedStacked(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, UpTweened(c, dialog, MainBarTop(c)), kDialogStackedSlot, false);
}

// Same movement as UpTweenedStacked; only the slot differs, and with it the background that opens
// behind the dialog.
ObjectRef UpTweenedNoBlur(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, UpTweened(c, dialog, MainBarTop(c)), kNoBlurSlot, false);
}

// Passes 0 as the top, so MAIN_BAR_TOP_HEIGHT is not read on this path.
ObjectRef UpTweenedFullscreen(DI::Container* c, GoRef dialog) {
    return HookedAndStacked(c, UpTweened(c, dialog, 0), kDialogStackedSlot, false);
}

// These appearances do not bring their dialog forward as it opens (the shell's tweened ones
// do): it is brought forward as its appearance is made, so it draws over the screen and the
// dialogs already open, and the click blocker goes under it.
GoRef Forward(GoRef dialog) {
    // A dialog that is not alive is passed on as it came; the makers that go on to Required refuse
    // it there.
    if (OndraEngine::IsAlive(dialog))
        NGUITools::BringForward(dialog.Get());
    return dialog;
}

// Uses Stacked and not HookedAndStacked, as do the two makers below: their appearances get no
// input blocking and raise no OnDialogAppearing.
ObjectRef GameObjectStacked(DI::Container* c, GoRef dialog) {
    return Stacked(c, GameObjectAppearance::New(Forward(std::move(dialog))), kDialogStackedSlot,
                   false);
}

ObjectRef FrameworkTweenedStacked(DI::Container* c, GoRef dialog) {
    return Stacked(c, Required<TweenedAppearance>(Forward(std::move(dialog))), kDialogStackedSlot,
                   false);
}

ObjectRef AnimatedStacked(DI::Container* c, GoRef dialog) {
    return Stacked(c, Required<AnimatedAppearance>(Forward(std::move(dialog))), kDialogStackedSlot,
                   false);
}

// The blur background's behaviour, registered under its own class by the scene layout. The
// class lives with the background above this library, so it is looked up by name.
ferrox::Ref<OndraEngine::Behaviour> ResolveBlurUpdater(DI::Container* c) {
    const ferrox::Class* blurClass = nullptr;
    // The assignment inside the condition is intended: the search stops at the first image that
    // knows the class, and blurClass is null after the loop if none does.
    for (const ferrox::Image* image : ferrox::Images())
        if ((blurClass = ferrox::ClassFromName(image, kBlurNamespace, kBlurClass)))
            break;
    const std::string fullName = std::string(kBlurNamespace) + "." + kBlurClass;
    // The class is known only at run time, so the key is built from it by hand instead of through
    // Resolve<T>. An unknown class yields a null reference and ends in the exception below.
    ferrox::ObjectRef found = blurClass ? c->ResolveImpl({blurClass, {}}) : ferrox::ObjectRef();
    ferrox::Ref<OndraEngine::Behaviour> behaviour(
        dynamic_cast<OndraEngine::Behaviour*>(found.Get()));
    // One exception covers a class that was not found, a resolved object that is no Behaviour, and
    // a behaviour that is no longer alive.
    if (!OndraEngine::IsAlive(behaviour))
        ferrox::Throw<DI::ResolutionException>(fullName);
    return behaviour;
}

} // namespace

namespace DialogAppearanceFactoryRegistration {

ObjectRef GetAppearance(const CRef& c, const GoRef& dialog) {
    if (!OndraEngine::IsAlive(dialog))
        ferrox::RaiseNullReference();
    // The liveness test is the condition, not the mere presence of a reference, so a dead
    // component falls through to the up-tweened one.
    if (ferrox::Ref<TweenedDialogAppearance> tweened =
            dialog->GetComponent<TweenedDialogAppearance>();
        OndraEngine::IsAlive(tweened))
        return tweened;
    // The main bar height is resolved only on this path. A dialog with neither component raises
    // inside UpTweened.
    return UpTweened(c.Get(), dialog, MainBarTop(c.Get()));
}

void Register(const CRef& c) {
    c->Register<float>(ferrox::NewString(kTweenDuration),
                       [](CRef) { return kDialogTweenDuration; });
    RegisterFactory<DialogAppearanceFactory, &Standard>(c);
    RegisterFactory<SmallDialogAppearanceFactory, &Small>(c);
    // Same delegate type as the unnamed registration above; the name alone selects the fullscreen
    // maker.
    RegisterFactory<DialogAppearanceFactory, &FullscreenStandard>(c, "Fullscreen");
    RegisterFactory<PopupAppearanceFactory, &Small>(c);
    RegisterFactory<TweenedStackedDialogAppearanceFactory, &TweenedStacked>(c);
    RegisterFactory<UpTweenedStackedDialogAppearanceFactory, &UpTweenedStacked>(c);
    RegisterFactory<UpTweenedStackedDialogAppearanceFactory, &UpTweenedNoBlur>(c, "NoBlur");
    // Written out because RegisterFactory accepts only makers that take a container and a dialog,
    // and this delegate has a third argument.
    c->Register<UpTweenedStackedSmallDialogAppearanceFactory>([](CRef c) {
        return UpTweenedStackedSmallDialogAppearanceFactory::Bind(
            c, [](DI::Container* c, GoRef dialog, std::int32_t tweenBottom) -> ObjectRef {
                ferrox::Ref<UpTweenedDialogAppearance> a = UpTweened(c, dialog, 0);
                // For a tweenBottom of -300, UpTweened first sets the vertical limits to (0, 0)
                // and the duration, then the tween limits become (-300, 0).
                a->SetTweenLimits(tweenBottom, 0);
                return HookedAndStacked(c, a, kDialogStackedSlot, true);
            });
    });
    RegisterFactory<UpTweenedStackedDialogAppearanceFactory, &UpTweenedFullscreen>(c, "Fullscreen");
    // NamedDialogAppearanceFactory is an alias of a general Func type, so these three are told
    // apart by their names alone.
    RegisterFactory<NamedDialogAppearanceFactory, &GameObjectStacked>(
        c, "GameObjectStackedDialogAppearanceFactory");
    RegisterFactory<NamedDialogAppearanceFactory, &FrameworkTweenedStacked>(
        c, "DialogTweenedAppearanceFactory");
    RegisterFactory<NamedDialogAppearanceFactory, &AnimatedStacked>(
        c, "DialogAnimatedAppearanceFactory");
    // Hierarchy scope matters: every dialog resolves the slot afresh, and with separate instances
    // each would fill and empty a slot of its own, opening and closing the background
    // independently of the others.
    c->Register<IStackedSlot>(ferrox::NewString(kDialogStackedSlot), [](CRef c) {
         return MakeSlot(std::move(c), "dialogBackgroundAppearance");
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<IStackedSlot>(ferrox::NewString(kNoBlurSlot), [](CRef c) {
         return MakeSlot(std::move(c), "clickBlockerAppearance");
     })->Scoped(DI::Scope::Hierarchy);
    c->Register<IAppearance>(
        ferrox::NewString("dialogBackgroundAppearance"), [](CRef c) -> ObjectRef {
            // The group holds the click blocker alone. The blur appearance registered below is
            // separate and is not opened through this one.
            return MultiAppearance::New({AsAppearance(
                c->Resolve<IAppearance>(ferrox::NewString("clickBlockerAppearance")))});
        });
    c->Register<IAppearance>(ferrox::NewString("backgroundBlurAppearance"),
                             [](CRef c) -> ObjectRef {
                                 return FerroxBehaviourAppearance::New(ResolveBlurUpdater(c.Get()));
                             });
}

} // namespace DialogAppearanceFactoryRegistration

// DialogContainerHook is listed although it is local to this file. DialogAppearanceFactory and
// PopupAppearanceFactory are absent because they belong to the registration tools.
void RegisterDialogAppearanceFactoryClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SmallDialogAppearanceFactory>(image, kDialogsNamespace);
    ferrox::RegisterClass<TweenedStackedDialogAppearanceFactory>(image, kDialogsNamespace);
    ferrox::RegisterClass<UpTweenedStackedDialogAppearanceFactory>(image, kDialogsNamespace);
    ferrox::RegisterClass<UpTweenedStackedSmallDialogAppearanceFactory>(image, kDialogsNamespace);
    ferrox::RegisterClass<EnableScreenCommand>(image, kDialogsNamespace);
    ferrox::RegisterClass<EnableInputCommand>(image, kDialogsNamespace);
    ferrox::RegisterClass<EnableDragEvents>(image, kDialogsNamespace);
    ferrox::RegisterClass<DisableDragEvents>(image, kDialogsNamespace);
    ferrox::RegisterClass<OnDialogAppearing>(image, kDialogsNamespace);
    ferrox::RegisterClass<IsUIStartedDelegate>(image, kDialogsNamespace);
    ferrox::RegisterClass<DialogContainerHook>(image, kDialogsNamespace);
    Dialogs::RegisterTweenedDialogClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

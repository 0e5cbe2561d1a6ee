/*
 * Keeps the state behind the four tutorial overlays and exposes it as readable values for views to
 * bind to. Showing an overlay writes plain fields and then signals the change; the readables wrap
 * delegates to private Read methods, so a binding gets the current field. The arrow and the
 * highlight also depend on a timer: New subscribes them, OnDestroyed unsubscribes them, and
 * between the two OnUpdate looks for their marker object by the name that MarkerName builds. The
 * dialog and the text box have no timer and change only when their own methods are called.
 */
#include "UI/Shell/Tutorial/TutorialViewModels.h"

#include "ClientKit/Timer/ITimer.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

using ClientKit::Common::ITimer;
using ClientKit::Common::UpdateHandler;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace {

// A null reference and an object that is not an ITimer both make the cast yield null, so both
// raise the same argument error.
ITimer& TimerOf(const ferrox::Ref<System::Object>& timer) {
    auto* t = dynamic_cast<ITimer*>(timer.Get());
    if (!t)
        ferrox::corlib::ThrowArgumentNull("timer");
    return *t;
}

// The marker object of that name among the active objects of the scene, or null.
GameObjectRef FindMarker(const ferrox::StringRef& name) {
    // A null name counts as no marker and does not reach the scene lookup.
    if (!name)
        return nullptr;
    // A reference can outlive the engine object behind it, so a dead result becomes plain null and
    // callers can test the reference alone.
    GameObjectRef found = OndraEngine::GameObject::Find(name.Get());
    return OndraEngine::IsAlive(found) ? found : nullptr;
}

} // namespace

// A null id adds nothing: FacilityItem without an id gives "FacilityItem_ArrowDummy". The middle
// part is the enumerator's own name, so renaming an enumerator changes which scene object is
// sought.
ferrox::StringRef MarkerName(UIElement element, const ferrox::StringRef& id) {
    std::string name = id ? ferrox::ToUtf8(id.Get()) : std::string();
    name += ferrox::corlib::EnumName(element);
    name += "_ArrowDummy";
    return ferrox::NewString(name);
}

// --- dialog

FERROX_DESCRIBE(ITutorialDialogViewModel) {}

FERROX_DESCRIBE(TutorialDialogViewModel) {
    // The header expands the same field list to declare the members, so a field added to the macro
    // is both declared and recorded here.
    VORN_TUTORIALDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ITutorialDialogViewModel>());
    FERROX_METHOD(builder, Show);
    FERROX_METHOD(builder, Hide);
    FERROX_METHOD(builder, OnClose);
}

using Dialog = TutorialDialogViewModel;

// The delegate is bound to this object and reads _isVisible when evaluated, so the readable holds
// no copy that Show or OnClose would have to refresh. The other getters work the same way.
Readable<bool> Dialog::get_isVisible() {
    return Cache(System::Func<bool>::Create<&Dialog::ReadVisible>(ferrox::Ref<Dialog>(this)));
}
Readable<bool> Dialog::get_isBlockScreen() {
    return Cache(System::Func<bool>::Create<&Dialog::ReadBlockScreen>(ferrox::Ref<Dialog>(this)));
}
Readable<ferrox::StringRef> Dialog::get_text() {
    return Cache(
        System::Func<ferrox::StringRef>::Create<&Dialog::ReadText>(ferrox::Ref<Dialog>(this)));
}
Readable<ferrox::StringRef> Dialog::get_label() {
    return Cache(
        System::Func<ferrox::StringRef>::Create<&Dialog::ReadLabel>(ferrox::Ref<Dialog>(this)));
}
Readable<DialogAgent> Dialog::get_agent() {
    return Cache(System::Func<DialogAgent>::Create<&Dialog::ReadAgent>(ferrox::Ref<Dialog>(this)));
}

// Stores every field before the single signal, so a binding does not see the new text beside the
// old label. Calling it while a dialog is open replaces that dialog's close action without running
// it.
void Dialog::Show(ferrox::StringRef label, ferrox::StringRef text, DialogAgent agent,
                  bool blockScreen, ferrox::Ref<System::Action<>> onClose) {
    _label = std::move(label);
    _text = std::move(text);
    _agent = agent;
    _blockScreen = blockScreen;
    _onClose = std::move(onClose);
    _isVisible = true;
    SignalStuffThatChanged();
}

void Dialog::OnClose() {
    // Holds a reference for the whole call, because the close action may drop the last one
    // elsewhere and the signal still needs this object.
    ferrox::Ref<Dialog> keep(this);
    // Must be cleared before the action runs. If the action calls Show for a second dialog, the
    // flag goes false, then true, and the second dialog stays open; clearing it afterwards would
    // hide that dialog.
    _isVisible = false;
    if (!_onClose) {
        // Hidden all the same; the missing close action is the caller's error.
        SignalStuffThatChanged();
        ferrox::RaiseNullReference();
    }
    // The close action may show the next dialog at once: it runs before the signal.
    ferrox::Ref<System::Action<>> onClose = _onClose;
    // Invoked through the local copy, since a Show inside the action overwrites _onClose while the
    // action is still running.
    onClose->Invoke();
    SignalStuffThatChanged();
}

// --- arrow

FERROX_DESCRIBE(ITutorialArrowViewModel) {}

FERROX_DESCRIBE(TutorialArrowViewModel) {
    VORN_TUTORIALARROWVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ITutorialArrowViewModel>());
    FERROX_METHOD(builder, Show);
    FERROX_METHOD(builder, OnUpdate);
}

using Arrow = TutorialArrowViewModel;

ferrox::Ref<Arrow> Arrow::New(ferrox::Ref<System::Object> timer) {
    // Checked before the view model exists, so a bad timer raises without leaving a half-built
    // object. The reference stays valid after the move below because _timer then holds the same
    // object.
    ITimer& t = TimerOf(timer);
    ferrox::Ref<Arrow> vm = ferrox::New<Arrow>();
    vm->_timer = std::move(timer);
    t.add_OnUpdate(UpdateHandler::Create<&Arrow::OnUpdate>(vm));
    return vm;
}

void Arrow::OnDestroyed() {
    // The handler is built afresh from the same method and target, and it is by these that it
    // matches the one New added. An instance made without New has no timer and skips this.
    if (_timer)
        TimerOf(_timer).remove_OnUpdate(
            UpdateHandler::Create<&Arrow::OnUpdate>(ferrox::Ref<Arrow>(this)));
    BaseViewModel::OnDestroyed();
}

Readable<GameObjectRef> Arrow::get_container() {
    return Cache(
        System::Func<GameObjectRef>::Create<&Arrow::ReadContainer>(ferrox::Ref<Arrow>(this)));
}

// Looks for the marker at once and signals even when none is found, so the arrow leaves the
// previous marker while OnUpdate goes on searching.
void Arrow::Show(UIElement element, ferrox::StringRef id) {
    _currentElement = element;
    if (element == UIElement::None) {
        _container = nullptr;
        SignalStuffThatChanged();
        return;
    }
    ferrox::StringRef name = MarkerName(element, id);
    _container = FindMarker(name);
    SignalStuffThatChanged();
    _name = std::move(name);
}

// Dropping a stale marker comes before the search, so a marker destroyed and recreated under the
// same name is picked up within one update.
void Arrow::OnUpdate() {
    // A marker destroyed, or renamed away from the name sought, no longer counts.
    if (_container && (!OndraEngine::IsAlive(_container) ||
                       !ferrox::corlib::ObjectEquals(_container->get_name().Get(), _name.Get())))
        _container = nullptr;
    // Runs only while an element is wanted and its marker is missing. A marker that is still valid
    // causes no signal here, even if it moves; the arrow's view follows the movement itself.
    if (_currentElement != UIElement::None && !_container) {
        _container = FindMarker(_name);
        SignalStuffThatChanged();
    }
}

// --- highlight

FERROX_DESCRIBE(TutorialBlink){VORN_TUTORIALBLINK_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(ITutorialBlinkViewModel) {}

FERROX_DESCRIBE(TutorialBlinkViewModel) {
    VORN_TUTORIALBLINKVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ITutorialBlinkViewModel>());
    FERROX_METHOD(builder, Show);
    FERROX_METHOD(builder, OnUpdate);
}

using Blink = TutorialBlinkViewModel;

ferrox::Ref<Blink> Blink::New(ferrox::Ref<System::Object> timer) {
    ITimer& t = TimerOf(timer);
    ferrox::Ref<Blink> vm = ferrox::New<Blink>();
    vm->_timer = std::move(timer);
    t.add_OnUpdate(UpdateHandler::Create<&Blink::OnUpdate>(vm));
    return vm;
}

void Blink::OnDestroyed() {
    if (_timer)
        TimerOf(_timer).remove_OnUpdate(
            UpdateHandler::Create<&Blink::OnUpdate>(ferrox::Ref<Blink>(this)));
    BaseViewModel::OnDestroyed();
}

Readable<WidgetRef> Blink::get_target() {
    return Cache(System::Func<WidgetRef>::Create<&Blink::ReadTarget>(ferrox::Ref<Blink>(this)));
}
Readable<Vector2> Blink::get_size() {
    return Cache(System::Func<Vector2>::Create<&Blink::ReadSize>(ferrox::Ref<Blink>(this)));
}
Readable<Vector3> Blink::get_position() {
    return Cache(System::Func<Vector3>::Create<&Blink::ReadPosition>(ferrox::Ref<Blink>(this)));
}

void Blink::Show(UIElement element, ferrox::StringRef id) {
    _currentElement = element;
    // Clearing the target is what hides the highlight; _size and _position keep their last values.
    if (element == UIElement::None) {
        _container = nullptr;
        _target = nullptr;
        SignalStuffThatChanged();
        return;
    }
    // Set before Search, which reads the name from this field, as do the later searches from
    // OnUpdate.
    _name = MarkerName(element, id);
    Search();
}

// Shared by Show and OnUpdate. When no marker is found, the earlier target and measurements stay,
// and the null _container makes the next update search again.
void Blink::Search() {
    _container = FindMarker(_name);
    if (_container) {
        ferrox::Ref<TutorialBlink> blink = _container->GetComponent<TutorialBlink>();
        // A marker without the behaviour keeps the earlier target.
        if (!OndraEngine::IsAlive(blink))
            return;
        _target = blink->target;
        Measure();
    }
    SignalStuffThatChanged();
}

// Does not signal; both callers do so afterwards. With a dead or null target the last size and
// position remain.
void Blink::Measure() {
    if (!OndraEngine::IsAlive(_target))
        return;
    const Vector2 local = _target->get_localSize();
    // A widget of 100 by 40 gives a highlight of 120 by 60.
    _size = Vector2{local.x + 20.0f, local.y + 20.0f};
    _position = _target->get_transform()->get_position();
}

void Blink::OnUpdate() {
    if (_currentElement == UIElement::None)
        return;
    // Losing either the marker or its widget starts a new search. Search measures and signals by
    // itself, hence the return.
    if (!OndraEngine::IsAlive(_container) || !OndraEngine::IsAlive(_target)) {
        Search();
        return;
    }
    // Measured again even when nothing was lost, so the highlight follows a widget that moves or
    // changes size.
    Measure();
    SignalStuffThatChanged();
}

// --- text box

FERROX_DESCRIBE(ITutorialTextboxViewModel) {}

FERROX_DESCRIBE(TutorialTextboxViewModel) {
    VORN_TUTORIALTEXTBOXVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ITutorialTextboxViewModel>());
    FERROX_METHOD(builder, Show);
    FERROX_METHOD(builder, Hide);
}

using Textbox = TutorialTextboxViewModel;

Readable<bool> Textbox::get_isVisible() {
    return Cache(System::Func<bool>::Create<&Textbox::ReadVisible>(ferrox::Ref<Textbox>(this)));
}
Readable<ferrox::StringRef> Textbox::get_text() {
    return Cache(
        System::Func<ferrox::StringRef>::Create<&Textbox::ReadText>(ferrox::Ref<Textbox>(this)));
}
Readable<GameObjectRef> Textbox::get_anchor() {
    return Cache(
        System::Func<GameObjectRef>::Create<&Textbox::ReadAnchor>(ferrox::Ref<Textbox>(this)));
}

void Textbox::Show(ferrox::StringRef text, ferrox::Ref<OndraEngine::GameObject> anchor) {
    _isVisible = true;
    _text = std::move(text);
    _anchor = std::move(anchor);
    SignalStuffThatChanged();
}

// Text and anchor stay stored; only the visibility changes, and the next Show overwrites all
// three.
void Textbox::Hide() {
    _isVisible = false;
    SignalStuffThatChanged();
}

// The interfaces are registered ahead of the view models whose descriptions refer to them through
// ClassOf.
void RegisterTutorialViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ITutorialDialogViewModel>(image, kTutorialNamespace);
    ferrox::RegisterInterface<ITutorialArrowViewModel>(image, kTutorialNamespace);
    ferrox::RegisterInterface<ITutorialBlinkViewModel>(image, kTutorialNamespace);
    ferrox::RegisterInterface<ITutorialTextboxViewModel>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialDialogViewModel>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialArrowViewModel>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialBlink>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialBlinkViewModel>(image, kTutorialNamespace);
    ferrox::RegisterClass<TutorialTextboxViewModel>(image, kTutorialNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial

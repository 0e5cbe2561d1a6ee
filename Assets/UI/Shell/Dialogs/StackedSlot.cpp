/*
 * Keeps dialogs on a stack, decides which of them is on screen, and wraps an ordinary appearance
 * so that it can take part. Opening a wrapped dialog pushes it and closing it pops it; the slot
 * answers with Show and Hide calls, and a finished hide reports back through onHidden. The next
 * dialog is shown only when no hide is running. A small dialog may sit over a large one, while a
 * large one hides what it covers. The count of running hides has to match the recorded watches, or
 * the slot would wait for a hide that never ends.
 */
#include "UI/Shell/Dialogs/StackedSlot.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
using UIIoC::Common::Views::Appearances::AppearanceRef;
using UIIoC::Common::Views::Appearances::IAppearance;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// The stack holds plain objects, so their type is checked at each use. The result is a bare
// reference: the caller must keep the object alive.
IStacked& AsStacked(System::Object* o) {
    auto* s = dynamic_cast<IStacked*>(o);
    if (!s)
        ferrox::RaiseNullReference();
    return *s;
}

[[noreturn]] void RaiseArgumentNull(const char* param, const char* message) {
    ferrox::ExceptionRef e =
        ferrox::CreateException(ferrox::ClassOf<System::ArgumentNullException>(), message);
    static_cast<System::ArgumentNullException*>(e.Get())->m_paramName = ferrox::NewString(param);
    ferrox::Raise(std::move(e));
}

#define VORN_HIDEWATCH_FIELDS(F)                                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::StackedSlot>, _slot,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _entry, ferrox::kFieldPrivate)

// Waits for one entry's hide: a one-shot listener of its onHidden.
class HideWatch final : public System::Object {
    // The watch's identity tells one hide from another: the slot looks up this very object in
    // _hides, so a late or repeated report from a hide already counted is ignored.
    FERROX_CLASS(HideWatch, System::Object)
public:
    VORN_HIDEWATCH_FIELDS(FERROX_DECLARE_FIELD)
    HideWatch() = default;
    void Fire() { _slot->HideFinished(this); }
    // Builds a new delegate on each call, so removing the listener relies on delegates matching by
    // target and method, not by identity.
    ferrox::Ref<StackEvent> Listener() { return StackEvent::Create<&HideWatch::Fire>(Self()); }
    ferrox::Ref<HideWatch> Self() { return ferrox::Ref<HideWatch>(this); }
};

FERROX_DESCRIBE(HideWatch) {
    VORN_HIDEWATCH_FIELDS(FERROX_RECORD_FIELD)
}

// Resets the pushing flag however Push ends.
struct PushingScope {
    bool& flag;
    explicit PushingScope(bool& f) : flag(f) { flag = true; }
    ~PushingScope() { flag = false; }
};

} // namespace

FERROX_DESCRIBE(IStacked) {}
FERROX_DESCRIBE(IStackedSlot) {}

// --- StackedSlot

FERROX_DESCRIBE(StackedSlot) {
    VORN_STACKEDSLOT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IStackedSlot>());
}

ferrox::Ref<StackedSlot> StackedSlot::New() {
    ferrox::Ref<StackedSlot> s = ferrox::New<StackedSlot>();
    s->_stack = ferrox::New<System::Collections::Generic::List<ObjectRef>>();
    s->_hides = ferrox::New<System::Collections::Generic::List<ObjectRef>>();
    return s;
}

void StackedSlot::add_onEmpty(ferrox::Ref<StackEvent> h) {
    Listeners::Add(onEmpty, h);
}
void StackedSlot::remove_onEmpty(ferrox::Ref<StackEvent> h) {
    Listeners::Remove(onEmpty, h);
}
void StackedSlot::add_onFilled(ferrox::Ref<StackEvent> h) {
    Listeners::Add(onFilled, h);
}
void StackedSlot::remove_onFilled(ferrox::Ref<StackEvent> h) {
    Listeners::Remove(onFilled, h);
}

void StackedSlot::Push(ObjectRef stacked) {
    if (!stacked)
        RaiseArgumentNull("stacked", "Pushing null into StackedSlot is illegal");
    // Read before anything changes: an object that is not an IStacked raises here and leaves the
    // stack as it was.
    const bool small = AsStacked(stacked.Get()).get_small();
    {
        // A hide that finishes inside its Hide call must not show anything before the append.
        PushingScope pushing(m_Pushing);
        // A copy, top entry first, so the loops below do not depend on _stack while Hide calls out
        // to other code.
        std::vector<ObjectRef> below;
        for (std::int32_t i = _stack->Count() - 1; i >= 0; --i)
            below.push_back((*_stack)[i]);
        // With a hide already running, a small entry hides nothing more, and a large one hides
        // just the nearest large entry below it.
        if (_hidingStacked > 0) {
            if (!small)
                for (const ObjectRef& entry : below)
                    if (!AsStacked(entry.Get()).get_small()) {
                        StartHiding(entry);
                        break;
                    }
        } else if (!small) {
            // Hides from the top down to the first large entry, which had itself hidden what lay
            // under it. With large A, large B and small C on the stack, pushing large D hides C
            // and B and stops before A.
            for (const ObjectRef& entry : below) {
                StartHiding(entry);
                if (!AsStacked(entry.Get()).get_small())
                    break;
            }
        } else if (!below.empty() && AsStacked(below.front().Get()).get_small()) {
            StartHiding(below.front());
        }
        _stack->Add(stacked);
    }
    // If hides are still running, the last one to finish shows the new top instead.
    if (_hidingStacked == 0)
        ShowTop();
    // Raised on every completed push, not only when the slot was empty before.
    Listeners::Raise(onFilled);
}

void StackedSlot::Pop(ObjectRef stacked) {
    if (!stacked)
        RaiseArgumentNull("stacked", "Popping null from StackedSlot is illegal");
    const std::int32_t n = _stack->Count();
    // Only the top entry of an idle slot slides out. It leaves the stack first, so the end of its
    // hide shows the entry below, or raises onEmpty if there is none.
    if (_hidingStacked == 0 && n > 0 && (*_stack)[n - 1].Get() == stacked.Get()) {
        _stack->RemoveAt(n - 1);
        StartHiding(stacked);
        return;
    }
    // Covers buried entries and any pop during a running hide. Say large B was pushed over large A
    // and A is still hiding: popping B removes it without a slide, and when A's hide ends, A is
    // the top again and is shown. Popping an entry that has already left the stack raises an
    // error.
    RemoveInvisible(stacked);
}

void StackedSlot::StartHiding(const ObjectRef& entry) {
    // The count, the record and the listener all come before Hide, because a hide may finish
    // inside that call. HideFinished would otherwise not find the watch, and the count would never
    // drop back.
    ++_hidingStacked;
    ferrox::Ref<HideWatch> watch = ferrox::New<HideWatch>();
    watch->_slot = ferrox::Ref<StackedSlot>(this);
    watch->_entry = entry;
    _hides->Add(watch);
    IStacked& stacked = AsStacked(entry.Get());
    stacked.add_onHidden(watch->Listener());
    stacked.Hide();
}

void StackedSlot::HideFinished(System::Object* watchObject) {
    const std::int32_t index = _hides->IndexOf(ObjectRef(watchObject));
    if (index < 0)
        return; // its entry was removed meanwhile and its hide already counted
    auto* watch = static_cast<HideWatch*>(watchObject);
    // Removing the watch from the list and its listener from the entry may drop the last other
    // references to it, and it is still used below.
    ferrox::Ref<HideWatch> keep(watch);
    _hides->RemoveAt(index);
    AsStacked(watch->_entry.Get()).remove_onHidden(watch->Listener());
    --_hidingStacked;
    // With two hides running, the first to finish takes the count from 2 to 1 and shows nothing;
    // the second reaches 0 and shows the top.
    if (_hidingStacked == 0 && !m_Pushing)
        ShowTop();
}

StackedSlot::SmallShownSound StackedSlot::s_smallShownSound = &StackedSlot::PlaySmallShownSound;

void StackedSlot::PlaySmallShownSound() {
    if (auto manager = Audio::AudioManager::get_instance())
        manager->PlaySound(ferrox::NewString("PopUpWindow"));
}

// Expects that no hide is running. An empty stack raises onEmpty, so that event comes after the
// last dialog has gone, not when its pop is requested.
void StackedSlot::ShowTop() {
    const std::int32_t n = _stack->Count();
    if (n == 0) {
        Listeners::Raise(onEmpty);
        return;
    }
    ObjectRef top = (*_stack)[n - 1];
    IStacked& stacked = AsStacked(top.Get());
    stacked.Show();
    // The sound plays whenever a small entry is shown, including when it returns after the one
    // above it was popped. A null s_smallShownSound means silence.
    if (stacked.get_small() && s_smallShownSound)
        s_smallShownSound();
}

void StackedSlot::RemoveInvisible(const ObjectRef& entry) {
    const std::int32_t index = _stack->IndexOf(entry);
    if (index < 0)
        ferrox::RaiseArgument("Attempt to pop stacked that is not present in this StackedSlot");
    _stack->RemoveAt(index);
    // An entry taken out while its own hide runs would never report that hide: count it as
    // finished now, so the slot does not stay busy for ever.
    bool countedHide = false;
    for (std::int32_t i = 0; i < _hides->Count(); ++i) {
        auto* watch = static_cast<HideWatch*>((*_hides)[i].Get());
        if (watch->_entry.Get() != entry.Get())
            continue;
        ferrox::Ref<HideWatch> keep(watch);
        _hides->RemoveAt(i);
        // Detached before the entry is told of its removal, so nothing it reports while being
        // destroyed can count this hide twice.
        AsStacked(entry.Get()).remove_onHidden(watch->Listener());
        --_hidingStacked;
        countedHide = true;
        break;
    }
    AsStacked(entry.Get()).NotifyRemovedInvisible();
    // Only a removal that ended the last running hide has to show the top. Otherwise either the
    // screen is already right or a later HideFinished does it.
    if (countedHide && _hidingStacked == 0 && !m_Pushing)
        ShowTop();
}

// --- StackedDialogAppearance

FERROX_DESCRIBE(StackedDialogAppearance) {
    VORN_STACKEDDIALOGAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
    builder.AddInterface(ferrox::ClassOf<IStacked>());
    FERROX_METHOD(builder, RaiseHidden);
    FERROX_METHOD(builder, RaiseOpenedOnce);
    FERROX_METHOD(builder, RaiseClosedOnce);
    FERROX_METHOD(builder, DestroyDecorated);
}

ferrox::Ref<StackedDialogAppearance> StackedDialogAppearance::New(AppearanceRef decorated,
                                                                  ObjectRef slot, bool small) {
    // Checked once here, so Slot() can dereference its cast without a test.
    if (!dynamic_cast<IStackedSlot*>(slot.Get()))
        ferrox::RaiseNullReference();
    ferrox::Ref<StackedDialogAppearance> a = ferrox::New<StackedDialogAppearance>();
    a->_decoratedAppearance = decorated.Object();
    a->_stackedSlot = std::move(slot);
    a->_small = small;
    a->m_Decorated = UIIoC::Common::Views::Appearances::AppearanceFace(decorated.Get());
    // Every completed close of the dialog's own appearance counts as hidden.
    a->m_Decorated->add_onClosed(AppearanceEvent::Create<&StackedDialogAppearance::RaiseHidden>(a));
    return a;
}

IStackedSlot& StackedDialogAppearance::Slot() {
    return *dynamic_cast<IStackedSlot*>(_stackedSlot.Get());
}

void StackedDialogAppearance::add_onHidden(ferrox::Ref<StackEvent> h) {
    Listeners::Add(onHidden, h);
}
void StackedDialogAppearance::remove_onHidden(ferrox::Ref<StackEvent> h) {
    Listeners::Remove(onHidden, h);
}

void StackedDialogAppearance::RaiseHidden() {
    Listeners::Raise(onHidden);
}

// Unsubscribes itself first, so a dialog that is shown again after being covered does not report
// onOpened a second time.
void StackedDialogAppearance::RaiseOpenedOnce() {
    ferrox::Ref<StackedDialogAppearance> self(this);
    m_Decorated->remove_onOpened(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseOpenedOnce>(self));
    Listeners::Raise(onOpened);
}

void StackedDialogAppearance::RaiseClosedOnce() {
    ferrox::Ref<StackedDialogAppearance> self(this);
    m_Decorated->remove_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseClosedOnce>(self));
    Listeners::Raise(onClosed);
}

void StackedDialogAppearance::Open() {
    ferrox::Ref<StackedDialogAppearance> self(this);
    Listeners::Raise(onOpening);
    // Subscribed before the push, since an idle slot may show the dialog within that call. In a
    // busy slot, onOpened comes later, once the running hides are done.
    m_Decorated->add_onOpened(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseOpenedOnce>(self));
    Slot().Push(self);
}

void StackedDialogAppearance::Close() {
    ferrox::Ref<StackedDialogAppearance> self(this);
    Listeners::Raise(onClosing);
    // Subscribed only for a real close. When another dialog merely covers this one, its appearance
    // also closes, but just onHidden is raised.
    m_Decorated->add_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseClosedOnce>(self));
    m_Decorated->add_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::DestroyDecorated>(self));
    Slot().Pop(self);
}

// Removes the handlers before destroying the appearance, so nothing it raises on the way out
// reaches them. Some may not be subscribed at this point, for example RaiseOpenedOnce after a
// normal opening.
void StackedDialogAppearance::DestroyDecoratedAppearance() {
    ferrox::Ref<StackedDialogAppearance> self(this);
    m_Decorated->remove_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseHidden>(self));
    m_Decorated->remove_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::DestroyDecorated>(self));
    m_Decorated->remove_onClosed(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseClosedOnce>(self));
    m_Decorated->remove_onOpened(
        AppearanceEvent::Create<&StackedDialogAppearance::RaiseOpenedOnce>(self));
    m_Decorated->Destroy();
}

void StackedDialogAppearance::Destroy() {
    DestroyDecoratedAppearance();
    Listeners::Raise(onDestroyed);
}

// The slot calls this for an entry taken out without a slide. Its closed handler is removed along
// with the others, so such a dialog ends with onDestroyed and no onClosed.
void StackedDialogAppearance::NotifyRemovedInvisible() {
    DestroyDecoratedAppearance();
    Listeners::Raise(onDestroyed);
}

void RegisterStackedSlotClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IStacked>(image, kDialogsNamespace);
    ferrox::RegisterInterface<IStackedSlot>(image, kDialogsNamespace);
    ferrox::RegisterClass<StackedSlot>(image, kDialogsNamespace);
    ferrox::RegisterClass<StackedDialogAppearance>(image, kDialogsNamespace);
    ferrox::RegisterClass<HideWatch>(image, kDialogsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

/*
 * Holds the parts of the view framework that need no template: destroying a view's object, running
 * scheduled actions, guarding view model changes, and counting frames for delayed calls.
 * FerroxBehaviourView calls the helpers with a plain function and an untyped self pointer. Its
 * assignment runs inside RunGuarded and its wiring inside RunOrUndo, so after a failed wiring the
 * undo runs first and the guard is cleared afterwards. RegisterViewClasses puts the classes into
 * an image.
 */
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Input/InputAdapter.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Framework/Views/OndraUtils.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views {

FERROX_DESCRIBE(DestructibleFerroxBehaviour) {
    builder.AddFlags(ferrox::kClassAbstract);
}

void DestructibleFerroxBehaviour::Destroy(OndraEngine::GameObject* go) {
    ferrox::Ref<OndraEngine::GameObject> object(go);
    if (!OndraEngine::IsAlive(object))
        return;
    ferrox::Ref<DestructibleFerroxBehaviour> view =
        object->GetComponent<DestructibleFerroxBehaviour>();
    if (OndraEngine::IsAlive(view)) {
        view->Destroy();
        // The view's Destroy can end the component itself, so its life is checked again before it
        // is asked. A view that is already gone cannot keep its object.
        if (OndraEngine::IsAlive(view) && view->KeptAfterDestroy())
            return;
    }
    OndraEngine::Object::Destroy(object.Get());
}

namespace {
// Parameters are taken by value because the coroutine outlives the call that made it; its frame
// keeps the view, the delay and the action alive between resumes.
ferrox::corlib::IteratorTask
RunScheduledAction(ferrox::Ref<System::Object> view, void (*done)(System::Object*, std::int64_t),
                   std::int64_t id, ferrox::Ref<OndraEngine::YieldInstruction> delay,
                   std::int32_t delayRepeats, ferrox::Ref<System::Action<>> action) {
    // With delayRepeats 2 it yields for i = 0 and 1 and runs the action on the third resume. With
    // 0 or less it never yields, so the action runs on the first.
    for (std::int32_t i = 0; i < delayRepeats; ++i)
        co_yield ferrox::Ref<System::Object>(delay.Get());
    action->Invoke();
    // Reported after the action, so an action that unwires its view still finds its own id listed.
    // StopScheduled has then emptied the dictionary, and removing the missing id does nothing.
    done(view.Get(), id);
}
} // namespace

ferrox::Ref<System::Object>
detail::ScheduledAction(ferrox::Ref<System::Object> view,
                        void (*done)(System::Object*, std::int64_t), std::int64_t id,
                        ferrox::Ref<OndraEngine::YieldInstruction> delay, std::int32_t delayRepeats,
                        ferrox::Ref<System::Action<>> action) {
    return RunScheduledAction(std::move(view), done, id, std::move(delay), delayRepeats,
                              std::move(action));
}

void detail::RunGuarded(bool& flag, void* self, void (*step)(void*)) {
    // Set without a look at its old value, so the caller must refuse nested use first, as
    // set_viewModel does. The flag's owner must stay alive until the step ends.
    flag = true;
    try {
        step(self);
    } catch (...) {
        // Without this a step that raises would leave the flag set, and set_viewModel would refuse
        // every later assignment.
        flag = false;
        throw;
    }
    flag = false;
}

void detail::RunOrUndo(void* self, void (*attempt)(void*), void (*undo)(void*)) {
    try {
        attempt(self);
    } catch (...) {
        try {
            // Only a script exception from the undo is dropped; one of another type would leave
            // here in place of the attempt's error. Once the inner handler has ended, the plain
            // throw raises the attempt's error again.
            undo(self);
        } catch (const ferrox::ScriptException&) {
        }
        throw;
    }
}

// DelayDelegateCall

FERROX_DESCRIBE(DelayCall) {
    VORN_DELAYCALL_FIELDS(FERROX_RECORD_FIELD)
}

void DelayCall::Step() {
    if (_framesRemaining <= 0)
        return;
    // A FramesDelay of 2 counts 2, 1, 0 and calls in the second step; the test above then holds it
    // at 0 until the next Arm. The temporary reference keeps the delegate alive even if the call
    // replaces the field.
    if (--_framesRemaining == 0 && Call)
        ferrox::Ref<DelegateCall>(Call)->Invoke();
}

FERROX_DESCRIBE(DelayDelegateCall) {
    VORN_DELAYDELEGATECALL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Restart);
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, Update);
}

System::Collections::Generic::List<ferrox::Ref<DelayCall>>& DelayDelegateCall::Items() {
    // Made on first use, so the other methods can use the list without a null test.
    if (!_items)
        _items = System::Collections::Generic::List<ferrox::Ref<DelayCall>>::New();
    return *_items;
}

void DelayDelegateCall::Add(std::int32_t frames, ferrox::Ref<DelegateCall> call) {
    ferrox::Ref<DelayCall> entry = ferrox::New<DelayCall>();
    entry->FramesDelay = frames;
    entry->Call = std::move(call);
    Items().Add(std::move(entry));
}

void DelayDelegateCall::Restart() {
    // Entries still counting are armed again too: one with a delay of 3 and 1 frame left goes back
    // to 3.
    auto& items = Items();
    for (std::int32_t i = 0; i < items.Count(); ++i)
        items[i]->Arm();
}

void DelayDelegateCall::Clear() {
    Items().Clear();
}

void DelayDelegateCall::Update() {
    // A call may destroy this component or drop entries, so the component, the list and the
    // current entry are each held by a local reference.
    ferrox::Ref<DelayDelegateCall> keep(this);
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<DelayCall>>> items(&Items());
    // Count is read again on each pass, so a Clear from inside a call ends the loop. An entry
    // added by a call is reached in this same pass, but does nothing while unarmed.
    for (std::int32_t i = 0; i < items->Count(); ++i)
        ferrox::Ref<DelayCall>((*items)[i])->Step();
}

// Registration

FERROX_DESCRIBE(Bindings::IReadableBinding) {}

void RegisterViewClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Bindings::IReadableBinding>(image, Bindings::kBindingsNamespace);
    ferrox::RegisterClass<Bindings::DisposablesContainer>(image, Bindings::kBindingsNamespace);
    Bindings::RegisterWidgetBindingClasses(image);
    Bindings::RegisterItemVisibilityInterfaces(image);
    Appearances::RegisterAppearanceClasses(image);
    RegisterOndraUtils(image);
    PrefabFactory::RegisterPrefabFactoryClasses(image);
    Pool::RegisterRowPoolClasses(image);
    NguiComponents::RegisterDragEventClasses(image);
    Input::RegisterInputClasses(image);
    // The generic views are not listed here, because each closed type makes its own class record
    // in FerroxMakeClass.
    ferrox::RegisterClass<DestructibleFerroxBehaviour>(image, kViewsNamespace);
    ferrox::RegisterClass<DelayCall>(image, kViewsNamespace);
    ferrox::RegisterClass<DelayDelegateCall>(image, kViewsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views

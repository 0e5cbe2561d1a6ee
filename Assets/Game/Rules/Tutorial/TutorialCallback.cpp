/*
 * Wraps C++ closures as script delegates. Each factory function creates a callback object, stores
 * the closure in one of its four slots and binds a delegate to the method that reads that slot.
 * When the delegate is invoked, the method runs the closure, or does nothing if the slot is empty.
 * Slot and bound method must match, since a method looks at no other slot.
 */
#include "Game/Rules/Tutorial/TutorialCallback.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

FERROX_DESCRIBE(TutorialCallback) {}

// Each call holds the callback and a copy of its closure for the call's duration.
void TutorialCallback::Invoke() {
    ferrox::Ref<TutorialCallback> self(this);
    const auto fn = action;
    if (fn)
        fn();
}
// The screen, element and text variants drop their arguments and share the action slot, so one
// plain closure can serve five delegate signatures.
void TutorialCallback::InvokeScreen(Enums::UIScreen) {
    Invoke();
}
void TutorialCallback::InvokeElement(Enums::UIElement) {
    Invoke();
}
void TutorialCallback::InvokeText(ferrox::StringRef) {
    Invoke();
}
void TutorialCallback::InvokeTwoTexts(ferrox::StringRef, ferrox::StringRef) {
    Invoke();
}
void TutorialCallback::InvokeFlag(bool value) {
    ferrox::Ref<TutorialCallback> self(this);
    const auto fn = flag;
    if (fn)
        fn(value);
}
void TutorialCallback::InvokeObject(ferrox::ObjectRef value) {
    ferrox::Ref<TutorialCallback> self(this);
    const auto fn = object;
    if (fn)
        fn(std::move(value));
}
// Without a predicate the answer is true, so an empty callback accepts any structure.
bool TutorialCallback::Test(ferrox::Ref<Warfare::StructureInfo> info) {
    ferrox::Ref<TutorialCallback> self(this);
    const auto fn = predicate;
    return fn ? fn(std::move(info)) : true;
}

namespace {
// Fills the action slot only. Delegates bound to InvokeFlag, InvokeObject or Test need their own
// slot, so their factories build the callback themselves.
ferrox::Ref<TutorialCallback> Make(std::function<void()> fn) {
    ferrox::Ref<TutorialCallback> callback = ferrox::New<TutorialCallback>();
    callback->action = std::move(fn);
    return callback;
}
} // namespace

ferrox::Ref<System::Action<>> Act(std::function<void()> fn) {
    return System::Action<>::Create<&TutorialCallback::Invoke>(Make(std::move(fn)));
}
ferrox::Ref<System::Action<Enums::UIScreen>> OnScreen(std::function<void()> fn) {
    return System::Action<Enums::UIScreen>::Create<&TutorialCallback::InvokeScreen>(
        Make(std::move(fn)));
}
ferrox::Ref<System::Action<Enums::UIElement>> OnElement(std::function<void()> fn) {
    return System::Action<Enums::UIElement>::Create<&TutorialCallback::InvokeElement>(
        Make(std::move(fn)));
}
ferrox::Ref<System::Action<ferrox::StringRef>> OnText(std::function<void()> fn) {
    return System::Action<ferrox::StringRef>::Create<&TutorialCallback::InvokeText>(
        Make(std::move(fn)));
}
ferrox::Ref<System::Action<ferrox::StringRef, ferrox::StringRef>>
OnTwoTexts(std::function<void()> fn) {
    return System::Action<ferrox::StringRef, ferrox::StringRef>::Create<
        &TutorialCallback::InvokeTwoTexts>(Make(std::move(fn)));
}
// Stores into flag because InvokeFlag never reads action; a closure put there by Make would be
// skipped without any error.
ferrox::Ref<System::Action<bool>> OnFlag(std::function<void(bool)> fn) {
    ferrox::Ref<TutorialCallback> callback = ferrox::New<TutorialCallback>();
    callback->flag = std::move(fn);
    return System::Action<bool>::Create<&TutorialCallback::InvokeFlag>(callback);
}
ferrox::Ref<System::Action<ferrox::ObjectRef>> OnObject(std::function<void(ferrox::ObjectRef)> fn) {
    ferrox::Ref<TutorialCallback> callback = ferrox::New<TutorialCallback>();
    callback->object = std::move(fn);
    return System::Action<ferrox::ObjectRef>::Create<&TutorialCallback::InvokeObject>(callback);
}
ferrox::Ref<System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>>
Predicate(std::function<bool(ferrox::Ref<Warfare::StructureInfo>)> fn) {
    ferrox::Ref<TutorialCallback> callback = ferrox::New<TutorialCallback>();
    callback->predicate = std::move(fn);
    return System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>::Create<&TutorialCallback::Test>(
        callback);
}

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps

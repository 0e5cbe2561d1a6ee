// The callbacks the tutorial's exclusions carry: one script object per callback holding the C++
// closure, with one method per delegate signature the exclusions use. A callback keeps itself
// and its closure alive while it runs, since the step change it starts may drop the exclusion
// that holds it.
#pragma once

#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/corlib/System/Delegate.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps {

class TutorialCallback final : public System::Object {
    FERROX_CLASS(TutorialCallback, System::Object)
public:
    TutorialCallback() = default;
    std::function<void()> action;
    std::function<void(bool)> flag;
    std::function<void(ferrox::ObjectRef)> object;
    std::function<bool(ferrox::Ref<Warfare::StructureInfo>)> predicate;

    void Invoke();
    void InvokeScreen(Enums::UIScreen);
    void InvokeElement(Enums::UIElement);
    void InvokeText(ferrox::StringRef);
    void InvokeTwoTexts(ferrox::StringRef, ferrox::StringRef);
    void InvokeFlag(bool value);
    void InvokeObject(ferrox::ObjectRef value);
    bool Test(ferrox::Ref<Warfare::StructureInfo> info);
};

ferrox::Ref<System::Action<>> Act(std::function<void()> fn);
ferrox::Ref<System::Action<Enums::UIScreen>> OnScreen(std::function<void()> fn);
ferrox::Ref<System::Action<Enums::UIElement>> OnElement(std::function<void()> fn);
ferrox::Ref<System::Action<ferrox::StringRef>> OnText(std::function<void()> fn);
ferrox::Ref<System::Action<ferrox::StringRef, ferrox::StringRef>>
OnTwoTexts(std::function<void()> fn);
ferrox::Ref<System::Action<bool>> OnFlag(std::function<void(bool)> fn);
ferrox::Ref<System::Action<ferrox::ObjectRef>> OnObject(std::function<void(ferrox::ObjectRef)> fn);
ferrox::Ref<System::Func<bool, ferrox::Ref<Warfare::StructureInfo>>>
Predicate(std::function<bool(ferrox::Ref<Warfare::StructureInfo>)> fn);

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Steps

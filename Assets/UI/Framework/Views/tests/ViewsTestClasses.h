// Script classes of the view tests: a view model with one value, views that log their hooks
// (and can be told to fail or re-enter), and a timer view.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

std::vector<std::string>& Log();

class ItemViewModel final : public ViewModels::BaseViewModel {
    FERROX_CLASS(ItemViewModel, ViewModels::BaseViewModel)
public:
    ItemViewModel() = default;
    static ferrox::Ref<ItemViewModel> New(const std::string& name);
    std::string name;
    ferrox::Ref<ViewModels::ValueHolder<std::int32_t>> count;
};

class ItemView final : public FerroxBehaviourView<ItemViewModel> {
    FERROX_CLASS(ItemView, FerroxBehaviourView<ItemViewModel>)
public:
    ItemView() = default;
    void ShowCount(std::int32_t value);
    // What Wire does besides binding.
    enum class OnWire { Bind, Throw, Reassign };
    OnWire onWire = OnWire::Bind;
    bool reassignInUnwire = false;
    using FerroxBehaviourView::AddBinding;
    using FerroxBehaviourView::RemoveBinding;

protected:
    void Wire() override;
    void Unwire() override;
    void OnDestroying() override { Log().push_back("OnDestroying"); }
    void OnDestroyed() override { Log().push_back("OnDestroyed"); }
};

// A disposable that logs its disposal under its name, or raises instead when told to fail.
class NamedDisposable final : public System::Object, public System::IDisposable {
    FERROX_CLASS(NamedDisposable, System::Object)
public:
    NamedDisposable() = default;
    static ferrox::Ref<NamedDisposable> New(const std::string& name, bool fails = false);
    void Dispose() override;
    std::string name;
    bool fails = false;
};

class ClockView final : public FerroxBehaviourTimerView<ItemViewModel> {
    FERROX_CLASS(ClockView, FerroxBehaviourTimerView<ItemViewModel>)
public:
    ClockView() = default;

protected:
    void Wire() override {}
};

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

// A view placed in a scene or a prefab that shows a full-screen blocking layer exactly while
// the shell's "screenBlocker" resource blocker is held. It binds itself when it starts: the
// process-wide container's injection hands it its view model.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "engine-api/Objects/Transform.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::ScreenBlocker {

inline constexpr const char* kScreenBlockerNamespace = "Vorn.Tarnwick.UIIoC.Game.ScreenBlocker";
inline constexpr const char* kScreenBlockerName = "screenBlocker";

class IScreenBlockerViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IScreenBlockerViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IScreenBlockerViewModel() = default;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isBlocked() = 0;
};

#define VORN_SCREENBLOCKERVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _blocker, ferrox::kFieldPrivate)

class ScreenBlockerViewModel final : public IScreenBlockerViewModel {
    FERROX_CLASS(ScreenBlockerViewModel, IScreenBlockerViewModel)
public:
    VORN_SCREENBLOCKERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ScreenBlockerViewModel() = default;
    // blocker: an IResourceBlocker (ArgumentNullException without one).
    static ferrox::Ref<ScreenBlockerViewModel> New(ferrox::Ref<System::Object> blocker);
    UIIoC::Common::ViewModels::ReadableRef<bool> isBlocked() override;
    bool ReadIsBlocked();
    void HandleBlockChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<>> BlockHandler();
};

#define VORN_SCREENBLOCKERVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<OndraEngine::Transform>, VisibilityRoot, ferrox::kFieldPublic)

class ScreenBlockerView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IScreenBlockerViewModel> {
    FERROX_CLASS(ScreenBlockerView,
                 UIIoC::Common::Views::FerroxBehaviourView<IScreenBlockerViewModel>)
public:
    VORN_SCREENBLOCKERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ScreenBlockerView() = default;
    // Asks the process-wide container to inject the view (its view model).
    void Start();
    void ShowBlocked(bool blocked);

protected:
    void Wire() override;
};

namespace ScreenBlockerRegistration {
// IScreenBlockerViewModel over the IResourceBlocker "screenBlocker", and the injection that
// gives a ScreenBlockerView that view model.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace ScreenBlockerRegistration

void RegisterScreenBlockerViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenBlocker

// The start-up screen, the first state of "UINavigation". While the start-up service connects
// and loads, it plays two logo groups (only the second once the logos have been shown in this
// run) and shows a progress figure that never falls: it creeps towards 30 % while the start-up
// operation reports nothing, then follows the operation over the last 70 %. When the logos have
// ended and the client has loaded, it moves "UINavigation" on to the start-up download.
#pragma once

#include "Foundation/DI/Container.h"
#include "Services/Events/GameEvents.h"
#include "Services/Startup/StartupStatus.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Startup {

inline constexpr const char* kStartupNamespace = "Vorn.Tarnwick.UIIoC.Game.Startup";
inline constexpr const char* kStartupPrefab = "Baked/StartupUIRoot";
inline constexpr const char* kStartupOperation = "StartupOperation";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// The view model as the view sees it.
class IStartupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStartupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStartupViewModel() = default;
    virtual Readable<bool> showIntro() = 0;
    virtual Readable<float> progress() = 0;
    virtual Readable<ferrox::StringRef> actionName() = 0;
    virtual Readable<ferrox::StringRef> tip() = 0;
    virtual void NotifyAllLogosShown() = 0;
    virtual void FillTheRestAndClose(ferrox::Ref<System::Action<>> onClosed) = 0;
};

#define VORN_STARTUPVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _startupOperation, ferrox::kFieldPrivate)                       \
    F(float, _progress, ferrox::kFieldPrivate)                                                     \
    F(bool, _restProgressDone, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onLoadingFinished, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupStatus>, _status, ferrox::kFieldPrivate)      \
    F(bool, _opFinished, ferrox::kFieldPrivate)                                                    \
    F(bool, _logosShown, ferrox::kFieldPrivate)                                                    \
    F(float, _actualoperationProgress, ferrox::kFieldPrivate)                                      \
    F(float, _preoperationTime, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Action<>>, _onRestProgressComplete, ferrox::kFieldPrivate)               \
    F(bool, _restProgressActive, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<System::Object>, _showIntro, ferrox::kFieldPrivate)

class StartupViewModel final : public IStartupViewModel {
    FERROX_CLASS(StartupViewModel, IStartupViewModel)
public:
    VORN_STARTUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StartupViewModel() = default;

    // startupOperation: an IOperation (only its progress is read); timer: an ITimer (kept as the
    // view model's timer). Every argument must be given (ArgumentNullException otherwise).
    static ferrox::Ref<StartupViewModel>
    New(ferrox::Ref<System::Object> startupOperation, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Action<>> onLoadingFinished,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents,
        ferrox::Ref<Services::StartupStatus> status);

    Readable<bool> showIntro() override;
    Readable<float> progress() override;
    Readable<ferrox::StringRef> actionName() override;
    Readable<ferrox::StringRef> tip() override;
    void NotifyAllLogosShown() override;
    void FillTheRestAndClose(ferrox::Ref<System::Action<>> onClosed) override;

    void HandleUpdate(float timeDeltaSec);
    void HandleClientLoaded();
    void HandleSomeFinish();

    // The getters behind the cached values.
    float ReadProgress();
    ferrox::StringRef ReadActionName();
    ferrox::StringRef ReadTip();

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<float>> TickHandler();
    ferrox::Ref<System::Action<>> ClientLoadedHandler();
};

#define VORN_STARTUPVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<OndraEngine::Transform>, VisibilityRoot, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UILabel>, ActionLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, PercentageLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, TipLabel, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, FirstGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, SecondGroup, ferrox::kFieldPublic)                     \
    F(bool, _isDestroyed, ferrox::kFieldPrivate)                                                   \
    F(bool, _playAnimation, ferrox::kFieldPrivate)                                                 \
    F(float, _disappearTime, ferrox::kFieldPrivate)                                                \
    F(std::int32_t, _currentGroup, ferrox::kFieldPrivate)

class StartupView final : public UIIoC::Common::Views::FerroxBehaviourView<IStartupViewModel> {
    FERROX_CLASS(StartupView, UIIoC::Common::Views::FerroxBehaviourView<IStartupViewModel>)
public:
    static constexpr std::int32_t GROUPS_COUNT = 2;
    static constexpr float DISAPPEAR_TIME = 2.5f;

    VORN_STARTUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StartupView() : _disappearTime(DISAPPEAR_TIME) {}

    void Update();
    void HandleIntro(bool showIntro);
    void ShowPercentage(float progress);
    void ShowTip(ferrox::StringRef tip);
    void ShowActionName(ferrox::StringRef actionName);

protected:
    void Wire() override;
    void OnDestroyed() override;

private:
    void ShowGroup(std::int32_t group);
};

// The progress figure's text: the standard percent format "P0" of the invariant culture.
ferrox::StringRef FormatPercent(float value);

namespace StartupRegistration {
// StartupUIStateFactory: a new screen state over a new StartupViewModel, its prefab
// "Baked/StartupUIRoot" made at the root of the scene.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace StartupRegistration

void RegisterStartupScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Startup

// The about dialog: the game's version over the settings screen, and a close button. Builds
// with the debug cheats also hold a hidden page, shown after the four invisible buttons are
// pressed in order, with the build's information; every token and identifier on it is masked.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Settings/SettingsDialogSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Flag = UIIoC::Common::ViewModels::ValueHolder<bool>;
using StringTable = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;

// What the debug page shows instead of a token or an identifier.
inline constexpr const char* kMasked = "********";

class IAboutViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAboutViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAboutViewModel() = default;
    virtual Readable<ferrox::StringRef> gameVersion() = 0;
    virtual void Close() = 0;
    virtual void DebugButtonPressed(std::int32_t number) = 0;
    virtual ferrox::Ref<Flag> canShowDebug() = 0;
    virtual Readable<ferrox::StringRef> debugInfo() = 0;
};

#define VORN_ABOUTVIEWMODEL_FIELDS(F)                                                              \
    F(ferrox::Ref<System::Object>, _settings, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _cfg, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::StringTable>,            \
      _abTesting, ferrox::kFieldPrivate)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::About::Flag>, _canShowDebug,    \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _lastDebugButtonPressed, ferrox::kFieldPrivate)

class AboutViewModel final : public IAboutViewModel {
    FERROX_CLASS(AboutViewModel, IAboutViewModel)
public:
    VORN_ABOUTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t DEBUG_BUTTONS_COUNT = 4;
    // Whether this build has the hidden page (the debug cheats).
    static constexpr bool kHasDebugPage =
#ifdef TARNWICK_CHEATS
        true;
#else
        false;
#endif

    AboutViewModel() = default;
    // settings: an ISettings (ArgumentNullException without); close, abTesting (the A/B-test
    // answer) and cfg (the services' ClientConfiguration, for the page's service sections) may
    // be null.
    static ferrox::Ref<AboutViewModel> New(ferrox::Ref<System::Object> settings,
                                           ferrox::Ref<System::Action<>> close,
                                           ferrox::Ref<StringTable> abTesting,
                                           ferrox::Ref<System::Object> cfg = {});

    Readable<ferrox::StringRef> gameVersion() override;
    void Close() override;
    // 1 starts the sequence, the next number continues it, anything else breaks it; 4 at the
    // end shows the page (builds with the debug cheats only).
    void DebugButtonPressed(std::int32_t number) override;
    ferrox::Ref<Flag> canShowDebug() override {
        return _canShowDebug;
    }
    // The page's text; empty without the debug cheats.
    Readable<ferrox::StringRef> debugInfo() override;

    ferrox::StringRef ReadGameVersion();
    ferrox::StringRef ReadDebugInfo();
};

#define VORN_ABOUTVIEW_FIELDS(F)                                                                   \
    F(ferrox::Ref<UILabel>, gameVersion, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, debugInfo, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, debugButton1, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, debugButton2, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, debugButton3, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, debugButton4, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, debugGroup, ferrox::kFieldPublic)

class AboutView final : public UIIoC::Common::Views::FerroxBehaviourView<IAboutViewModel> {
    FERROX_CLASS(AboutView, UIIoC::Common::Views::FerroxBehaviourView<IAboutViewModel>)
public:
    VORN_ABOUTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AboutView() = default;
    // "IDS_GAME_VERSION" with the version in upper case.
    void ShowVersion(ferrox::StringRef version);
    void ShowDebugInfo(ferrox::StringRef text);
    void ShowDebug(bool shown);

protected:
    void Wire() override;
};

namespace AboutRegistration {
// AboutUIStateFactory: the dialog "AboutGameDialog" over a new view model of the container's
// ISettings, the close action and the A/B-test answer "ABTestingResoulution" (when registered).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace AboutRegistration

void RegisterAboutClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::About

// The region download view: first a proposition to download a map region's content with a
// download button, then the download with its percentage, then nothing once the region is
// present. The view model drives the download itself from the frame timer, at a tenth of the
// whole per second, and signals its values when the download starts and when it ends.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::DownloadRegion {

inline constexpr const char* kDownloadRegionNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.DownloadRegion";

enum class BundleState : std::int32_t {
    AbsentLocally = 0,
    BeingDownloaded = 1,
    PresentLocally = 2
};
FERROX_ENUM(BundleState);

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IDownloadRegionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDownloadRegionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDownloadRegionViewModel() = default;
    virtual Readable<ferrox::StringRef> packName() = 0;
    virtual Readable<BundleState> state() = 0;
    virtual Readable<float> progress() = 0;
    virtual void Download() = 0;
    virtual void Close() = 0;
};

#define VORN_DOWNLOADREGIONVIEWMODEL_FIELDS(F)                                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Common::DownloadRegion::BundleState, _state,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(float, _progress, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _packName, ferrox::kFieldPrivate)

class DownloadRegionViewModel final : public IDownloadRegionViewModel {
    FERROX_CLASS(DownloadRegionViewModel, IDownloadRegionViewModel)
public:
    VORN_DOWNLOADREGIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    DownloadRegionViewModel() = default;
    // timer: an ITimer (ArgumentNullException without one); close may be null.
    static ferrox::Ref<DownloadRegionViewModel> New(ferrox::Ref<System::Object> timer,
                                                    ferrox::Ref<System::Action<>> close);

    // The empty text: the view does not show it.
    Readable<ferrox::StringRef> packName() override;
    Readable<BundleState> state() override;
    Readable<float> progress() override;
    void Download() override;
    // Runs the close callback (when given); the state stays as it is.
    void Close() override;

    void HandleTick(float dt);
    BundleState ReadState() { return _state; }
    float ReadProgress() { return _progress; }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<float>> TickHandler();
};

#define VORN_DOWNLOADREGIONVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<OndraEngine::Transform>, PropositionVisibilityGroup, ferrox::kFieldPublic)       \
    F(ferrox::Ref<OndraEngine::Transform>, DownloadingVisibilityGroup, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UILabel>, DescriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, PercentageLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, DownloadButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ReturnToMapButton, ferrox::kFieldPublic)

class DownloadRegionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IDownloadRegionViewModel> {
    FERROX_CLASS(DownloadRegionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IDownloadRegionViewModel>)
public:
    VORN_DOWNLOADREGIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    DownloadRegionView() = default;
    void ShowState(BundleState state);
    void ShowProgress(float progress);

protected:
    void Wire() override;
};

void RegisterDownloadRegionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::DownloadRegion

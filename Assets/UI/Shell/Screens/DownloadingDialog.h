// The downloading dialog: the size of a content download in megabytes and its percentage, with a
// cancel button when cancelling is allowed. It closes itself on the first timer update after the
// download operation has finished, never inside the operation's own status notification. Two
// state factories serve the start-up download (no cancel; closing sets up the background
// download) and the in-game download gate (started by EvtStartDownloadingDialog).
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::DownloadingDialog {

inline constexpr const char* kDownloadingDialogNamespace =
    "Vorn.Tarnwick.UIIoC.Game.DownloadingDialog";
inline constexpr const char* kDownloadingDialogPrefab = "Baked/DownloadingDialog";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IDownloadingDialogViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDownloadingDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDownloadingDialogViewModel() = default;
    virtual void Cancel() = 0;
    virtual Readable<std::int64_t> totalBytes() = 0;
    virtual Readable<std::int32_t> progressPercentage() = 0;
    virtual Readable<bool> canCancel() = 0;
};

#define VORN_DOWNLOADINGDIALOGVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _cancel, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _downloadingOperation, ferrox::kFieldPrivate)                   \
    F(std::int32_t, _shownPercentage, ferrox::kFieldPrivate)

class DownloadingDialogViewModel final : public IDownloadingDialogViewModel {
    FERROX_CLASS(DownloadingDialogViewModel, IDownloadingDialogViewModel)
public:
    VORN_DOWNLOADINGDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    DownloadingDialogViewModel() = default;

    // downloadingOperation: an IOperation; cancel may be null (the dialog cannot be cancelled);
    // timer: an ITimer; settings: an ISettings, whose local settings are loaded. The operation,
    // the close action, the timer and the settings must be given (ArgumentNullException).
    static ferrox::Ref<DownloadingDialogViewModel>
    New(ferrox::Ref<System::Object> downloadingOperation, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> cancel, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> settings);

    void Cancel() override;
    void Close();
    Readable<std::int64_t> totalBytes() override;
    Readable<std::int32_t> progressPercentage() override;
    Readable<bool> canCancel() override;

    void OnTimerUpdate();
    void OnOperationStatusChanged(ClientKit::Operations::OperationStatus status);
    // The getters behind the cached values.
    bool ReadAlways() { return true; }
    std::int32_t ReadPercentage();
    std::int64_t ReadTotalBytes();
    bool ReadCanCancel() { return static_cast<bool>(_cancel); }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<>> UpdateHandler();
    ferrox::Ref<ClientKit::Operations::StatusChangedHandler> StatusHandler();
    // Stops watching the timer and the operation.
    void Detach();
    // Set once the dialog has closed or been cancelled: it answers once, even while its view
    // is still hiding.
    bool m_Answered = false;
};

#define VORN_DOWNLOADINGDIALOGVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<UILabel>, LoadingProgress, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, CancelButton, ferrox::kFieldPublic)

class DownloadingDialogView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IDownloadingDialogViewModel> {
    FERROX_CLASS(DownloadingDialogView,
                 UIIoC::Common::Views::FerroxBehaviourView<IDownloadingDialogViewModel>)
public:
    VORN_DOWNLOADINGDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    DownloadingDialogView() = default;
    void ShowProgress(std::int32_t percentage, std::int64_t totalBytes);
    void ShowCancel(bool canCancel);

protected:
    void Wire() override;
};

// "{0:0.0}MB - {1}%" in the invariant culture: the size in megabytes with one decimal and the
// percentage.
ferrox::StringRef FormatProgress(std::int64_t totalBytes, std::int32_t percentage);

namespace DownloadingDialogRegistration {
// StartupDownloadingDialogUIStateFactory and DownloadingDialogUIStateFactory.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace DownloadingDialogRegistration

void RegisterDownloadingDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::DownloadingDialog

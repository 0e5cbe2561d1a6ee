/*
 * Keeps at most one closed mystery box dialog view so that a later opening can reuse it. Keep
 * deactivates an unbound view and stores it, Take empties the slot and hands the view out without
 * activating it, and Dispose destroys the object of a view still in the slot. Holds asks the
 * engine whether the stored view is alive, so a view destroyed from elsewhere counts as an empty
 * slot.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxKeptDialog.h"

#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

FERROX_DESCRIBE(KeptDialogView) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    VORN_KEPTDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
}

ferrox::Ref<KeptDialogView> KeptDialogView::New() {
    return ferrox::New<KeptDialogView>();
}

ferrox::Ref<MysteryBoxDialogView> KeptDialogView::Take() {
    // The slot is emptied before the liveness test, so a dead view is dropped too and a second
    // Take returns null.
    ferrox::Ref<MysteryBoxDialogView> view = std::move(_view);
    _view = nullptr;
    if (!OndraEngine::IsAlive(view))
        return nullptr;
    // Its next appearances are new: the last ones' listeners go.
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    if (auto up = go->GetComponent<Dialogs::UpTweenedDialogAppearance>())
        up->ForgetListeners();
    if (auto tweened = go->GetComponent<Dialogs::TweenedDialogAppearance>())
        tweened->ForgetListeners();
    ++_reused;
    return view;
}

bool KeptDialogView::Keep(const ferrox::Ref<MysteryBoxDialogView>& view) {
    // The dialog's appearance is destroyed twice on closing (by its state and by its own close).
    if (view.Get() == _view.Get() && Holds())
        return true;
    // A dead view left in the slot does not block keeping: Holds is false for it, and the
    // assignment below replaces it.
    if (!OndraEngine::IsAlive(view) || view->get_viewModel() || Holds())
        return false;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    if (go->get_activeSelf())
        go->SetActive(false);
    _view = view;
    return true;
}

bool KeptDialogView::Holds() const {
    return OndraEngine::IsAlive(_view);
}

void KeptDialogView::Dispose() {
    ferrox::Ref<MysteryBoxDialogView> view = std::move(_view);
    _view = nullptr;
    if (OndraEngine::IsAlive(view))
        OndraEngine::Object::Destroy(view->get_gameObject().Get());
}

void RegisterKeptDialogViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<KeptDialogView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog

// The mystery box dialog's view kept whole between openings: a closed dialog's view, unbound and
// inactive, stays with its rarity groups and their tiles in its table (still bound to the groups'
// view models the keeper of the groups holds), so the next opening binds it again and activates
// it instead of making the prefab and its 65 views anew. Kept for the container's life; its
// disposal destroys the kept view's object.
#pragma once

#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

#define VORN_KEPTDIALOGVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::MysteryBoxDialogView>,  \
      _view, ferrox::kFieldPrivate)                                                                \
    F(std::int32_t, _reused, ferrox::kFieldPrivate)

class KeptDialogView final : public System::Object, public System::IDisposable {
    FERROX_CLASS(KeptDialogView, System::Object)
public:
    VORN_KEPTDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    KeptDialogView() = default;
    static ferrox::Ref<KeptDialogView> New();
    // The kept view, handed out and no longer kept; null when none is kept or it was destroyed
    // meanwhile (a scene change).
    ferrox::Ref<MysteryBoxDialogView> Take();
    // Keeps a live, unbound view: its object deactivated where it is. False (the view left as it
    // is, for its owner to destroy) for a null, destroyed or bound view, or while another live
    // view is kept.
    bool Keep(const ferrox::Ref<MysteryBoxDialogView>& view);
    bool Holds() const;
    // How many times Take handed a kept view out.
    std::int32_t ReusedCount() const { return _reused; }
    // Destroys the kept view's object, its groups and tiles with it.
    void Dispose() override;
};

void RegisterKeptDialogViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog

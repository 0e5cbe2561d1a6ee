// A test host of the post-attack dialog, which no screen of the game opens: it stands for the
// structure attack screen's attack command, and for the soldier the screen asks to attack it
// opens the dialog (a plain attack: the dialog hits at once) on a view made from the dialog's
// prefab. The dialog's close takes the view down; a change of attack closes it and notes the
// soldier (the game would open the attack picker for it).
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {

class PostAttackDialogHost final : public System::Object {
    FERROX_CLASS(PostAttackDialogHost, System::Object)
public:
    // Makes the dialog's view (null when the prefab has none).
    using Spawn = std::function<ferrox::Ref<PostAttackDialog>()>;

    PostAttackDialogHost() = default;
    static ferrox::Ref<PostAttackDialogHost>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen, Spawn spawn);

    // The structure attack screen's attack command over this host.
    ferrox::Ref<AttackCommand> Command();
    // Opens the dialog over `target`; an open dialog is closed first.
    void Open(SoldierInfoRef target, ferrox::Ref<OnAttackDelegate> onAttack);
    // Unbinds the open dialog and destroys its object (when `destroysViews`); nothing when none
    // is open.
    void CloseDialog();

    // False when the views are someone else's to destroy (a picture's shown instance).
    bool destroysViews = true;
    ferrox::Ref<PostAttackDialog> view;
    ferrox::Ref<PostAttackDialogModel> model;
    // "open <id>", "closed", "change attack on <id>", in order.
    std::vector<std::string> calls;

private:
    void HandleChangeAttack(SoldierInfoRef soldier, ferrox::Ref<System::Action<>> closeDialog);

    ferrox::Ref<System::Object> _playInfo;
    ferrox::Ref<System::Object> _warfareDigest;
    ferrox::Ref<Common::EnableScreenCommand> _enableScreen;
    Spawn _spawn;
};

void RegisterPostAttackDialogHost(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests

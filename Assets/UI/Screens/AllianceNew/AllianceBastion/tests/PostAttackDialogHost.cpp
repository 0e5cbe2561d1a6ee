/*
 * Runs one dialog at a time and records each step as text in `calls`. A soldier reaches Open
 * through the attack command; Open closes the old dialog, asks the spawn function for a view and
 * binds a new model to it. The model's two actions lead back here, to CloseDialog and
 * HandleChangeAttack, so `view` and `model` must be set before the model is bound.
 */
#include "PostAttackDialogHost.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests {

namespace {
std::string IdOf(const SoldierInfoRef& soldier) {
    return soldier && soldier->playerId ? soldier->playerId->ToUtf8() : std::string("<none>");
}
} // namespace

ferrox::Ref<PostAttackDialogHost>
PostAttackDialogHost::New(ferrox::Ref<System::Object> playInfo,
                          ferrox::Ref<System::Object> warfareDigest,
                          ferrox::Ref<Common::EnableScreenCommand> enableScreen, Spawn spawn) {
    auto host = ferrox::New<PostAttackDialogHost>();
    host->_playInfo = std::move(playInfo);
    host->_warfareDigest = std::move(warfareDigest);
    host->_enableScreen = std::move(enableScreen);
    host->_spawn = std::move(spawn);
    return host;
}

ferrox::Ref<AttackCommand> PostAttackDialogHost::Command() {
    return AttackCommand::Create<&PostAttackDialogHost::Open>(
        ferrox::Ref<PostAttackDialogHost>(this));
}

void PostAttackDialogHost::Open(SoldierInfoRef target, ferrox::Ref<OnAttackDelegate>) {
    // Holds the host for the whole call, in case closing the old dialog drops the last outside
    // reference.
    ferrox::Ref<PostAttackDialogHost> keep(this);
    // Comes before the spawn, so the old dialog is gone even when no new view can be made.
    CloseDialog();
    ferrox::Ref<PostAttackDialog> made = _spawn ? _spawn() : nullptr;
    if (!made) {
        calls.push_back("no dialog for " + IdOf(target));
        return;
    }
    calls.push_back("open " + IdOf(target));
    view = made;
    model = PostAttackDialogModel::New(
        _playInfo, _warfareDigest, target, nullptr,
        System::Action<>::Create<&PostAttackDialogHost::CloseDialog>(keep), _enableScreen, nullptr,
        ChangeAttackAction::Create<&PostAttackDialogHost::HandleChangeAttack>(keep));
    view->set_viewModel(model);
}

void PostAttackDialogHost::CloseDialog() {
    ferrox::Ref<PostAttackDialogHost> keep(this);
    if (!view)
        return;
    // Both fields are emptied before the teardown starts, so a close raised from inside it returns
    // at the null check and "closed" is recorded once.
    ferrox::Ref<PostAttackDialog> closing = std::exchange(view, nullptr);
    ferrox::Ref<PostAttackDialogModel> closingModel = std::exchange(model, nullptr);
    closing->set_viewModel(nullptr);
    if (closingModel)
        closingModel->Destroy(); // releases a block the dialog still holds
    if (ferrox::Ref<OndraEngine::GameObject> go =
            destroysViews ? closing->get_gameObject() : nullptr)
        OndraEngine::Object::Destroy(go.Get());
    calls.push_back("closed");
}

void PostAttackDialogHost::HandleChangeAttack(SoldierInfoRef soldier,
                                              ferrox::Ref<System::Action<>> closeDialog) {
    ferrox::Ref<PostAttackDialogHost> keep(this);
    calls.push_back("change attack on " + IdOf(soldier));
    // Noted first, so a close that this action causes is recorded after the change of attack.
    if (closeDialog)
        closeDialog->Invoke();
}

FERROX_DESCRIBE(PostAttackDialogHost) {}

void RegisterPostAttackDialogHost(ferrox::Image& image) {
    ferrox::RegisterClass<PostAttackDialogHost>(
        image, "Vorn.Tarnwick.UIIoC.Game.AllianceNew.AllianceBastion.Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::Tests

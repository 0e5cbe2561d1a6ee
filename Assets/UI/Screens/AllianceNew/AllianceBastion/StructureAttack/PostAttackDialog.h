// The post-attack dialog's view: what the last hit did (damage dealt and received or health
// given, points, the result lines), the target's and the player's health, the player's class
// and the power used, with repeat, change-attack and close buttons. A caller hosts it as a
// dialog over a prefab carrying it; no registration opens it.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialogModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The class and power widgets and the debug label are optional.
#define VORN_POSTATTACKDIALOG_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, changeAttackButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, repeatButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, currentHp, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, opponentNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, damageDealtLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, damageReceivedLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, pointsLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, additionalInfoLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, ourHealthLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, PlayerClassName, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, PlayerClassDesc, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, ClassPowerPart, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, ClassPowerName, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, ClassPowerDesc, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, DebugLabel, ferrox::kFieldPublic)

class PostAttackDialog final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPostAttackDialogModel> {
    FERROX_CLASS(PostAttackDialog,
                 UIIoC::Common::Views::FerroxBehaviourView<IPostAttackDialogModel>)
public:
    VORN_POSTATTACKDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    PostAttackDialog() = default;
    // A heal shows the health given and leaves the received-damage line as it was.
    void ShowDamage(std::int32_t healthReceived, std::int32_t damageDealt,
                    std::int32_t damageReceived);
    void ShowOwnHealth(std::int32_t health, std::int32_t healthMax);
    void ShowClassPower(ferrox::StringRef name, std::int32_t level);

protected:
    void Wire() override;
};

void RegisterPostAttackDialogViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion

// The defence report in the mail message screen: one attack on the player, or the mailbox's
// group of one attacker's attacks, summed into one text (who, how often, the influence and the
// money), the attacker's leader, and revenge in solo or social PvP, which consumes the reports.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

inline constexpr const char* kPvpReportNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.PvpReportMessage";

class IPvpReportViewModel : public MailMessageViewModel {
    FERROX_CLASS(IPvpReportViewModel, MailMessageViewModel)
public:
    IPvpReportViewModel() = default;
    // The localized report with the attacker ("[ABC] Bob", escaped for a label), the number of
    // attacks and the influence and money totals.
    virtual Readable<ferrox::StringRef> summary() = 0;
    // "You lost a duel" when the attacker gained influence, else "You won a duel".
    virtual Readable<ferrox::StringRef> reportTitle() = 0;
    virtual Readable<std::int32_t> leaderTrainingLevel() = 0;
    virtual Readable<ferrox::StringRef> leaderIconId() = 0;
    virtual Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    // Revenge needs the attacker's opponent data.
    virtual Readable<bool> hasAttackerInfo() = 0;
    virtual void GoToSoloPVP() = 0;
    virtual void GoToSocialPVP() = 0;
    virtual void Delete() = 0;
};

#define VORN_PVPREPORTVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _goToSoloPVP, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _goToSocialPVP, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, _refillEnergy, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>, _pvpReport, \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _totalInfl, ferrox::kFieldPrivate)                                             \
    F(std::int32_t, _totalMoney, ferrox::kFieldPrivate)                                            \
    F(bool, _attackerHasWon, ferrox::kFieldPrivate)

class PvpReportViewModel final : public IPvpReportViewModel {
    FERROX_CLASS(PvpReportViewModel, IPvpReportViewModel)
public:
    VORN_PVPREPORTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PvpReportViewModel() = default;
    // Every mail is a PvPReportMail (ArgumentException otherwise); playInfo: the play rules.
    // Revenge only dispatches the shell's battle events (goToSoloPVP, goToSocialPVP).
    static ferrox::Ref<PvpReportViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<GameMailList> mails,
        ferrox::Ref<System::Object> mailbox, ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<>> goToSoloPVP, ferrox::Ref<System::Action<>> goToSocialPVP,
        ferrox::Ref<System::Action<>> refillEnergy, ferrox::Ref<System::Action<>> onExit,
        ferrox::Ref<MessageDialogCommand> showMessage = nullptr);

    Readable<ferrox::StringRef> summary() override;
    Readable<ferrox::StringRef> reportTitle() override;
    Readable<std::int32_t> leaderTrainingLevel() override;
    Readable<ferrox::StringRef> leaderIconId() override;
    Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() override;
    Readable<bool> hasAttackerInfo() override;
    // The battle when the player has PvP energy, else the refill; the reports go either way.
    void GoToSoloPVP() override;
    void GoToSocialPVP() override;
    void Delete() override {}
    // Without PvP energy opens the refill and answers true.
    bool RefillingEnergy();

    ferrox::StringRef ReadSummary();
    ferrox::StringRef ReadReportTitle();
    std::int32_t ReadLeaderTrainingLevel();
    ferrox::StringRef ReadLeaderIconId();
    ::Vorn::Tarnwick::Game::Model::Enums::Rarity ReadRarity();
    bool ReadHasAttackerInfo();

private:
    void Revenge(const ferrox::Ref<System::Action<>>& go);
    ::Vorn::Tarnwick::Game::Model::Mailing::PvPReportMail& FirstReport();
};

#define VORN_PVPREPORTVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      reportTitleLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SummaryLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, SoloPVPButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, SocialPVPButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, texture, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UISprite>, iconSprite, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, SwitchSpringPanel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIButton>, deleteButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(OndraEngine::Color, _defaultColor, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<UILabel>, LeaderTrainingLevelLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

class PvpReportView final : public MailMessageView {
    FERROX_CLASS(PvpReportView, MailMessageView)
public:
    VORN_PVPREPORTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpReportView() = default;
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    void ShowReportTitle(ferrox::StringRef text);
    void ShowSummary(ferrox::StringRef text);
    void ShowLevel(std::int32_t level);
    void ShowRarity(::Vorn::Tarnwick::Game::Model::Enums::Rarity rarity);
    void EnableRevenge(bool enabled);

protected:
    void Wire() override;
};

void RegisterPvpReportClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage

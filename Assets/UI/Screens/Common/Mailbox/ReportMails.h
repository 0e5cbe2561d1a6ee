// The leaderboard result and boss share mails in the mail message screen: a finished
// leaderboard's score, rank and reward, claimed here (deleting an unclaimed one claims it
// first); a member's call for help against a boss, which leads to the boss screen.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
// Forward declarations are enough here, as this header just holds a Ref to one mail type and
// returns a reference to the other. The .cpp includes the full types for its casts and field
// reads.
class LeaderboardMail;
class ShareInfusionMail;
} // namespace Vorn::Tarnwick::Game::Model::Mailing

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

// Runtime namespaces under which the classes are registered. They go one level deeper than the C++
// namespace, with a last part for each mail kind, so the two strings must not be mixed up in
// RegisterReportMailClasses.
inline constexpr const char* kLeaderboardMailNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.LeaderboardGeneralMessage";
inline constexpr const char* kShareInfusionMailNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.ShareInfusionMessage";

// What the leaderboard view binds to: readables for the values and two commands for the buttons.
// The view casts its view model to this type and adds no leaderboard bindings when the cast fails.
class ILeaderboardGeneralMailViewModel : public MailMessageViewModel {
    FERROX_CLASS(ILeaderboardGeneralMailViewModel, MailMessageViewModel)
public:
    ILeaderboardGeneralMailViewModel() = default;
    virtual Readable<std::int64_t> score() = 0;
    virtual Readable<std::int32_t> rank() = 0;
    // The reward amounts drive visibility too: the view shows an item just for a value above zero,
    // so 0 means a hidden item and not a "+0" on screen.
    virtual Readable<std::int32_t> moneyReward() = 0;
    virtual Readable<std::int32_t> intelReward() = 0;
    virtual Readable<std::int32_t> hcReward() = 0;
    virtual Readable<std::int32_t> mysteryBoxCount() = 0;
    // True while the mail is unread and its reward is still listed in the play state. It enables
    // the claim button and disables the delete button.
    virtual Readable<bool> canClaimReward() = 0;
    virtual void ClickLeaderboard() = 0;
    // To be called while canClaimReward is true. The method does not test this itself; the view
    // sees to it by disabling the button.
    virtual void ClickClaimReward() = 0;
};

// The list is expanded twice, here to declare the fields and in the .cpp to record them. After
// New, _mail is not null and is the first mail of the list. The action may be null, and the two
// play objects are cast at each use.
#define VORN_LEADERBOARDGENERALMAILVIEWMODEL_FIELDS(F)                                             \
    F(ferrox::Ref<System::Action<>>, _onClickLeaderboard, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::LeaderboardMail>, _mail,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)

// Reads one leaderboard mail and sends its claim. It is created through New, since a default
// constructed object has no _mail and its Read methods would dereference null.
class LeaderboardGeneralMailViewModel final : public ILeaderboardGeneralMailViewModel {
    FERROX_CLASS(LeaderboardGeneralMailViewModel, ILeaderboardGeneralMailViewModel)
public:
    VORN_LEADERBOARDGENERALMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardGeneralMailViewModel() = default;
    // The first mail is a LeaderboardMail (ArgumentException otherwise); playInfo: the play
    // rules; orders: the IPlayOrders.
    static ferrox::Ref<LeaderboardGeneralMailViewModel>
    New(ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> playInfo,
        ferrox::Ref<System::Object> orders, ferrox::Ref<System::Object> mailbox,
        ferrox::Ref<System::Action<>> onClickLeaderboard, ferrox::Ref<System::Action<>> onExit,
        ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<MessageDialogCommand> showMessage);

    // Each getter passes its Read method to the base's Cache; the calculation itself is in the
    // Read method of the same name.
    Readable<std::int64_t> score() override;
    Readable<std::int32_t> rank() override;
    Readable<std::int32_t> moneyReward() override;
    Readable<std::int32_t> intelReward() override;
    Readable<std::int32_t> hcReward() override;
    Readable<std::int32_t> mysteryBoxCount() override;
    Readable<bool> canClaimReward() override;
    void ClickLeaderboard() override;
    void ClickClaimReward() override;
    // An unclaimed reward is claimed before the mail goes.
    void DeleteMessage() override;

    // Bodies of the readables, run through delegates and recorded by name in the class
    // description. They take their values from _mail on each run, so a run after a claim sees the
    // mail's new state.
    std::int64_t ReadScore();
    std::int32_t ReadRank();
    std::int32_t ReadMoneyReward();
    // A constant below zero fails the view's value > 0 test, so the intel item stays hidden.
    std::int32_t ReadIntelReward() { return -1; }
    std::int32_t ReadHcReward();
    std::int32_t ReadMysteryBoxCount();
    bool ReadCanClaimReward();
};

// What the boss share view binds to: the sender's text, level, portrait and rarity, and one
// command. Delete and close are not declared here because the view takes them from the base
// interface.
class IShareInfusionMailViewModel : public MailMessageViewModel {
    FERROX_CLASS(IShareInfusionMailViewModel, MailMessageViewModel)
public:
    IShareInfusionMailViewModel() = default;
    virtual Readable<ferrox::StringRef> summary() = 0;
    // The mail's title, or an empty string when it has none.
    virtual Readable<ferrox::StringRef> reportTitle() = 0;
    virtual Readable<std::int32_t> leaderTrainingLevel() = 0;
    // Has a fallback id when the sender's agent or its icon is missing, so it does not read as
    // null.
    virtual Readable<ferrox::StringRef> leaderIconId() = 0;
    // Reads as Common when the mail carries no sender agent.
    virtual Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() = 0;
    virtual void GoToBoss() = 0;
};

// Declared here and recorded in the .cpp from the same list. _goToBoss may be null, in which case
// GoToBoss does nothing.
#define VORN_SHAREINFUSIONMAILVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _goToBoss, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>, _shareMail, \
      ferrox::kFieldPrivate)

// Reads one boss share mail. It keeps no typed mail field as the leaderboard class does; Share()
// casts the base's first mail on each use and relies on the type check made in New.
class ShareInfusionMailViewModel final : public IShareInfusionMailViewModel {
    FERROX_CLASS(ShareInfusionMailViewModel, IShareInfusionMailViewModel)
public:
    VORN_SHAREINFUSIONMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionMailViewModel() = default;
    // The first mail is a ShareInfusionMail (ArgumentException otherwise). goToBoss only
    // dispatches the shell's boss screen command.
    static ferrox::Ref<ShareInfusionMailViewModel>
    New(ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> mailbox,
        ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> onExit,
        ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Action<>> goToBoss,
        ferrox::Ref<MessageDialogCommand> showMessage);

    Readable<ferrox::StringRef> summary() override;
    Readable<ferrox::StringRef> reportTitle() override;
    Readable<std::int32_t> leaderTrainingLevel() override;
    Readable<ferrox::StringRef> leaderIconId() override;
    Readable<::Vorn::Tarnwick::Game::Model::Enums::Rarity> rarity() override;
    void GoToBoss() override;

    // Each of these goes through Share(), so they need an object made by New with its first mail
    // still in place.
    ferrox::StringRef ReadSummary();
    ferrox::StringRef ReadReportTitle();
    std::int32_t ReadLeaderTrainingLevel();
    ferrox::StringRef ReadLeaderIconId();
    ::Vorn::Tarnwick::Game::Model::Enums::Rarity ReadRarity();

private:
    ::Vorn::Tarnwick::Game::Model::Mailing::ShareInfusionMail& Share();
};

// "+1,500" for money, intel and hard currency; "+3" for mystery boxes.
ferrox::StringRef RewardAmountText(std::int32_t value, bool grouped);

// The public fields are widgets and the code accepts each of them unset. A reward has two parts
// that belong together: the item that is shown or hidden and the label with its amount. DelayCall
// runs an extra layout of RewardsGrid after wiring.
#define VORN_LEADERBOARDGENERALMAILVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<UIButton>, ClaimRewardButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, LeaderboardButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, ResultLabel,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, RewardMysteryBoxItem, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, RewardMoneyItem, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, RewardIntelItem, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, RewardHCItem, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      RewardMysteryBox, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, RewardMoney,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, RewardIntel,  \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, RewardHC,     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIGrid>, RewardsGrid, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)

// Shows the leaderboard result. It keeps no copy of the values: each Show method writes what a
// binding passes to it straight into the widgets.
class LeaderboardGeneralMailView final : public MailMessageView {
    FERROX_CLASS(LeaderboardGeneralMailView, MailMessageView)
public:
    VORN_LEADERBOARDGENERALMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardGeneralMailView() = default;
    // Also governs the delete button, in the opposite sense, so a waiting reward is not deleted
    // from there.
    void ShowCanClaim(bool can);
    void ShowResult(std::int64_t score, std::int32_t rank);
    // Each of the four reward methods sets its item and label and then lays out the grid again, so
    // they may arrive in any order.
    void ShowMoney(std::int32_t value);
    void ShowIntel(std::int32_t value);
    void ShowHc(std::int32_t value);
    void ShowBoxes(std::int32_t value);
    // Public and recorded by name because the delay helper calls it through a delegate too.
    // Without a grid it does nothing.
    void RepositionRewards();

protected:
    // Calls the base first, then binds to the interface above; the view model must already be set,
    // since it is fetched here once.
    void Wire() override;
};

// As in the other view, unset widgets are skipped. The last two fields are not widgets: Setup
// supplies them, and while they are null the portrait is not bound and the frame keeps its colour.
#define VORN_SHAREINFUSIONMAILVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SummaryLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, GoToBossButton, ferrox::kFieldPublic)                                 \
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

// Shows a boss share. Unlike the leaderboard view it needs two helpers from outside, so the order
// is Setup first and Wire after it.
class ShareInfusionMailView final : public MailMessageView {
    FERROX_CLASS(ShareInfusionMailView, MailMessageView)
public:
    VORN_SHAREINFUSIONMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ShareInfusionMailView() = default;
    // Stores the portrait factory and the colour mapper. A later call does not bind the portrait
    // again, because Wire uses the factory just once; the mapper is read on each ShowRarity.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // The text is shown as it is, without a lookup as a string key; null clears the label.
    void ShowSummary(ferrox::StringRef text);
    void ShowLevel(std::int32_t level);
    void ShowRarity(::Vorn::Tarnwick::Game::Model::Enums::Rarity rarity);

protected:
    void Wire() override;
};

// Registers the six classes of this header with the given image, the abstract view models before
// their implementations.
void RegisterReportMailClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage

// The alliance mails in the mail message screen: an alliance mail (an application answered, a
// kick, a rank change) shows its sender's rank and name, its text and the alliance's panel from
// what the mail carries; an invitation shows who invites, the inviting leader's portrait, level
// and rarity, and accepts the invitation (rejecting it is deleting the mail).
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/Mailbox/AllianceInfo.h"
#include "UI/Screens/Common/Mailbox/MailMessage.h"
#include "UI/Shell/Common/AssetFactories.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
// Only declared here, because the field lists below hold the mails through ferrox::Ref. A source
// that reads a mail's members includes the mail header itself, as MailMessage.cpp does.
class AllianceMail;
class AllianceInviteMail;
} // namespace Vorn::Tarnwick::Game::Model::Mailing

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

inline constexpr const char* kAllianceMailNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Alliance.MailMessage.AllianceMessage";
inline constexpr const char* kDefaultLeaderIcon = "agent_pic_dorin_vaskel";

using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using Rarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using InviteStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::InviteState>;
using InfoRef = ferrox::Ref<AllianceOld::IAllianceInfoViewModel>;

// The list is written once and expanded with whatever macro is passed as F. The class body passes
// FERROX_DECLARE_FIELD to get the members; the describe blocks in MailMessage.cpp pass
// FERROX_RECORD_FIELD to lists of the same form. A field belongs in the list, not in the class
// body, or the second expansion does not see it.
#define VORN_ALLIANCEINFOMAILVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::AllianceMail>, _inviteMail,              \
      ferrox::kFieldPrivate)

// The alliance panel fed from the mail: what the mail stored, not the alliance's live data.
class AllianceInfoMailViewModel final : public AllianceOld::IAllianceInfoViewModel {
    FERROX_CLASS(AllianceInfoMailViewModel, AllianceOld::IAllianceInfoViewModel)
public:
    VORN_ALLIANCEINFOMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInfoMailViewModel() = default;
    static ferrox::Ref<AllianceInfoMailViewModel>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::AllianceMail> mail);
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> allianceName() override;
    Readable<ferrox::StringRef> description() override;
    Readable<std::int32_t> memberCount() override;
    Readable<std::int32_t> battleRank() override;
    // Always false: a mail's alliance is not edited from it.
    Readable<bool> canEditAlliance() override;
    // Not marked override, unlike the getters above, so use the concrete type to reach it rather
    // than an InfoRef.
    Readable<ferrox::StringRef> leaderName();
    // The Read methods return plain values and take no arguments. That is the shape a System::Func
    // is created from, the way MailMessage.cpp builds title() on ReadTitle.
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadAllianceName();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadMemberCount();
    std::int32_t ReadBattleRank();
    ferrox::StringRef ReadLeaderName();
};

// Derives from the working MailMessageViewModel, not from a bare interface, so title, time stamp,
// Exit and DeleteMessage with its screen block come along. Only the alliance parts are left pure
// for the subclass.
class IAllianceMailViewModel : public MailMessageViewModel {
    FERROX_CLASS(IAllianceMailViewModel, MailMessageViewModel)
public:
    IAllianceMailViewModel() = default;
    virtual Readable<InfoRef> allianceInfoVM() = 0;
    virtual Readable<AllyRank> senderRank() = 0;
    // Escaped for a label (another player's name).
    virtual Readable<ferrox::StringRef> senderTagName() = 0;
    virtual Readable<ferrox::StringRef> mailText() = 0;
    virtual void ViewProfile() = 0;
};

// Everything either alliance view model needs to be created, handed to both New functions. Five
// members match the parameters of MailMessageViewModel::Init, but in another order: Init takes
// mails, mailbox, enableScreen, onExit, showMessage. The other three serve the alliance part
// alone.
struct AllianceMailServices {
    // Init throws when the list is null, is empty or starts with a null mail. The first mail also
    // has to be of the kind that the chosen view model expects.
    ferrox::Ref<GameMailList> mails;
    // Typed as a plain object, so the compiler does not catch a wrong one. Init tests the cast to
    // IMailbox at run time and throws if it fails, which includes null.
    ferrox::Ref<System::Object> mailbox;        // IMailbox
    ferrox::Ref<System::Object> playInfo;       // PlayRules
    ferrox::Ref<System::Object> playerDigest;   // IPlayerAllianceDigest
    ferrox::Ref<System::Object> allianceOrders; // IAllianceOrders
    ferrox::Ref<EnableScreenCommand> enableScreen;
    ferrox::Ref<MessageDialogCommand> showMessage;
    // May be null: MailMessageViewModel::Exit then does nothing.
    ferrox::Ref<System::Action<>> onExit;
};

// These fields are marked family, because AllianceInviteMailViewModel derives from this class; the
// invitation's own list below is marked private.
#define VORN_ALLIANCEMAILVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::AllianceMail>, _allianceMail,            \
      ferrox::kFieldFamily)                                                                        \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldFamily)                                \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldFamily)                            \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldFamily)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldFamily)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>,                    \
      _messageDialogCommand, ferrox::kFieldFamily)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ::Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::InfoRef>>,                         \
      _allianceInfoVM, ferrox::kFieldFamily)

// Both a usable view model and the base of the invitation's. New serves this class, while the
// protected InitAlliance takes the same services and can be called by a subclass that has its own
// New.
class AllianceMailViewModel : public IAllianceMailViewModel {
    FERROX_CLASS(AllianceMailViewModel, IAllianceMailViewModel)
public:
    VORN_ALLIANCEMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceMailViewModel() = default;
    // The first mail is an AllianceMail (ArgumentException otherwise).
    static ferrox::Ref<AllianceMailViewModel> New(const AllianceMailServices& services);

    // Returns the stored holder itself, so every caller shares one Readable. It is null until the
    // field is set, so the holder has to exist before a view binds to it.
    Readable<InfoRef> allianceInfoVM() override { return _allianceInfoVM; }
    Readable<AllyRank> senderRank() override;
    Readable<ferrox::StringRef> senderTagName() override;
    Readable<ferrox::StringRef> mailText() override;
    void ViewProfile() override {}

    AllyRank ReadSenderRank();
    ferrox::StringRef ReadSenderTagName();
    ferrox::StringRef ReadMailText();
    void HandleStateChanged();

protected:
    void InitAlliance(const AllianceMailServices& services);
    // An override has to pass the call on to the base: MailMessageViewModel::OnDestroyed releases
    // the screen block of a deletion that is still out and makes late answers harmless.
    void OnDestroyed() override;
};

// An invitation view model is also an AllianceMailViewModel. Code that picks a view by casting has
// to test for the invitation first, or the plain alliance case matches it too.
class IAllianceInviteMailViewModel : public AllianceMailViewModel {
    FERROX_CLASS(IAllianceInviteMailViewModel, AllianceMailViewModel)
public:
    IAllianceInviteMailViewModel() = default;
    virtual Readable<bool> hasInvite() = 0;
    virtual Readable<InviteStateRef> inviteState() = 0;
    // Escaped for a label (it names the inviting player and the alliance).
    virtual Readable<ferrox::StringRef> summary() = 0;
    virtual Readable<ferrox::StringRef> inviteTitle() = 0;
    virtual Readable<std::int32_t> leaderTrainingLevel() = 0;
    virtual Readable<ferrox::StringRef> leaderIconId() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual void AcceptInvite() = 0;
};

// AllianceInfoMailViewModel has a field of the same name, but that one holds an AllianceMail; this
// one holds an AllianceInviteMail.
#define VORN_ALLIANCEINVITEMAILVIEWMODEL_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::AllianceInviteMail>, _inviteMail,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _operation, ferrox::kFieldPrivate)

// Up to three things can hold the screen here: the request for invitations, the acceptance, and a
// deletion through the inherited m_Block. There is no reject method, since the inherited
// DeleteMessage does that work, with its own guard against a second press.
class AllianceInviteMailViewModel final : public IAllianceInviteMailViewModel {
    FERROX_CLASS(AllianceInviteMailViewModel, IAllianceInviteMailViewModel)
public:
    VORN_ALLIANCEINVITEMAILVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInviteMailViewModel() = default;
    // The first mail is an AllianceInviteMail (ArgumentException otherwise). Asks for the
    // player's invitations; while that request is out the screen is blocked.
    static ferrox::Ref<AllianceInviteMailViewModel> New(const AllianceMailServices& services);

    Readable<bool> hasInvite() override;
    Readable<InviteStateRef> inviteState() override;
    Readable<ferrox::StringRef> summary() override;
    Readable<ferrox::StringRef> inviteTitle() override;
    Readable<std::int32_t> leaderTrainingLevel() override;
    Readable<ferrox::StringRef> leaderIconId() override;
    Readable<Rarity> rarity() override;
    void AcceptInvite() override;

    bool ReadHasInvite();
    InviteStateRef ReadInviteState();
    ferrox::StringRef ReadSummary();
    ferrox::StringRef ReadInviteTitle();
    std::int32_t ReadLeaderTrainingLevel();
    ferrox::StringRef ReadLeaderIconId();
    Rarity ReadRarity();
    void HandleOnInvitesSynced();
    void HandleAccepted(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse> r);
    // True while either request holds its block. If the invitations have arrived but an acceptance
    // is still out, it stays true. A running deletion is not counted: with only the inherited
    // m_Block held, this returns false.
    bool IsWaiting() const { return m_InvitesBlock.IsHeld() || m_AcceptBlock.IsHeld(); }

protected:
    // The base class releases only its own m_Block. The two blocks below are private to this class
    // and out of its reach.
    void OnDestroyed() override;

private:
    void RequestInvites();
    // Kept apart from m_AcceptBlock so that the answer to one request releases its own block and
    // leaves the other held.
    Common::ScreenBlock m_InvitesBlock;
    Common::ScreenBlock m_AcceptBlock;
};

// The rank as its plain name ("Officer"), not localized.
ferrox::StringRef SenderRankName(AllyRank rank);

// rankLabel is a LabelLocalization and nameLabel a plain UILabel. A ready-made text goes into a
// LabelLocalization through set_nonLocalizedText, as ShowLiteral in MailMessage.cpp does;
// otherwise it would be looked up in the catalogue.
#define VORN_BASEALLIANCEMAILVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, rankLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, nameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UIButton>, viewProfileButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceOld::AllianceInfoView>, allianceInfoView, \
      ferrox::kFieldPublic)

// Shares the sender and panel widgets among alliance mail views. AllianceInviteMailView does not
// derive from it but directly from MailMessageView, so a change here does not reach the invitation
// screen.
class BaseAllianceMailView : public MailMessageView {
    FERROX_CLASS(BaseAllianceMailView, MailMessageView)
public:
    VORN_BASEALLIANCEMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BaseAllianceMailView() = default;
    // The panel's banner comes through the factory.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // Each Show method takes one value of the type a Readable of IAllianceMailViewModel carries:
    // ShowInfo fits allianceInfoVM, ShowRank senderRank and ShowName senderTagName. Changing a
    // parameter type means changing the Readable as well.
    void ShowInfo(InfoRef info);
    void ShowRank(AllyRank rank);
    void ShowName(ferrox::StringRef name);

protected:
    // MailMessageView::Wire binds the exit and delete buttons, the time stamp and the title. An
    // override that does not call its base loses them.
    void Wire() override;
};

#define VORN_ALLIANCEMAILVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, textLabel,    \
      ferrox::kFieldPublic)

class AllianceMailView final : public BaseAllianceMailView {
    FERROX_CLASS(AllianceMailView, BaseAllianceMailView)
public:
    VORN_ALLIANCEMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceMailView() = default;
    void ShowText(ferrox::StringRef text);

protected:
    void Wire() override;
};

// rejectInviteButton and closeButton come in addition to the deleteMessageButton and exitButton
// inherited from MailMessageView, which that class binds when they are set.
#define VORN_ALLIANCEINVITEMAILVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, SummaryLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      inviteTitleLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<UIButton>, acceptInviteButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIButton>, rejectInviteButton, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, LeaderTrainingLevelLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UITexture>, AgentImage, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// The parameters of the Show methods match the Readables of IAllianceInviteMailViewModel, for
// instance leaderTrainingLevel for ShowLevel and rarity for ShowRarity. No Show method takes the
// portrait's icon id; the icon factory is handed in through Setup.
class AllianceInviteMailView final : public MailMessageView {
    FERROX_CLASS(AllianceInviteMailView, MailMessageView)
public:
    VORN_ALLIANCEINVITEMAILVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceInviteMailView() = default;
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    void ShowHasInvite(bool has);
    void ShowSummary(ferrox::StringRef text);
    void ShowInviteTitle(ferrox::StringRef text);
    void ShowLevel(std::int32_t level);
    void ShowRarity(Rarity rarity);

protected:
    void Wire() override;
};

void RegisterAllianceMailClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage

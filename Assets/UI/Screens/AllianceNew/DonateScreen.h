// The donate screen: a member gives money to the own alliance, at most what is held and what is
// left of today's limit, seeing the alliance experience and funds the amount brings. The screen
// is blocked from sending the donation until its answer, an order that could not go out or the
// screen's end.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// The two aliases separate the roles: a readable is for values the view only shows, while the
// holder can also be written by whoever has it.
template <class T> using DonateReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AmountHolder = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>;

// What the view knows of the screen. Of the values, only amount() comes as a writable holder; the
// rest are readables, so changes to them come from the view model.
class IDonateScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IDonateScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDonateScreenViewModel() = default;
    virtual DonateReadable<ferrox::StringRef> name() = 0;
    virtual DonateReadable<std::int32_t> level() = 0;
    virtual DonateReadable<ferrox::StringRef> banner() = 0;
    virtual DonateReadable<ferrox::StringRef> rankIcon() = 0;
    // What is left to give today; it shrinks as donations pass.
    virtual DonateReadable<std::int32_t> dailyLimit() = 0;
    virtual DonateReadable<std::int32_t> xp() = 0;
    virtual DonateReadable<std::int32_t> funds() = 0;
    virtual DonateReadable<std::int32_t> minAmount() = 0;
    // The lower of the money held and dailyLimit, so it can fall while the screen is open.
    virtual DonateReadable<std::int32_t> maxAmount() = 0;
    // Shared by the text input and the slider. Writing it updates the experience, the funds and
    // canDonate.
    virtual ferrox::Ref<AmountHolder> amount() = 0;
    virtual DonateReadable<bool> canDonate() = 0;
    virtual void Donate() = 0;
    virtual void ShowHelp() = 0;
};

// The input to New. The first three are required and typed loosely, so New casts each one and
// throws if it is missing or of another type. The remaining three may be null.
struct DonateScreenServices {
    ferrox::Ref<System::Object> info;     // PlayRules
    ferrox::Ref<System::Object> alliance; // IPlayerAllianceDigest
    ferrox::Ref<System::Object> orders;   // IAllianceOrders
    ferrox::Ref<Common::EnableScreenCommand> enableScreen;
    ferrox::Ref<Common::MessageDialogCommand> messageDialog;
    ferrox::Ref<System::Action<>> showHelp;
};

// One list serves two purposes: FERROX_DECLARE_FIELD turns it into members in the class,
// FERROX_RECORD_FIELD into class description entries in the .cpp. Add or remove a field only here,
// so that both stay in step. Types are written with full names, so that the list expands the same
// in both places.
#define VORN_DONATESCREENVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _alliance, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AmountHolder>, _xp,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AmountHolder>, _funds,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AmountHolder>, _amount,              \
      ferrox::kFieldPrivate)

// Holds the screen's state and is created through New. The default constructor leaves the services
// and holders unset, and most methods use them without a test.
class DonateScreenViewModel final : public IDonateScreenViewModel {
    FERROX_CLASS(DonateScreenViewModel, IDonateScreenViewModel)
public:
    VORN_DONATESCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    DonateScreenViewModel() = default;
    // ArgumentNullException without the rules, the digest or the orders.
    static ferrox::Ref<DonateScreenViewModel> New(const DonateScreenServices& services);

    // The overrides without a body here are written by a macro in the .cpp, apart from Donate and
    // ShowHelp. Each wraps the Read method of the same name below.
    DonateReadable<ferrox::StringRef> name() override;
    DonateReadable<std::int32_t> level() override;
    DonateReadable<ferrox::StringRef> banner() override;
    DonateReadable<ferrox::StringRef> rankIcon() override;
    DonateReadable<std::int32_t> dailyLimit() override;
    // Experience and funds need no Read method: their holders are handed out directly and filled
    // whenever the amount changes.
    DonateReadable<std::int32_t> xp() override { return _xp; }
    DonateReadable<std::int32_t> funds() override { return _funds; }
    DonateReadable<std::int32_t> minAmount() override;
    DonateReadable<std::int32_t> maxAmount() override;
    ferrox::Ref<AmountHolder> amount() override { return _amount; }
    DonateReadable<bool> canDonate() override;
    void Donate() override;
    void ShowHelp() override;

    // These work out a value from the current state each time they are called and change nothing,
    // so they can be called in any order once New has run.
    ferrox::StringRef ReadName();
    std::int32_t ReadLevel();
    ferrox::StringRef ReadBanner();
    ferrox::StringRef ReadRankIcon();
    std::int32_t ReadDailyLimit();
    // Zero is allowed as a resting position for the slider, although canDonate asks for at least
    // 1.
    std::int32_t ReadMinAmount() { return 0; }
    std::int32_t ReadMaxAmount();
    bool ReadCanDonate();
    // Targets of the events that New subscribes to. The two after them, HandleDonated and
    // HandleDonationUnanswered, are the two ways in which a sent order ends.
    void HandleResourcesChanged();
    void HandleMaxAmountValueChanged();
    void HandleAmountValueChanged();
    void HandleDonated(ResponseRef response);
    void HandleDonationUnanswered();
    // True while a donation is on its way.
    bool IsBlocked() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // May be null, so test the result before use.
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> Info();
    // Puts the amount, experience and funds back to zero, at the start and after a passed
    // donation.
    void ResetValues();
    // Held from sending until the order ends. OnDestroyed releases it too, so closing the screen
    // early does not leave the block behind. It is a plain member outside the field list above,
    // and so is not part of the class description.
    Common::ScreenBlock m_Block;
};

// Works like the view model's list. The public fields are the widgets, and any of them may be
// unset, since the code tests each one before use. The private factory is the only field that
// Setup fills.
#define VORN_DONATESCREENVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NameLevelLabel, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<UITexture>, BannerTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, XpLabel,      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, FundsLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIInput>, AmountInput, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISlider>, AmountSlider, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, DonateButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, LimitLabel,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// Holds no donation state of its own: it shows what the view model reports and passes input back,
// so it can be rebuilt at any time from the view model.
class DonateScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IDonateScreenViewModel> {
    FERROX_CLASS(DonateScreenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IDonateScreenViewModel>)
public:
    VORN_DONATESCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    DonateScreenView() = default;
    // Call it before the view is wired. A null factory is accepted and leaves the screen without a
    // banner.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);
    // The Show methods are called by the bindings made in Wire and can be called again with any
    // new value. Each one does nothing when its widget is unset.
    void ShowNameLevel(ferrox::StringRef name, std::int32_t level);
    void ShowRankIcon(ferrox::StringRef icon);
    void ShowXp(std::int32_t xp);
    void ShowFunds(std::int32_t funds);
    void ShowCanDonate(bool can);
    void ShowLimit(std::int32_t limit);

protected:
    // Adds the bindings and needs the view model to be in place already.
    void Wire() override;
};

// The registration the composition root runs (a default registrator): "DonateScreenUIState"
// (prefab "DonateScreen", titled "IDS_MAINBARTITLE_DONATE").
class DonateScreenRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(DonateScreenRegistration, System::Object)
public:
    DonateScreenRegistration() = default;
    void Register(DI::Container* container) override;
};

// Makes the screen's classes known to the image, under the alliance screens' namespace.
void RegisterDonateScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew

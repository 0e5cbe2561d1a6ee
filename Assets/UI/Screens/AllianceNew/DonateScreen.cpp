/*
 * Lets a member choose an amount of money and send it to the alliance. The amount holder is the
 * centre: the input and the slider both write it, its change handler works out the experience and
 * funds, and SignalStuffThatChanged then renews the values that are read on demand. Donate sends
 * the order under a screen block, which the answer, the unanswered callback or the screen's end
 * releases. New has to build the view model, because it fills the holders and adds the handlers
 * that OnDestroyed removes. The view only binds widgets to the view model, and the registration
 * joins the two into a titled UI state.
 */
#include "UI/Screens/AllianceNew/DonateScreen.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using DonateVMRef = ferrox::Ref<DonateScreenViewModel>;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::PlayRules;
using Resource = Tarnwick::Game::Model::Enums::Resource;
using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using Localization::Strings;
namespace Tools = Common::RegistrationTools;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

// A label that is not set is skipped, so callers need no test of their own. The text is already
// put together, so it goes in as non-localized text and not as a string key.
void SetDonateText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}
// Null becomes the empty string, so the result can be joined to other text without a test.
std::string DonateUtf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
} // namespace

FERROX_DESCRIBE(IDonateScreenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(DonateScreenViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The same field list declares the members in the header, so a field added there is recorded
    // here as well.
    VORN_DONATESCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Donate);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadLevel);
    FERROX_METHOD(builder, ReadBanner);
    FERROX_METHOD(builder, ReadRankIcon);
    FERROX_METHOD(builder, ReadDailyLimit);
    FERROX_METHOD(builder, ReadMinAmount);
    FERROX_METHOD(builder, ReadMaxAmount);
    FERROX_METHOD(builder, ReadCanDonate);
    FERROX_METHOD(builder, HandleResourcesChanged);
    FERROX_METHOD(builder, HandleMaxAmountValueChanged);
    FERROX_METHOD(builder, HandleAmountValueChanged);
    FERROX_METHOD(builder, HandleDonated);
    FERROX_METHOD(builder, HandleDonationUnanswered);
}

// The three required services are checked by type before the object exists and before any event is
// subscribed, so a throw leaves no handler behind. The commands and the help action are taken as
// they come and may be null.
DonateVMRef DonateScreenViewModel::New(const DonateScreenServices& s) {
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Services::IPlayerAllianceDigest*>(s.alliance.Get()))
        ferrox::corlib::ThrowArgumentNull("alliance");
    if (!dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders*>(s.orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    DonateVMRef vm = ferrox::New<DonateScreenViewModel>();
    // The holders must exist before the subscriptions and ResetValues below, which use them
    // without a null test.
    vm->_xp = AmountHolder::New(0);
    vm->_funds = AmountHolder::New(0);
    vm->_amount = AmountHolder::New(0);
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_alliance = s.alliance;
    vm->_orders = s.orders;
    vm->_enableScreenCommand = s.enableScreen;
    vm->_messageDialog = s.messageDialog;
    vm->_showHelp = s.showHelp;
    // Each handler added here has its counterpart in OnDestroyed. A new subscription needs a
    // removal there too, or the event would go on calling a view model whose screen has ended.
    rules->add_OnResourcesChanged(
        System::Action<>::Create<&DonateScreenViewModel::HandleResourcesChanged>(vm));
    vm->maxAmount()->add_onValueChanged(
        System::Action<>::Create<&DonateScreenViewModel::HandleMaxAmountValueChanged>(vm));
    vm->_amount->add_onValueChanged(
        System::Action<>::Create<&DonateScreenViewModel::HandleAmountValueChanged>(vm));
    vm->ResetValues();
    return vm;
}

// The result may be null, so each caller tests it and picks its own fallback: an empty name, level
// 1, no banner, no rank icon, or zero experience and funds.
ferrox::Ref<AllianceRules> DonateScreenViewModel::Info() {
    return dynamic_cast<Services::IAllianceDigest&>(*_alliance).GetInfo();
}

// Each use below ties a public accessor to the Read method that works out its value. The delegate
// is made from a counted reference to this view model, and Cache wraps it in the readable that the
// view binds to.
#define VORN_DONATE_CACHED(Type_, Name_, Read_)                                                    \
    DonateReadable<Type_> DonateScreenViewModel::Name_() {                                         \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&DonateScreenViewModel::Read_>(DonateVMRef(this)));        \
    }
VORN_DONATE_CACHED(ferrox::StringRef, name, ReadName)
VORN_DONATE_CACHED(std::int32_t, level, ReadLevel)
VORN_DONATE_CACHED(ferrox::StringRef, banner, ReadBanner)
VORN_DONATE_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_DONATE_CACHED(std::int32_t, dailyLimit, ReadDailyLimit)
VORN_DONATE_CACHED(std::int32_t, minAmount, ReadMinAmount)
VORN_DONATE_CACHED(std::int32_t, maxAmount, ReadMaxAmount)
VORN_DONATE_CACHED(bool, canDonate, ReadCanDonate)
#undef VORN_DONATE_CACHED

ferrox::StringRef DonateScreenViewModel::ReadName() {
    return Info() ? Info()->GetDisplayName() : ferrox::NewString("");
}
// Without alliance rules the level shows as 1, not 0.
std::int32_t DonateScreenViewModel::ReadLevel() {
    return Info() ? Info()->GetLevel() : 1;
}
ferrox::StringRef DonateScreenViewModel::ReadBanner() {
    return Info() ? Info()->GetBanner() : ferrox::StringRef();
}
// Gives null both without alliance rules and when no league fits the rank; ShowRankIcon turns null
// into an empty sprite name.
ferrox::StringRef DonateScreenViewModel::ReadRankIcon() {
    auto info = Info();
    if (!info)
        return nullptr;
    // The battle rank is read only once the summary is valid. Until then rank 1 picks the league,
    // so an icon can show before the summary arrives.
    const bool valid = dynamic_cast<Services::IAllianceDigest&>(*_alliance).HasValidSummary();
    auto league = info->GetLeagueByRank(valid ? info->GetBattleRank() : 1);
    return league ? league->icon : ferrox::StringRef();
}
// This is what may still be given, not a fixed daily total: HandleDonated reads the same value as
// the remainder after a donation, and ShowLimit labels it as remaining.
std::int32_t DonateScreenViewModel::ReadDailyLimit() {
    return _info->GetEffectiveDonationLimit();
}
// The smaller of the money held and the remaining limit. With 500 money and a limit of 200 the
// result is 200; with 120 money it is 120.
std::int32_t DonateScreenViewModel::ReadMaxAmount() {
    const std::int32_t money = _info->GetPlayerResources()->GetValue(Resource::Money, 0);
    return std::min(money, _info->GetEffectiveDonationLimit());
}
// Both ends are inclusive. With a remaining limit of 200, the amounts 1 and 200 pass, while 0 and
// 201 do not. A negative amount typed into the input fails the first test.
bool DonateScreenViewModel::ReadCanDonate() {
    const std::int32_t amount = _amount->get_value();
    return amount >= 1 && ReadDailyLimit() >= amount;
}

// Money and the limit feed maxAmount, so a change in resources can move it;
// HandleMaxAmountValueChanged then brings the chosen amount down if needed.
void DonateScreenViewModel::HandleResourcesChanged() {
    SignalStuffThatChanged();
}

// Only ever lowers the amount. If 300 is chosen and the maximum falls to 200, the amount becomes
// 200; a chosen 50 stays 50, and a rising maximum leaves it alone.
void DonateScreenViewModel::HandleMaxAmountValueChanged() {
    _amount->set_value(std::min(maxAmount()->get_value(), _amount->get_value()));
}

// Experience and funds are pushed into their holders here, while canDonate is worked out on
// demand. That is why the signal is still needed at the end: it makes canDonate follow the new
// amount.
void DonateScreenViewModel::HandleAmountValueChanged() {
    const std::int32_t amount = _amount->get_value();
    auto info = Info();
    _xp->set_value(info ? info->ConvertDonatedXP(amount, false) : 0);
    _funds->set_value(info ? info->ConvertDonatedFunds(amount, false) : 0);
    SignalStuffThatChanged();
}

// Experience and funds are cleared directly, so they are zero even when the amount already was and
// its change handler has nothing to report.
void DonateScreenViewModel::ResetValues() {
    _xp->set_value(0);
    _funds->set_value(0);
    _amount->set_value(0);
}

void DonateScreenViewModel::ShowHelp() {
    // The local reference keeps the action alive through the call, even if the call ends the
    // screen and the view model drops its own.
    if (ferrox::Ref<System::Action<>> help = _showHelp)
        help->Invoke();
}

// Reads the amount once, before sending, so later edits don't alter the order. Both callbacks hold
// the view model, which therefore outlives the screen if the answer is late.
void DonateScreenViewModel::Donate() {
    const DonateVMRef keep(this);
    const std::int32_t amount = _amount->get_value();
    auto& orders = dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders&>(*_orders);
    // The lambda captures the locals by reference, so it may run only while Donate is still on the
    // stack and must not be stored. The callbacks are different: they carry their own counted
    // reference.
    SendUnderBlock(m_Block, _enableScreenCommand, _messageDialog.Get(), [&] {
        orders.AllianceDonateOrFail(
            amount, Answer::Create<&DonateScreenViewModel::HandleDonated>(keep),
            System::Action<>::Create<&DonateScreenViewModel::HandleDonationUnanswered>(keep));
    });
}

// The order ended without an answer. The block goes, but the amount is kept, so the player can
// send it again without entering it anew.
void DonateScreenViewModel::HandleDonationUnanswered() {
    const DonateVMRef keep(this);
    ReleaseUnanswered(m_Block, _messageDialog.Get());
}

// The block is released first, so it is gone on each path below, before any dialog opens. A null
// response is treated like a failed validation. On failure the amount stays as entered; only a
// passed donation resets it.
void DonateScreenViewModel::HandleDonated(ResponseRef response) {
    const DonateVMRef keep(this);
    m_Block.Release();
    if (!response || !response->validationPassed) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    // Read when the answer arrives, to choose the message. With 150 left the player reads that the
    // donation was made; with 0 left, that the daily limit is reached.
    const std::int32_t remaining = _info->GetEffectiveDonationLimit();
    if (_messageDialog)
        _messageDialog->Invoke(Strings::GetString("IDS_SUCCESS_EXCLAMATION"),
                               Strings::GetString(remaining > 0
                                                      ? "IDS_YOU_HAVE_DONATED_TO_ALLIANCE"
                                                      : "IDS_DAILY_DONATIONS_LIMIT_REACHED"),
                               System::Action<>::Static([] {}));
    // Outside the dialog test, so the values are cleared even when no message dialog is
    // registered.
    ResetValues();
}

// Releases the block in case an answer is still due, then takes off the handlers that New added.
// The local reference keeps the object alive until the end, since removing handlers can drop
// references to it. The base class runs last, after maxAmount() has been used.
void DonateScreenViewModel::OnDestroyed() {
    const DonateVMRef keep(this);
    m_Block.Release();
    if (_info)
        _info->remove_OnResourcesChanged(
            System::Action<>::Create<&DonateScreenViewModel::HandleResourcesChanged>(keep));
    maxAmount()->remove_onValueChanged(
        System::Action<>::Create<&DonateScreenViewModel::HandleMaxAmountValueChanged>(keep));
    if (_amount)
        _amount->remove_onValueChanged(
            System::Action<>::Create<&DonateScreenViewModel::HandleAmountValueChanged>(keep));
    IDonateScreenViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(DonateScreenView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_DONATESCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowNameLevel);
    FERROX_METHOD(builder, ShowRankIcon);
    FERROX_METHOD(builder, ShowXp);
    FERROX_METHOD(builder, ShowFunds);
    FERROX_METHOD(builder, ShowCanDonate);
    FERROX_METHOD(builder, ShowLimit);
}

// Has to come before Wire for the banner to appear, because Wire tests the factory once and skips
// the banner binding without it.
void DonateScreenView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> factory) {
    _textureBindingFactory = std::move(factory);
}

// Connects each widget to its value or command. Widgets used directly are tested first, so a
// prefab may leave some out; the Show methods make the same test for labels, the icon and the
// button.
void DonateScreenView::Wire() {
    const ferrox::Ref<DonateScreenView> self(this);
    const ferrox::Ref<IDonateScreenViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Create<&DonateScreenView::ShowNameLevel>(
            self),
        vm->name(), vm->level()));
    // The banner is loaded by the texture factory under the "Banners/" prefix. The factory may
    // give back null, and then there is no binding to add.
    if (_textureBindingFactory && BannerTexture)
        if (ObjectRef texture = _textureBindingFactory->Invoke(vm->banner().Object(), BannerTexture,
                                                               ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&DonateScreenView::ShowRankIcon>(self),
        vm->rankIcon()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&DonateScreenView::ShowXp>(self), vm->xp()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&DonateScreenView::ShowFunds>(self), vm->funds()));
    using IntInput = UIIoC::Common::Views::Bindings::UIInputBinding<std::int32_t>;
    // Binds both ways: the holder's number is written as text, and each change of the text is
    // parsed back into the holder.
    if (AmountInput)
        AddBinding(IntInput::New(
            vm->amount(), AmountInput, IntInput::ToText::Static([](std::int32_t v) {
                return ferrox::StringRef(ferrox::NewString(std::to_string(v)));
            }),
            IntInput::FromText::Static([](ferrox::Ref<System::String> text) -> std::int32_t {
                try {
                    // std::stoi reads leading digits, so "12a" gives 12. It throws on empty text,
                    // on text without a leading number and on numbers beyond the int range; the
                    // catch turns all of these into 0, which canDonate refuses.
                    return text ? std::stoi(ferrox::ToUtf8(text.Get())) : 0;
                } catch (...) {
                    return 0;
                }
            }),
            UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    // Shares the amount holder with the text input, so moving the slider also changes the text and
    // typing moves the slider. Its range follows maxAmount as money and limit change.
    if (AmountSlider)
        AddBinding(UIIoC::Common::Views::Bindings::IntegerUISliderBinding::New(
            AmountSlider, vm->amount(), vm->minAmount(), vm->maxAmount()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&DonateScreenView::ShowCanDonate>(self), vm->canDonate()));
    // Bound to the interface method, so the view needs no knowledge of the concrete view model.
    if (DonateButton)
        AddBinding(UIButtonBinding::Create(
            DonateButton, System::Action<>::Create<&IDonateScreenViewModel::Donate>(vm)));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&DonateScreenView::ShowLimit>(self),
        vm->dailyLimit()));
    if (HelpButton)
        AddBinding(UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IDonateScreenViewModel::ShowHelp>(vm)));
}

void DonateScreenView::ShowNameLevel(ferrox::StringRef name, std::int32_t level) {
    // Upper case over every letter, not only ASCII: names are typed in any script.
    const std::string upper =
        name ? DonateUtf8(System::Strings::ToUpperInvariant(name.Get()).Get()) : std::string();
    // The level goes in as a format argument, which leaves its place in the text to each language.
    const std::string lvl =
        DonateUtf8(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level}).Get());
    // The name is put in upper case before Literal, so Literal works on the final letters. The
    // colour tags are joined on afterwards and so stay markup; they colour the level only.
    SetDonateText(NameLevelLabel, DonateUtf8(Literal(ferrox::NewString(upper).Get()).Get()) +
                                      " [39A2FA]" + lvl + "[-]");
}
// A null icon becomes an empty sprite name, so a rank icon shown earlier does not stay.
void DonateScreenView::ShowRankIcon(ferrox::StringRef icon) {
    if (RankIcon)
        RankIcon->set_spriteName(icon ? icon : ferrox::StringRef(ferrox::NewString("")));
}
// The plus sign is always put in front, so an amount of 0 shows as "+0".
void DonateScreenView::ShowXp(std::int32_t xp) {
    SetDonateText(XpLabel, "+" + std::to_string(xp));
}
void DonateScreenView::ShowFunds(std::int32_t funds) {
    SetDonateText(FundsLabel, "+" + std::to_string(funds));
}
// The button follows canDonate, so it is off at amount 0 and whenever the amount exceeds the
// remaining limit.
void DonateScreenView::ShowCanDonate(bool can) {
    if (DonateButton)
        DonateButton->set_isEnabled(can);
}
void DonateScreenView::ShowLimit(std::int32_t limit) {
    SetDonateText(LimitLabel,
                  DonateUtf8(Strings::GetStringFormat("IDS_REMAINING_DAILY_LIMIT", {limit}).Get()));
}

// --- the registration

FERROX_DESCRIBE(DonateScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
// Resolve is used for the services that New insists on, TryResolve for the commands the screen can
// do without. The three required services are handed over as plain objects, and New checks their
// types.
ferrox::Ref<IDonateScreenViewModel> MakeDonateViewModel(DI::Container* c) {
    DonateScreenServices s;
    s.info = c->Resolve<PlayRules>();
    s.orders = c->Resolve<Tarnwick::Game::Operators::IAllianceOrders>();
    s.alliance = c->Resolve<Services::IPlayerAllianceDigest>();
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.messageDialog = c->TryResolve<Common::MessageDialogCommand>();
    // The help command is looked up when the button is pressed, not when the screen is built. The
    // action holds the container until then.
    s.showHelp = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Alliance));
    });
    return DonateScreenViewModel::New(s);
}
void SetupDonateView(DI::Container* c, ferrox::Ref<DonateScreenView> view) {
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
}
} // namespace

// Registers under the name by which the state is asked for. The functions that make the view model
// and set up the view are passed on as bound factories and are not called here.
void DonateScreenRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("DonateScreenUIState"), [](CRef c) -> ObjectRef {
            auto viewModels = Tools::Factory<IDonateScreenViewModel>::Bind(c, &MakeDonateViewModel);
            auto setup = Tools::ViewSetup<DonateScreenView>::Bind(c, &SetupDonateView);
            ObjectRef screen = Tools::CreateScreenUIState<IDonateScreenViewModel, DonateScreenView>(
                c, ferrox::NewString("DonateScreen"), viewModels, setup);
            // The title is wrapped around the finished screen state, so what the container hands
            // out is the titled state.
            return Tools::AddTitle(c, Strings::GetString("IDS_MAINBARTITLE_DONATE"), screen);
        });
}

// The abstract view model is registered before the class derived from it. A class described in
// this screen's code should be added here too.
void RegisterDonateScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IDonateScreenViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<DonateScreenViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<DonateScreenView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<DonateScreenRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew

/*
 * Shows one reward's gear in a dialog that is started by an event and closed through an action
 * handed in from outside. Register builds the state factory: when the state starts, the event's
 * reward becomes a view model, and Setup gives the view its optional picture and colour factories.
 * Wire then ties each value of the view model to one Show method. The values come from the first
 * gear of the reward, looked up through GearOf, so a reward without gear still opens with plain
 * defaults. Setup has to run before Wire, because Wire looks at the picture factory only once.
 */
#include "UI/Screens/Factions/Rewards/Details/RewardDetails.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::Details {

namespace {
namespace Tools = Common::RegistrationTools;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using CRef = ferrox::Ref<DI::Container>;
using VMRef = ferrox::Ref<RewardDetailsViewModel>;
using ViewRef = ferrox::Ref<RewardDetailsView>;
constexpr const char* kPrefab = "FactionRewardDetails";
} // namespace

// Takes a raw pointer so that callers can pass _reward.Get() without a check of their own. A null
// reward, a missing gear list and an empty one give the same null result, and the readers below
// rest on that. With two gears in the list only the one at index 0 is used.
ferrox::Ref<GearRef> GearOf(const RewardRef* reward) {
    if (!reward || !reward->rewardGears || reward->rewardGears->Count() == 0)
        return nullptr;
    return reward->rewardGears->get_Item(0);
}

// With the name "Speed" and the value 12 the result is "[5b7d96]Speed[-] 12". The value stands
// after the closing [-], outside the coloured part. If the key yields no string the name is left
// empty and the number is still shown: "[5b7d96][-] 12". A negative value keeps its minus sign.
ferrox::StringRef StatText(const char* statKey, std::int32_t value) {
    ferrox::StringRef name = Localization::Strings::GetString(statKey);
    const std::string text = "[5b7d96]" + (name ? ferrox::ToUtf8(name.Get()) : std::string()) +
                             "[-] " + std::to_string(value);
    return ferrox::NewString(text.c_str());
}

VORN_DESCRIBE_SHELL_DELEGATE(RewardDetailsUIStateFactory)

FERROX_DESCRIBE(EvtShowRewardDetails){
    VORN_EVTSHOWREWARDDETAILS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitRewardDetails) {}

// The C++ class has pure virtual methods and cannot be created; the flag tells the runtime's class
// description the same.
FERROX_DESCRIBE(IRewardDetailsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- the view model

FERROX_DESCRIBE(RewardDetailsViewModel) {
    VORN_REWARDDETAILSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}

ferrox::Ref<RewardDetailsViewModel>
RewardDetailsViewModel::New(ferrox::Ref<RewardRef> reward, ferrox::Ref<System::Action<>> close) {
    // Register passes null here when the dialog starts without an event, or with an event that has
    // no reward, so such a start ends in this exception and not in an empty dialog.
    if (!reward)
        ferrox::corlib::ThrowArgumentNull("reward");
    VMRef vm = ferrox::New<RewardDetailsViewModel>();
    vm->_reward = std::move(reward);
    vm->_close = std::move(close);
    return vm;
}

// Falls back to an empty string and not to null, as ReadDescription does; ReadIcon alone answers
// null, which stands for no picture.
ferrox::StringRef RewardDetailsViewModel::ReadName() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->get_name() : ferrox::NewString("");
}

ferrox::StringRef RewardDetailsViewModel::ReadIcon() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->icon : nullptr;
}

// Common is also what a gearless row of the rewards list uses, so both screens colour such a
// reward alike.
Rarity RewardDetailsViewModel::ReadRarity() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->rarity : Rarity::Common;
}

std::int32_t RewardDetailsViewModel::ReadAttack() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->statBoostAttack : 0;
}

std::int32_t RewardDetailsViewModel::ReadDefence() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->statBoostDefence : 0;
}

ferrox::StringRef RewardDetailsViewModel::ReadDescription() {
    ferrox::Ref<GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->get_description() : ferrox::NewString("");
}

// Each line below defines one getter of the interface, which hands Cache a delegate to the
// matching reader. A new value needs a pure virtual method in the interface, a reader, and a line
// here whose type agrees with both; a wrong pairing of types does not compile.
#define VORN_DETAILS_CACHED(Type_, Getter_, Reader_)                                               \
    Readable<Type_> RewardDetailsViewModel::Getter_() {                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&RewardDetailsViewModel::Reader_>(VMRef(this)));           \
    }
VORN_DETAILS_CACHED(ferrox::StringRef, name, ReadName)
VORN_DETAILS_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_DETAILS_CACHED(Rarity, rarity, ReadRarity)
VORN_DETAILS_CACHED(std::int32_t, attackStat, ReadAttack)
VORN_DETAILS_CACHED(std::int32_t, defenceStat, ReadDefence)
VORN_DETAILS_CACHED(ferrox::StringRef, description, ReadDescription)
#undef VORN_DETAILS_CACHED

void RewardDetailsViewModel::Close() {
    // The local reference keeps the action alive while it runs, even if closing the dialog lets go
    // of this view model. Without an action the button does nothing.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the view

FERROX_DESCRIBE(RewardDetailsView) {
    VORN_REWARDDETAILSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Either argument may be null, since the registration asks for them with TryResolve. Without the
// first Wire adds no picture; without the second ShowRarity leaves the frame's colour untouched.
void RewardDetailsView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
                              ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

// Ties the values to the widgets once per view model. The Show methods check their own label, so a
// prefab that lacks one loses only that text.
void RewardDetailsView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IRewardDetailsViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RewardDetailsView::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RewardDetailsView::ShowDescription>(self),
        vm->description()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&RewardDetailsView::ShowAttack>(self),
        vm->attackStat()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&RewardDetailsView::ShowDefence>(self),
        vm->defenceStat()));
    // The factory receives the icon as an untyped readable together with the widget and the
    // "Gear/" string. It may answer null, and then there is nothing to add as a binding.
    if (_textureBindingFactory)
        if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
                vm->icon().Object(), RewardIcon, ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    AddBinding(ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&RewardDetailsView::ShowRarity>(self), vm->rarity()));
    // The delegate names the interface's virtual Close, so the press reaches the override of
    // whichever view model is attached.
    AddBinding(UIButtonBinding::Create(
        CloseButton, System::Action<>::Create<&IRewardDetailsViewModel::Close>(vm)));
}

// The upper-casing is culture-independent, so the title looks the same under every system
// language. Only the view changes the case; the view model keeps the gear's own spelling.
void RewardDetailsView::ShowName(ferrox::StringRef name) {
    if (NameLabel)
        NameLabel->set_text(name ? System::Strings::ToUpperInvariant(name.Get())
                                 : ferrox::NewString(""));
}

void RewardDetailsView::ShowDescription(ferrox::StringRef text) {
    if (DescriptionLabel)
        DescriptionLabel->set_text(std::move(text));
}

// The caption is looked up under IDS_SPEED while the number is the gear's statBoostAttack;
// ShowDefence pairs IDS_STEALTH with statBoostDefence in the same way.
void RewardDetailsView::ShowAttack(std::int32_t value) {
    if (AttackLabel)
        AttackLabel->set_text(StatText("IDS_SPEED", value));
}

void RewardDetailsView::ShowDefence(std::int32_t value) {
    if (DefenceLabel)
        DefenceLabel->set_text(StatText("IDS_STEALTH", value));
}

// Both the frame and the mapper are needed; if one is missing the frame keeps the colour of its
// prefab.
void RewardDetailsView::ShowRarity(Rarity rarity) {
    if (rarityFrame && _rarityToColor)
        rarityFrame->set_color(_rarityToColor->Invoke(rarity));
}

// --- the registration

namespace RewardDetailsRegistration {

// The lambdas here capture nothing. Whatever an inner one needs, the container or the close
// action, travels as the first argument of Bind and arrives as a raw pointer, which is wrapped in
// a Ref again before it is passed on.
void Register(const CRef& container) {
    container->Register<RewardDetailsUIStateFactory>([](CRef c) {
        return RewardDetailsUIStateFactory::Bind(c, [](DI::Container* c,
                                                       ferrox::Ref<System::Action<>> onClose) {
            using System::Runtime::CompilerServices::Closure;
            auto viewModels =
                Tools::StartedFactory<IRewardDetailsViewModel, EvtShowRewardDetails>::Bind(
                    onClose,
                    [](System::Action<>* close, ferrox::Ref<EvtShowRewardDetails> evt)
                        -> ferrox::Ref<IRewardDetailsViewModel> {
                        // A null event is turned into a null reward, so that New is the one place
                        // that rejects a start without a reward.
                        return RewardDetailsViewModel::New(evt ? evt->reward : nullptr,
                                                           ferrox::Ref<System::Action<>>(close));
                    });
            auto setup = Tools::ViewSetup<RewardDetailsView>::Bind(
                CRef(c), [](DI::Container* c, ferrox::Ref<RewardDetailsView> view) {
                    // TryResolve lets the dialog open in a container that has neither mapper nor
                    // texture factory; Setup accepts the nulls.
                    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                                c->TryResolve<Common::Mappers::RarityToColor>());
                });
            return ferrox::Ref<System::Object>(
                Tools::CreateDialogStartableUIState<IRewardDetailsViewModel, RewardDetailsView,
                                                    EvtShowRewardDetails>(
                    CRef(c), ferrox::NewString(kPrefab), viewModels, setup));
        });
    });
}

} // namespace RewardDetailsRegistration

// Called at the end of RegisterRewardsListClasses. A new described class of this dialog needs its
// own line here, under the same namespace constant.
void RegisterRewardDetailsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtShowRewardDetails>(image, kRewardDetailsNamespace);
    ferrox::RegisterClass<EvtExitRewardDetails>(image, kRewardDetailsNamespace);
    ferrox::RegisterClass<RewardDetailsUIStateFactory>(image, kRewardDetailsNamespace);
    ferrox::RegisterClass<IRewardDetailsViewModel>(image, kRewardDetailsNamespace);
    ferrox::RegisterClass<RewardDetailsViewModel>(image, kRewardDetailsNamespace);
    ferrox::RegisterClass<RewardDetailsView>(image, kRewardDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards::Details

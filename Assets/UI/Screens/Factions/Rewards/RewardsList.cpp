/*
 * Runs the rewards list of one faction and, beside it, the details dialog that a gear row can
 * open. BuildState joins two parts into one state: the list dialog, and a small state machine that
 * waits idle until a show event arrives and returns to idle on the exit event. The list's view
 * model turns the faction's reward table into row view models through an injected factory, and the
 * view turns those into row views through another. A row never touches the dialog directly: its
 * button leads through ShowRewardDetails to a dispatched event. Both view models read loyalty from
 * the same play rules object.
 */
#include "UI/Screens/Factions/Rewards/RewardsList.h"

#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards {

namespace {
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
using Details::EvtExitRewardDetails;
using Details::EvtShowRewardDetails;
using Details::GearOf;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using RewardList = System::Collections::Generic::List<ferrox::Ref<RewardRef>>;
using ListVMRef = ferrox::Ref<RewardsListViewModel>;
using ItemVMRef = ferrox::Ref<RewardItemViewModel>;

constexpr const char* kListPrefab = "FactionRewardsList";
constexpr const char* kItemPrefab = "FactionRewardItem";
// Added to the delay after each animated row, so the rows come in one after another and not all at
// once.
constexpr float kItemAnimationStep = 0.07f;
// Only this many rows are animated in CreateItemView; later ones appear in place without waiting
// for a long chain of delays.
constexpr std::int32_t kAnimatedItems = 4;

// The rules are stored as a plain object, so the type is checked on each use. Null and an object
// of another type fail alike. The result refers to the object that info holds, so it must not be
// kept longer than info.
PlayRules& RulesOf(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Null equals nothing here, not even another null. Rewards are compared by the text of their ids,
// so two separate objects with the same id count as one reward. If either id is missing, only the
// very same object matches.
bool SameId(const RewardRef* a, const RewardRef* b) {
    if (!a || !b)
        return false;
    if (!a->id || !b->id)
        return a == b;
    return ferrox::ToUtf8(a->id.Get()) == ferrox::ToUtf8(b->id.Get());
}

// Lets the colours below be written as bytes from 0 to 255; the return statement converts the
// Color32 to the engine's Color.
OndraEngine::Color Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return OndraEngine::Color32(r, g, b, a);
}

// Takes 64 bits so that the 32-bit loyalty values widen without loss. The result is plain digits
// without grouping: 1500 gives "1500".
ferrox::StringRef Decimal(std::int64_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(ShowRewardDetails)
VORN_DESCRIBE_SHELL_DELEGATE(ExitRewardDetails)
VORN_DESCRIBE_SHELL_DELEGATE(RewardsListUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RewardItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RewardItemViewFactory)

FERROX_DESCRIBE(IRewardItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IRewardsListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- the list's view model

FERROX_DESCRIBE(RewardsListViewModel) {
    VORN_REWARDSLISTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}

// Rejects missing parts before the object is created, so the readers can use _faction, _info and
// the row factory without tests. Only close may be null.
ferrox::Ref<RewardsListViewModel>
RewardsListViewModel::New(ferrox::Ref<FactionRef> faction,
                          ferrox::Ref<RewardItemViewModelFactory> factory, ObjectRef info,
                          ferrox::Ref<System::Action<>> close) {
    if (!faction)
        ferrox::corlib::ThrowArgumentNull("faction");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("rewardItemFactory");
    // The cast fails for null as well as for an object that is not PlayRules, and both are
    // reported as a missing info. RulesOf can therefore count on the type later.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    ListVMRef vm = ferrox::New<RewardsListViewModel>();
    vm->_faction = std::move(faction);
    vm->_info = std::move(info);
    vm->_close = std::move(close);
    vm->_rewardItemFactory = std::move(factory);
    return vm;
}

ferrox::StringRef RewardsListViewModel::ReadName() {
    return _faction->get_name();
}

std::int32_t RewardsListViewModel::ReadLoyalty() {
    return RulesOf(_info).GetCurrentLoyalty(_faction.Get());
}

ferrox::StringRef RewardsListViewModel::ReadIcon() {
    return _faction->smallIcon;
}

// Builds a new list on each call, in the order in which the faction's table lists its entries;
// nothing is sorted here. Null rewards are dropped, and a faction without a table gives an empty
// list, not null. The loyalty key of an entry is not carried along, which is why a row looks it up
// again in ReadLoyalty.
ObjectRef RewardsListViewModel::QueryRewards() {
    ferrox::Ref<RewardList> list = RewardList::New();
    if (_faction->rewards)
        for (const auto& entry : _faction->rewards->GetKeyValueList())
            if (entry.Value)
                list->Add(entry.Value);
    return list;
}

// Each row gets the list's own faction and rules object, so a row's received mark and the loyalty
// in the header are based on the same source.
ferrox::Ref<IRewardItemViewModel> RewardsListViewModel::MakeItem(ferrox::Ref<RewardRef> reward) {
    return _rewardItemFactory->Invoke(_faction, std::move(reward), _info);
}

// Lets the collection recognise a reward by its id, even where the object behind it is a different
// one.
bool RewardsListViewModel::SameReward(ferrox::Ref<RewardRef> a, ferrox::Ref<RewardRef> b) {
    return SameId(a.Get(), b.Get());
}

// The counterpart of MakeItem: the collection calls it for a row it no longer needs, and the null
// test covers a factory that returned none.
void RewardsListViewModel::DestroyItem(ferrox::Ref<IRewardItemViewModel> item) {
    if (item)
        item->Destroy();
}

Readable<ferrox::StringRef> RewardsListViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&RewardsListViewModel::ReadName>(ListVMRef(this)));
}

Readable<std::int32_t> RewardsListViewModel::loyalty() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&RewardsListViewModel::ReadLoyalty>(ListVMRef(this)));
}

Readable<ferrox::StringRef> RewardsListViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&RewardsListViewModel::ReadIcon>(ListVMRef(this)));
}

// The collection works with four delegates: the query lists the rewards, the comparer matches old
// against new, the factory makes a row for a new reward and the remover destroys the row of one
// that is gone.
ferrox::Ref<RewardItemCollection> RewardsListViewModel::rewards() {
    using Collection = RewardItemCollection;
    const ListVMRef self(this);
    return CacheCollection<ferrox::Ref<RewardRef>, ferrox::Ref<IRewardItemViewModel>>(
        Collection::Query::Bind(self,
                                [](RewardsListViewModel* vm) {
                                    // The cast is unchecked, so QueryRewards has to go on
                                    // returning exactly this list type although its signature says
                                    // only object.
                                    return ferrox::Ref<RewardList>(
                                        static_cast<RewardList*>(vm->QueryRewards().Get()));
                                }),
        Collection::Comparer::Static(&RewardsListViewModel::SameReward),
        Collection::Factory::Create<&RewardsListViewModel::MakeItem>(self),
        Collection::Remover::Static(&RewardsListViewModel::DestroyItem));
}

// Copies the reference first, so the action outlives its own call even if it tears the list down.
void RewardsListViewModel::Close() {
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- a row's view model

FERROX_DESCRIBE(RewardItemViewModel) {
    VORN_REWARDITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OpenDetails);
}

// The two optional parts come last: without openDetails the button does nothing, and without
// rarityToColor the frame is white. The other three are required, by the same rules as for the
// list.
ferrox::Ref<RewardItemViewModel>
RewardItemViewModel::New(ferrox::Ref<FactionRef> faction, ferrox::Ref<RewardRef> reward,
                         ObjectRef info, ferrox::Ref<System::Action<>> openDetails,
                         ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    if (!faction)
        ferrox::corlib::ThrowArgumentNull("faction");
    if (!reward)
        ferrox::corlib::ThrowArgumentNull("reward");
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    ItemVMRef vm = ferrox::New<RewardItemViewModel>();
    vm->_faction = std::move(faction);
    vm->_reward = std::move(reward);
    vm->_info = std::move(info);
    vm->_openDetails = std::move(openDetails);
    vm->_rarityToColor = std::move(rarityToColor);
    return vm;
}

ferrox::StringRef RewardItemViewModel::ReadName() {
    if (ferrox::Ref<Details::GearRef> gear = GearOf(_reward.Get()))
        return gear->get_name();
    if (ReadIsHC())
        return ferrox::NewString((std::to_string(_reward->rewardHC) + " HC").c_str());
    return ferrox::NewString("???");
}

// The reward does not know its own threshold, so the faction's table is searched backwards, from
// value to key. With the entries 5 → A and 10 → B, the row of B gets 10. If an id occurs twice,
// the first entry found wins. A reward that is not in the table gets 0.
std::int32_t RewardItemViewModel::ReadLoyalty() {
    if (!_faction->rewards)
        return 0;
    for (const auto& entry : _faction->rewards->GetKeyValueList())
        if (SameId(entry.Value.Get(), _reward.Get()))
            return entry.Key;
    return 0;
}

// Reaching the threshold exactly counts. With a loyalty of 7, the reward at 5 is received and the
// one at 10 is not; at 10 both are. A threshold of 0, which is also the answer for an unlisted
// reward, is met by a loyalty of zero or more.
bool RewardItemViewModel::ReadReceived() {
    return RulesOf(_info).GetCurrentLoyalty(_faction.Get()) >= ReadLoyalty();
}

ferrox::StringRef RewardItemViewModel::ReadIcon() {
    ferrox::Ref<Details::GearRef> gear = GearOf(_reward.Get());
    return gear ? gear->icon : nullptr;
}

// Two separate fallbacks: a reward without gear is treated as common and still goes through the
// mapper, while a missing mapper gives opaque white whatever the rarity.
OndraEngine::Color RewardItemViewModel::ReadRarityColor() {
    ferrox::Ref<Details::GearRef> gear = GearOf(_reward.Get());
    const Rarity rarity = gear ? gear->rarity : Rarity::Common;
    if (!_rarityToColor)
        return OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return _rarityToColor->Invoke(rarity);
}

// Looks at the amount alone, so it is also true for a reward that has gear besides; ReadName tests
// the gear first for that reason.
bool RewardItemViewModel::ReadIsHC() {
    return _reward->rewardHC > 0;
}

// Generates the row's getters in the same shape; each hands Cache a delegate to its reader. The
// type named in a line has to match the reader's return type.
#define VORN_ROW_CACHED(Type_, Getter_, Reader_)                                                   \
    Readable<Type_> RewardItemViewModel::Getter_() {                                               \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&RewardItemViewModel::Reader_>(ItemVMRef(this)));          \
    }
VORN_ROW_CACHED(ferrox::StringRef, name, ReadName)
VORN_ROW_CACHED(std::int32_t, loyalty, ReadLoyalty)
VORN_ROW_CACHED(bool, received, ReadReceived)
VORN_ROW_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_ROW_CACHED(OndraEngine::Color, rarityColor, ReadRarityColor)
VORN_ROW_CACHED(bool, isHC, ReadIsHC)
VORN_ROW_CACHED(bool, isLocked, ReadIsLocked)
#undef VORN_ROW_CACHED

void RewardItemViewModel::OpenDetails() {
    // Asks the readers directly and not the cached values, so the press is judged by the state at
    // that moment. Rows without gear, such as pure HC rewards, stop here, because the details
    // dialog has only gear to show.
    if (ReadIsLocked() || !GearOf(_reward.Get()))
        return;
    if (ferrox::Ref<System::Action<>> open = _openDetails)
        open->Invoke();
}

// --- a row's view

FERROX_DESCRIBE(RewardItemView) {
    VORN_REWARDITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Must be called before Wire, which tests the factory once. The registration does so right after
// spawning the row, before CreateItemView attaches a view model.
void RewardItemView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures) {
    _textureBindingFactory = std::move(textures);
}

void RewardItemView::Wire() {
    const ferrox::Ref<RewardItemView> self(this);
    const ferrox::Ref<IRewardItemViewModel> vm = get_viewModel();
// Shortens the binding calls below and relies on the locals self and vm; it is undefined again
// before the method ends.
#define VORN_BIND(Type_, Member_, Show_)                                                           \
    AddBinding(ReadableBinding<Type_>::New(                                                        \
        System::Action<Type_>::Create<&RewardItemView::Show_>(self), vm->Member_()))
    VORN_BIND(ferrox::StringRef, name, ShowName);
    VORN_BIND(std::int32_t, loyalty, ShowLoyalty);
    VORN_BIND(bool, received, ShowReceived);
    // The picture is optional twice over: the factory may be missing, and it may return null for
    // this icon.
    if (_textureBindingFactory)
        if (ObjectRef picture = _textureBindingFactory->Invoke(vm->icon().Object(), RewardIcon,
                                                               ferrox::NewString("Gear/")))
            AddBinding(std::move(picture));
    VORN_BIND(bool, isHC, ShowIsHC);
    VORN_BIND(bool, isLocked, ShowLocked);
    VORN_BIND(OndraEngine::Color, rarityColor, ShowRarityColor);
#undef VORN_BIND
    AddBinding(UIButtonBinding::Create(
        OpenDetailsButton, System::Action<>::Create<&IRewardItemViewModel::OpenDetails>(vm)));
    // Has to stay ahead of playing the curve, which CreateItemView does only after it has attached
    // the view model.
    if (PositionCurve)
        PositionCurve->CollectElements();
}

void RewardItemView::ShowName(ferrox::StringRef name) {
    if (NameLabel)
        NameLabel->set_text(std::move(name));
}

void RewardItemView::ShowLoyalty(std::int32_t loyalty) {
    if (LoyaltyLabel)
        LoyaltyLabel->set_text(Decimal(loyalty));
}

// Switches the label's whole game object on or off, so anything placed beneath it is shown and
// hidden too.
void RewardItemView::ShowReceived(bool received) {
    if (ReceivedLabel)
        ReceivedLabel->get_gameObject()->SetActive(received);
}

void RewardItemView::ShowIsHC(bool isHC) {
    if (RewardHCIcon)
        RewardHCIcon->get_gameObject()->SetActive(isHC);
}

// Changes three independent widgets, and a missing one does not keep the others from changing. A
// locked row has a dark blue name on a black backing with alpha 84, an open one an amber name on a
// white backing with alpha 32. Both colours are set in either case, so the row can go back and
// forth.
void RewardItemView::ShowLocked(bool locked) {
    if (lockGroup)
        lockGroup->SetActive(locked);
    if (NameLabel)
        NameLabel->set_color(locked ? Rgba(0, 9, 132, 255) : Rgba(249, 197, 5, 255));
    if (whiteBackground)
        whiteBackground->set_color(locked ? Rgba(0, 0, 0, 84) : Rgba(255, 255, 255, 32));
}

void RewardItemView::ShowRarityColor(OndraEngine::Color colour) {
    if (rarityFrame)
        rarityFrame->set_color(colour);
}

// --- the list's view

FERROX_DESCRIBE(RewardsListView) {
    VORN_REWARDSLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void RewardsListView::Setup(ferrox::Ref<RewardItemViewFactory> itemViewFactory) {
    _rewardItemViewFactory = std::move(itemViewFactory);
}

// The rows are bound first, then the header values and the close button.
void RewardsListView::Wire() {
    const ferrox::Ref<RewardsListView> self(this);
    const ferrox::Ref<IRewardsListViewModel> vm = get_viewModel();
    // The root is the one widget the list cannot do without, since CreateItemView uses it for each
    // row without a test. Failing here reports a broken prefab before a single binding exists.
    if (!itemsRoot)
        ferrox::RaiseNullReference();
    using Binding = UIIoC::Common::Views::Bindings::ObservableCollectionBinding<
        ferrox::Ref<IRewardItemViewModel>, ferrox::Ref<RewardItemView>>;
    // The binding creates a view for each row view model, has it named by its index, removes it
    // again, and uses the last delegate to have the root laid out anew.
    AddBinding(Binding::Create(vm->rewards(),
                               Binding::Factory::Create<&RewardsListView::CreateItemView>(self),
                               Binding::Placer::Static(&RewardsListView::PlaceItemView),
                               Binding::Remover::Static(&RewardsListView::RemoveItemView),
                               System::Action<>::Create<&RewardsListView::Reposition>(self)));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RewardsListView::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&RewardsListView::ShowLoyalty>(self), vm->loyalty()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&RewardsListView::ShowIcon>(self), vm->icon()));
    AddBinding(UIButtonBinding::Create(
        CloseButton, System::Action<>::Create<&IRewardsListViewModel::Close>(vm)));
}

// Makes one row: spawn it, put it under the root, attach its view model, and start its entry
// animation if it is among the first. The order matters, because the curve is played on a row that
// already has its place and its view model.
ferrox::Ref<RewardItemView>
RewardsListView::CreateItemView(ferrox::Ref<IRewardItemViewModel> item) {
    // Only the concrete row class is accepted; null and another implementation of the interface
    // both raise the exception.
    if (!item || !ferrox::IsInstanceOf(item.Get(), ferrox::ClassOf<RewardItemViewModel>()))
        ferrox::Throw<System::NotImplementedException>(std::string("not a reward row"));
    if (!_rewardItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<RewardItemView> view = _rewardItemViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    place->SetParent(itemsRoot->get_transform().Get(), false);
    // The spawned row comes with the layer of its prefab; taking over the root's layer keeps it on
    // the same one as the rest of the list.
    view->get_gameObject()->set_layer(itemsRoot->get_gameObject()->get_layer());
    // The three resets clear whatever offset, rotation or scale the prefab brought along, so that
    // the root's layout alone decides where the row stands.
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    view->set_viewModel(std::move(item));
    // With a starting delay of d, the first four rows start at d, d + 0.07, d + 0.14 and d + 0.21.
    // A row without a curve is skipped and uses up neither a place nor a step. The counter and the
    // delay only grow here, so rows made later, once four have played, appear at once.
    if (_index < kAnimatedItems && view->PositionCurve) {
        view->PositionCurve->Delay = ItemAnimationDelay;
        // Winds the curve back to its beginning before it is played forward, so the row does not
        // start from a position left over in the prefab.
        view->PositionCurve->SetRelativeTime(0.0f);
        view->PositionCurve->Play(1);
        ItemAnimationDelay += kItemAnimationStep;
        ++_index;
    }
    return view;
}

// Index 3 becomes "03" and 12 becomes "12". The leading zero makes the order of the names equal to
// the order of the rows up to index 99. Sixteen characters hold every 32-bit number with its sign
// and the closing zero.
void RewardsListView::PlaceItemView(ferrox::Ref<RewardItemView> view, std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void RewardsListView::RemoveItemView(ferrox::Ref<RewardItemView> view, std::int32_t) {
    // The engine may already have destroyed the view, for instance together with the whole list,
    // while this reference still exists; such a view must not be destroyed again.
    if (OndraEngine::IsAlive(view))
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

// Can be called by the binding while the screen is being torn down, so the root is tested again
// although Wire insisted on it.
void RewardsListView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

// The suffix is fixed English text and the name keeps its own case: "North" gives "North REWARDS".
// A null name leaves just the suffix with its leading space.
void RewardsListView::ShowName(ferrox::StringRef name) {
    if (!Name)
        return;
    const std::string text = (name ? ferrox::ToUtf8(name.Get()) : std::string()) + " REWARDS";
    Name->set_text(ferrox::NewString(text.c_str()));
}

void RewardsListView::ShowLoyalty(std::int32_t loyalty) {
    if (LoyaltyLabel)
        LoyaltyLabel->set_text(Decimal(loyalty));
}

void RewardsListView::ShowIcon(ferrox::StringRef sprite) {
    if (FactionIcon)
        FactionIcon->set_spriteName(std::move(sprite));
}

// --- the registration

namespace RewardsListRegistration {

// Called through RewardsListUIStateFactory, with the container as the bound argument and the
// action that closes the list. The result behaves as one state, although the list and its details
// are separate parts inside.
ObjectRef BuildState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    const CRef container(c);
    // An empty state in which the machine waits while no details are open.
    const ObjectRef idle = Fsm::DelegateState::New();
    // Closing the details resolves ExitRewardDetails at the moment of the press and dispatches the
    // exit event, which the machine below turns into the way back to idle. The dialog itself does
    // not know that machine.
    const ObjectRef details = Common::ScreenReport::Watch(
        ferrox::NewString("RewardDetailsUIState"),
        c->Resolve<Details::RewardDetailsUIStateFactory>()->Invoke(System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitRewardDetails>()->Invoke(); })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The details dialog takes its reward from the event that opened it.
    auto passOn = Fsm::Reaction<EvtShowRewardDetails>::Bind(
        details, [](System::Object* state, ferrox::Ref<EvtShowRewardDetails> evt) {
            Fsm::AsState(state).Dispatch(evt);
        });
    // Without passOn the machine would change state but the dialog would not learn which reward to
    // show. In idle, the show event is the only one with a transition.
    machine->StartsIn(idle)->On<EvtShowRewardDetails>()->TransitTo(details)->Execute(passOn);
    // Leads back to idle, from where the next show event can open the details again.
    machine->In(details)->On<EvtExitRewardDetails>()->TransitTo(idle);

    using System::Runtime::CompilerServices::Closure;
    // The captured values are read back by position: the container is 0 and the close action is 1.
    // A change in the order of Capture has to be repeated in the Get calls, which name the types
    // by hand.
    auto viewModels = Tools::StartedFactory<IRewardsListViewModel, EvtShowRewardsList>::Bind(
        System::Runtime::CompilerServices::Capture(container, onClose),
        [](Closure* captured,
           ferrox::Ref<EvtShowRewardsList> evt) -> ferrox::Ref<IRewardsListViewModel> {
            DI::Container* from = captured->Get<DI::Container>(0);
            // A start without an event passes a null faction, which New rejects. The row factory
            // and the play info are required, hence Resolve and not TryResolve.
            return RewardsListViewModel::New(
                evt ? evt->faction : nullptr, from->Resolve<RewardItemViewModelFactory>(),
                from->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto setup = Tools::ViewSetup<RewardsListView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<RewardsListView> view) {
            view->Setup(c->Resolve<RewardItemViewFactory>());
        });
    // The size has to match the number of parts assigned below; a third part needs a larger array.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::CreateDialogStartableUIState<IRewardsListViewModel, RewardsListView,
                                                   EvtShowRewardsList>(
        container, ferrox::NewString(kListPrefab), viewModels, setup);
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

namespace {

// "ShowRewardDetails=KEY" from outside (the headless player): the details of the gear reward of
// that key, as the row's button opens them (only a gear reward has details).
Common::CommandRunner::RunResult RunShowRewardDetails(DI::Container* c, std::string_view key) {
    using Common::CommandRunner::RunResult;
    // Keeps the service referenced for the whole method, because the pointer taken from it in the
    // next line does not.
    ferrox::Ref<System::Object> keep = c->TryResolve<ClientKit::Reference::IReference>();
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(keep.Get());
    ferrox::Ref<ShowRewardDetails> show = c->TryResolve<ShowRewardDetails>();
    // Tells a missing service apart from a bad key: the first means that this container cannot run
    // the command, the second that the argument is wrong.
    if (!reference || !show)
        return RunResult::NotRegistered;
    // A string_view need not end in a zero, so the key is copied into a string before c_str is
    // taken.
    ferrox::Ref<RewardRef> reward =
        reference->Get<RewardRef>(ferrox::NewString(std::string(key).c_str()));
    // An unknown key and a reward without gear are refused alike, since the dialog would have
    // nothing to show for either.
    if (!reward || !GearOf(reward.Get()))
        return RunResult::BadArgument;
    show->Invoke(reward);
    return RunResult::Ran;
}

} // namespace

void Register(const CRef& container) {
    // The command is a plain function without bound state; it is given the container when it runs.
    Common::CommandRunner::SetRecordCommand("ShowRewardDetails", &RunShowRewardDetails);
    // The way from a row to the dialog: the row's action invokes this delegate, the event goes out
    // through Dispatch, and the machine in BuildState reacts to it.
    container->Register<ShowRewardDetails>([](CRef c) {
        return ShowRewardDetails::Bind(c, [](DI::Container* c, ferrox::Ref<RewardRef> reward) {
            auto evt = ferrox::New<EvtShowRewardDetails>();
            evt->reward = std::move(reward);
            Common::Dispatch(CRef(c), evt);
        });
    });
    // The way back. The event is new each time and carries nothing, so the machine needs no
    // reaction beyond its transition.
    container->Register<ExitRewardDetails>([](CRef c) {
        return ExitRewardDetails::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitRewardDetails>());
        });
    });
    container->Register<RewardsListUIStateFactory>(
        [](CRef c) { return RewardsListUIStateFactory::Bind(c, &BuildState); });
    container->Register<RewardItemViewModelFactory>([](CRef c) {
        return RewardItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<FactionRef> faction, ferrox::Ref<RewardRef> reward,
               ObjectRef info) -> ferrox::Ref<IRewardItemViewModel> {
                using System::Runtime::CompilerServices::Closure;
                // The reward is copied into the closure here, before it is moved into the row
                // below. Swapped round, the action would capture an emptied reference and open the
                // details without a reward. ShowRewardDetails is resolved only when the button is
                // pressed.
                auto open = System::Action<>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(c), reward),
                    [](Closure* captured) {
                        captured->Get<DI::Container>(0)->Resolve<ShowRewardDetails>()->Invoke(
                            ferrox::Ref<RewardRef>(captured->Get<RewardRef>(1)));
                    });
                // The colour mapper is optional, so TryResolve may pass null and the row falls
                // back to white.
                return RewardItemViewModel::New(std::move(faction), std::move(reward),
                                                std::move(info), std::move(open),
                                                c->TryResolve<Common::Mappers::RarityToColor>());
            });
    });
    // Gives a new row its texture factory right after spawning. CreateItemView attaches the view
    // model only after this delegate has returned, so Wire finds the factory in place.
    container->Register<RewardItemViewFactory>([](CRef c) {
        return RewardItemViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<RewardItemView> row =
                Tools::Spawn<RewardItemView>(CRef(c), ferrox::NewString(kItemPrefab));
            row->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
            return row;
        });
    });
    // BuildState resolves the details factory, so a container with the list needs this
    // registration too. It may stand last, because the lambdas above resolve only when they are
    // invoked.
    Details::RewardDetailsRegistration::Register(container);
}

} // namespace RewardsListRegistration

// Registers the classes of the list and, at the end, those of the details dialog, so one call
// covers both.
void RegisterRewardsListClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ShowRewardDetails>(image, kRewardsNamespace);
    ferrox::RegisterClass<ExitRewardDetails>(image, kRewardsNamespace);
    ferrox::RegisterClass<RewardsListUIStateFactory>(image, kRewardsNamespace);
    // This delegate is registered under an explicit nested name, as a member of
    // RewardsListViewModel, although it is declared beside that class in C++. A lookup by name has
    // to use this form.
    ferrox::RegisterClass<RewardItemViewModelFactory>(
        image, kRewardsNamespace, "RewardsListViewModel/RewardItemViewModelFactory");
    ferrox::RegisterClass<RewardItemViewFactory>(image, kRewardsNamespace);
    ferrox::RegisterClass<IRewardItemViewModel>(image, kRewardsNamespace);
    ferrox::RegisterClass<IRewardsListViewModel>(image, kRewardsNamespace);
    ferrox::RegisterClass<RewardsListViewModel>(image, kRewardsNamespace);
    ferrox::RegisterClass<RewardItemViewModel>(image, kRewardsNamespace);
    ferrox::RegisterClass<RewardItemView>(image, kRewardsNamespace);
    ferrox::RegisterClass<RewardsListView>(image, kRewardsNamespace);
    Details::RegisterRewardDetailsClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::Rewards

/*
 * Runs the screen of a player who has no alliance, from the request for suggestions to the rows
 * and buttons that show them. Registration files a recipe for the screen's state; when it runs, it
 * ties together a view-model factory, a view setup step and a title. The view-model asks for
 * suggestions as it is created, collects the answer in one list and turns each digest into a row
 * view-model. The view binds that collection, the price and the buttons, and makes its rows
 * through the factory that Setup stored. Destroying the view-model ends a running request, gives
 * back the screen block and drops its subscription to the player's digest.
 */
#include "UI/Screens/AllianceNew/AllianceNonMember.h"

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using NonMemberVMRef = ferrox::Ref<AllianceNonMemberViewModel>;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ItemRef = ferrox::Ref<IAllianceInfoItemViewModel>;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Q = ::Vorn::Tarnwick::Game::Operators;
namespace Ops = ::Vorn::ClientKit::Operations;
namespace Tools = Common::RegistrationTools;
namespace Bindings = UIIoC::Common::Views::Bindings;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;

// The state name is the key Register files the screen under, so code that asks for this state by
// name must use the same text.
constexpr const char* kNonMemberState = "AllianceNonMemberUIState";
constexpr const char* kNonMemberPrefab = "AllianceNonMemberView";

// Compares by identity, not by content: two separate digest objects describing the same alliance
// count as different items and get a row each.
bool SameDigest(ObjectRef a, ObjectRef b) {
    return a.Get() == b.Get();
}
// The null test matters because MakeItem yields a null item when the factory's product is not a
// row view-model.
void DestroyItem(ItemRef item) {
    if (item)
        item->Destroy();
}
// Lets the navigation actions be optional: a button or event whose action was not supplied simply
// does nothing.
void Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

// Wraps a command so that it is resolved from the container at the moment it is invoked, not while
// the view-model is being built. The delegate carries its own reference to the container for that
// later call.
template <class D> ferrox::Ref<System::Action<>> NonMemberLater(DI::Container* c) {
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}
} // namespace

FERROX_DESCRIBE(IAllianceNonMemberViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AllianceNonMemberViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Expands the header's field list a second time, here to record the fields; the class body
    // expands the same list to declare them, so the two cannot drift apart.
    VORN_ALLIANCENONMEMBERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, Search);
    FERROX_METHOD(builder, ReadAlliances);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, ReadAllianceCreationCost);
    FERROX_METHOD(builder, OnGetRandomGroupsResponse);
    FERROX_METHOD(builder, HandleSuggestionFailed);
    FERROX_METHOD(builder, HandleAllianceChanged);
}

NonMemberVMRef AllianceNonMemberViewModel::New(const AllianceNonMemberServices& s) {
    // The casts run before anything is created, so a rejected argument leaves no half-built
    // view-model and no subscription behind. A null reference and an object of the wrong type both
    // come out of the cast as null and raise the same error.
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(s.playerDigest.Get());
    if (!player)
        ferrox::corlib::ThrowArgumentNull("playerDigest");
    if (!s.itemsFactory)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    NonMemberVMRef vm = ferrox::New<AllianceNonMemberViewModel>();
    // The list has to exist before the request is sent, because the answer's handler appends to it
    // without a null test.
    vm->_allianceList = DigestList::New();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_playerDigest = s.playerDigest;
    vm->_navigateToAllianceLandingPage = s.landingPage;
    vm->_vornOnRequests = s.vornOnRequests;
    vm->_itemsFactory = s.itemsFactory;
    vm->_onCreate = s.onCreate;
    vm->_onShowHelp = s.onShowHelp;
    vm->_onShowSearch = s.onShowSearch;
    vm->_enableScreen = s.enableScreen;
    // The digest now refers to this view-model until OnDestroyed removes the handler.
    player->add_OnAllianceChanged(
        System::Action<>::Create<&AllianceNonMemberViewModel::HandleAllianceChanged>(vm));
    // Comes after the assignments above because it reads _vornOnRequests and _enableScreen; called
    // earlier, it would find them null and send no request.
    vm->SuggestAlliances();
    vm->_audioManager = s.audioManager;
    // A missing audio manager casts to null and the screen opens without starting the music.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("MenuTheme"));
    return vm;
}

void AllianceNonMemberViewModel::SuggestAlliances() {
    auto* requests = dynamic_cast<Q::IVornOnRequests*>(_vornOnRequests.Get());
    // Without the request service the list stays empty and the screen is never blocked.
    if (!requests)
        return;
    const NonMemberVMRef self(this);
    // The answer and the failure each have a handler bound to this view-model. The operation is
    // kept so that OnDestroyed can end it if the screen closes first.
    _operation = requests->SuggestAlliances(
        MAX_GROUPS_RETURNED,
        Q::DigestListHandler::Create<&AllianceNonMemberViewModel::OnGetRandomGroupsResponse>(self),
        Q::QueryFail::Create<&AllianceNonMemberViewModel::HandleSuggestionFailed>(self));
    // The block is taken only when there is an operation to wait for and a command to block the
    // screen with.
    if (_operation && _enableScreen)
        m_Block = Common::ScreenBlock::Take(_enableScreen);
}

void AllianceNonMemberViewModel::OnGetRandomGroupsResponse(
    ferrox::Ref<::Vorn::Plexa::Collections::Generic::LinqList<ObjectRef>> alliances) {
    // Holds the view-model for the whole call, so that clearing _operation cannot release the last
    // reference to it midway.
    const NonMemberVMRef keep(this);
    // A null answer is treated as an empty one: the loop is skipped, but the request is still
    // closed and the block released below. With three digests, indexes 0 to 2 are appended in the
    // order received.
    for (std::int32_t i = 0; alliances && i < alliances->Count(); ++i)
        _allianceList->Add(alliances->get_Item(i));
    _operation = nullptr;
    m_Block.Release();
    // Comes last so that readers find the finished list. ReadAlliances returns the same list
    // object before and after the answer, so this signal, not a new list, announces the added
    // digests.
    SignalStuffThatChanged();
}

// The list is left as it was, so unlike the answer's handler this one sends no change signal.
void AllianceNonMemberViewModel::HandleSuggestionFailed() {
    // The request is over whatever its end; the screen stays usable.
    _operation = nullptr;
    m_Block.Release();
}

// Does not look at what changed: joining, or any other change the digest reports, leads to the
// same navigation.
void AllianceNonMemberViewModel::HandleAllianceChanged() {
    Invoke(_navigateToAllianceLandingPage);
}

// The query behind items(). It hands out the live list, not a copy, so a caller that edits it
// changes the view-model's own state.
ferrox::Ref<DigestList> AllianceNonMemberViewModel::ReadAlliances() {
    return _allianceList;
}

ItemRef AllianceNonMemberViewModel::MakeItem(ObjectRef digest) {
    // The cast works on a raw pointer into the factory's temporary result, which lives until the
    // end of this statement; the new reference is taken before it goes. _itemsFactory needs no
    // test because New refuses a null one.
    return ItemRef(
        dynamic_cast<IAllianceInfoItemViewModel*>(_itemsFactory->Invoke(std::move(digest)).Get()));
}

// Maps the digest list to row view-models with four functions: the query supplies the digests, the
// comparer tells whether two are the same, the factory makes a row for a digest and the remover
// destroys a row that is no longer wanted.
ferrox::Ref<AllianceItems> AllianceNonMemberViewModel::items() {
    return CacheCollection<ObjectRef, ItemRef>(
        AllianceItems::Query::Create<&AllianceNonMemberViewModel::ReadAlliances>(
            NonMemberVMRef(this)),
        AllianceItems::Comparer::Static(&SameDigest),
        AllianceItems::Factory::Create<&AllianceNonMemberViewModel::MakeItem>(NonMemberVMRef(this)),
        AllianceItems::Remover::Static(&DestroyItem));
}

// Relies on New having refused to build a view-model without the rules.
std::int32_t AllianceNonMemberViewModel::ReadAllianceCreationCost() {
    return _info->GetAllianceCreationCostHC();
}

ItemReadable<std::int32_t> AllianceNonMemberViewModel::allianceCreationCost() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&AllianceNonMemberViewModel::ReadAllianceCreationCost>(
            NonMemberVMRef(this)));
}

void AllianceNonMemberViewModel::ShowHelp() {
    Invoke(_onShowHelp);
}
void AllianceNonMemberViewModel::Create() {
    Invoke(_onCreate);
}
void AllianceNonMemberViewModel::Search() {
    Invoke(_onShowSearch);
}

void AllianceNonMemberViewModel::OnDestroyed() {
    const NonMemberVMRef keep(this);
    // Once the answer or failure has been handled, _operation is null, the cast gives null and
    // there is nothing to terminate. An operation that is still held but already finalized is left
    // alone too.
    if (auto* operation = dynamic_cast<Ops::IOperation*>(_operation.Get()))
        if (operation->Status() != Ops::OperationStatus::Finalized)
            operation->Terminate(nullptr);
    _operation = nullptr;
    // Gives the screen back when it closes while the request is still running.
    m_Block.Release();
    // Builds a second delegate with the same method and target as the one added in New, so the
    // removal depends on delegates being matched by those two and not by identity. Changing one of
    // the two places means changing the other.
    if (auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(_playerDigest.Get()))
        player->remove_OnAllianceChanged(
            System::Action<>::Create<&AllianceNonMemberViewModel::HandleAllianceChanged>(keep));
    IAllianceNonMemberViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(AllianceNonMemberView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCENONMEMBERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItemView);
    FERROX_METHOD(builder, RemoveItemView);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, ShowCost);
}

void AllianceNonMemberView::Setup(ferrox::Ref<AllianceInfoItemViewFactory> itemViewFactory,
                                  ferrox::Ref<AllianceInfoItemViewDisposer> itemViewDisposer) {
    _itemViewFactory = std::move(itemViewFactory);
    _itemViewDisposer = std::move(itemViewDisposer);
}

void AllianceNonMemberView::Wire() {
    const ferrox::Ref<AllianceNonMemberView> self(this);
    // Used below without a null test, so the view must have its view-model before it is wired.
    const ferrox::Ref<IAllianceNonMemberViewModel> vm = get_viewModel();
    // Widgets are optional: each missing one skips its own binding. Without the visibility
    // provider no list is bound at all, while the buttons and the price still work.
    if (ItemVisibilityProvider) {
        using Row = ferrox::Ref<AllianceInfoItemView>;
        // Binding and unbinding only swap the row's view-model, so one row view can show different
        // alliances in turn as the list scrolls.
        AddBinding(Bindings::CreateVirtualCollectionBinding<ItemRef, Row>(
            vm->items(), ItemVisibilityProvider,
            Bindings::RowFactoryDelegate<Row>::Create<&AllianceNonMemberView::CreateItemView>(self),
            Bindings::ItemPlacementDelegate<Row>::Static([](Row view, std::int32_t index) {
                // Pads the index to three digits, so 7 becomes "007" and 19 becomes "019", and
                // names sort as text in index order up to 999. Sixteen characters hold the longest
                // 32-bit index with its sign and terminator.
                char digits[16];
                std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(index));
                view->get_gameObject()->set_name(ferrox::NewString(digits).Get());
            }),
            Bindings::RowRemoverDelegate<Row>::Create<&AllianceNonMemberView::RemoveItemView>(self),
            Bindings::ItemBinderDelegate<ItemRef, Row>::Static(
                [](Row view, ItemRef item) { view->set_viewModel(std::move(item)); }),
            Bindings::ItemUnbinderDelegate<Row>::Static(
                [](Row view) { view->set_viewModel(nullptr); }),
            System::Action<>::Create<&AllianceNonMemberView::Reposition>(self)));
    }
    // The delegates name the interface's virtual methods, so a click reaches the override of
    // whichever view-model is set.
    if (HelpButton)
        AddBinding(UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IAllianceNonMemberViewModel::ShowHelp>(vm)));
    if (SearchButton)
        AddBinding(UIButtonBinding::Create(
            SearchButton, System::Action<>::Create<&IAllianceNonMemberViewModel::Search>(vm)));
    if (CreateButton)
        AddBinding(UIButtonBinding::Create(
            CreateButton, System::Action<>::Create<&IAllianceNonMemberViewModel::Create>(vm)));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AllianceNonMemberView::ShowCost>(self),
        vm->allianceCreationCost()));
    // The scroll reset is queued with DelayCall instead of being run during wiring.
    if (DelayCall) {
        DelayCall->Add(2, System::Action<>::Create<&AllianceNonMemberView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void AllianceNonMemberView::Unwire() {
    // Drops a scroll reset that is still queued, so that it does not run on a view already
    // unwired.
    if (DelayCall)
        DelayCall->Clear();
    UIIoC::Common::Views::FerroxBehaviourView<IAllianceNonMemberViewModel>::Unwire();
}

// A row view from the factory, at rest under the grid and shown.
ferrox::Ref<AllianceInfoItemView> AllianceNonMemberView::CreateItemView() {
    // With no grid the row is made without a parent.
    return MakeRowView(_itemViewFactory.Get(),
                       ItemsRoot ? ItemsRoot->get_gameObject().Get() : nullptr);
}

void AllianceNonMemberView::RemoveItemView(ferrox::Ref<AllianceInfoItemView> view) {
    // The reference is moved on, so the view keeps none to a row it has given back.
    GiveBackRowView(std::move(view), _itemViewDisposer.Get());
}

void AllianceNonMemberView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void AllianceNonMemberView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

void AllianceNonMemberView::ShowCost(std::int32_t cost) {
    // Set as non-localized text because it is a plain number and not a string key; a cost of 1500
    // shows as "1500", without separators.
    if (CreateAllianceCostLabel)
        CreateAllianceCostLabel->set_nonLocalizedText(ferrox::NewString(std::to_string(cost)));
}

// --- the registration

FERROX_DESCRIBE(AllianceNonMemberRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
// Resolve is used for the three objects New insists on, and TryResolve for the ones the view-model
// can do without: audio, requests and the screen block command.
ferrox::Ref<IAllianceNonMemberViewModel> MakeNonMemberViewModel(DI::Container* c) {
    AllianceNonMemberServices s;
    s.info = c->Resolve<PlayRules>();
    s.audioManager = c->TryResolve<Audio::IAudioManager>();
    s.playerDigest = c->Resolve<Services::IPlayerAllianceDigest>();
    s.landingPage = NonMemberLater<Common::NavigateToAllianceLandingPage>(c);
    s.vornOnRequests = c->TryResolve<Q::IVornOnRequests>();
    s.itemsFactory = c->Resolve<AllianceInfoItemViewModelFactory>();
    s.onCreate = NonMemberLater<Common::NavigateToCreateAlliance>(c);
    // Written out instead of using NonMemberLater because this command takes an argument, the help
    // topic, boxed as an object.
    s.onShowHelp = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Alliance));
    });
    s.onShowSearch = NonMemberLater<Common::NavigateToSearchAlliance>(c);
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    return AllianceNonMemberViewModel::New(s);
}

void SetupNonMemberView(DI::Container* c, ferrox::Ref<AllianceNonMemberView> view) {
    // Runs as the view's setup step, so the row factory and disposer are in place before the list
    // asks for a row.
    view->Setup(ResolvingRowViewFactory(c), DestroyingRowViewDisposer());
}
} // namespace

void AllianceNonMemberRegistration::Register(DI::Container* container) {
    // Registration only stores this function. The factories, the screen and the title text are
    // made when it runs, so the title is looked up at that point.
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString(kNonMemberState), [](CRef c) -> ObjectRef {
            auto viewModels =
                Tools::Factory<IAllianceNonMemberViewModel>::Bind(c, &MakeNonMemberViewModel);
            auto setup = Tools::ViewSetup<AllianceNonMemberView>::Bind(c, &SetupNonMemberView);
            ObjectRef screen =
                Tools::CreateScreenUIState<IAllianceNonMemberViewModel, AllianceNonMemberView>(
                    c, ferrox::NewString(kNonMemberPrefab), viewModels, setup);
            // The state handed back is the result of adding the title, not the bare screen.
            return Tools::AddTitle(c, Localization::Strings::GetString("IDS_MAINBARTITLE_ALLIANCE"),
                                   screen);
        });
}

void RegisterAllianceNonMemberClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceNonMemberViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceNonMemberViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceNonMemberView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceNonMemberRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew

/*
 * Connects the boss dialog views to their view models: the Wire methods turn observable values
 * into label text, tints and group switches, and button clicks into view model calls. Picture
 * factories and the rarity colour mapper arrive through Setup and have to be in place when Wire or
 * CreateItem reads them. The three list dialogs share one pattern, an observable collection bound
 * to a creator, a placer, a remover and a relayout callback. The resulted reward view adds a
 * two-phase animation, and both the end of that animation and a countdown close the dialog.
 */
#include "UI/Screens/Boss/BossDialogViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossViewParts.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
using namespace ViewParts;
using ObjectRef = ferrox::Ref<System::Object>;
using StringRef = ferrox::StringRef;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using IconFactory = UIIoC::Game::Common::Asset::AgentIconBindingFactory;
using BackFactory = UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory;
using Colors = UIIoC::Game::Common::Mappers::RarityToColor;

namespace {

// Without a mapper the result is opaque white, which as an NGUI tint leaves the sprite's own
// colours unchanged, so the frame still draws.
OndraEngine::Color ColorOf(const ferrox::Ref<Colors>& colors, BossRarity rarity) {
    return colors ? colors->Invoke(rarity) : OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// An unassigned sprite is skipped, so a prefab without a rarity frame still works with the same
// binding.
void Tint(const ferrox::Ref<UISprite>& sprite, const OndraEngine::Color& color) {
    if (sprite)
        sprite->set_color(color);
}

// Placer callback shared by the three lists. Entries arrive as plain System::Object because the
// list binding is typed that way, so the cast back to Component is needed; a null or non-component
// entry is skipped.
void NameAfterIndex(ObjectRef view, std::int32_t index) {
    if (auto* component = dynamic_cast<OndraEngine::Component*>(view.Get()))
        component->get_gameObject()->set_name(ferrox::NewString(TwoDigits(index)).Get());
}

// Remover callback shared by the three lists. The index is left unnamed because the view alone
// identifies what has to go.
void Remove(ObjectRef view, std::int32_t) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    // A reference can outlive the engine object behind it, so a successful cast is not enough: the
    // component must also be alive before its game object is asked for.
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    // Passes the entry's whole game object rather than the view component, since the labels,
    // sprites and buttons belong to that object and not to the script.
    RemoveEntry(component->get_gameObject().Get());
}

} // namespace

// For 3 of 5 this gives "3[FEDA00][sub]/5[/sub][-]". In NGUI markup the 3 keeps the label's own
// colour and size, while "/5" is a yellow subscript; the closing [-] ends the colour so that
// nothing after it is tinted.
std::string BossPossessionText(std::int32_t current, std::int32_t required) {
    return std::to_string(current) + "[FEDA00][sub]/" + std::to_string(required) + "[/sub][-]";
}

// For "Vest" and 3 the line is "VEST ", the localized IDS_CROSS text and "3", with no space
// between the last two. The count is written even when it is 1 or 0.
std::string BossGivenItemText(const StringRef& name, std::int32_t count) {
    return Upper(name) + " " + Str("IDS_CROSS") + std::to_string(count);
}

// ---- a required item

FERROX_DESCRIBE(BossCreateRequiredItemView) {
    // Expands the header's field list with the recording macro. The class body expands the same
    // list with the declaring macro, so a field added to the list is declared and recorded
    // together.
    VORN_BOSSCREATEREQUIREDITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossCreateRequiredItemView::Setup(ferrox::Ref<TextureFactory> textures,
                                       ferrox::Ref<Colors> rarityToColor) {
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

// Reads the view model once and attaches the bindings to it. The texture factory is used straight
// away, while the colour mapper is looked up later, each time the rarity handler runs.
void BossCreateRequiredItemView::Wire() {
    using V = BossCreateRequiredItemView;
    const ferrox::Ref<IBossCreateRequiredItemViewModel> vm = get_viewModel();
    BindPicture(*this, _textureBindingFactory, vm->icon().Object(), icon, "Gear/");
    // The handlers in this code capture nothing, and the unary plus turns them into plain function
    // pointers. Whatever a handler needs must therefore be reached through its V* argument;
    // capturing vm or a local would no longer compile.
    Bind<V, BossRarity>(
        *this, vm->rarity(),
        +[](V* v, BossRarity r) { Tint(v->rarityFrame, ColorOf(v->_rarityToColor, r)); });
    Bind<V, StringRef>(
        *this, vm->name(), +[](V* v, StringRef s) { SetText(v->name, Upper(s)); });
    // Both counts feed one handler, so the text and the two groups are worked out from the same
    // pair and cannot disagree.
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->curCount(), vm->reqCount(), +[](V* v, std::int32_t cur, std::int32_t req) {
            SetText(v->possesion, BossPossessionText(cur, req));
            // The two tests are exact opposites, so one group shows at a time: 4 of 5 is locked, 5
            // of 5 is unlocked, and a requirement of 0 is unlocked with nothing held.
            SetActive(v->lockedGroup, cur < req);
            SetActive(v->unlockedGroup, cur >= req);
        });
}

// ---- creation

FERROX_DESCRIBE(BossCreationView) {
    VORN_BOSSCREATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reposition);
    // Unlike fields, methods are recorded by hand. These two are the ones Wire hands to
    // delayDelegateCall.
    FERROX_METHOD(builder, ResetScroll);
}

void BossCreationView::Setup(ferrox::Ref<IconFactory> icons, ferrox::Ref<BackFactory> backgrounds,
                             ferrox::Ref<TextureFactory> textures,
                             ferrox::Ref<Colors> rarityToColor) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    // This factory and the colour mapper are not used by the dialog's own pictures; they are kept
    // so that CreateItem can pass them to each entry.
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

// Binds the requirement list first, then the boss's own labels, pictures and buttons, and last
// queues the delayed layout calls.
void BossCreationView::Wire() {
    using V = BossCreationView;
    const ferrox::Ref<IBossCreationViewModel> vm = get_viewModel();
    using List =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IBossCreateRequiredItemViewModel>,
                                              ObjectRef>;
    // The delegates below are created from a Ref to the view, not from the raw this pointer.
    const ferrox::Ref<V> self(this);
    // CreateItem and Reposition need this view and so are bound to it; NameAfterIndex and Remove
    // work on the entry alone and are static, which lets the other lists reuse them.
    AddBinding(List::Create(vm->reqItems(), List::Factory::Create<&V::CreateItem>(self),
                            List::Placer::Static(&NameAfterIndex), List::Remover::Static(&Remove),
                            System::Action<>::Create<&V::Reposition>(self)));
    Bind<V, StringRef>(
        *this, vm->name(), +[](V* v, StringRef s) { SetText(v->nameLabel, Upper(s)); });
    BindPicture(*this, _iconBindingFactory, vm->icon().Object(), icon, "bfight");
    BindPicture(*this, _backgroundBindingFactory, vm->back().Object(), background, "dossier");
    // The level goes through a format string, so its place in the sentence is decided by the
    // translation.
    Bind<V, std::int32_t>(
        *this, vm->reqLevel(), +[](V* v, std::int32_t level) {
            SetText(v->reqLevel,
                    Utf8(Localization::Strings::GetStringFormat("IDS_REQUIRED_LEVEL", {level})));
        });
    Bind<V, StringRef>(
        *this, vm->reqMission(), +[](V* v, StringRef mission) {
            const std::string name = Utf8(mission);
            // An empty mission name means that no mission is required and picks the fixed
            // sentence; any other name is inserted into the IDS_REQUIRED_MISSION format.
            SetText(v->reqMission, name.empty() ? Str("IDS_NO_MISSION_REQUIRED")
                                                : Utf8(Localization::Strings::GetStringFormat(
                                                      "IDS_REQUIRED_MISSION", {name})));
        });
    // Locking swaps two button objects instead of disabling one. Only createButton is bound to
    // Create below, so the button shown while locked triggers no creation from here.
    Bind<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) {
            SetActive(v->createButton.Get(), !locked);
            SetActive(v->createButtonDisabled.Get(), locked);
        });
    BindButton<IBossCreationViewModel, &IBossCreationViewModel::Create>(*this, createButton, vm);
    BindButton<IBossCreationViewModel, &IBossCreationViewModel::Close>(*this, closeButton, vm);
    // The level and mission marks only report their own requirement. The view does not derive the
    // lock from them; isLocked arrives as a separate value from the view model.
    Bind<V, bool>(
        *this, vm->reqLevelReached(), +[](V* v, bool reached) {
            SetActive(v->levelReachedGroup, reached);
            SetActive(v->levelUnreachedGroup, !reached);
        });
    Bind<V, bool>(
        *this, vm->reqMissionCompleted(), +[](V* v, bool done) {
            SetActive(v->missionCompletedGroup, done);
            SetActive(v->missionUncompletedGroup, !done);
        });
    BindButton<IBossCreationViewModel, &IBossCreationViewModel::ShowHelp>(*this, helpButton, vm);
    // The delayed calls are optional. Reposition is queued with the lower number, so the table is
    // laid out before ResetScroll measures the scroll position against it, and Restart comes after
    // both are queued.
    if (delayDelegateCall) {
        delayDelegateCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayDelegateCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

ObjectRef BossCreationView::CreateItem(ferrox::Ref<IBossCreateRequiredItemViewModel> item) {
    ferrox::Ref<BossCreateRequiredItemView> view =
        SpawnView<BossCreateRequiredItemView>(itemPrefab, itemsRoot.Get());
    // Setup precedes set_viewModel so that the entry already holds its factory and mapper when its
    // bindings are made. In the other order its icon could be bound without a factory.
    view->Setup(_textureBindingFactory, _rarityToColor);
    view->set_viewModel(std::move(item));
    return view;
}

// Reached both from the list binding and from the delayed call, so it has to be harmless to run
// repeatedly and with no table assigned.
void BossCreationView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void BossCreationView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// ---- choose action

FERROX_DESCRIBE(BossChooseActionItemView) {
    VORN_BOSSCHOOSEACTIONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossChooseActionItemView::Wire() {
    using V = BossChooseActionItemView;
    const ferrox::Ref<IBossChooseActionItemViewModel> vm = get_viewModel();
    Bind<V, StringRef>(
        *this, vm->actionName(), +[](V* v, StringRef s) { SetText(v->actionNameText, Upper(s)); });
    // The description keeps its own letter case; only the action's name above is upper-cased.
    Bind<V, StringRef>(
        *this, vm->actionDesc(), +[](V* v, StringRef s) { SetText(v->actionDescText, Utf8(s)); });
    BindButton<IBossChooseActionItemViewModel, &IBossChooseActionItemViewModel::Perform>(
        *this, performButton, vm);
}

FERROX_DESCRIBE(BossChooseActionView) {
    VORN_BOSSCHOOSEACTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
}

void BossChooseActionView::Wire() {
    using V = BossChooseActionView;
    const ferrox::Ref<IBossChooseActionViewModel> vm = get_viewModel();
    using List = Bindings::ObservableCollectionBinding<ferrox::Ref<IBossChooseActionItemViewModel>,
                                                       ObjectRef>;
    const ferrox::Ref<V> self(this);
    // Same list pattern as the creation dialog, with this view's CreateItem, which also starts the
    // entry's entrance animation.
    AddBinding(List::Create(vm->items(), List::Factory::Create<&V::CreateItem>(self),
                            List::Placer::Static(&NameAfterIndex), List::Remover::Static(&Remove),
                            System::Action<>::Create<&V::Reposition>(self)));
    BindButton<IBossChooseActionViewModel, &IBossChooseActionViewModel::Close>(*this, closeButton,
                                                                               vm);
    // Both power buttons only ask the view model for a change. The number on screen is not touched
    // here; it follows through the powerCount binding below.
    BindButton<IBossChooseActionViewModel, &IBossChooseActionViewModel::NextPower>(
        *this, nextPowerButton, vm);
    BindButton<IBossChooseActionViewModel, &IBossChooseActionViewModel::PrevPower>(
        *this, prevPowerButton, vm);
    Bind<V, std::int32_t>(
        *this, vm->powerCount(),
        +[](V* v, std::int32_t n) { SetText(v->powerCount, std::to_string(n)); });
    if (delayDelegateCall) {
        delayDelegateCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayDelegateCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

// Action entries need no Setup, as they show neither pictures nor rarity. The creator's extra work
// is the staggered entrance.
ObjectRef BossChooseActionView::CreateItem(ferrox::Ref<IBossChooseActionItemViewModel> item) {
    ferrox::Ref<BossChooseActionItemView> view =
        SpawnView<BossChooseActionItemView>(itemPrefab, itemsRoot.Get());
    PlayEntrance(CurveOf(view->PositionCurve, view.Get()), CurveOf(view->WhiteCurve, view.Get()),
                 ItemAnimationDelay);
    // Each created entry pushes the next one back by 0.1: from the initial 0.25 the first three
    // entries get 0.25, 0.35 and 0.45. The field is raised for any entry created later too, not
    // only for the first filling of the list.
    ItemAnimationDelay += 0.1f;
    view->set_viewModel(std::move(item));
    return view;
}

void BossChooseActionView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void BossChooseActionView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// ---- settings

FERROX_DESCRIBE(BossSettingsView) {
    VORN_BOSSSETTINGSVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossSettingsView::DisableButton(bool canTouch, bool state, const ferrox::Ref<UIToggle>& toggle,
                                     const ferrox::Ref<OndraEngine::GameObject>& objToHide) {
    // Only the toggle's part depends on the toggle being assigned; the circle below is updated in
    // either case.
    if (toggle) {
        // The sprite is looked up on the toggle's own object, so a sprite on a child is not
        // dimmed. With no sprite there, the toggle is still enabled or disabled.
        if (ferrox::Ref<UISprite> sprite = toggle->get_gameObject()->GetComponent<UISprite>())
            sprite->set_alpha(canTouch ? 1.0f : 0.5f);
        toggle->set_enabled(canTouch);
    }
    // With canTouch false and state true the result is false and the object hides; the other three
    // combinations show it.
    SetActive(objToHide, canTouch || !state);
}

void BossSettingsView::Wire() {
    using V = BossSettingsView;
    const ferrox::Ref<IBossSettingsViewModel> vm = get_viewModel();
    // The check box binding is made only for an assigned toggle, whereas the permission bindings
    // below are made regardless, because DisableButton copes with a missing one.
    if (allianceButton)
        AddBinding(Bindings::UIToggleCheckBoxBinding::Create(vm->isAlliance(), allianceButton));
    if (publicButton)
        AddBinding(Bindings::UIToggleCheckBoxBinding::Create(vm->isPublic(), publicButton));
    Bind<V, bool>(
        *this, vm->canBeSharedWithAlliance(), +[](V* v, bool can) {
            // The ticked state is read from the view model at the moment the permission value is
            // handled. The view model is fetched again through v because the handler can capture
            // nothing.
            DisableButton(can, v->get_viewModel()->isAlliance()->get_value(), v->allianceButton,
                          v->allianceCircleToHide);
        });
    Bind<V, bool>(
        *this, vm->canBeSharedWithPublic(), +[](V* v, bool can) {
            DisableButton(can, v->get_viewModel()->isPublic()->get_value(), v->publicButton,
                          v->publicCircleToHide);
        });
    BindButton<IBossSettingsViewModel, &IBossSettingsViewModel::Close>(*this, closeButton, vm);
}

// ---- reward list

FERROX_DESCRIBE(BossRewardItemView) {
    VORN_BOSSREWARDITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossRewardItemView::Setup(ferrox::Ref<TextureFactory> textures,
                               ferrox::Ref<Colors> rarityToColor) {
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

void BossRewardItemView::Wire() {
    using V = BossRewardItemView;
    const ferrox::Ref<IBossRewardItemViewModel> vm = get_viewModel();
    BindPicture(*this, _textureBindingFactory, vm->icon().Object(), icon, "Gear/");
    Bind<V, BossRarity>(
        *this, vm->rarity(),
        +[](V* v, BossRarity r) { Tint(v->rarityFrame, ColorOf(v->_rarityToColor, r)); });
    Bind<V, StringRef>(
        *this, vm->rewardName(), +[](V* v, StringRef s) { SetText(v->nameText, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->offense(), +[](V* v, std::int32_t n) {
            // The offense value is shown under the IDS_SPEED text and the defense value under
            // IDS_STEALTH, so the label keys differ from the property names. The colour tag closes
            // before the number: only the word is tinted.
            SetText(v->offenseLabel, "[00F88F]" + Str("IDS_SPEED") + "[-] " + std::to_string(n));
        });
    Bind<V, std::int32_t>(
        *this, vm->defense(), +[](V* v, std::int32_t n) {
            SetText(v->defenseLabel, "[00F88F]" + Str("IDS_STEALTH") + "[-] " + std::to_string(n));
        });
    // Offense and defense are bound for every reward, but their group shows only for gear, so
    // other rewards fill labels that stay hidden.
    Bind<V, bool>(
        *this, vm->isGear(), +[](V* v, bool gear) { SetActive(v->offenseDefenseGroup, gear); });
    Bind<V, std::int32_t>(
        *this, vm->count(), +[](V* v, std::int32_t n) {
            // A count of 0 or below means not owned. The number is written in both cases, so the
            // label is already right when the owned group appears.
            SetActive(v->ownedGroup, n > 0);
            SetActive(v->notOwnedGroup, n <= 0);
            SetText(v->countLabel, std::to_string(n));
        });
}

FERROX_DESCRIBE(BossRewardListView) {
    VORN_BOSSREWARDLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
}

void BossRewardListView::Setup(ferrox::Ref<TextureFactory> textures,
                               ferrox::Ref<Colors> rarityToColor) {
    // The list itself draws no picture and no rarity; both references are stored only to be passed
    // on by CreateItem.
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

void BossRewardListView::Wire() {
    const ferrox::Ref<IBossRewardListViewModel> vm = get_viewModel();
    using V = BossRewardListView;
    using List =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IBossRewardItemViewModel>, ObjectRef>;
    const ferrox::Ref<V> self(this);
    // Needs the references from Setup by the time entries are created, since CreateItem copies
    // them into each one.
    AddBinding(List::Create(vm->items(), List::Factory::Create<&V::CreateItem>(self),
                            List::Placer::Static(&NameAfterIndex), List::Remover::Static(&Remove),
                            System::Action<>::Create<&V::Reposition>(self)));
    BindButton<IBossRewardListViewModel, &IBossRewardListViewModel::Close>(*this, closeButton, vm);
    if (delayDelegateCall) {
        // Layout first, scroll reset second: resetting against a table that has not been laid out
        // would use the wrong content size.
        delayDelegateCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayDelegateCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

ObjectRef BossRewardListView::CreateItem(ferrox::Ref<IBossRewardItemViewModel> item) {
    ferrox::Ref<BossRewardItemView> view =
        SpawnView<BossRewardItemView>(itemPrefab, itemsRoot.Get());
    // The entry gets its factory and mapper before its view model, because its Wire reads the
    // factory at once.
    view->Setup(_textureBindingFactory, _rarityToColor);
    view->set_viewModel(std::move(item));
    return view;
}

void BossRewardListView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void BossRewardListView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// ---- resulted reward

FERROX_DESCRIBE(BossResultedRewardItemView) {
    VORN_BOSSRESULTEDREWARDITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossResultedRewardItemView::Wire() {
    using V = BossResultedRewardItemView;
    const ferrox::Ref<IBossResultedRewardItemViewModel> vm = get_viewModel();
    Bind<V, StringRef>(
        *this, vm->itemName(), +[](V* v, StringRef s) { SetText(v->nameText, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->itemCount(),
        +[](V* v, std::int32_t n) { SetText(v->countText, std::to_string(n)); });
}

FERROX_DESCRIBE(BossResultedRewardView) {
    VORN_BOSSRESULTEDREWARDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    // SetPhaseTwoDelays is recorded because the animation calls it through a delegate, and Update
    // because it is the per-frame entry point.
    FERROX_METHOD(builder, SetPhaseTwoDelays);
}

using RewardViewRef = ferrox::Ref<BossResultedRewardView>;

void BossResultedRewardView::Setup(ferrox::Ref<TextureFactory> textures,
                                   ferrox::Ref<Colors> rarityToColor) {
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

// One rarity colours two sprites with different strength: the full colour on RaritySprite and a
// pale version on RarityBackground.
void BossResultedRewardView::ShowRarity(BossRarity rarity) {
    const OndraEngine::Color color = ColorOf(_rarityToColor, rarity);
    Tint(RaritySprite, color);
    // Takes one fifth of the way from white to the rarity colour. Pure red (1, 0, 0) becomes (1,
    // 0.8, 0.8), a light tint.
    Tint(RarityBackground,
         OndraEngine::Color::Lerp(OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), color, 0.2f));
}

// The bindings come first, then the effect, and the animation last, since BuildAnimation also
// starts it.
void BossResultedRewardView::Wire() {
    using V = BossResultedRewardView;
    const ferrox::Ref<IBossResultedRewardViewModel> vm = get_viewModel();
    Bind<V, bool>(
        *this, vm->hasAnyReward(), +[](V* v, bool any) {
            SetActive(v->NormalGroup, any);
            SetActive(v->NoRewardGroup, !any);
        });
    // Name and count share a handler because both stand in one label; a change in either rebuilds
    // the whole line.
    Bind<V, StringRef, std::int32_t>(
        *this, vm->name(), vm->count(), +[](V* v, StringRef name, std::int32_t n) {
            SetText(v->GearNameLabel, BossGivenItemText(name, n));
        });
    Bind<V, BossRarity>(
        *this, vm->rarity(), +[](V* v, BossRarity r) { v->ShowRarity(r); });
    BindPicture(*this, _textureBindingFactory, vm->icon().Object(), GearIcon, "Gear/");
    BindButton<IBossResultedRewardViewModel, &IBossResultedRewardViewModel::Close>(*this,
                                                                                   CloseButton, vm);
    // The effect needs both a prefab and a parent; if one is unassigned the dialog simply opens
    // without it.
    if (EffectPrefab && EffectRoot)
        ::NGUITools::AddChild(EffectRoot.Get(), EffectPrefab.Get());
    // Every curve set collects its elements before BuildAnimation rewinds and plays it. A new
    // curve field has to be added here and to the list in BuildAnimation as well.
    for (UIAnimationCurvesBase* curves :
         {Base(SorvaneLogoAlphaCurve), Base(RibbonScaleCurve), Base(RibbonWhiteCurve),
          Base(RibbonPositionCurve), Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve),
          Base(RibbonAlphaCurve), Base(GearIconAlphaCurve), Base(LabelsBackgroundScaleCurve),
          Base(LabelsBackgroundPositionCurve), Base(OperationLabelPositionCurve),
          Base(GearNamePositionCurve)})
        if (curves)
            curves->CollectElements();
    BuildAnimation();
}

// Runs as a step of the second phase. Three of these curves have already played with first-phase
// delays, for example RibbonLabelAlphaCurve with 0.7, and are now to start after only 0.1.
void BossResultedRewardView::SetPhaseTwoDelays() {
    SetDelay(Base(LabelsBackgroundPositionCurve), 0.0f);
    SetDelay(Base(GearIconAlphaCurve), 0.0f);
    SetDelay(Base(RibbonLabelAlphaCurve), 0.1f);
    SetDelay(Base(RibbonLabelScaleCurve), 0.1f);
    SetDelay(Base(SorvaneLogoAlphaCurve), 0.1f);
}

// Handler for the sequence's finish and terminate events. The action argument is ignored, and the
// check covers an animation that outlasts the view model.
void BossResultedRewardView::CloseFromAnimation(ferrox::Ref<GA::GameAction>) {
    if (ferrox::Ref<IBossResultedRewardViewModel> vm = get_viewModel())
        vm->Close();
}

void BossResultedRewardView::BuildAnimation() {
    // Rewinds all twelve curves, including those that play only in the second phase, so that
    // elements still waiting out a delay stand in their starting pose.
    for (UIAnimationCurvesBase* curves :
         {Base(SorvaneLogoAlphaCurve), Base(RibbonScaleCurve), Base(RibbonWhiteCurve),
          Base(RibbonPositionCurve), Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve),
          Base(RibbonAlphaCurve), Base(GearIconAlphaCurve), Base(LabelsBackgroundScaleCurve),
          Base(LabelsBackgroundPositionCurve), Base(OperationLabelPositionCurve),
          Base(GearNamePositionCurve)})
        if (curves)
            curves->SetRelativeTime(0.0f);
    // The first phase is staggered by delays alone: the logo at 0.5, the ribbon at 0.6, its label
    // at 0.7, and the label background with both text lines at 0.9.
    SetDelay(Base(SorvaneLogoAlphaCurve), 0.5f);
    SetDelay(Base(RibbonScaleCurve), 0.6f);
    SetDelay(Base(RibbonWhiteCurve), 0.6f);
    SetDelay(Base(RibbonLabelAlphaCurve), 0.7f);
    SetDelay(Base(RibbonLabelScaleCurve), 0.7f);
    SetDelay(Base(LabelsBackgroundScaleCurve), 0.9f);
    SetDelay(Base(OperationLabelPositionCurve), 0.9f);
    SetDelay(Base(GearNamePositionCurve), 0.9f);

    // Groups the eight curves that bring the dialog's parts in. The four left out, ribbon position
    // and alpha, icon alpha and label background position, belong to the second phase.
    ferrox::Ref<GA::ActionAccord> first = GA::ActionAccord::New();
    for (UIAnimationCurvesBase* curves :
         {Base(SorvaneLogoAlphaCurve), Base(RibbonScaleCurve), Base(RibbonWhiteCurve),
          Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve),
          Base(LabelsBackgroundScaleCurve), Base(OperationLabelPositionCurve),
          Base(GearNamePositionCurve)})
        AddCurves(*first, curves, 1);

    ferrox::Ref<GA::ActionAccord> second = GA::ActionAccord::New();
    // The new delays are set by an action inside the second group, not directly here. A direct
    // call would overwrite the first-phase values before the sequence starts. It is added ahead of
    // the curves that depend on it.
    second->Add(GA::ActionCall::New(
        System::Action<>::Create<&BossResultedRewardView::SetPhaseTwoDelays>(RewardViewRef(this))));
    for (UIAnimationCurvesBase* curves :
         {Base(LabelsBackgroundPositionCurve), Base(GearIconAlphaCurve), Base(RibbonPositionCurve),
          Base(RibbonAlphaCurve)})
        AddCurves(*second, curves, 1);
    // These three already ran in the first group with 1 and are added here with -1, the opposite
    // sign, unlike the four curves above that play for the first time.
    for (UIAnimationCurvesBase* curves :
         {Base(RibbonLabelAlphaCurve), Base(RibbonLabelScaleCurve), Base(SorvaneLogoAlphaCurve)})
        AddCurves(*second, curves, -1);

    // The order of the two Add calls is the playing order, so second must stay behind first.
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(first);
    sequence->Add(second);
    auto close = GA::GameActionHandler::Create<&BossResultedRewardView::CloseFromAnimation>(
        RewardViewRef(this));
    // One handler serves both events, so an animation that is cut short closes the dialog just as
    // a completed one does.
    sequence->add_OnFinish(close);
    sequence->add_OnTerminate(close);
    // The view holds the sequence in a field from before Start, not just in a local that ends with
    // this method.
    _animation = sequence;
    sequence->Start();
}

void BossResultedRewardView::Update() {
    Tick(OndraEngine::Time::get_deltaTime());
}

void BossResultedRewardView::Tick(float deltaTime) {
    // Once the countdown has reached zero or less, later frames stop here, so the countdown asks
    // for closing only once.
    if (_disappearTime <= 0.0f)
        return;
    // From 4.5 with frames of 0.5 the ninth call brings the value to 0 and closes. A frame time of
    // 0 leaves the countdown where it is.
    _disappearTime -= deltaTime;
    if (_disappearTime <= 0.0f)
        if (ferrox::Ref<IBossResultedRewardViewModel> vm = get_viewModel())
            vm->Close();
}

// A view class needs a line here as well as its FERROX_DESCRIBE block above; the nine lines match
// the nine blocks.
void RegisterBossDialogViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossCreateRequiredItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossCreationView>(image, kBossNamespace);
    ferrox::RegisterClass<BossChooseActionItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossChooseActionView>(image, kBossNamespace);
    ferrox::RegisterClass<BossSettingsView>(image, kBossNamespace);
    ferrox::RegisterClass<BossRewardItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossRewardListView>(image, kBossNamespace);
    ferrox::RegisterClass<BossResultedRewardItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossResultedRewardView>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss

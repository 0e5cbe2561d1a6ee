// The opening's motion: the tiles of the database phase (appear, shuffle, selection) counted
// by the screen so that each step starts when every tile has ended the one before, the
// fanfare's fixed timeline of curves, and the carousel over the reward cards.
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Shell/Icons/IconSetter.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/Transform.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

namespace {
namespace GA = ::Vorn::UI::GameActions;
namespace Listeners = UIIoC::Common::ViewModels::Listeners;
using CurveRef = ferrox::Ref<UIAnimationCurvesBase>;

// The stagger between two tiles' appearances, in seconds.
constexpr float kTileStagger = 0.07f;
// Each step waits 0.1 s before changing the portrait, so 30 steps give about 3 seconds of
// shuffling, followed by a 0.25 s hold on the last one.
constexpr std::int32_t kShuffleSteps = 30;

void ShowObject(OndraEngine::Component* widget, bool shown) {
    if (widget)
        widget->get_gameObject()->SetActive(shown);
}

// Rewinds a curve to its start. A null curve is skipped, so callers can pass the prefab's optional
// fields unchecked.
void Reset(const CurveRef& curve) {
    if (curve)
        curve->SetRelativeTime(0.0f);
}

// The delay is written into the curve itself and stays there for later plays, so code that replays
// a curve has to set it again if another step has changed it.
void SetDelay(const CurveRef& curve, float delay) {
    if (curve)
        curve->Delay = delay;
}

// A curve missing from the prefab has nothing to play.
void AddCurve(GA::ActionAccord& together, const CurveRef& curve, std::int32_t direction) {
    if (curve)
        together.Add(GA::ActionCurves::New(curve, direction));
}

// Pads to two digits: 3 gives "03", 12 gives "12", 100 gives "100". Names therefore compare as
// text in numeric order up to 99. The buffer has room for any 32-bit value.
std::string IndexName(std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", index);
    return name;
}

// The prefab's copy and its component of the given class; a prefab without one is a content
// fault and raises.
template <class View>
ferrox::Ref<View> Instantiated(const ferrox::Ref<OndraEngine::GameObject>& prefab,
                               const char* what) {
    if (!prefab)
        ferrox::corlib::ThrowInvalidOperation(
            (std::string("MysteryBoxOpenView: no ") + what + " prefab").c_str());
    // The view is looked up on the copy, not on the prefab, so what the caller gets back is the
    // new object's own component.
    ferrox::Ref<OndraEngine::Object> copy = OndraEngine::Object::Instantiate(prefab.Get());
    auto* go = dynamic_cast<OndraEngine::GameObject*>(copy.Get());
    ferrox::Ref<View> view = go ? go->GetComponent<View>() : nullptr;
    if (!view)
        ferrox::corlib::ThrowInvalidOperation(
            (std::string("MysteryBoxOpenView: the ") + what + " prefab has no view").c_str());
    return view;
}

// The object leaves its parent before it is destroyed, so child counts and child indexes stop
// including it at once, whenever the destruction itself takes effect. The carousel relies on those
// indexes.
void Discard(OndraEngine::Component& view) {
    ferrox::Ref<OndraEngine::GameObject> go = view.get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    OndraEngine::Object::Destroy(go.Get());
}
} // namespace

// ---- the screen: tiles

std::vector<CurveRef> MysteryBoxOpenView::FanfareCurves() const {
    // These are the curves rewound before each fanfare, including the arrows and both button
    // layouts even when they will not play. Entries may be null. The cards' own curves are not
    // here; StartFanfareGroupAnimation rewinds them one by one. A curve added to the timeline
    // belongs here too, or it would start from where the last opening left it.
    return {RibbonWhiteCurve,
            RibbonScaleCurve,
            RibbonLabelAlphaCurve,
            RibbonLabelScaleCurve,
            ArrowsAlphaCurve,
            LeftArrowPositionCurve,
            RightArrowPositionCurve,
            AgentInfoBgWhiteCurve,
            AgentInfoBgScaleCurve,
            AttackLabelPositionCurve,
            DefenseLabelPositionCurve,
            AttackBgPositionCurve,
            DefenseBgPositionCurve,
            AgentNamePositionCurve,
            SplashScaleCurve,
            SorvaneLogoAlphaCurve,
            WinAppearCurve,
            SB_BuyButton1PositionCurve,
            SB_BuyButton2PositionCurve,
            SB_BuyButton3PositionCurve,
            SB_FreeButtonPositionCurve,
            LB_BuyButton1PositionCurve,
            LB_BuyButton2PositionCurve,
            LB_FreeButtonPositionCurve};
}

ferrox::Ref<MysteryBoxOpenItemView>
MysteryBoxOpenView::CreateItem(ferrox::Ref<IMysteryBoxOpenItemViewModel> vm) {
    const ferrox::Ref<MysteryBoxOpenView> self(this);
    ferrox::Ref<MysteryBoxOpenItemView> tile =
        Instantiated<MysteryBoxOpenItemView>(ItemPrefab, "tile");
    if (ItemsRoot)
        MysteryBoxDialog::PutUnder(tile->get_gameObject().Get(), ItemsRoot->get_gameObject().Get());
    // The screen hears of a tile's progress only through these three events. RemoveItem has to
    // take off the same three handlers, built from the same methods and the same screen.
    tile->add_OnAnimationFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemAnimationFinished>(self));
    tile->add_OnShuffleFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemShuffleFinished>(self));
    tile->add_OnSelectionFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemSelectionFinished>(self));
    // Setup comes before the view model because SetIcon does nothing until the icon setter exists.
    tile->Setup(_iconSetterFactory, _progressIndicator, _fallbackIcon);
    tile->set_viewModel(std::move(vm));
    // The list has to exist by now. It decides which tiles each later step starts.
    _databaseViews->Add(tile);
    return tile;
}

void MysteryBoxOpenView::PlaceItem(ferrox::Ref<MysteryBoxOpenItemView> view, std::int32_t index) {
    // The index goes only into the object's name; nothing here moves the tile.
    view->get_gameObject()->set_name(ferrox::NewString(IndexName(index).c_str()).Get());
}

// The list may already be empty here, since the end of the selection clears it. The handlers come
// off before the object is discarded, so a tile on its way out can no longer add to the screen's
// counters.
void MysteryBoxOpenView::RemoveItem(ferrox::Ref<MysteryBoxOpenItemView> view, std::int32_t) {
    const ferrox::Ref<MysteryBoxOpenView> self(this);
    if (_databaseViews)
        _databaseViews->Remove(view);
    view->remove_OnAnimationFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemAnimationFinished>(self));
    view->remove_OnShuffleFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemShuffleFinished>(self));
    view->remove_OnSelectionFinished(
        System::Action<>::Create<&MysteryBoxOpenView::OnItemSelectionFinished>(self));
    Discard(*view);
}

void MysteryBoxOpenView::RepositionItems() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void MysteryBoxOpenView::StartDatabaseAnimation() {
    const ferrox::Ref<IMysteryBoxOpenViewModel> vm = get_viewModel();
    ferrox::Ref<ItemCollection> items = vm ? vm->items() : nullptr;
    // Steps are counted against the view model's items, not against the tiles in the list, so each
    // item needs one tile that reports; with fewer reports the next step would not start.
    _databaseTotalItems = items ? items->get_Count() : 0;
    _databaseItemsFinished = 0;
    _databaseShuffleFinished = 0;
    _databaseSelectionFinished = 0;
    const ferrox::Ref<OpenItemViewList> tiles = _databaseViews;
    // Nothing to animate must not leave the screen without a way out.
    if (!tiles || tiles->Count() == 0 || _databaseTotalItems == 0) {
        if (vm)
            vm->OnDatabaseAnimationFinished();
        return;
    }
    for (std::int32_t i = 0; i < tiles->Count(); ++i) {
        ferrox::Ref<MysteryBoxOpenItemView> tile = (*tiles)[i];
        // Tile 0 starts at once, tile 3 waits 0.21 s more. The tile keeps this delay and uses it
        // again in its shuffle, so the same stagger runs through both steps.
        tile->AnimationDelay = kTileStagger * static_cast<float>(i);
        tile->StartAnimation();
    }
}

// Answers true once per step, on the call that completes the count. With a total of 3 the calls
// give false, false, true; a fourth gives false and leaves the counter at 3. A total of 0 gives
// false every time.
bool MysteryBoxOpenView::CountFinished(std::int32_t& counter) {
    if (counter >= _databaseTotalItems)
        return false;
    return ++counter == _databaseTotalItems;
}

// Tiles end their appearance at different times because of the stagger. The last one to report
// starts the shuffle on all of them together.
void MysteryBoxOpenView::OnItemAnimationFinished() {
    if (!CountFinished(_databaseItemsFinished) || !_databaseViews)
        return;
    const ferrox::Ref<OpenItemViewList> tiles = _databaseViews;
    for (std::int32_t i = 0; i < tiles->Count(); ++i)
        (*tiles)[i]->StartShuffleAnimation();
}

void MysteryBoxOpenView::OnItemShuffleFinished() {
    if (!CountFinished(_databaseShuffleFinished) || !_databaseViews)
        return;
    const ferrox::Ref<OpenItemViewList> tiles = _databaseViews;
    for (std::int32_t i = 0; i < tiles->Count(); ++i)
        (*tiles)[i]->StartSelectionAnimation();
}

// The list is emptied before the view model is told, so whatever that call sets off no longer
// finds the old tiles in it.
void MysteryBoxOpenView::OnItemSelectionFinished() {
    if (!CountFinished(_databaseSelectionFinished))
        return;
    // The tiles stay in the hidden group until the next opening replaces them.
    if (_databaseViews)
        _databaseViews->Clear();
    if (ferrox::Ref<IMysteryBoxOpenViewModel> vm = get_viewModel())
        vm->OnDatabaseAnimationFinished();
}

// ---- the screen: cards, timeline and carousel

ferrox::Ref<MysteryBoxFanfareItemView>
MysteryBoxOpenView::CreateFanfareItem(ferrox::Ref<IMysteryBoxFanfareItemViewModel> vm) {
    ferrox::Ref<MysteryBoxFanfareItemView> card =
        Instantiated<MysteryBoxFanfareItemView>(FanfareItemPrefab, "card");
    if (AgentsRoot)
        MysteryBoxDialog::PutUnder(card->get_gameObject().Get(),
                                   AgentsRoot->get_gameObject().Get());
    card->Setup(_iconBindingFactory, _backBindingFactory);
    card->set_viewModel(std::move(vm));
    // Tiles do this for their curves in Wire; for a card the screen does it here, once the card is
    // in place and has its view model.
    if (card->PositionCurve)
        card->PositionCurve->CollectElements();
    _fanfareItems->Add(card);
    return card;
}

void MysteryBoxOpenView::PlaceFanfareItem(ferrox::Ref<MysteryBoxFanfareItemView> view,
                                          std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(IndexName(index).c_str()).Get());
}

void MysteryBoxOpenView::RemoveFanfareItem(ferrox::Ref<MysteryBoxFanfareItemView> view,
                                           std::int32_t) {
    if (_fanfareItems)
        _fanfareItems->Remove(view);
    // Forgetting a removed card keeps CenterOn from measuring a distance from it. With no card
    // remembered, the next CenterOn without the centring component only records its target and
    // does not scroll.
    if (_centerTarget.Get() == view->get_gameObject().Get())
        _centerTarget = nullptr;
    Discard(*view);
}

void MysteryBoxOpenView::RepositionAgents() {
    if (AgentsRoot)
        AgentsRoot->Reposition();
}

void MysteryBoxOpenView::StartFanfareGroupAnimation() {
    // Everything goes back to its start first, so elements with a late delay do not show their end
    // state while they wait.
    for (const CurveRef& curve : FanfareCurves())
        Reset(curve);
    const std::int32_t cards = _fanfareItems ? _fanfareItems->Count() : 0;
    const bool several = cards > 1;
    ShowObject(MoveLeftButton.Get(), several);
    ShowObject(MoveRightButton.Get(), several);
    // With several cards the agent's information waits for the arrows.
    const float v = several ? 0.6f : 0.3f;
    // All curves are started together in this one group, and the delay on each is its place on the
    // timeline. The order of the Add calls therefore does not set the timing.
    ferrox::Ref<GA::ActionAccord> together = GA::ActionAccord::New();
    SetDelay(RibbonWhiteCurve, 0.1f);
    AddCurve(*together, RibbonWhiteCurve, 1);
    AddCurve(*together, RibbonScaleCurve, 1); // its authored delay
    for (const CurveRef& curve : {RibbonLabelAlphaCurve, RibbonLabelScaleCurve}) {
        SetDelay(curve, 0.2f);
        AddCurve(*together, curve, 1);
    }
    for (std::int32_t i = 0; i < cards; ++i) {
        const CurveRef curve = (*_fanfareItems)[i]->PositionCurve;
        // Each card's curve is rewound here because FanfareCurves does not cover it. All cards fly
        // in at the same 0.2 s.
        Reset(curve);
        SetDelay(curve, 0.2f);
        AddCurve(*together, curve, 1);
    }
    SetDelay(SorvaneLogoAlphaCurve, 0.2f);
    AddCurve(*together, SorvaneLogoAlphaCurve, 1);
    SetDelay(SplashScaleCurve, 0.3f);
    AddCurve(*together, SplashScaleCurve, 1);
    if (several)
        for (const CurveRef& curve :
             {ArrowsAlphaCurve, LeftArrowPositionCurve, RightArrowPositionCurve}) {
            // With several cards the information starts at 0.6 s and the win element at 0.85 s;
            // the arrows come in at 0.9 s, just before the first button at 0.95 s.
            SetDelay(curve, 0.9f);
            AddCurve(*together, curve, 1);
        }
    const auto at = [&](const CurveRef& curve, float delay) {
        SetDelay(curve, delay);
        AddCurve(*together, curve, 1);
    };
    // With one card v is 0.3: background at 0.3 s, name at 0.4, stats at 0.45, win element at
    // 0.55. With several cards each of these comes 0.3 s later.
    at(AgentInfoBgWhiteCurve, v);
    at(AgentInfoBgScaleCurve, v);
    at(AgentNamePositionCurve, v + 0.1f);
    at(AttackBgPositionCurve, v + 0.15f);
    at(DefenseBgPositionCurve, v + 0.15f);
    at(AttackLabelPositionCurve, v + 0.15f);
    at(DefenseLabelPositionCurve, v + 0.15f);
    at(WinAppearCurve, v + 0.25f);
    // Only a layout that is already active is played, so the choice between short and long buttons
    // has to be made before this method runs. The buttons follow each other by 0.05 s; with one
    // card the short ones run from 0.65 to 0.8 s.
    if (ShortButtons && ShortButtons->get_activeSelf()) {
        at(SB_FreeButtonPositionCurve, v + 0.35f);
        at(SB_BuyButton1PositionCurve, v + 0.4f);
        at(SB_BuyButton2PositionCurve, v + 0.45f);
        at(SB_BuyButton3PositionCurve, v + 0.5f);
    }
    if (LongButtons && LongButtons->get_activeSelf()) {
        at(LB_FreeButtonPositionCurve, v + 0.35f);
        at(LB_BuyButton1PositionCurve, v + 0.4f);
        at(LB_BuyButton2PositionCurve, v + 0.45f);
    }
    // A fanfare still running is stopped first, since two timelines would drive the same curves.
    if (_fanfareAnimation && _fanfareAnimation->IsRunning())
        _fanfareAnimation->Terminate();
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({together});
    // Whoever watches the interface sees the fanfare once everything has flown in: the
    // centred agent's card, name and stats and the buttons stand still from then on.
    sequence->add_OnFinish(GA::GameActionHandler::Bind(
        ferrox::Ref<MysteryBoxOpenView>(this),
        [](MysteryBoxOpenView*, ferrox::Ref<GA::GameAction>) {
            namespace Report = UIIoC::Game::Common::ScreenReport;
            Report::Report(Report::ScreenEvent::Entered, kFanfareReportName);
            Report::Report(Report::ScreenEvent::Shown, kFanfareReportName);
        }));
    // Kept so that the next fanfare can stop this one.
    _fanfareAnimation = sequence;
    sequence->Start();
}

// Null is accepted: nothing scrolls and the remembered card is cleared. Otherwise the card is
// remembered in both branches, as the fallback needs it as the starting point of its next move.
void MysteryBoxOpenView::CenterOn(ferrox::Ref<OndraEngine::Transform> child) {
    ferrox::Ref<OndraEngine::GameObject> target = child ? child->get_gameObject() : nullptr;
    if (OndraEngine::IsAlive(AgentsScrollCenter)) {
        // The carousel's centring springs the scroll to the card and keeps it centred after
        // drags.
        if (child)
            AgentsScrollCenter->CenterOn(child);
    } else if (AgentsScroll && target && _centerTarget && OndraEngine::IsAlive(_centerTarget)) {
        // A prefab without the centring: the scroll follows the card by the distance between
        // the card centred before and this one.
        const OndraEngine::Vector3 from = _centerTarget->get_transform()->get_localPosition();
        const OndraEngine::Vector3 to = child->get_localPosition();
        // The content moves against the direction of the step: from a card at x 200 to one at x
        // 500 the shift is -300, which brings the new card to where the old one stood.
        AgentsScroll->MoveRelative(OndraEngine::Vector3{from.x - to.x, from.y - to.y, 0.0f});
    }
    _centerTarget = std::move(target);
}

// While the centring component is alive its answer counts, since it also follows drags. Without
// it, the card last passed to CenterOn is taken as centred.
ferrox::Ref<OndraEngine::GameObject> MysteryBoxOpenView::CenteredObject() {
    if (OndraEngine::IsAlive(AgentsScrollCenter))
        return AgentsScrollCenter->get_centeredObject();
    return _centerTarget;
}

// Compares the centred card with the one seen last time and does the rest only on a change. This
// way drags and button steps both reach the view model by the same path, without either having to
// report itself.
void MysteryBoxOpenView::Update() {
    ferrox::Ref<OndraEngine::GameObject> centred = CenteredObject();
    if (centred.Get() == _centeredObject.Get())
        return;
    _centeredObject = centred;
    const std::int32_t index = GetObjectIndex(centred);
    // Without a root the last index is -1, which disables the right button. With three cards,
    // index 0 disables the left button and index 2 the right one; a single card disables both.
    const std::int32_t last = AgentsRoot ? AgentsRoot->get_transform()->get_childCount() - 1 : -1;
    if (MoveLeftButton)
        MoveLeftButton->set_isEnabled(index > 0);
    if (MoveRightButton)
        MoveRightButton->set_isEnabled(index < last);
    if (ferrox::Ref<IMysteryBoxOpenViewModel> vm = get_viewModel())
        vm->OnAgentChanged(index);
}

// The result 0 means either the first card or no match, so callers cannot tell the two apart. The
// loop has no bound of its own and ends when GetChild returns null.
std::int32_t MysteryBoxOpenView::GetObjectIndex(ferrox::Ref<OndraEngine::GameObject> object) {
    if (!AgentsRoot || !object)
        return 0;
    for (std::int32_t i = 0;; ++i) {
        ferrox::Ref<OndraEngine::Transform> child = AgentsRoot->GetChild(i);
        if (!child)
            return 0;
        if (child->get_gameObject().Get() == object.Get())
            return i;
    }
}

void MysteryBoxOpenView::MoveSelection(std::int32_t delta) {
    if (!AgentsRoot)
        return;
    ferrox::Ref<OndraEngine::Transform> root = AgentsRoot->get_transform();
    const std::int32_t n = root->get_childCount();
    if (n == 0)
        return;
    // The step is taken from the card centred now, so after a drag it goes on from where the drag
    // ended. With four cards, +1 from index 3 gives 4 and wraps to 0, and -1 from index 0 wraps to
    // 3.
    std::int32_t a = GetObjectIndex(CenteredObject()) + delta;
    if (a < 0)
        a += n;
    if (a >= n)
        a -= n;
    // Only one round is added or taken off: with four cards, +9 from index 0 leaves 5, and the
    // carousel stays where it is.
    if (a < 0 || a >= n) // a step of more than one round
        return;
    CenterOn(root->GetChild(a));
}

// ---- a database tile

void MysteryBoxOpenItemView::Setup(ferrox::Ref<Asset::IconSetterFactory> iconSetterFactory,
                                   ferrox::Ref<System::Object> progressIndicator,
                                   ferrox::Ref<Asset::Icon> fallbackIcon) {
    // Without a factory the tile has no icon setter, and its SetIcon calls then do nothing.
    _iconSetter = iconSetterFactory ? iconSetterFactory->Invoke(Image, std::move(progressIndicator))
                                    : nullptr;
    _fallbackIcon = std::move(fallbackIcon);
}

void MysteryBoxOpenItemView::Events() {
    // Each event starts with one do-nothing listener.
    for (ferrox::Ref<System::Action<>>* list :
         {&OnAnimationFinished, &OnShuffleFinished, &OnSelectionFinished})
        if (!*list)
            Listeners::Add(*list, System::Action<>::Static([] {}));
}

// Adding makes sure the do-nothing listener is there first; removing leaves it in place. The
// handler passed to remove has to equal the one that was added.
#define VORN_TILE_EVENT(Name)                                                                      \
    void MysteryBoxOpenItemView::add_##Name(ferrox::Ref<System::Action<>> handler) {               \
        Events();                                                                                  \
        Listeners::Add(Name, handler);                                                             \
    }                                                                                              \
    void MysteryBoxOpenItemView::remove_##Name(ferrox::Ref<System::Action<>> handler) {            \
        Listeners::Remove(Name, handler);                                                          \
    }
VORN_TILE_EVENT(OnAnimationFinished)
VORN_TILE_EVENT(OnShuffleFinished)
VORN_TILE_EVENT(OnSelectionFinished)
#undef VORN_TILE_EVENT

void MysteryBoxOpenItemView::RaiseAnimationFinished() {
    // This and the two methods below are bound as the last action of their sequences, so the
    // screen counts a tile only when its whole step has played.
    Listeners::Raise(OnAnimationFinished);
}
void MysteryBoxOpenItemView::RaiseShuffleFinished() {
    Listeners::Raise(OnShuffleFinished);
}
void MysteryBoxOpenItemView::RaiseSelectionFinished() {
    Listeners::Raise(OnSelectionFinished);
}

// A null id leaves the current picture as it is.
void MysteryBoxOpenItemView::SetIcon(ferrox::StringRef iconId) {
    if (!iconId)
        return;
    if (auto* setter = dynamic_cast<Asset::IIconSetter*>(_iconSetter.Get()))
        setter->SetIcon(iconId.Get(), ferrox::NewString("list_item").Get(), _fallbackIcon);
}

// A tile runs one animation at a time. The last tile to report is started on its next step from
// inside its own closing call, so its old sequence may still count as running here and is then
// stopped before the new one takes its place.
void MysteryBoxOpenItemView::Run(ferrox::Ref<GA::GameAction> animation) {
    if (_animation && _animation->IsRunning())
        _animation->Terminate();
    _animation = animation;
    animation->Start();
}

void MysteryBoxOpenItemView::StartAnimation() {
    const ferrox::Ref<MysteryBoxOpenItemView> self(this);
    // A portrait is requested now although the image is hidden below, so there is one to show when
    // the shuffle reveals it.
    SetIcon(GetRandomIcon());
    for (const CurveRef& curve : {CurvesAlphaAppear, BrightnessCurve, ScaleCurve}) {
        Reset(curve);
        SetDelay(curve, AnimationDelay);
    }
    ShowObject(Image.Get(), false);
    ShowObject(Question.Get(), true);
    ferrox::Ref<GA::ActionAccord> appear = GA::ActionAccord::New();
    for (const CurveRef& curve : {CurvesAlphaAppear, BrightnessCurve, ScaleCurve})
        AddCurve(*appear, curve, 1);
    // The wait of 0.75 s is the same for all tiles and the curve delays come on top: tile 4, with
    // a delay of 0.28 s, begins to appear after 1.03 s.
    Run(GA::ActionSequence::New(
        {GA::ActionDelayRealtimeSec::New(self, 0.75f), appear,
         GA::ActionCall::New(
             System::Action<>::Create<&MysteryBoxOpenItemView::RaiseAnimationFinished>(self))}));
}

void MysteryBoxOpenItemView::StartShuffleAnimation() {
    const ferrox::Ref<MysteryBoxOpenItemView> self(this);
    for (const CurveRef& curve : {QuestionAlpha, QuestionPosition, AgentImageAlphaCurve})
        Reset(curve);
    SetDelay(QuestionAlpha, AnimationDelay);
    SetDelay(QuestionPosition, AnimationDelay);
    // The portrait fades in 0.15 s after the question mark starts to leave. For tile 2 that is
    // 0.14 s for the question mark and 0.29 s for the portrait.
    SetDelay(AgentImageAlphaCurve, AnimationDelay + 0.15f);
    ferrox::Ref<GA::ActionAccord> reveal = GA::ActionAccord::New();
    // StartAnimation switched the image off, so it has to be active again for its alpha curve to
    // be seen. That curve was rewound above, before the image comes on.
    reveal->Add(GA::ActionCall::New(System::Action<>::Bind(
        self, [](MysteryBoxOpenItemView* tile) { ShowObject(tile->Image.Get(), true); })));
    for (const CurveRef& curve : {QuestionAlpha, QuestionPosition, AgentImageAlphaCurve})
        AddCurve(*reveal, curve, 1);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({reveal});
    // The question mark is switched off only after the whole reveal group has ended, so its own
    // curves can play out first.
    sequence->Add(GA::ActionCall::New(System::Action<>::Bind(self, [](MysteryBoxOpenItemView* t) {
        ShowObject(t->Image.Get(), true);
        ShowObject(t->Question.Get(), false);
    })));
    // Cycling through the box's portraits; the last step lands where the tile ends.
    for (std::int32_t step = 1; step <= kShuffleSteps; ++step) {
        // The steps are queued up front, but each picks its icon when it runs, because the bound
        // function calls the tile at that moment.
        sequence->Add(GA::ActionDelayRealtimeSec::New(self, 0.1f));
        sequence->Add(GA::ActionCall::New(
            step < kShuffleSteps
                ? System::Action<>::Bind(
                      self, [](MysteryBoxOpenItemView* t) { t->SetIcon(t->GetIcon()); })
                : System::Action<>::Bind(
                      self, [](MysteryBoxOpenItemView* t) { t->SetIcon(t->GetRandomIcon()); })));
    }
    sequence->Add(GA::ActionDelayRealtimeSec::New(self, 0.25f));
    sequence->Add(GA::ActionCall::New(
        System::Action<>::Create<&MysteryBoxOpenItemView::RaiseShuffleFinished>(self)));
    Run(sequence);
}

void MysteryBoxOpenItemView::StartSelectionAnimation() {
    const ferrox::Ref<MysteryBoxOpenItemView> self(this);
    // The appear curves are not reset: that would blank the tile before it fades or blinks.
    Reset(GoAwayCurve);
    Reset(BlinkCurve);
    SetDelay(GoAwayCurve, 0.1f);
    // StartAnimation left the tile's stagger in these two curves. Clearing it makes the losing
    // tiles fade together instead of one after another.
    SetDelay(CurvesAlphaAppear, 0.0f);
    SetDelay(BrightnessCurve, 0.0f);
    const ferrox::Ref<IMysteryBoxOpenItemViewModel> vm = get_viewModel();
    // A reward index of 0 or more marks a winning tile; a tile without a view model counts as not
    // winning.
    const bool reward = vm && vm->rewardIndex()->get_value() >= 0;
    ferrox::Ref<GA::ActionAccord> mark = GA::ActionAccord::New();
    if (reward) {
        AddCurve(*mark, BlinkCurve, 1);
    } else { // it fades out
        // Direction -1 plays the appear curves backwards, from the visible end to the start.
        AddCurve(*mark, CurvesAlphaAppear, -1);
        AddCurve(*mark, BrightnessCurve, -1);
    }
    ferrox::Ref<GA::ActionAccord> leave = GA::ActionAccord::New();
    AddCurve(*leave, GoAwayCurve, 1);
    // Faded tiles go through the leaving step as well, because every tile has to report for the
    // screen's count to be complete. With its own 0.1 s delay, the leaving curve starts 0.75 s
    // after the blink or fade has ended.
    Run(GA::ActionSequence::New(
        {mark, GA::ActionDelayRealtimeSec::New(self, 0.65f), leave,
         GA::ActionCall::New(
             System::Action<>::Create<&MysteryBoxOpenItemView::RaiseSelectionFinished>(self))}));
}

void MysteryBoxOpenItemView::Wire() {
    // Covers all the curves that the tile's three steps play; those missing from the prefab are
    // skipped.
    for (const CurveRef& curve :
         {CurvesAlphaAppear, BrightnessCurve, ScaleCurve, AgentImageAlphaCurve, QuestionAlpha,
          QuestionPosition, GoAwayCurve, BlinkCurve})
        if (curve)
            curve->CollectElements();
}

void MysteryBoxOpenItemView::Unwire() {
    // The animation is stopped before the icon setter is disposed, since a shuffle step still to
    // come would call SetIcon on it.
    if (_animation && _animation->IsRunning())
        _animation->Terminate();
    _animation = nullptr;
    if (auto* disposable = dynamic_cast<System::IDisposable*>(_iconSetter.Get()))
        disposable->Dispose();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen

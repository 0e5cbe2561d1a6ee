// The row pool: a parked row is taken again by its view's class (or, parked still bound, by its
// view model; or only unbound), under the new parent and as active as it was; destroyed rows are
// skipped; what it refuses it leaves untouched; disposing destroys what it holds.
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Widgets/UIWidget.h"
#include "ViewTestFixture.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

// A behaviour of a row that logs its messages with the name of its object.
class PooledRowPart final : public OndraEngine::FerroxBehaviour {
    // This part makes the order of wake-up, enable, disable and start messages visible, so a test
    // can compare what a pooled row goes through with a fixed list.
    FERROX_CLASS(PooledRowPart, OndraEngine::FerroxBehaviour)
public:
    PooledRowPart() = default;
    void Awake() { Note("Awake"); }
    void OnEnable() { Note("OnEnable"); }
    void OnDisable() { Note("OnDisable"); }
    void Start() { Note("Start"); }

private:
    // Writes entries such as "OnDisable child" to the log shared with the view fixture. The name
    // is read when the message arrives, so a row and its child can be told apart although both
    // carry the same behaviour.
    void Note(const char* message) {
        Log().push_back(std::string(message) + " " +
                        ferrox::ToUtf8(get_gameObject()->get_name().Get()));
    }
};

// The four messages are entered by name in the description of the class, so a message method added
// to the behaviour needs its line here too.
FERROX_DESCRIBE(PooledRowPart) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, Start);
}

// The class has to be registered in an image before rows can be given this behaviour.
void RegisterRowPoolTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PooledRowPart>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {

using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Pool::RowPool;

// Rows are built under a list object, parked in a pool and taken back, and the tests look at the
// row's parent, active state and binding as well as at the pool's counts. Each row is recorded in
// made on its own because parking takes it out of the list, and from then on destroying the list
// no longer destroys the row.
class RowPoolTest : public ViewTest {
protected:
    GoRef Row(const char* name, GoRef under) {
        GoRef row = OndraEngine::GameObject::New(S(name).Get());
        row->get_transform()->SetParent(under->get_transform().Get(), false);
        made.push_back(row);
        return row;
    }
    void TearDown() override {
        // Destroying a list also destroys the rows still under it, so later entries may already be
        // dead when the loop gets to them.
        for (GoRef& row : made)
            if (OndraEngine::IsAlive(row))
                OndraEngine::Object::DestroyImmediate(row.Get());
        ViewTest::TearDown();
    }
    std::vector<GoRef> made;
};

TEST_F(RowPoolTest, AParkedRowIsTakenAgainByItsViewUnderTheNewParentAsActiveAsItWas) {
    auto pool = RowPool::New();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    GoRef other = OndraEngine::GameObject::New(S("Other").Get());
    made.insert(made.end(), {list, other});
    GoRef shown = Row("shown", list);
    auto shownView = shown->AddComponent<ItemView>();
    GoRef hidden = Row("hidden", list);
    auto hiddenView = hidden->AddComponent<ItemView>();
    // The row is hidden before it is parked, and the pool has to remember this, because parking
    // makes every row inactive and the difference can't be read from the row afterwards.
    hidden->SetActive(false);
    GoRef widgetRow = Row("widget", list);
    auto widget = widgetRow->AddComponent<::UIWidget>();

    // The widget is parked last, so a request for an ItemView has to pass over the newest row to
    // reach the hidden one and then the shown one.
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(shownView.Get())));
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(hiddenView.Get())));
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(widget.Get())));
    EXPECT_EQ(pool->ParkedCount(), 3);
    for (const GoRef& row : {shown, hidden, widgetRow}) {
        EXPECT_FALSE(row->get_activeSelf());
        EXPECT_FALSE(row->get_transform()->get_parent()) << "out of the list";
    }
    EXPECT_EQ(list->get_transform()->get_childCount(), 0);

    // The latest row of the class first, past rows of another class.
    ferrox::Ref<ItemView> first = pool->Take<ItemView>(other->get_transform().Get());
    EXPECT_EQ(first.Get(), hiddenView.Get());
    EXPECT_FALSE(hidden->get_activeSelf()) << "inactive when parked, inactive again";
    EXPECT_EQ(hidden->get_transform()->get_parent().Get(), other->get_transform().Get());
    // This row was active when parked, so it comes back active, unlike the hidden one before it.
    ferrox::Ref<ItemView> second = pool->Take<ItemView>(other->get_transform().Get());
    EXPECT_EQ(second.Get(), shownView.Get());
    EXPECT_TRUE(shown->get_activeSelf());
    // An empty result takes nothing out: the widget is still parked after it. It doesn't count as
    // reuse either, so three successful takes give a count of 3.
    EXPECT_FALSE(pool->Take<ItemView>(other->get_transform().Get())) << "none left of the class";
    EXPECT_EQ(pool->ParkedCount(), 1);
    EXPECT_EQ(pool->Take<::UIWidget>(list->get_transform().Get()).Get(), widget.Get());
    EXPECT_EQ(pool->ReusedCount(), 3);
    EXPECT_EQ(pool->ParkedCount(), 0);
}

TEST_F(RowPoolTest, ARowParkedBoundIsTakenBackOnlyForItsViewModelAndStaysBound) {
    auto pool = RowPool::New();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    auto first = ItemViewModel::New("first");
    auto second = ItemViewModel::New("second");
    auto firstView = Row("first", list)->AddComponent<ItemView>();
    auto secondView = Row("second", list)->AddComponent<ItemView>();
    auto unboundView = Row("unbound", list)->AddComponent<ItemView>();
    firstView->set_viewModel(first);
    secondView->set_viewModel(second);
    // The wanted row is parked first and so lies deepest, below one bound to another view model
    // and one bound to none.
    for (const auto& view : {firstView, secondView, unboundView})
        ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(view.Get())));

    // An unbound row holds no view model, so a plain comparison with null would match it. Asking
    // for null must find nothing instead.
    EXPECT_FALSE(pool->TakeBoundTo<ItemView>(list->get_transform().Get(),
                                             static_cast<ItemViewModel*>(nullptr)));
    ferrox::Ref<ItemView> taken =
        pool->TakeBoundTo<ItemView>(list->get_transform().Get(), first.Get());
    EXPECT_EQ(taken.Get(), firstView.Get()) << "past the later rows bound elsewhere or not at all";
    EXPECT_EQ(taken->get_viewModel().Get(), first.Get());
    EXPECT_TRUE(taken->get_gameObject()->get_activeSelf());
    EXPECT_EQ(taken->get_transform()->get_parent().Get(), list->get_transform().Get());
    // The row is in use again and no longer held by the pool, so the same view model can't be
    // given a second row from it.
    EXPECT_FALSE(pool->TakeBoundTo<ItemView>(list->get_transform().Get(), first.Get()))
        << "taken once";
    EXPECT_EQ(pool->ParkedCount(), 2);
    EXPECT_EQ(pool->ReusedCount(), 1);
    // A view model destroyed while its row is parked unbinds the row, which is then a plain row.
    second->Destroy();
    EXPECT_FALSE(secondView->get_viewModel());
    EXPECT_FALSE(pool->TakeBoundTo<ItemView>(list->get_transform().Get(), second.Get()));
    // The unbound row was parked after the second one, so it comes out first.
    EXPECT_EQ(pool->Take<ItemView>(list->get_transform().Get()).Get(), unboundView.Get());
    EXPECT_EQ(pool->Take<ItemView>(list->get_transform().Get()).Get(), secondView.Get());
    // The view is unbound before its view model is destroyed, so the clean-up doesn't depend on
    // the destruction doing it.
    firstView->set_viewModel(nullptr);
    first->Destroy();
}

TEST_F(RowPoolTest, AnUnboundRowIsTakenBeforeAnyRowStillBound) {
    auto pool = RowPool::New();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    auto kept = ItemViewModel::New("kept");
    auto boundView = Row("bound", list)->AddComponent<ItemView>();
    auto olderView = Row("older", list)->AddComponent<ItemView>();
    auto newerView = Row("newer", list)->AddComponent<ItemView>();
    boundView->set_viewModel(kept);
    // The bound row is parked between the two unbound ones, so taking both of those means stepping
    // over it once.
    for (const auto& view : {olderView, boundView, newerView})
        ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(view.Get())));
    OndraEngine::Transform* parent = list->get_transform().Get();
    EXPECT_EQ(pool->TakeUnbound<ItemView>(parent).Get(), newerView.Get()) << "the latest first";
    EXPECT_EQ(pool->TakeUnbound<ItemView>(parent).Get(), olderView.Get()) << "past the bound row";
    // One row is still parked at this point, but it is bound, so this call returns nothing and
    // leaves it there.
    EXPECT_FALSE(pool->TakeUnbound<ItemView>(parent));
    EXPECT_EQ(pool->ParkedCount(), 1);
    // Take doesn't look at the binding, so a caller may receive a view that still shows another
    // view model and has to expect that.
    ferrox::Ref<ItemView> bound = pool->Take<ItemView>(parent);
    EXPECT_EQ(bound.Get(), boundView.Get()) << "any row of the view";
    EXPECT_EQ(bound->get_viewModel().Get(), kept.Get());
    boundView->set_viewModel(nullptr);
    kept->Destroy();
}

TEST_F(RowPoolTest, ARowDestroyedWhileParkedIsSkippedAndDropped) {
    auto pool = RowPool::New();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    GoRef kept = Row("kept", list);
    auto keptView = kept->AddComponent<ItemView>();
    GoRef lost = Row("lost", list);
    auto lostView = lost->AddComponent<ItemView>();
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(keptView.Get())));
    // The row to be destroyed is parked last, so the next take meets it before the living one.
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(lostView.Get())));
    OndraEngine::Object::DestroyImmediate(lost.Get());
    EXPECT_EQ(pool->Take<ItemView>(list->get_transform().Get()).Get(), keptView.Get());
    // Two rows were parked and one take empties the pool: one row is handed out and the dead one
    // removed. Only the first counts as reuse.
    EXPECT_EQ(pool->ParkedCount(), 0) << "the destroyed row is dropped on the way";
    EXPECT_EQ(pool->ReusedCount(), 1);
}

TEST_F(RowPoolTest, WhatThePoolRefusesItLeavesAsItIs) {
    // The pool holds one row at most, so a single parked row fills it.
    auto pool = RowPool::New(1);
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    auto a = Row("a", list)->AddComponent<ItemView>();
    GoRef bRow = Row("b", list);
    auto b = bRow->AddComponent<ItemView>();
    GoRef deadRow = Row("dead", list);
    auto dead = deadRow->AddComponent<ItemView>();
    // The reference to the view remains after its object is destroyed, so the pool has to test for
    // life and not just for null.
    OndraEngine::Object::DestroyImmediate(deadRow.Get());

    EXPECT_FALSE(pool->Park(nullptr));
    EXPECT_FALSE(pool->Park(ferrox::Ref<OndraEngine::Component>(dead.Get())));
    ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(a.Get())));
    // A row held twice could be handed to two callers, so parking it again is refused and the
    // count stays at 1.
    EXPECT_FALSE(pool->Park(ferrox::Ref<OndraEngine::Component>(a.Get()))) << "already parked";
    EXPECT_FALSE(pool->Park(ferrox::Ref<OndraEngine::Component>(b.Get()))) << "full";
    // A refused row stays active and in its list, so the caller still owns it and can decide what
    // to do with it.
    EXPECT_TRUE(bRow->get_activeSelf());
    EXPECT_EQ(bRow->get_transform()->get_parent().Get(), list->get_transform().Get());
    EXPECT_EQ(pool->ParkedCount(), 1);
    // A negative capacity raises an exception when the pool is created, while the refusals above
    // are reported by returning false.
    EXPECT_THROW(RowPool::New(-1), ferrox::ScriptException);
}

TEST_F(RowPoolTest, DisposingDestroysTheParkedRowsOnly) {
    auto pool = RowPool::New();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    GoRef parked = Row("parked", list);
    GoRef inUse = Row("inUse", list);
    ASSERT_TRUE(
        pool->Park(ferrox::Ref<OndraEngine::Component>(parked->AddComponent<ItemView>().Get())));
    inUse->AddComponent<ItemView>();
    pool->Dispose();
    // A frame is run before the check, so the test doesn't require the rows to be gone as soon as
    // Dispose returns.
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(parked));
    // This row was never parked, so it belongs to its list and disposing the pool doesn't touch
    // it.
    EXPECT_TRUE(OndraEngine::IsAlive(inUse));
    EXPECT_EQ(pool->ParkedCount(), 0);
    // A disposed pool can still be asked for a row and answers with nothing.
    EXPECT_FALSE(pool->Take<ItemView>(list->get_transform().Get()));
}

TEST_F(RowPoolTest, EachBehaviourOfARowSeesWhatAListsOwnRowWouldOnParkingAndTaking) {
    // Parking stands for the list's removal (the row deactivated and taken out), taking for a
    // new row put under the list: the row's behaviours and its child's are disabled on parking
    // (children first, as a deactivation goes) and enabled on taking, a row parked inactive
    // wakes nothing, and a start not yet run is run once, at the first frame the row is shown.
    enum Step { kPark, kTake, kFrame, kHide };
    // Each case is a script run on a new row. Messages is the whole log in order, so one message
    // too many fails as surely as one missing, and active is the state of row and child after the
    // last step.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Strings messages;
        bool active;
    };
    // In the first case the row is parked before its first frame, so its start is still due and
    // runs after the take. In the second the start ran earlier and must not run again. In the
    // hidden case the two disable messages come from the hiding itself; parking adds none, and the
    // row comes back inactive, so neither enable nor start follows.
    const Case cases[] = {
        {"parked and taken before any frame",
         {kPark, kTake, kFrame},
         {"OnDisable child", "OnDisable row", "OnEnable row", "OnEnable child", "Start row",
          "Start child"},
         true},
        {"taken after its start ran",
         {kFrame, kPark, kFrame, kTake, kFrame},
         {"Start row", "Start child", "OnDisable child", "OnDisable row", "OnEnable row",
          "OnEnable child"},
         true},
        {"parked twice in turn",
         {kPark, kTake, kPark, kTake},
         {"OnDisable child", "OnDisable row", "OnEnable row", "OnEnable child", "OnDisable child",
          "OnDisable row", "OnEnable row", "OnEnable child"},
         true},
        {"parked while hidden",
         {kHide, kPark, kFrame, kTake, kFrame},
         {"OnDisable child", "OnDisable row"},
         false},
        {"parked and left", {kPark, kFrame}, {"OnDisable child", "OnDisable row"}, false},
    };
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    made.push_back(list);
    for (const Case& c : cases) {
        // A new pool for each case means no row left over from the previous one can be taken by
        // mistake.
        auto pool = RowPool::New();
        GoRef row = Row("row", list);
        row->AddComponent<PooledRowPart>();
        // The child isn't recorded in made, because it is destroyed together with its row.
        GoRef child = OndraEngine::GameObject::New(S("child").Get());
        child->get_transform()->SetParent(row->get_transform().Get(), false);
        child->AddComponent<PooledRowPart>();
        auto view = row->AddComponent<ItemView>();
        // Building the row under an active list already logs messages such as Awake, so the log is
        // emptied here and holds only what the steps cause.
        Log().clear();
        for (Step step : c.steps) {
            switch (step) {
            case kPark:
                ASSERT_TRUE(pool->Park(ferrox::Ref<OndraEngine::Component>(view.Get()))) << c.what;
                break;
            case kTake:
                // The pool holds at most this one row, so taking must return the very view that
                // was parked and not merely one of the same class.
                ASSERT_EQ(pool->Take<ItemView>(list->get_transform().Get()).Get(), view.Get())
                    << c.what;
                break;
            case kFrame:
                EngineApiTest::Frame();
                break;
            case kHide:
                row->SetActive(false);
                break;
            }
        }
        EXPECT_EQ(Log(), c.messages) << c.what;
        EXPECT_EQ(row->get_activeInHierarchy(), c.active) << c.what;
        EXPECT_EQ(child->get_activeInHierarchy(), c.active) << c.what;
        // In the last case the row is still parked and goes with the pool. In the others it is
        // back under the list and has to be destroyed below, so that it sends no messages during
        // the next case.
        pool->Dispose();
        if (OndraEngine::IsAlive(row))
            OndraEngine::Object::DestroyImmediate(row.Get());
        // Destroying an active row can log disable messages as well, and these must not reach the
        // next case or the next test.
        Log().clear();
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

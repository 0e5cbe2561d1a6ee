// The region download view over its view model: the proposition, the download with its
// percentage refreshed when it starts and when it ends, both groups hidden once the region is
// present after ten seconds, and Close leaving the state alone.
#include "ScreensTestSupport.h"
#include "UI/Shell/Views/DownloadRegion.h"
#include "UI/Widgets/EventDelegate.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

namespace Region = Common::DownloadRegion;
using Region::BundleState;

// Drives a real view and view model by hand: the fixture builds the widgets, hands them to the
// view, then binds a view model whose timer the tests advance with Tick. Clicks go in through the
// buttons' onClick lists, and results are read back from the groups' active flags, the percentage
// label and the view model's state. The counter s_closed records runs of the close action; it is
// static because the lambda that raises it captures nothing, so SetUp has to reset it before each
// test.
static int s_closed = 0;

class DownloadRegionTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        s_closed = 0;
        timer = NewTimer();
        go = OndraEngine::GameObject::New(S("Region").Get());
        view = go->AddComponent<Region::DownloadRegionView>();
        view->PropositionVisibilityGroup = Child(go, "Proposition")->get_transform();
        view->DownloadingVisibilityGroup = Child(go, "Downloading")->get_transform();
        view->DescriptionLabel = Child(go, "Description")->AddComponent<UILabel>();
        view->PercentageLabel = Child(go, "Percentage")->AddComponent<UILabel>();
        view->DownloadButton = Child(go, "Download")->AddComponent<UIButton>();
        view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
        view->ReturnToMapButton = Child(go, "Return")->AddComponent<UIButton>();
        vm = Region::DownloadRegionViewModel::New(timer,
                                                  System::Action<>::Static([] { ++s_closed; }));
        // Bound last, once the groups, labels and buttons are in place for the view to use.
        view->set_viewModel(vm);
    }
    void TearDown() override {
        // The view is destroyed while its game object and widgets still exist; the base fixture
        // shuts down last.
        view->Destroy();
        OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    bool Proposed() { return view->PropositionVisibilityGroup->get_gameObject()->get_activeSelf(); }
    bool Downloading() {
        return view->DownloadingVisibilityGroup->get_gameObject()->get_activeSelf();
    }
    std::string Percentage() { return Text(view->PercentageLabel->get_text()); }

    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<Region::DownloadRegionView> view;
    ferrox::Ref<Region::DownloadRegionViewModel> vm;
};

TEST_F(DownloadRegionTest, ProposesThenDownloadsForTenSecondsThenShowsNothing) {
    EXPECT_TRUE(Proposed());
    EXPECT_FALSE(Downloading());
    Tick(timer, 1.0f);
    EXPECT_EQ(vm->state()->get_value(), BundleState::AbsentLocally) << "nothing runs before";
    EventDelegate::Execute(view->DownloadButton->onClick.Get());
    EXPECT_FALSE(Proposed());
    EXPECT_TRUE(Downloading());
    EXPECT_EQ(Percentage(), "0 %");
    // Seven ticks of 1.25 give 8.75 seconds, short of the ten; the eighth below lands on exactly
    // 10, since 1.25 adds up in binary without rounding.
    for (int i = 0; i < 7; ++i)
        Tick(timer, 1.25f);
    EXPECT_EQ(vm->state()->get_value(), BundleState::BeingDownloaded);
    EXPECT_EQ(Percentage(), "0 %") << "refreshed only when it starts and when it ends";
    Tick(timer, 1.25f); // ten seconds in all
    EXPECT_EQ(vm->state()->get_value(), BundleState::PresentLocally);
    EXPECT_FALSE(Proposed());
    EXPECT_FALSE(Downloading());
    EXPECT_EQ(Percentage(), "100 %");
}

TEST_F(DownloadRegionTest, CloseLeavesTheStateAlone) {
    EventDelegate::Execute(view->CloseButton->onClick.Get());
    // Both buttons lead to the same close action, so the two clicks bring the count to 2.
    EventDelegate::Execute(view->ReturnToMapButton->onClick.Get());
    EXPECT_EQ(s_closed, 2);
    EXPECT_EQ(vm->state()->get_value(), BundleState::AbsentLocally);
    EXPECT_TRUE(Proposed());
    // Closing is tried again in the middle of a download, which must carry on.
    vm->Download();
    vm->Close();
    EXPECT_EQ(vm->state()->get_value(), BundleState::BeingDownloaded);
    EXPECT_EQ(Text(vm->packName()->get_value()), "");
}

TEST_F(DownloadRegionTest, ADestroyedViewModelStopsFollowingTheTimer) {
    vm->Download();
    vm->Destroy();
    // Ten ticks make 12.5 seconds, past the ten that complete a download, so a view model still
    // following the timer would be PresentLocally by now.
    for (int i = 0; i < 10; ++i)
        Tick(timer, 1.25f);
    EXPECT_EQ(vm->ReadState(), BundleState::BeingDownloaded);
    EXPECT_EQ(vm->ReadProgress(), 0.0f);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting

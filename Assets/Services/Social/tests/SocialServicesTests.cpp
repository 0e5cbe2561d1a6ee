// The attribution, social and support services over a real player state (its tutorial-step
// event) and the real bridges with recording kits in their slots: a 4.99 purchase reported as
// 499 cents and with the localized price, the tutorial's end reported once per change to
// FinalDialog and other steps ignored, the social login usable only after the SDK's
// initialisation, and every service switched off, or without its section, calling nothing.
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/Logging.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/Attribution/Attribution.h"
#include "Platform/Facebook/FB.h"
#include "Platform/HelpShift/HelpShift.h"
#include "RulesTestSupport.h"
#include "Services/Social/AttributionServices.h"
#include "Services/Social/FacebookService.h"
#include "Services/Social/HelpShiftService.h"
#include "Services/Social/SocialRegistration.h"
#include "engine-api/Behaviours/BehavioursRegistration.h"
#include "engine-api/Objects/ObjectsRegistration.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using Game::Model::Rules::Tests::S;
using TutorialStep = Game::Model::Tutorial::Enums::TutorialStep;

// Shared log of what the recording kits were asked to do, in call order across all kits, so one
// comparison checks both the calls and their sequence. SetUp empties it because it is a global and
// outlives each fixture.
std::vector<std::string> g_Calls;

class RecordingAdX final : public AdX::AdXNative {
public:
    void ADX_initialize(const char* scheme, const char*, const char*, bool upgrade) override {
        g_Calls.push_back(std::string("adx init ") + scheme + (upgrade ? " upgrade" : ""));
    }
    void ADX_trackAction(const char* name) override {
        g_Calls.push_back(std::string("adx ") + name);
    }
    void ADX_trackSuccessfulPurchase(float price, const char* currency) override {
        char text[32];
        // Two decimals hide the float's tail: 5.49f prints as 5.49, where std::to_string would
        // give 5.490000. snprintf cuts a longer text to fit the 32 bytes, terminator included.
        std::snprintf(text, sizeof text, "%.2f", price);
        g_Calls.push_back(std::string("adx purchase ") + text + " " + currency);
    }
};

class RecordingAdjust final : public AdjustSdk {
public:
    // False until CreateAndStart runs, then true, so a service that asks ComponentExists
    // afterwards sees the start as done.
    bool made = false;
    bool ComponentExists() override { return made; }
    void CreateAndStart(const std::string&, const AdjustSettings& settings) override {
        made = true;
        g_Calls.push_back(std::string("adjust start") + (settings.sandbox ? " sandbox" : ""));
    }
    void TrackEvent(const std::string& token) override { g_Calls.push_back("adjust " + token); }
    void TrackRevenue(double cents, const std::string& token) override {
        g_Calls.push_back("adjust revenue " + std::to_string(static_cast<long>(cents)) + " " +
                          token);
    }
};

class RecordingNanigans final : public NanigansNative {
public:
    void Nanigans_setFbAppId(const char* id) override {
        g_Calls.push_back(std::string("nan id ") + id);
    }
    void Nanigans_trackEvent(const char*, const char* type, const char* name, const char** keys,
                             const char** values) override {
        std::string line = std::string("nan ") + type + " " + name;
        // The keys array ends at a null pointer and may itself be null; values is read with the
        // same index, so it must hold an entry for each key. Each pair is added as " key=value".
        for (int i = 0; keys && keys[i]; ++i)
            line += std::string(" ") + keys[i] + "=" + values[i];
        g_Calls.push_back(line);
    }
};

// An SDK whose initialisation finishes when the test says so: Init stores the callback instead of
// running it, and calling complete() later plays the part of the SDK becoming ready.
class RecordingFacebook final : public Social::FacebookKit {
public:
    std::function<void()> complete;
    bool loggedIn = false;
    void Init(std::function<void()> onInitComplete) override {
        g_Calls.push_back("fb init");
        complete = std::move(onInitComplete);
    }
    std::string AppId() override { return "fb-app"; }
    bool IsLoggedIn() override { return loggedIn; }
    void Login(const std::string& scope) override {
        g_Calls.push_back("fb login [" + scope + "]");
        loggedIn = true;
    }
    void Logout() override {
        g_Calls.push_back("fb logout");
        loggedIn = false;
    }
    void ActivateApp() override { g_Calls.push_back("fb activate"); }
};

// Every record logged while it lives, whatever the configured levels.
class LogCapture final : public Diagnostics::HandlerBase {
public:
    LogCapture() {
        // The capture is used as a local object, so the shared pointer gets a deleter that does
        // nothing; with the default one, dropping the last reference would delete an object that
        // lives on the stack.
        Diagnostics::Logging::Root()->AddHandler(
            self = std::shared_ptr<LogCapture>(this, [](auto*) {}));
        // Read before the level is lowered, so the destructor can put it back. Level 0 goes on
        // both the root logger and this handler, as each has a level of its own.
        previous = Diagnostics::Logging::Root()->GetLevel();
        Diagnostics::Logging::Root()->SetLevel(0);
        SetLevel(0);
    }
    ~LogCapture() override {
        // The logger must let go of the handler first: a reference left in the root logger would
        // point to dead memory once this object is gone.
        Diagnostics::Logging::Root()->RemoveHandler(self);
        Diagnostics::Logging::Root()->SetLevel(previous);
    }
    void Emit(const Diagnostics::LogRecord& record) override {
        all += Diagnostics::SimpleFormatter::FormatMessage(record.Format, *record.Args) + "\n";
    }
    std::string all;

private:
    std::shared_ptr<LogCapture> self;
    std::int32_t previous = 0;
};

// defaultPrice is the figure PriceInCents converts; price and currencyCode are the localized pair
// that the AdX report carries. Swapping the two floats still compiles; the purchase test tells
// them apart with 4.99 and 5.49.
ferrox::Ref<Game::Model::Reference::Items::IAPRef> Product(float defaultPrice, float price,
                                                           const char* currency) {
    auto product = ferrox::New<Game::Model::Reference::Items::IAPRef>();
    product->defaultPrice = defaultPrice;
    product->price = price;
    product->currencyCode = S(currency);
    return product;
}

} // namespace

class SocialServicesTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        g_Calls.clear();
        ResetAttributionForTests();
        ::Vorn::HelpShift::ResetForTests();
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        adx = ferrox::New<Configuration::AdxCfg>();
        adx->Switch = Configuration::Switch::ON;
        adx->AdXURLScheme = S("tarnwick");
        adx->AdXClientId = S("adx-client-51");
        adx->AdXAppleId = S("apple-77");
        adjust = ferrox::New<Configuration::VornAdjustCfg>();
        adjust->Switch = Configuration::Switch::ON;
        adjust->VornAdjustAppToken = S("adjust-app-token");
        adjust->VornAdjustIapEventToken = S("iap-token");
        adjust->VornAdjustTutorialEventToken = S("tutorial-token");
        adjust->VornAdjustIsSandboxSwitch = Configuration::Switch::ON;
    }
    void TearDown() override {
        world.reset();
        ResetAttributionForTests();
        ::Vorn::HelpShift::ResetForTests();
    }
    // Steps the tutorial from `from` through `steps` (each raising the rules' event once).
    void Steps(std::initializer_list<TutorialStep> steps) {
        for (TutorialStep step : steps)
            world->rules->SetTutorialStep(step);
    }

    RecordingAdX adxKit;
    // Each install is declared after its kit: members are destroyed in reverse order, so the
    // install goes before the object it refers to. Keep each pair in this order.
    ScopedServiceInstall<AdX::AdXNative> adxInstall{AdX::AdXNativeSlot(), adxKit};
    RecordingAdjust adjustKit;
    ScopedServiceInstall<AdjustSdk> adjustInstall{AdjustSdkSlot(), adjustKit};
    RecordingNanigans nanigansKit;
    ScopedServiceInstall<NanigansNative> nanigansInstall{NanigansNativeSlot(), nanigansKit};
    RecordingFacebook facebookKit;
    ScopedServiceInstall<Social::FacebookKit> facebookInstall{Social::FacebookKitSlot(),
                                                              facebookKit};
    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<Configuration::AdxCfg> adx;
    ferrox::Ref<Configuration::VornAdjustCfg> adjust;
};

TEST_F(SocialServicesTest, APurchaseOf499IsReportedInCentsAndWithTheLocalizedPrice) {
    // 4.99f is really about 4.98999977, so a hundred times it lies just under 499 and cutting off
    // the fraction could give 498; the conversion has to round.
    EXPECT_EQ(PriceInCents(*Product(4.99f, 0, "")), 499);
    // An exact half rounds away from zero.
    EXPECT_EQ(PriceInCents(*Product(0.125f, 0, "")), 13);
    EXPECT_EQ(PriceInCents(*Product(19.99f, 0, "")), 1999);
    EXPECT_EQ(PriceInCents(*Product(0.0f, 0, "")), 0);
    LogCapture log;
    auto attribution = AdXService::New(world->rules, adx.Get());
    auto adjustService = VornAdjustService::New(world->rules, adjust.Get());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"adx init tarnwick", "adjust start sandbox"}));
    g_Calls.clear();
    // Different default and localized prices show which one each service uses: AdX sends 5.49 EUR
    // as it stands, Adjust turns the default 4.99 into 499 cents.
    auto product = Product(4.99f, 5.49f, "EUR");
    attribution->HandleIapPurchased(product);
    adjustService->HandleIapPurchased(product);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"adx purchase 5.49 EUR", "adjust revenue 499 iap-token"}));
}

TEST_F(SocialServicesTest, OnlyTheChangeToFinalDialogReportsTheTutorialsEnd) {
    auto attribution = AdXService::New(world->rules, adx.Get());
    auto adjustService = VornAdjustService::New(world->rules, adjust.Get());
    g_Calls.clear();
    // Three changes, one report from each service: Goals comes before the end, and
    // AllianceBaseExplain after it reports nothing more. The reports follow the order in which the
    // services were made.
    Steps({TutorialStep::Goals, TutorialStep::FinalDialog, TutorialStep::AllianceBaseExplain});
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"adx tutorial_complete", "adjust tutorial-token"}));
    g_Calls.clear();
    // Called directly, the handler judges just the step it is given: FinalDialog is reported again
    // although the rules have already passed it, and Goals is not.
    attribution->HandleTutorialStepChanged(TutorialStep::FinalDialog);
    adjustService->HandleTutorialStepChanged(TutorialStep::Goals);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"adx tutorial_complete"}));
}

TEST_F(SocialServicesTest, SwitchedOffOrMissingSectionsCallNothing) {
    adx->Switch = Configuration::Switch::OFF;
    adjust->Switch = Configuration::Switch::OFF;
    auto nanigansCfg = ferrox::New<Configuration::NanigansCfg>();
    nanigansCfg->NanigansId = S("nanigans-id-3");
    // The first pass gives the services sections that do not enable them, the second passes null
    // for each section; both must behave the same.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "switched off" : "no sections");
        auto attribution = AdXService::New(world->rules, present ? adx.Get() : nullptr);
        auto adjustService = VornAdjustService::New(world->rules, present ? adjust.Get() : nullptr);
        auto nanigans = NanigansService::New({}, present ? nanigansCfg : nullptr, world->rules);
        nanigans->Init();
        Steps({TutorialStep::FinalDialog, TutorialStep::AllianceBaseExplain});
        attribution->HandleIapPurchased(Product(4.99f, 4.99f, "USD"));
        adjustService->HandleIapPurchased(Product(4.99f, 4.99f, "USD"));
        // The Steps call already took the rules through FinalDialog; this drives the handler
        // directly as well, so a service that merely failed to subscribe would not pass by
        // accident.
        adjustService->HandleTutorialStepChanged(TutorialStep::FinalDialog);
        auto desk = HelpShiftService::New(present ? ferrox::New<Configuration::HelpshiftCfg>().Get()
                                                  : nullptr,
                                          S("player-9"), world->rules);
        EXPECT_FALSE(desk->Enabled());
        EXPECT_EQ(desk->NotificationsCount(), 0);
        desk->Launch();
        HelpShiftService::OnIAPPurchased(Product(4.99f, 4.99f, "USD"));
        EXPECT_EQ(::Vorn::HelpShift::_LifetimeValue, 0);
        EXPECT_TRUE(g_Calls.empty());
        // The next pass starts from new rules, so it does not inherit the step or the
        // subscriptions of this one.
        world = std::make_unique<Game::Model::Rules::Tests::World>();
    }
}

TEST_F(SocialServicesTest, TheSocialLoginWaitsForTheSdkAndStaysOffWithoutTheFlag) {
    auto off = ferrox::New<FacebookService>();
    off->Init(false);
    off->OnApplicationPause(false);
    off->Login();
    EXPECT_FALSE(off->IsLoggedIn());
    EXPECT_FALSE(off->Enabled());
    EXPECT_TRUE(g_Calls.empty());

    auto social = ferrox::New<FacebookService>();
    social->Init(true);
    EXPECT_TRUE(social->Enabled());
    // The kit claims a login before complete() has run; the service must still answer no. The flag
    // is put back afterwards so that the later Login finds the kit logged out.
    facebookKit.loggedIn = true;
    EXPECT_FALSE(social->IsLoggedIn()) << "before the SDK is ready";
    facebookKit.loggedIn = false;
    // Neither call reaches the kit while the SDK is still starting: the log holds the init call
    // and nothing else.
    social->Login();
    social->OnApplicationPause(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"fb init"}));
    g_Calls.clear();
    facebookKit.complete();
    social->Login();
    social->Login(); // already logged in
    EXPECT_TRUE(social->IsLoggedIn());
    // Going into the background sends nothing; coming back sends one activation. The second Logout
    // is silent because the first one left the kit logged out.
    social->OnApplicationPause(true);
    social->OnApplicationPause(false);
    social->Logout();
    social->Logout();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"fb login []", "fb activate", "fb logout"}));
    EXPECT_EQ(ferrox::ToUtf8(FacebookService::AppId().Get()), "fb-app");
}

TEST_F(SocialServicesTest, TheClassesRegisterInAnImage) {
    // Registering binds each class to this image: it must outlive every later test of the
    // program, which may make services through those classes in any order.
    static ferrox::Image image;
    RegisterSocialClasses(image);
    // The image's map is keyed by namespace, a dot and the class name, so each lookup needs the
    // full name.
    for (const char* name :
         {"Vorn.Tarnwick.Services.AdXService", "Vorn.Tarnwick.Services.VornAdjustService",
          "Vorn.Tarnwick.Services.NanigansService", "Vorn.Tarnwick.Services.FacebookService",
          "Vorn.Tarnwick.Services.HelpShiftService"})
        EXPECT_NE(image.byFullName.find(name), image.byFullName.end()) << name;
}

} // namespace Vorn::Tarnwick::Services::Tests

void RegisterSocialTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick;
    // The social login is a behaviour: the engine's object and behaviour classes first.
    OndraEngine::RegisterObjectClasses(image);
    OndraEngine::RegisterBehaviourClasses(image);
    // The configuration classes come before the services, whose New methods take sections of those
    // types.
    Configuration::RegisterClientCfgClasses(image);
    Services::RegisterSocialClasses(image);
}

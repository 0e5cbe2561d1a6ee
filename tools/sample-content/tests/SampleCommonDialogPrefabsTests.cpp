// The shared dialogs' prefabs read back on the booted engine with the game's classes: each loads
// by its resource path without a layout complaint and its view on the root binds every stored
// field the prefab gives a widget to a component of the field's class on the child named after
// it; a button is hit through a box of its face's size; and a record that misses a field of its
// class is refused with the field named.
#include "SampleCommonDialogPrefabs.h"
#include "SampleContent.h"
#include "SampleDialogSlide.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/AgentLvlUpNotification/AgentLvlUpNotification.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/BundleDialog/BundleOfferPanel.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Class.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>
#include <unistd.h>
#include <utility>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleCommonDialogPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace common = Vorn::Tarnwick::UIIoC::Game::Common;

class SampleCommonDialogPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-dialogs", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    void TearDown() override {
        SetCurrentDirectory(std::string());
        EngineApiTest::TearDown();
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

std::vector<std::string>& Complaints() {
    static std::vector<std::string> logged;
    return logged;
}

// A new instance of the stored prefab at a resource path (null when not listed); what the
// engine complains of meanwhile is kept in Complaints().
GameObject* LoadInstance(const fs::path& root, const std::string& path) {
    const std::string data = (root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    if (resources == nullptr)
        return nullptr;
    std::string key = path;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const ResourceManager::Range range = resources->GetPathRange(key);
    if (range.first == range.second)
        return nullptr;
    Complaints().clear();
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char* format, va_list args) {
        char line[1024];
        std::vsnprintf(line, sizeof line, format, args);
        Complaints().emplace_back(line);
        return 0;
    });
    auto* prefab = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
    auto* made = prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
    SetConsoleCallback(previous);
    return made;
}

System::Object* ScriptNamed(GameObject& go, const std::string& className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (behaviour->GetScript() != nullptr &&
                behaviour->GetScript()->GetScriptClassName() == className)
                return static_cast<System::Object*>(behaviour->GetInstance());
    return nullptr;
}

GameObject* FindChild(GameObject& from, const std::string& name) {
    auto& at = *static_cast<Transform*>(from.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (name == at.GetChild(i)->GetGameObjectPtr()->GetName())
            return at.GetChild(i)->GetGameObjectPtr();
    return nullptr;
}

int32_t RootID(OndraEngine::GameObject& go) {
    return go.get_transform()->get_root()->get_gameObject()->GetInstanceID();
}

struct Expected {
    const char* path;
    const char* viewClass;
    std::set<std::string> bound; // the stored fields the prefab gives a widget
};

const Expected kExpected[] = {
    {"AgentLvlUpNotification",
     "AgentLvlUpNotificationView",
     {"AgentImage", "AgentBackgroundImage", "NameLabel", "TrainingLevelLabel", "LevelLabel",
      "LevelMaxLabel", "DefenseLabel", "OffenseLabel", "NextLevelXpLabel", "CloseButton",
      "ConfirmButton"}},
    {"NotEnoughMoneyView",
     "NotEnoughMoneyView",
     {"DeficitLabel", "HCPriceLabel", "DeficitText", "PurchaseButton", "CloseButton"}},
    {"NotEnoughGoldNotificationView", "NotEnoughGoldNotificationView", {"CloseButton"}},
    {"BundleDialog",
     "BundleDialogView",
     {"CloseButton", "BuyButton", "AdditionalContentLabel", "ScrollView", "ItemsRoot", "BundleName",
      "BundleDescription", "BundlePrice", "DelayCall", "BundleView"}},
    {"BundleContentItemView",
     "BundleContentItemView",
     {"AgentGroup", "GearGroup", "NameLabelAgent", "NameLabelGear", "NameWidgetAgent",
      "NameWidgetGear", "IconAgent", "IconGear", "OffenseLabelGear", "DefenseLabelGear",
      "OffenseLabelAgent", "DefenseLabelAgent", "IconGlowWidget", "AmountAgent", "AmountGear"}},
    {"BundleItemStat", "BundleItemStatView", {"statIcon", "statLabel"}},
    {"AllianceWarRewardNotification",
     "AllianceWarRewardNotificationView",
     {"victoryLabel", "defeatLabel", "classFundsLabel", "classXPLabel", "allianceXPLabel",
      "xpLabel", "CloseButton", "CrossButton"}},
};

TEST_F(SampleCommonDialogPrefabsTest, EachDialogInstantiatesWithItsViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* view = ScriptNamed(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        std::set<std::string> bound;
        for (const ferrox::Field& field : view->GetClass()->fields) {
            if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic ||
                field.IsStatic() || expected.bound.count(field.name) == 0)
                continue;
            SCOPED_TRACE(field.name);
            void* slot = reinterpret_cast<char*>(view) + field.offset;
            System::Object* value = static_cast<ferrox::RefBase*>(slot)->GetObject();
            if (auto* object = dynamic_cast<OndraEngine::GameObject*>(value)) {
                // A group: the object of the instance named after the field.
                EXPECT_EQ(Text(object->get_name()), field.name);
                EXPECT_EQ(RootID(*object), made->GetInstanceID());
                bound.insert(field.name);
                continue;
            }
            auto* component = dynamic_cast<OndraEngine::Component*>(value);
            ASSERT_NE(component, nullptr);
            OndraEngine::GameObject& owner = *component->get_gameObject();
            EXPECT_EQ(Text(owner.get_name()), field.name);
            EXPECT_EQ(RootID(owner), made->GetInstanceID());
            EXPECT_TRUE(ferrox::IsInstanceOf(value, ferrox::ClassFromType(field.type)));
            if (dynamic_cast<UIButton*>(value) != nullptr) {
                // Hit through a box as large as its face.
                GameObject* child = FindChild(*made, field.name);
                ASSERT_NE(child, nullptr);
                GameObject& native = *child;
                UISprite* face = nullptr;
                BoxCollider* box = nullptr;
                for (int i = 0; i < native.GetComponentCount(); ++i) {
                    if (auto* b = dynamic_cast<BoxCollider*>(native.GetComponentAtIndex(i)))
                        box = b;
                    if (auto* s = dynamic_cast<FerroxBehaviour*>(native.GetComponentAtIndex(i)))
                        if (auto* sprite = dynamic_cast<UISprite*>(
                                static_cast<System::Object*>(s->GetInstance())))
                            face = sprite;
                }
                ASSERT_NE(face, nullptr);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->GetSize().x, static_cast<float>(face->get_width()));
                EXPECT_EQ(box->GetSize().y, static_cast<float>(face->get_height()));
            }
            bound.insert(field.name);
        }
        EXPECT_EQ(bound, expected.bound);
        DestroyObjectHighLevel(made);
    }
}

// The level-up dialog's texts are localized labels: each sits beside the label it writes.
TEST_F(SampleCommonDialogPrefabsTest, TheLevelUpDialogsLocalizedLabelsWriteTheirOwnLabels) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "AgentLvlUpNotification");
    ASSERT_NE(made, nullptr);
    auto* view = static_cast<common::AgentLvlUpNotification::AgentLvlUpNotificationView*>(
        ScriptNamed(*made, "AgentLvlUpNotificationView"));
    ASSERT_NE(view, nullptr);
    for (const auto* label : {&view->TrainingLevelLabel, &view->LevelLabel, &view->LevelMaxLabel,
                              &view->DefenseLabel, &view->OffenseLabel, &view->NextLevelXpLabel}) {
        ASSERT_TRUE(*label);
        ferrox::Ref<UILabel> written = (*label)->GetComponent<UILabel>();
        ASSERT_TRUE(written);
        EXPECT_EQ(written->get_gameObject().Get(), (*label)->get_gameObject().Get());
    }
    DestroyObjectHighLevel(made);
}

// The level-up dialog's figures read as lines: each follows its caption on the caption's line
// (the caption ending just before the figure), and the maximum level follows the level at once
// ("Level 2/5"): the level's text ends on its box's right edge where the maximum's box begins
// with its text on its left edge (the runs showed a bare "1" over the level and a wide gap
// before "/3").
TEST_F(SampleCommonDialogPrefabsTest, TheLevelUpDialogsFiguresFollowTheirCaptionsOnOneLine) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "AgentLvlUpNotification");
    ASSERT_NE(made, nullptr);
    auto labelOn = [made](const char* name) -> UILabel* {
        GameObject* node = FindChild(*made, name);
        if (node == nullptr)
            return nullptr;
        for (int i = 0; i < node->GetComponentCount(); ++i)
            if (auto* s = dynamic_cast<FerroxBehaviour*>(node->GetComponentAtIndex(i)))
                if (auto* l =
                        dynamic_cast<UILabel*>(static_cast<System::Object*>(s->GetInstance())))
                    return l;
        return nullptr;
    };
    auto place = [made](UILabel& label) {
        GameObject* node = FindChild(*made, Text(label.get_gameObject()->get_name()));
        return static_cast<Transform*>(node->GetTransformComponent())->GetLocalPosition();
    };
    auto left = [&place](UILabel& l) { return place(l).x - l.get_width() / 2.0f; };
    auto right = [&place](UILabel& l) { return place(l).x + l.get_width() / 2.0f; };
    const struct {
        const char* caption;
        const char* text;
        const char* figure;
        const char* follower; // the figure's second half, or null
    } lines[] = {
        {"TrainingLevelCaption", "Training level", "TrainingLevelLabel", nullptr},
        {"LevelCaption", "Level", "LevelLabel", "LevelMaxLabel"},
    };
    float previousY = 1e9f;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.figure);
        UILabel* caption = labelOn(line.caption);
        UILabel* figure = labelOn(line.figure);
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(Text(caption->get_text()), line.text);
        EXPECT_EQ(caption->mAlignment, UILabelAlignment::Right);
        EXPECT_EQ(figure->mAlignment, UILabelAlignment::Right);
        EXPECT_FLOAT_EQ(place(*caption).y, place(*figure).y);
        EXPECT_LE(right(*caption), left(*figure));
        EXPECT_GE(right(*caption), left(*figure) - 16.0f);
        // One line under the other, not over it.
        EXPECT_LT(place(*figure).y, previousY - 30.0f);
        previousY = place(*figure).y;
        if (line.follower == nullptr)
            continue;
        UILabel* follower = labelOn(line.follower);
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(follower->mAlignment, UILabelAlignment::Left);
        EXPECT_FLOAT_EQ(place(*follower).y, place(*figure).y);
        EXPECT_GE(left(*follower), right(*figure));
        EXPECT_LE(left(*follower), right(*figure) + 4.0f);
        EXPECT_EQ(follower->mFontSize, figure->mFontSize);
    }
    DestroyObjectHighLevel(made);
}

// A price the view writes stands after its currency's icon, between the figure's caption and the
// figure: the funds missing after the money, their gold price and the bundle's after the gold.
TEST_F(SampleCommonDialogPrefabsTest, EachPriceStandsAfterItsCurrencysIcon) {
    ASSERT_TRUE(s_Written) << s_Error;
    const struct {
        const char* prefab;
        const char* caption;
        const char* icon;
        const char* sprite;
        const char* figure;
    } kPrices[] = {
        {"NotEnoughMoneyView", "DeficitCaption", "DeficitIcon", "IconMoney", "DeficitLabel"},
        {"NotEnoughMoneyView", "HCPriceCaption", "HCPriceIcon", "IconGold", "HCPriceLabel"},
        {"BundleDialog", "BundlePriceCaption", "BundlePriceIcon", "IconGold", "BundlePrice"},
    };
    for (const auto& price : kPrices) {
        SCOPED_TRACE(std::string(price.prefab) + " " + price.figure);
        GameObject* made = LoadInstance(s_Root, price.prefab);
        ASSERT_NE(made, nullptr);
        const auto widgetOn = [made](const char* name) -> UIWidget* {
            GameObject* node = FindChild(*made, name);
            if (node == nullptr)
                return nullptr;
            for (int i = 0; i < node->GetComponentCount(); ++i)
                if (auto* s = dynamic_cast<FerroxBehaviour*>(node->GetComponentAtIndex(i)))
                    if (auto* w =
                            dynamic_cast<UIWidget*>(static_cast<System::Object*>(s->GetInstance())))
                        return w;
            return nullptr;
        };
        UIWidget* caption = widgetOn(price.caption);
        auto* icon = dynamic_cast<UISprite*>(widgetOn(price.icon));
        auto* figure = dynamic_cast<UILabel*>(widgetOn(price.figure));
        ASSERT_TRUE(caption && icon && figure);
        EXPECT_EQ(Text(icon->get_spriteName()), price.sprite);
        EXPECT_EQ(figure->mAlignment, UILabelAlignment::Left);
        const auto x = [](UIWidget* w) { return w->get_transform()->get_localPosition().x; };
        const auto y = [](UIWidget* w) { return w->get_transform()->get_localPosition().y; };
        EXPECT_FLOAT_EQ(y(icon), y(figure));
        // The caption's right-aligned text ends before the icon, the figure's text begins after.
        EXPECT_LE(x(caption) + caption->get_width() / 2.0f, x(icon) - icon->get_width() / 2.0f);
        EXPECT_LE(x(icon) + icon->get_width() / 2.0f, x(figure) - figure->get_width() / 2.0f);
        EXPECT_GE(x(icon) + icon->get_width() / 2.0f, x(figure) - figure->get_width() / 2.0f - 8);
        // Over the button the bundle's price is written on.
        if (FindChild(*made, "BuyButton") != nullptr) {
            UIWidget* face = widgetOn("BuyButton");
            ASSERT_NE(face, nullptr);
            EXPECT_GT(icon->get_depth(), face->get_depth());
        }
        DestroyObjectHighLevel(made);
    }
}

// The not-enough-gold notification's view only closes it: what it says are the prefab's own
// texts, a title and a message above its button, each inside the panel (the box run ended on a
// bare OK without them).
TEST_F(SampleCommonDialogPrefabsTest, TheNotEnoughGoldNotificationSaysWhatIsShort) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "NotEnoughGoldNotificationView");
    ASSERT_NE(made, nullptr);
    const struct {
        const char* node;
        const char* text;
    } notes[] = {{"TitleLabel", "Not enough gold"},
                 {"MessageLabel", "You need more gold for this. The bank sells it."}};
    GameObject* panel = FindChild(*made, "Panel");
    GameObject* button = FindChild(*made, "CloseButton");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    auto widgetOf = [](GameObject& go) -> UIWidget* {
        for (int i = 0; i < go.GetComponentCount(); ++i)
            if (auto* s = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
                if (auto* w =
                        dynamic_cast<UIWidget*>(static_cast<System::Object*>(s->GetInstance())))
                    return w;
        return nullptr;
    };
    UIWidget* frame = widgetOf(*panel);
    UIWidget* face = widgetOf(*button);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(face, nullptr);
    // Heights about the panel's middle (the dialog hangs its children below the screen).
    auto localY = [](GameObject& go) {
        return static_cast<Transform*>(go.GetTransformComponent())->GetLocalPosition().y;
    };
    const float middle = localY(*panel);
    const float halfHeight = frame->get_height() / 2.0f;
    const float buttonTop = localY(*button) - middle + face->get_height() / 2.0f;
    for (const auto& note : notes) {
        SCOPED_TRACE(note.node);
        GameObject* node = FindChild(*made, note.node);
        ASSERT_NE(node, nullptr);
        auto* label = dynamic_cast<UILabel*>(widgetOf(*node));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(label->get_text()), note.text);
        const float y = localY(*node) - middle;
        EXPECT_GT(y - label->get_height() / 2.0f, buttonTop) << "above the button";
        EXPECT_LT(y + label->get_height() / 2.0f, halfHeight) << "inside the panel";
        EXPECT_LE(label->get_width(), frame->get_width());
    }
    DestroyObjectHighLevel(made);
}

// The bundle's tile keeps each group's widgets under the group the view switches on and off,
// and its table lies inside its scroll view.
TEST_F(SampleCommonDialogPrefabsTest, TheBundlesWidgetsSitInTheirGroups) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace bundle = common::BundleDialog;
    GameObject* tile = LoadInstance(s_Root, "BundleContentItemView");
    ASSERT_NE(tile, nullptr);
    auto* item =
        static_cast<bundle::BundleContentItemView*>(ScriptNamed(*tile, "BundleContentItemView"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->AgentGroup && item->GearGroup);
    const auto parentOf = [](const auto& widget) {
        return widget->get_transform()->get_parent()->get_gameObject().Get();
    };
    EXPECT_EQ(parentOf(item->IconAgent), item->AgentGroup.Get());
    EXPECT_EQ(parentOf(item->NameLabelAgent), item->AgentGroup.Get());
    EXPECT_EQ(parentOf(item->AmountAgent), item->AgentGroup.Get());
    EXPECT_EQ(parentOf(item->IconGear), item->GearGroup.Get());
    EXPECT_EQ(parentOf(item->DefenseLabelGear), item->GearGroup.Get());
    item->ShowIsAgent(false);
    EXPECT_FALSE(item->IconAgent->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(item->IconGear->get_gameObject()->get_activeInHierarchy());
    DestroyObjectHighLevel(tile);

    GameObject* dialog = LoadInstance(s_Root, "BundleDialog");
    ASSERT_NE(dialog, nullptr);
    auto* view = static_cast<bundle::BundleDialogView*>(ScriptNamed(*dialog, "BundleDialogView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(parentOf(view->ItemsRoot), view->ScrollView->get_gameObject().Get());
    DestroyObjectHighLevel(dialog);
}

// The bundle dialog's offer panel is a view of its own on the dialog's "BundleView" child: its
// widgets and its price part (a view nested in it) are the instance's own, the grid its entries
// go under lies in its scroll view, its name and description are the sample bundle's texts, and
// the price part's sale labels sit in the group it shows on sale, the plain price in the other.
TEST_F(SampleCommonDialogPrefabsTest, TheBundleDialogsOfferPanelIsANestedViewWithItsParts) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace bundle = common::BundleDialog;
    GameObject* dialog = LoadInstance(s_Root, "BundleDialog");
    ASSERT_NE(dialog, nullptr);
    for (const std::string& line : Complaints())
        EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
    auto* view = static_cast<bundle::BundleDialogView*>(ScriptNamed(*dialog, "BundleDialogView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->BundleView);
    bundle::BundleView& panel = *view->BundleView;
    EXPECT_EQ(Text(panel.get_gameObject()->get_name()), "BundleView");
    ASSERT_TRUE(panel.BundleName && panel.BundleDescription && panel.BuyButton &&
                panel.ItemsScrollView && panel.ItemsGrid && panel.DelayCall && panel.PricePart);
    const auto parentOf = [](const auto& widget) {
        return widget->get_transform()->get_parent()->get_gameObject().Get();
    };
    for (OndraEngine::Component* part :
         {static_cast<OndraEngine::Component*>(panel.BundleName.Get()),
          static_cast<OndraEngine::Component*>(panel.BuyButton.Get()),
          static_cast<OndraEngine::Component*>(panel.ItemsGrid.Get()),
          static_cast<OndraEngine::Component*>(panel.PricePart.Get())}) {
        EXPECT_EQ(RootID(*part->get_gameObject()), dialog->GetInstanceID());
        // Below the panel's own object, not the dialog's.
        EXPECT_NE(parentOf(part), view->get_gameObject().Get());
    }
    EXPECT_EQ(parentOf(panel.ItemsGrid), panel.ItemsScrollView->get_gameObject().Get());
    // The panel's view sets no name and no description: its labels translate the sample
    // bundle's own keys.
    for (const auto& [label, key] :
         {std::pair{panel.BundleName.Get(), "IDS_BUNDLE_SAMPLE"},
          std::pair{panel.BundleDescription.Get(), "IDS_BUNDLE_SAMPLE_DESC"}}) {
        ferrox::Ref<Vorn::Localization::LocalizedString> text = label->get_localizedText();
        ASSERT_TRUE(text) << key;
        EXPECT_EQ(Text(text->id), key);
        EXPECT_EQ(Text(text->context), "Reference");
        EXPECT_FALSE(label->get_nonLocalizedText());
    }
    auto& price = *panel.PricePart;
    ASSERT_TRUE(price.SalePart && price.NonSalePart && price.PriceLabel && price.CurentPriceLabel &&
                price.CommonPriceLabel && price.TimerLabel);
    EXPECT_TRUE(price.strikeCommonPrice);
    EXPECT_EQ(parentOf(price.CurentPriceLabel), price.SalePart.Get());
    EXPECT_EQ(parentOf(price.CommonPriceLabel), price.SalePart.Get());
    EXPECT_EQ(parentOf(price.TimerLabel), price.SalePart.Get());
    EXPECT_EQ(parentOf(price.PriceLabel), price.NonSalePart.Get());
    EXPECT_EQ(price.get_transform()->get_parent()->get_gameObject().Get(),
              panel.get_gameObject().Get());
    // As stored (a panel without an offer has no price) neither part shows: no gold icon
    // stands beside an amount that is not there. A price shows one part or the other.
    EXPECT_FALSE(price.SalePart->get_activeSelf());
    EXPECT_FALSE(price.NonSalePart->get_activeSelf());
    for (const bool onSale : {true, false}) {
        price.ShowSale(onSale);
        EXPECT_EQ(price.CurentPriceLabel->get_gameObject()->get_activeInHierarchy(), onSale);
        EXPECT_EQ(price.PriceLabel->get_gameObject()->get_activeInHierarchy(), !onSale);
        // The price's time remaining is always zero: its label never shows, on sale or not.
        EXPECT_FALSE(price.TimerLabel->get_gameObject()->get_activeInHierarchy());
    }
    DestroyObjectHighLevel(dialog);
}

// A list's entry template is a scene object (often inactive) cloned for each row: a clone of an
// instance (not of the stored prefab) keeps its view's references inside itself.
TEST_F(SampleCommonDialogPrefabsTest, ACloneOfAnInstanceKeepsItsViewsReferencesInsideItself) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const bool inactive : {false, true}) {
        SCOPED_TRACE(inactive ? "inactive template" : "active template");
        GameObject* tile = LoadInstance(s_Root, "BundleContentItemView");
        ASSERT_NE(tile, nullptr);
        if (inactive)
            tile->SetActive(false);
        auto* copy = dynamic_cast<GameObject*>(CloneObject(*tile));
        ASSERT_NE(copy, nullptr);
        auto* item = static_cast<common::BundleDialog::BundleContentItemView*>(
            ScriptNamed(*copy, "BundleContentItemView"));
        ASSERT_NE(item, nullptr);
        for (OndraEngine::Component* widget :
             {static_cast<OndraEngine::Component*>(item->NameLabelAgent.Get()),
              static_cast<OndraEngine::Component*>(item->IconGear.Get()),
              static_cast<OndraEngine::Component*>(item->IconGlowWidget.Get())}) {
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(RootID(*widget->get_gameObject()), copy->GetInstanceID());
        }
        ASSERT_TRUE(item->AgentGroup);
        EXPECT_EQ(RootID(*item->AgentGroup), copy->GetInstanceID());
        DestroyObjectHighLevel(copy);
        DestroyObjectHighLevel(tile);
    }
}

// The same for a template built in code, as the lists' tests build theirs: each row the kit's
// AddChild makes from it, active or not, refers to its own label and localization.
TEST_F(SampleCommonDialogPrefabsTest, ARowMadeFromATemplateBuiltInCodeKeepsItsOwnLabels) {
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef templateObject = OndraEngine::GameObject::New(ferrox::NewString("Template").Get());
    auto item = templateObject->AddComponent<common::BundleDialog::BundleContentItemView>();
    GoRef label = OndraEngine::GameObject::New(ferrox::NewString("Name").Get());
    label->get_transform()->SetParent(templateObject->get_transform().Get(), false);
    item->AmountAgent = label->AddComponent<UILabel>();
    item->NameLabelAgent =
        label->AddComponent<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>();
    GoRef list = OndraEngine::GameObject::New(ferrox::NewString("List").Get());
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active template" : "inactive template");
        templateObject->SetActive(active);
        GoRef row = NGUITools::AddChild(list.Get(), templateObject.Get());
        ASSERT_TRUE(row);
        auto rowItem = row->GetComponent<common::BundleDialog::BundleContentItemView>();
        ASSERT_TRUE(rowItem);
        ASSERT_TRUE(rowItem->AmountAgent);
        ASSERT_TRUE(rowItem->NameLabelAgent);
        EXPECT_EQ(rowItem->AmountAgent->get_transform()->get_parent()->get_gameObject().Get(),
                  row.Get());
        EXPECT_EQ(rowItem->NameLabelAgent->get_gameObject().Get(),
                  rowItem->AmountAgent->get_gameObject().Get());
    }
    OndraEngine::Object::DestroyImmediate(list.Get());
    OndraEngine::Object::DestroyImmediate(templateObject.Get());
}

// The check against the class's list: a list with one more field than the sample writes is
// refused, naming the class and the field.
TEST(SampleCommonDialogPrefabs, ARecordMissingAFieldOfItsClassIsRefused) {
    std::vector<sample_content::CommonDialogPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleCommonDialogPrefabs(prefabs, error)) << error;
    ASSERT_EQ(prefabs.size(), std::size(kExpected));
    EXPECT_EQ(prefabs[0].path, "AgentLvlUpNotification");

    sample_content::LayoutClassFields classes = sample_content::SampleCommonDialogClassFields();
    classes["NotEnoughMoneyView"].push_back("RefundButton");
    EXPECT_FALSE(sample_content::SampleCommonDialogPrefabs(prefabs, classes, error));
    EXPECT_NE(error.find("NotEnoughMoneyView"), std::string::npos) << error;
    EXPECT_NE(error.find("RefundButton"), std::string::npos) << error;
}

// The same for the kit's records inside a view nested in a dialog: the offer panel's grid (the
// only grid of these prefabs) against a list with a field more.
TEST(SampleCommonDialogPrefabs, ARecordInsideANestedViewIsCheckedAgainstItsClass) {
    std::vector<sample_content::CommonDialogPrefab> prefabs;
    std::string error;
    sample_content::LayoutClassFields classes = sample_content::SampleCommonDialogClassFields();
    ASSERT_EQ(classes.count("BundleView"), 1u);
    ASSERT_EQ(classes.count("PricedView"), 1u);
    classes["UIGrid"].push_back("wrapAround");
    EXPECT_FALSE(sample_content::SampleCommonDialogPrefabs(prefabs, classes, error));
    EXPECT_NE(error.find("UIGrid"), std::string::npos) << error;
    EXPECT_NE(error.find("wrapAround"), std::string::npos) << error;
}

// Where the shell's slide leaves a dialog: the root slides up by the room from its start, so at
// rest a child stands `room` higher than laid out. The frame's middle comes to rest on the
// middle of the frame between the main bar's strips (a full-screen dialog's on the screen's),
// a frame taller than the height it is to fit in shrunk about its middle to that height (the
// room itself for a frame that is its own bounding widget, else the frame between the strips);
// the bounding widget's top edge rests where the room (the height the shell gives it) is
// centred there too.
TEST(SampleDialogSlide, AFrameComesToRestCentredBetweenTheMainBarsStrips) {
    const float underTheBar = sample_content::RoomUnderTheMainBar();
    const float screen = static_cast<float>(sample_content::kUIHeight);
    const float between = sample_content::kRoomBetweenTheBars;
    ASSERT_FLOAT_EQ(between, 510.0f);
    ASSERT_FLOAT_EQ(sample_content::FrameRoom(underTheBar), between);
    ASSERT_FLOAT_EQ(sample_content::FrameRoom(screen), screen);
    const struct {
        float frameTop, frameHeight, room, fitIn, restingMiddle, fit;
    } cases[] = {
        {150.0f, 300.0f, underTheBar, underTheBar, -5.0f, 1.0f},                 // shorter
        {240.0f, 480.0f, underTheBar, underTheBar, -5.0f, underTheBar / 480.0f}, // to the room
        {200.0f, 300.0f, underTheBar, underTheBar, -5.0f, 1.0f}, // its top above the root
        {360.0f, 720.0f, screen, screen, 0.0f, 1.0f},            // full-screen
        {300.0f, 600.0f, screen, screen, 0.0f, 1.0f},            // full-screen, shorter
        // A frame with a bounding widget of its own keeps its size between the strips.
        {240.0f, 480.0f, underTheBar, between, -5.0f, 1.0f},
        {255.0f, 510.0f, underTheBar, between, -5.0f, 1.0f},
        {300.0f, 600.0f, underTheBar, between, -5.0f, between / 600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fitIn);
        SCOPED_TRACE(c.frameHeight);
        SCOPED_TRACE(c.frameTop);
        sample_content::LayoutNode root;
        const float middle = c.frameTop - c.frameHeight / 2.0f;
        for (const auto& [name, x, y] :
             {std::tuple{"Bounds", 30.0f, c.frameTop}, std::tuple{"Top", 100.0f, c.frameTop},
              std::tuple{"Middle", 0.0f, middle},
              std::tuple{"Bottom", -100.0f, c.frameTop - c.frameHeight}}) {
            root.children.push_back({name, {}, {}});
            root.children.back().position = {x, y, 0.0f};
        }
        if (c.fitIn == c.room)
            sample_content::HangBelowTheScreen(root, c.frameTop, c.frameHeight, "Bounds", c.room);
        else
            sample_content::HangBelowTheScreen(root, c.frameTop, c.frameHeight, "Bounds", c.room,
                                               c.fitIn);
        const auto rest = [&](size_t i) { return root.children[i].position.y + c.room; };
        EXPECT_FLOAT_EQ(sample_content::RestingMiddle(c.room), c.restingMiddle);
        EXPECT_NEAR(rest(2), c.restingMiddle, 1e-3f);
        EXPECT_NEAR(rest(1) - rest(3), c.frameHeight * c.fit, 1e-3f);
        EXPECT_NEAR(rest(0), c.restingMiddle + c.room / 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(root.children[1].position.x, 100.0f * c.fit);
        EXPECT_FLOAT_EQ(root.children[1].scale, c.fit);
        // The bounding widget keeps its size and sideways place (the shell sets its height).
        EXPECT_FLOAT_EQ(root.children[0].position.x, 30.0f);
        EXPECT_FLOAT_EQ(root.children[0].scale, 1.0f);
        if (c.room < screen) {
            // The room the bounding widget spans and the frame lie between the strips.
            EXPECT_LE(rest(0), sample_content::kTopBarLowerEdge);
            EXPECT_GE(rest(0) - c.room, sample_content::kBottomBarUpperEdge);
            EXPECT_LE(rest(1), sample_content::kTopBarLowerEdge + 1e-3f);
            EXPECT_GE(rest(3), sample_content::kBottomBarUpperEdge - 1e-3f);
        }
    }
}

// No dialog of these prefabs dims the screen behind it with a dim of its own: each opens on the
// dialog stack, whose click blocker is the one dim behind every dialog shown (the level-up
// dialog over another dialog dims nothing twice). Each still frames its panel with a rim.
TEST(SampleCommonDialogPrefabs, NoDialogCarriesADimOfItsOwn) {
    std::vector<sample_content::CommonDialogPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleCommonDialogPrefabs(prefabs, error)) << error;
    const std::set<std::string> dialogs = {"AgentLvlUpNotification", "NotEnoughMoneyView",
                                           "NotEnoughGoldNotificationView", "BundleDialog",
                                           "AllianceWarRewardNotification"};
    std::set<std::string> dimmed, framed;
    for (const sample_content::CommonDialogPrefab& prefab : prefabs)
        for (const sample_content::LayoutNode& child : prefab.root.children)
            if (child.name == "Panel")
                for (const sample_content::LayoutNode& part : child.children) {
                    if (part.name == "Dim")
                        dimmed.insert(prefab.path);
                    if (part.name == "FrameTop" && !part.components.empty())
                        framed.insert(prefab.path);
                }
    EXPECT_TRUE(dimmed.empty()) << *dimmed.begin();
    EXPECT_EQ(framed, dialogs);
}

} // namespace

namespace {

// The bundle dialog opens full-screen (its slide ends a screen's height up) and rests on the
// screen's middle: its panel, shrunk to fit, stays with its rim between the main bar's top bar
// and the bottom bar, and its widgets shrink with it.
TEST(SampleCommonDialogPrefabs, TheFullScreenBundleRestsBetweenTheBars) {
    std::vector<sample_content::CommonDialogPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleCommonDialogPrefabs(prefabs, error)) << error;
    const auto bundle = std::find_if(
        prefabs.begin(), prefabs.end(),
        [](const sample_content::CommonDialogPrefab& p) { return p.path == "BundleDialog"; });
    ASSERT_NE(bundle, prefabs.end());
    const sample_content::LayoutNode* panel = nullptr;
    const sample_content::LayoutNode* close = nullptr;
    for (const sample_content::LayoutNode& child : bundle->root.children) {
        if (child.name == "Panel")
            panel = &child;
        if (child.name == "CloseButton")
            close = &child;
    }
    ASSERT_TRUE(panel && close);
    const float screen = static_cast<float>(sample_content::kUIHeight);
    constexpr float kPanelHeight = 600.0f, kRim = 4.0f;
    const float middle = panel->position.y + screen;
    const float half = kPanelHeight * panel->scale / 2.0f + kRim;
    EXPECT_NEAR(middle, 0.0f, 1e-3f);
    EXPECT_LT(panel->scale, 1.0f);
    EXPECT_LE(middle + half, sample_content::kTopBarLowerEdge);
    EXPECT_GE(middle - half, sample_content::kBottomBarUpperEdge);
    EXPECT_FLOAT_EQ(close->scale, panel->scale);
    EXPECT_LE(close->position.y + screen, middle + half);
}

} // namespace

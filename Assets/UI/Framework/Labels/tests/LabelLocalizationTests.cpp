// Localized labels over the widget kit's label and the localization facade with in-memory
// catalogues, in a booted engine.
#include "Core/BaseObject/Object.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/ScriptableObject.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Localization {
namespace {

using Vorn::Localization::LocalizedString;
using Vorn::Localization::Strings;
namespace L = Vorn::Localization::Testing;

// A native font and its script handle.
ferrox::Ref<OndraEngine::Font> MakeFont() {
    ::Object* font = CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault);
    // A failed creation gives null, not an error, so a test that depends on a real font has to
    // check it with IsAlive.
    if (!font)
        return nullptr;
    return OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
}

// Each test starts in locale "en" with one game object that carries only a label. Tests add the
// localization component themselves, and Shown reads the label, so the checks see what arrived
// there and not what the component holds.
class LabelTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // Entries are keyed by context and identifier, with an empty context for the plain string.
        // The same identifier thus has two "en" texts, and "de" has only the plain one.
        L::InstallCatalogues(
            {{"en", {{{"", "IDS_HI"}, "Hello"}, {{"Menu", "IDS_HI"}, "Hi (menu)"}}},
             {"de", {{{"", "IDS_HI"}, "Hallo"}}}},
            "en");
        go = OndraEngine::GameObject::New(S("Label").Get());
        label = go->AddComponent<UILabel>();
    }
    void TearDown() override {
        // The component has to go while the facade it listens to still exists, so the game object
        // is destroyed before Strings::Destroy, and the engine is torn down last.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        for (auto& f : fonts)
            if (OndraEngine::IsAlive(f))
                OndraEngine::Object::DestroyImmediate(f.Get(), true);
        Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Keeps the font in the list so that TearDown destroys it. A null from MakeFont is stored and
    // returned as well.
    ferrox::Ref<OndraEngine::Font> Font() {
        fonts.push_back(MakeFont());
        return fonts.back();
    }
    std::string Shown() { return Text(label->get_text()); }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<UILabel> label;
    std::vector<ferrox::Ref<OndraEngine::Font>> fonts;
};

TEST_F(LabelTest, LiteralTextWinsOverTheTranslationAndSurvivesALocaleChange) {
    auto loc = go->AddComponent<LabelLocalization>();
    loc->set_localizedText(LocalizedString::New("IDS_HI"));
    EXPECT_EQ(Shown(), "Hello");
    loc->set_nonLocalizedText(S("Agent 7"));
    EXPECT_EQ(Shown(), "Agent 7");
    EXPECT_FALSE(loc->get_localizedText());
    // A literal is not looked up in the catalogues, so the change to "de" leaves it as it is.
    Strings::SetLocale("de");
    EXPECT_EQ(Shown(), "Agent 7");
    // The translation is made for the locale in force when the string is set, hence "Hallo" and
    // not the earlier "Hello".
    loc->set_localizedText(LocalizedString::New("IDS_HI"));
    EXPECT_EQ(Shown(), "Hallo");
    EXPECT_FALSE(loc->get_nonLocalizedText());
    // Even a null literal drops the localized string. Neither source is left, so the label goes
    // empty and does not keep "Hallo".
    loc->set_nonLocalizedText(nullptr);
    EXPECT_EQ(Shown(), "");
}

TEST_F(LabelTest, AContextTranslatesAsAParticularString) {
    auto loc = go->AddComponent<LabelLocalization>();
    loc->set_localizedText(LocalizedString::New("IDS_HI", "Menu"));
    EXPECT_EQ(Shown(), "Hi (menu)");
    // An empty context counts as no context: the plain entry "Hello" is found, not the one under
    // "Menu".
    loc->set_localizedText(LocalizedString::New("IDS_HI", ""));
    EXPECT_EQ(Shown(), "Hello");
}

TEST_F(LabelTest, ADisabledLabelMissesLocaleChangesAndCatchesUpWhenEnabled) {
    auto loc = go->AddComponent<LabelLocalization>();
    loc->set_localizedText(LocalizedString::New("IDS_HI"));
    loc->set_enabled(false);
    Strings::SetLocale("de");
    EXPECT_EQ(Shown(), "Hello");
    // Enabling has to refresh the text as well as listen again; with listening alone the label
    // would stay at "Hello" until the next locale change.
    loc->set_enabled(true);
    EXPECT_EQ(Shown(), "Hallo");
    Strings::SetLocale("en");
    EXPECT_EQ(Shown(), "Hello");
    // Only the component is destroyed. The label lives on and keeps the last text written to it.
    OndraEngine::Object::DestroyImmediate(loc.Get());
    Strings::SetLocale("de"); // the destroyed component's listener is gone
    EXPECT_EQ(Shown(), "Hello");
}

TEST_F(LabelTest, TheProviderGivesTheLocalesFontElseTheFallback) {
    auto english = Font();
    auto fallback = Font();
    // Without native fonts both references would be null, and the comparisons below would pass
    // without proving anything.
    ASSERT_TRUE(OndraEngine::IsAlive(english)) << "no native fonts in this world";
    auto provider = OndraEngine::ScriptableObject::CreateInstance<LocalizationFontProvider>();
    provider->fallBackFont = fallback;
    provider->localizationFontMap =
        System::Collections::Generic::List<ferrox::Ref<IDtoFont>>::New();
    auto entry = [](const char* id, ferrox::Ref<OndraEngine::Font> f) {
        auto e = ferrox::New<IDtoFont>();
        e->id = ferrox::NewString(id);
        e->font = std::move(f);
        return e;
    };
    provider->localizationFontMap->Add(entry("en", english));
    // An entry that matches but has no font counts as no match, so "de" gets the fallback.
    provider->localizationFontMap->Add(entry("de", nullptr));
    struct Case {
        const char* locale;
        OndraEngine::Font* font;
    };
    // "EN" differs from the entry "en" only in case and still misses it, "de" finds an entry
    // without a font, and "fr" has no entry at all.
    const Case cases[] = {{"en", english.Get()},
                          {"EN", fallback.Get()},
                          {"de", fallback.Get()},
                          {"fr", fallback.Get()}};
    for (const Case& c : cases)
        EXPECT_EQ(provider->GetFont(S(c.locale).Get()).Get(), c.font) << c.locale;
    EXPECT_EQ(provider->GetFont().Get(), english.Get()); // the current locale, "en"

    auto loc = go->AddComponent<LabelLocalization>();
    // The field is plain data; the setter on the next line is what makes the label ask the
    // provider for its font.
    loc->fontProvider = provider;
    loc->set_nonLocalizedText(S("x"));
    EXPECT_EQ(label->get_trueTypeFont().Get(), english.Get());
    // The font follows the locale although the text is a literal that does not.
    Strings::SetLocale("de");
    EXPECT_EQ(label->get_trueTypeFont().Get(), fallback.Get());
    loc->fontProvider = nullptr; // no provider: no font
    loc->set_nonLocalizedText(S("y"));
    EXPECT_FALSE(label->get_trueTypeFont());
    OndraEngine::Object::DestroyImmediate(provider.Get());
}

TEST_F(LabelTest, AFontOnlyComponentLeavesTheTextAlone) {
    auto english = Font();
    auto provider = OndraEngine::ScriptableObject::CreateInstance<LocalizationFontProvider>();
    provider->fallBackFont = english;
    label->set_text(S("kept"));
    auto loc = go->AddComponent<LabelFontLocalization>();
    loc->fontProvider = provider;
    // The provider was assigned after AddComponent, so the update is run by hand to pick it up.
    // The font map is never filled, which leaves the fallback as the font for the locale.
    loc->OnValidate();
    EXPECT_EQ(label->get_trueTypeFont().Get(), english.Get());
    EXPECT_EQ(Shown(), "kept");
    OndraEngine::Object::DestroyImmediate(provider.Get());
}

TEST_F(LabelTest, WithoutALabelUpdatesDoNothing) {
    // The label is gone before the component is added, so there is none to find. The current text
    // still answers, because it comes from the component's own fields.
    OndraEngine::Object::DestroyImmediate(label.Get());
    auto loc = go->AddComponent<LabelLocalization>();
    loc->set_nonLocalizedText(S("nowhere"));
    EXPECT_EQ(Text(loc->get_currentText()), "nowhere");
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Common::Localization

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The widget kit is registered too because the label components refer to UILabel.
    static const EngineApiTestImage image{
        "UiLabelsTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
        },
        nullptr,
        {&FontsModule()}};
    return image;
}

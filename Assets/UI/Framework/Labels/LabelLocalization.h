// Localized labels: a component beside a widget-kit label that writes either a translated
// string or a literal text set by code into it and follows locale changes, and gives the label
// the font that suits the locale through a font provider asset. LabelFontLocalization only
// switches the font of a label whose text is managed elsewhere.
#pragma once

#include "Localization/LocalizationManager.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "engine-api/Text/Font.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <memory>
#include <string>

namespace Vorn::Localization {

#define VORN_LOCALIZEDSTRING_FIELDS(F)                                                             \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<System::String>, context, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, comment, ferrox::kFieldPublic)

// A text to translate: its identifier, an optional context and a translator's comment.
class LocalizedString final : public System::Object {
    FERROX_CLASS(LocalizedString, System::Object)
public:
    VORN_LOCALIZEDSTRING_FIELDS(FERROX_DECLARE_FIELD)
    LocalizedString() = default;
    static ferrox::Ref<LocalizedString> New(const char* id, const char* context = nullptr);
    // The translation: the context's particular string with a non-empty context, else the
    // plain one.
    ferrox::Ref<System::String> Translate();
};

} // namespace Vorn::Localization

namespace Vorn::Tarnwick::UIIoC::Common::Localization {

inline constexpr const char* kLabelsNamespace = "Vorn.Tarnwick.UIIoC.Common.Localization";

// Gives the font for a locale.
class FontProvider : public OndraEngine::ScriptableObject {
    FERROX_CLASS(FontProvider, OndraEngine::ScriptableObject)
public:
    FontProvider() = default;
    virtual ferrox::Ref<OndraEngine::Font> GetFont(System::String* locale) = 0;
    // The font of the current locale.
    virtual ferrox::Ref<OndraEngine::Font> GetFont();
};

#define VORN_IDTOFONT_FIELDS(F)                                                                    \
    F(ferrox::Ref<System::String>, id, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<OndraEngine::Font>, font, ferrox::kFieldPublic)

class IDtoFont final : public System::Object {
    FERROX_CLASS(IDtoFont, System::Object)
public:
    VORN_IDTOFONT_FIELDS(FERROX_DECLARE_FIELD)
    IDtoFont() = default;
};

#define VORN_LOCALIZATIONFONTPROVIDER_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<IDtoFont>>>, localizationFontMap, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::Font>, fallBackFont, ferrox::kFieldPublic)

// A font per locale identifier (exact text), else the fallback font.
class LocalizationFontProvider final : public FontProvider {
    FERROX_CLASS(LocalizationFontProvider, FontProvider)
public:
    VORN_LOCALIZATIONFONTPROVIDER_FIELDS(FERROX_DECLARE_FIELD)
    LocalizationFontProvider() = default;
    ferrox::Ref<OndraEngine::Font> GetFont(System::String* locale) override;
    ferrox::Ref<OndraEngine::Font> GetFont() override { return FontProvider::GetFont(); }
};

class LocaleRelay;

#define VORN_LABELLOCALIZATION_FIELDS(F)                                                           \
    F(ferrox::Ref<FontProvider>, fontProvider, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<Vorn::Localization::LocalizedString>, localizedString, ferrox::kFieldPublic)     \
    F(ferrox::Ref<System::String>, placeholder, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, nonLocalizedString, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<UILabel>, label, ferrox::kFieldPrivate)

// Listens to locale changes exactly while enabled. The facade holds its relay weakly: a
// destroyed component's relay goes with it.
class LabelLocalization final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(LabelLocalization, OndraEngine::FerroxBehaviour)
public:
    VORN_LABELLOCALIZATION_FIELDS(FERROX_DECLARE_FIELD)
    LabelLocalization() = default;

    ferrox::Ref<Vorn::Localization::LocalizedString> get_localizedText() { return localizedString; }
    // Drops the literal text and updates the label.
    void set_localizedText(ferrox::Ref<Vorn::Localization::LocalizedString> value);
    ferrox::Ref<System::String> get_nonLocalizedText() { return nonLocalizedString; }
    // Drops the localized string and updates the label.
    void set_nonLocalizedText(ferrox::Ref<System::String> value);
    // The literal text; else (in the editor's preview) the placeholder; else the translation;
    // else the empty text.
    ferrox::Ref<System::String> get_currentText();
    void HandleLocaleChanged(System::String* locale);

    void Start();
    void OnEnable();
    void OnDisable();
    void OnValidate();

private:
    void UpdateLabel();
    std::shared_ptr<LocaleRelay> m_Relay;
};

#define VORN_LABELFONTLOCALIZATION_FIELDS(F)                                                       \
    F(ferrox::Ref<FontProvider>, fontProvider, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, label, ferrox::kFieldPrivate)

class LabelFontLocalization final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(LabelFontLocalization, OndraEngine::FerroxBehaviour)
public:
    VORN_LABELFONTLOCALIZATION_FIELDS(FERROX_DECLARE_FIELD)
    LabelFontLocalization() = default;

    void HandleLocaleChanged(System::String* locale);
    void Start();
    void OnEnable();
    void OnDisable();
    void OnValidate();

private:
    void UpdateFont();
    std::shared_ptr<LocaleRelay> m_Relay;
};

void RegisterLabelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Localization

/*
 * Keeps labels in step with the current locale, in text and in font. Both label components find
 * their UILabel in OnEnable, register a native relay with Strings and refresh at once; a later
 * locale change comes back through the relay to HandleLocaleChanged and refreshes again, until
 * OnDisable unregisters the relay. LabelLocalization sets font and text, LabelFontLocalization the
 * font alone. A font request picks up the current locale in FontProvider and is answered from the
 * map in LocalizationFontProvider.
 */
#include "UI/Framework/Labels/LabelLocalization.h"

#include "Localization/Strings.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

namespace Vorn::Localization {

FERROX_DESCRIBE(LocalizedString) {
    VORN_LOCALIZEDSTRING_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

// A null id becomes an empty string, while a null context leaves the field unset, which makes
// Translate use the plain lookup.
ferrox::Ref<LocalizedString> LocalizedString::New(const char* id, const char* context) {
    ferrox::Ref<LocalizedString> s = ferrox::New<LocalizedString>();
    s->id = ferrox::NewString(id ? id : "");
    if (context)
        s->context = ferrox::NewString(context);
    return s;
}

ferrox::Ref<System::String> LocalizedString::Translate() {
    // An empty context counts as none, so only a non-empty one selects the lookup by context and
    // id.
    if (context && context->GetLength() > 0)
        return Strings::GetParticularString(context.Get(), id.Get());
    return Strings::GetString(id.Get());
}

} // namespace Vorn::Localization

namespace Vorn::Tarnwick::UIIoC::Common::Localization {

// The facade holds its listeners weakly and natively: each component keeps one relay while it
// lives, and the relay reaches the component only while the component does.
class LocaleRelay final : public Vorn::Localization::ILocaleListener {
public:
    explicit LocaleRelay(System::Object* target, void (*handle)(System::Object*, System::String*))
        : m_Target(ferrox::Ref<System::Object>(target)), m_Handle(handle) {}
    void HandleLocaleChanged(const std::string& locale) override {
        // The lock holds a strong reference for the length of the call, so the component cannot go
        // away while its handler runs; once it is gone the change is ignored.
        if (ferrox::Ref<System::Object> target = m_Target.Lock())
            m_Handle(target.Get(), ferrox::NewString(locale).Get());
    }

private:
    // The component owns the relay, so a strong reference here would make a cycle that keeps both
    // alive.
    ferrox::WeakRef<System::Object> m_Target;
    // The handler casts the target back to its own type, so it must be paired with a target of
    // that type.
    void (*m_Handle)(System::Object*, System::String*);
};

namespace {
// Without a provider the font is null, and the callers set that null on the label rather than keep
// its old font.
ferrox::Ref<OndraEngine::Font> FontFor(FontProvider* provider) {
    return provider ? provider->GetFont() : nullptr;
}

// The relay is made on the first call and reused at each later enable, so `self` and `handle`
// count only that first time.
void Listen(std::shared_ptr<LocaleRelay>& relay, System::Object* self,
            void (*handle)(System::Object*, System::String*)) {
    if (!relay)
        relay = std::make_shared<LocaleRelay>(self, handle);
    Vorn::Localization::Strings::RegisterLocaleListener(relay);
}

// Only the registration ends; the relay is kept for the next OnEnable. Does nothing if the
// component was never enabled.
void StopListening(const std::shared_ptr<LocaleRelay>& relay) {
    if (relay)
        Vorn::Localization::Strings::UnregisterLocaleListener(relay.get());
}
} // namespace

FERROX_DESCRIBE(FontProvider) {
    builder.AddFlags(ferrox::kClassAbstract);
}

ferrox::Ref<OndraEngine::Font> FontProvider::GetFont() {
    return GetFont(ferrox::NewString(Vorn::Localization::Strings::Locale()).Get());
}

FERROX_DESCRIBE(IDtoFont) {
    VORN_IDTOFONT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

FERROX_DESCRIBE(LocalizationFontProvider){VORN_LOCALIZATIONFONTPROVIDER_FIELDS(FERROX_RECORD_FIELD)}

// The first entry whose id equals the whole locale string decides: "de" does not match "de_AT". If
// that entry's font is no longer alive the search stops, so a later entry with the same id is not
// tried and the fallback font is returned, as it is for a null locale or map.
ferrox::Ref<OndraEngine::Font> LocalizationFontProvider::GetFont(System::String* locale) {
    if (locale && localizationFontMap) {
        for (std::int32_t i = 0; i < localizationFontMap->Count(); ++i) {
            ferrox::Ref<IDtoFont> entry = (*localizationFontMap)[i];
            if (!entry || !entry->id || !entry->id->Equals(locale))
                continue;
            if (OndraEngine::IsAlive(entry->font))
                return entry->font;
            break;
        }
    }
    return fallBackFont;
}

// --- LabelLocalization

FERROX_DESCRIBE(LabelLocalization) {
    VORN_LABELLOCALIZATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_localizedText);
    FERROX_METHOD(builder, set_localizedText);
    FERROX_METHOD(builder, get_nonLocalizedText);
    FERROX_METHOD(builder, set_nonLocalizedText);
    FERROX_METHOD(builder, get_currentText);
    FERROX_METHOD(builder, HandleLocaleChanged);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, OnValidate);
}

void LabelLocalization::set_localizedText(ferrox::Ref<Vorn::Localization::LocalizedString> value) {
    localizedString = std::move(value);
    // At most one source is kept. get_currentText looks at the plain string first, so one left
    // over would hide the new localized text.
    nonLocalizedString = nullptr;
    UpdateLabel();
}

void LabelLocalization::set_nonLocalizedText(ferrox::Ref<System::String> value) {
    nonLocalizedString = std::move(value);
    localizedString = nullptr;
    UpdateLabel();
}

// The order is the plain string, then the placeholder outside play mode, then the translation. A
// plain string wins even when empty, so setting "" blanks the label, while setting null falls
// through to the later cases. Outside play mode a non-empty placeholder hides the translation.
ferrox::Ref<System::String> LabelLocalization::get_currentText() {
    if (nonLocalizedString)
        return nonLocalizedString;
    if (!OndraEngine::Application::get_isPlaying() && placeholder && placeholder->GetLength() > 0)
        return placeholder;
    if (localizedString)
        return localizedString->Translate();
    return ferrox::NewString("");
}

void LabelLocalization::HandleLocaleChanged(System::String*) {
    UpdateLabel();
}

void LabelLocalization::UpdateLabel() {
    // Text set before the label is found is only stored; the refresh in OnEnable then shows it.
    if (!OndraEngine::IsAlive(label))
        return;
    ferrox::Ref<UILabel> target = label;
    target->set_trueTypeFont(FontFor(fontProvider.Get()));
    target->set_text(get_currentText());
}

void LabelLocalization::Start() {
    label = get_gameObject()->GetComponent<UILabel>();
}

void LabelLocalization::OnEnable() {
    if (!OndraEngine::IsAlive(label))
        label = get_gameObject()->GetComponent<UILabel>();
    Listen(m_Relay, this, [](System::Object* self, System::String* locale) {
        static_cast<LabelLocalization*>(self)->HandleLocaleChanged(locale);
    });
    // The locale may have changed while the component was disabled and not listening, so the label
    // is refreshed without waiting for the next change.
    UpdateLabel();
}

void LabelLocalization::OnDisable() {
    StopListening(m_Relay);
}

void LabelLocalization::OnValidate() {
    UpdateLabel();
}

// --- LabelFontLocalization

FERROX_DESCRIBE(LabelFontLocalization) {
    VORN_LABELFONTLOCALIZATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleLocaleChanged);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, OnValidate);
}

void LabelFontLocalization::HandleLocaleChanged(System::String*) {
    UpdateFont();
}

// Leaves the text alone, so it suits labels whose text is set elsewhere.
void LabelFontLocalization::UpdateFont() {
    if (OndraEngine::IsAlive(label))
        ferrox::Ref<UILabel>(label)->set_trueTypeFont(FontFor(fontProvider.Get()));
}

void LabelFontLocalization::Start() {
    label = get_gameObject()->GetComponent<UILabel>();
}

void LabelFontLocalization::OnEnable() {
    if (!OndraEngine::IsAlive(label))
        label = get_gameObject()->GetComponent<UILabel>();
    Listen(m_Relay, this, [](System::Object* self, System::String* locale) {
        static_cast<LabelFontLocalization*>(self)->HandleLocaleChanged(locale);
    });
    // Catches up with a locale change missed while disabled.
    UpdateFont();
}

void LabelFontLocalization::OnDisable() {
    StopListening(m_Relay);
}

void LabelFontLocalization::OnValidate() {
    UpdateFont();
}

// The map entry class is registered ahead of the provider whose map holds it.
void RegisterLabelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Vorn::Localization::LocalizedString>(image, "Vorn.Localization");
    ferrox::RegisterClass<FontProvider>(image, kLabelsNamespace);
    ferrox::RegisterClass<IDtoFont>(image, kLabelsNamespace);
    ferrox::RegisterClass<LocalizationFontProvider>(image, kLabelsNamespace);
    ferrox::RegisterClass<LabelLocalization>(image, kLabelsNamespace);
    ferrox::RegisterClass<LabelFontLocalization>(image, kLabelsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Localization

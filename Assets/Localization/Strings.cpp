/*
 * Answers text lookups from one process-wide state object that holds the locale, the main manager
 * and the listeners. A lookup first makes sure a manager exists, which in turn settles the locale
 * and builds stream getters from the runtime configuration, and then asks that manager. Managed
 * strings and C strings are converted at the edge, so that the native Get, GetParticular and
 * Format do the work. A new locale goes to the managers before the other listeners, because those
 * read their texts back through a manager that must already have switched.
 */
#include "Localization/Strings.h"

#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "engine-api/Application/Application.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <set>
#include <stdexcept>

namespace Vorn::Localization {

namespace {

struct FacadeState {
    bool initialized = false;
    std::string locale;
    std::shared_ptr<LocalizationManager> manager;
    // Holds the LocalizationManager listeners. The manager built here joins by itself, but one put
    // in through SetManager hears locale changes only if its caller registers it.
    Internal::LocaleListenerManager managers;
    Internal::LocaleListenerManager listeners;
    // Destroy leaves this query in place, so the next detection asks it again.
    Strings::LocaleQuery localeQuery;
    // (key, locale) pairs whose translation did not format, logged once each.
    std::set<std::pair<std::string, std::string>> badFormats;
};

// The state is built on the first call, so code that runs during static initialization elsewhere
// can already use the facade.
FacadeState& State() {
    static FacadeState state;
    return state;
}

// A null managed string becomes no text rather than an empty one, and S turns no text back into
// null, so the difference survives a lookup.
Text T(const System::String* text) {
    return text ? Text(ferrox::ToUtf8(text)) : std::nullopt;
}

ferrox::StringRef S(const Text& text) {
    return text ? ferrox::NewString(*text) : nullptr;
}

// The runtime must be up before a call can be resolved, hence the order of the two tests. A false
// answer lets the callers fall back to a default instead of calling into an engine that is not
// there.
bool EngineAnswers(const char* internalCall) {
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}

} // namespace

void Strings::SetLocaleQuery(LocaleQuery query) {
    State().localeQuery = std::move(query);
}

void Strings::Initialize() {
    FacadeState& state = State();
    if (state.initialized)
        return;
    // A locale stored before the first use wins over detection, and SetLocale relies on this.
    if (state.locale.empty())
        state.locale = DetectLocale();
    // The flag is set even when detection gave an empty string, so detection is not repeated on
    // each later call.
    state.initialized = true;
}

std::string Strings::DetectLocale() {
    if (const LocaleQuery& query = State().localeQuery) {
        char buffer[32] = {};
        const int length = query(static_cast<int>(sizeof buffer), buffer);
        // The length is used as given, so the buffer needs no terminating zero: "pt-BR" with
        // length 5 gives five characters. Zero, a negative value or more than 32 falls through to
        // the engine's language.
        if (length > 0 && length <= static_cast<int>(sizeof buffer))
            return std::string(buffer, static_cast<size_t>(length));
    }
    if (!EngineAnswers("OndraEngine.Application::get_systemLanguage()"))
        return std::string();
    return Utils::LanguageTable::GetIso639FromLanguage(
        static_cast<std::int32_t>(OndraEngine::Application::get_systemLanguage()));
}

void Strings::InitializeMainLocalizationManager() {
    FacadeState& state = State();
    // A manager put in by SetManager also ends the work here, so neither the configuration nor the
    // locale detection is touched for it.
    if (state.manager)
        return;
    Initialize();
    const Config::RuntimeConfig& config = Config::RuntimeConfigManager::Instance();
    // The manager is set up in a local pointer and stored in the state last. If something other
    // than an unsupported location throws on the way, no half-built manager stays behind and the
    // next lookup tries again.
    auto manager = std::make_shared<LocalizationManager>();
    // A location of a kind this player cannot read is left out (and logged) rather than
    // failing every lookup of the game.
    auto group = std::make_shared<StreamGetters::GroupStreamGetter>();
    for (const Config::PoLocation& location : config.Locations) {
        try {
            group->AddChild(CreateStreamGetter(location));
        } catch (const std::invalid_argument& error) {
            if (const auto& log = Diagnostics::GetEngineLog().debugLog)
                log(Diagnostics::LogType::Error, std::string("Localization: ") + error.what(),
                    nullptr);
        }
    }
    manager->StreamGetter = std::move(group);
    // The locale may have been set before this manager existed, so it is handed over directly.
    // Registration afterwards covers the later changes.
    manager->HandleLocaleChanged(state.locale);
    state.managers.RegisterListener(manager);
    state.manager = std::move(manager);
}

std::shared_ptr<LocalizationManager> Strings::Manager() {
    InitializeMainLocalizationManager();
    return State().manager;
}

void Strings::SetManager(std::shared_ptr<LocalizationManager> manager) {
    State().manager = std::move(manager);
}

std::string Strings::Locale() {
    Initialize();
    return State().locale;
}

void Strings::SetLocale(const std::string& locale) {
    FacadeState& state = State();
    state.locale = locale;
    // This runs after the locale is stored. With "de" on a fresh facade, Initialize finds a
    // locale, skips detection and only sets its flag.
    Initialize();
    state.managers.NotifyListeners(locale);
    state.listeners.NotifyListeners(locale);
}

void Strings::RegisterLocaleListener(const std::shared_ptr<ILocaleListener>& listener) {
    Initialize();
    // The type decides the list and with it the turn in SetLocale. UnregisterLocaleListener has to
    // make the same test, or it would search the wrong list.
    if (dynamic_cast<LocalizationManager*>(listener.get()))
        State().managers.RegisterListener(listener);
    else
        State().listeners.RegisterListener(listener);
}

void Strings::UnregisterLocaleListener(const ILocaleListener* listener) {
    Initialize();
    if (dynamic_cast<const LocalizationManager*>(listener))
        State().managers.UnregisterListener(listener);
    else
        State().listeners.UnregisterListener(listener);
}

void Strings::Destroy() {
    FacadeState& state = State();
    state.manager.reset();
    state.locale.clear();
    // Fresh lists drop every registration, so a listener that outlives Destroy must register again
    // to hear the next locale.
    state.managers = Internal::LocaleListenerManager();
    state.listeners = Internal::LocaleListenerManager();
    state.initialized = false;
    state.badFormats.clear();
    Config::RuntimeConfigManager::ReplaceConfig(std::nullopt);
}

// The lookups read the manager in place: a copy of its shared pointer per string would count
// it up and down.
Text Strings::Get(const Text& id) {
    InitializeMainLocalizationManager();
    return State().manager->GetString(id);
}

Text Strings::GetParticular(const Text& context, const Text& id) {
    InitializeMainLocalizationManager();
    return State().manager->GetParticularString(context, id);
}

// Only script exceptions from the formatting are turned into the key; any other exception passes
// through to the caller.
std::string Strings::Format(const std::string& key, const Text& context,
                            const Plexa::FormatArgs& args) {
    const Text text = context ? GetParticular(context, key) : Get(key);
    const std::string format = text.value_or(std::string());
    try {
        return Plexa::CompositeFormat(format, args);
    } catch (const ferrox::ScriptException& error) {
        FacadeState& state = State();
        // The manager's own locale is preferred because it can differ from the facade's, for
        // instance when a manager was put in without being registered.
        const std::string locale = state.manager ? state.manager->Locale() : state.locale;
        // The insertion succeeds only for a new pair, so a label refreshed over and over logs its
        // bad text once, while the same key in another locale logs again.
        if (state.badFormats.insert({key, locale}).second) {
            if (const auto& log = Diagnostics::GetEngineLog().debugLog)
                log(Diagnostics::LogType::Error,
                    "Localization: the text of " + key + " in locale \"" + locale +
                        "\" does not fit its arguments: " + ferrox::ExceptionMessage(error.Get()),
                    nullptr);
        }
        return key;
    }
}

ferrox::StringRef Strings::GetString(const System::String* key) {
    return S(Get(T(key)));
}

ferrox::StringRef Strings::GetString(const char* key) {
    return S(Get(key ? Text(key) : std::nullopt));
}

// Format takes a plain string, so a null key is looked up as the empty key here, whereas GetString
// passes null on as no key.
ferrox::StringRef Strings::GetStringFormat(const char* key, const Plexa::FormatArgs& args) {
    return ferrox::NewString(Format(key ? key : "", std::nullopt, args));
}

ferrox::StringRef Strings::GetParticularString(const System::String* context,
                                               const System::String* key) {
    return S(GetParticular(T(context), T(key)));
}

ferrox::StringRef Strings::GetParticularStringFormat(const char* context, const char* key,
                                                     const Plexa::FormatArgs& args) {
    return ferrox::NewString(Format(key ? key : "", context ? Text(context) : std::nullopt, args));
}

void Strings::InstallAsReferenceResolver() {
    // The lambda captures nothing and reaches the manager at call time, so later changes of
    // manager or locale apply without installing it again.
    ClientKit::Reference::SetParticularStringResolver(
        [](const System::String* context, const System::String* key) {
            return GetParticularString(context, key);
        });
}

// One unsupported location throws out of this method and no group is returned, unlike the main
// manager's set-up, which logs the location and goes on.
std::shared_ptr<StreamGetters::GroupStreamGetter>
Strings::CreateGroupStreamGetter(const std::vector<Config::PoLocation>& locations) {
    auto group = std::make_shared<StreamGetters::GroupStreamGetter>();
    for (const Config::PoLocation& location : locations)
        group->AddChild(CreateStreamGetter(location));
    return group;
}

// Platform 8 with "/app/Data" gives "/app/Data/Raw", while an unknown platform such as -1 gives
// "/app/Data/StreamingAssets".
std::string Strings::StreamingAssetsFolder(std::int32_t platform, const std::string& dataPath) {
    constexpr std::int32_t kIPhonePlayer = 8;
    constexpr std::int32_t kAndroid = 11;
    if (platform == kAndroid)
        throw std::invalid_argument("Have to use WWW in stream getter");
    return dataPath + (platform == kIPhonePlayer ? "/Raw" : "/StreamingAssets");
}

std::shared_ptr<IStreamGetter> Strings::CreateStreamGetter(const Config::PoLocation& location) {
    using Config::ResourceSource;
    switch (location.Source) {
    case ResourceSource::Resources: {
        auto getter = std::make_shared<StreamGetters::ResourcesStreamGetter>();
        getter->SetBaseDir(location.BaseDirectory);
        return getter;
    }
    case ResourceSource::AssetBundles: {
        auto getter = std::make_shared<StreamGetters::AssetBundlesStreamGetter>();
        getter->BaseDir = location.BaseDirectory;
        return getter;
    }
    case ResourceSource::StreamingAssets: {
        // The value -1 matches neither special platform, so without an engine the general folder
        // name is used.
        std::int32_t platform = -1;
        if (EngineAnswers("OndraEngine.Application::get_platform()"))
            platform = static_cast<std::int32_t>(OndraEngine::Application::get_platform());
        std::string data;
        if (EngineAnswers("OndraEngine.Application::get_dataPath()"))
            if (ferrox::StringRef path = OndraEngine::Application::get_dataPath())
                data = ferrox::ToUtf8(path.Get());
        auto getter = std::make_shared<StreamGetters::FileStreamGetter>();
        getter->BaseDir = StreamingAssetsFolder(platform, data);
        return getter;
    }
    default:
        break;
    }
    // A value without a name is reported by its number, so an unnamed 42 reads "Not supported
    // source 42". InitializeMainLocalizationManager logs this message.
    const std::optional<std::string> name = Config::ResourceSourceName(location.Source);
    throw std::invalid_argument("Not supported source " +
                                name.value_or(std::to_string(static_cast<int>(location.Source))));
}

} // namespace Vorn::Localization

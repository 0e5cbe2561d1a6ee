// Vorn.Localization.Strings: the static facade through which every shown text is looked up by
// key. It owns the main LocalizationManager, made on first need over the configured string
// sources; the locale is detected on first use (the device's preferred language through the
// query the application sets at start-up, else the engine's system language) and setting it
// reloads the catalogue and refreshes every listener. A key without a translation shows as the
// key itself. The reference data's entity names go through the same lookup once
// InstallAsReferenceResolver has run.
#pragma once

#include "Foundation/Plexa/FormatArg.h"
#include "Localization/LocalizationManager.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vorn::Localization {

class Strings {
public:
    // The device's preferred language: its byte count in the buffer when positive.
    using LocaleQuery = std::function<int(int size, char* buffer)>;
    static void SetLocaleQuery(LocaleQuery query);

    static ferrox::StringRef GetString(const System::String* key);
    static ferrox::StringRef GetString(const char* key);
    // The key's text used as a composite format ("{0}", "{1:00}", ...) with the arguments. A
    // text whose placeholders do not fit the arguments shows as the key (logged once per key
    // and locale): catalogues are downloaded, so a bad one must not stop the game.
    static ferrox::StringRef GetStringFormat(const char* key, const Plexa::FormatArgs& args);
    static ferrox::StringRef GetParticularString(const System::String* context,
                                                 const System::String* key);
    static ferrox::StringRef GetParticularStringFormat(const char* context, const char* key,
                                                       const Plexa::FormatArgs& args);
    // Makes GetParticularString the reference entities' resolver (one lookup for both).
    static void InstallAsReferenceResolver();

    // The same lookups on native texts.
    static Text Get(const Text& id);
    static Text GetParticular(const Text& context, const Text& id);
    static std::string Format(const std::string& key, const Text& context,
                              const Plexa::FormatArgs& args);

    static const std::string& MarkString(const std::string& id) { return id; }
    static const std::string& MarkParticularString(const std::string&, const std::string& id) {
        return id;
    }

    // The current locale (initialises the facade, not the manager).
    static std::string Locale();
    // Stores the locale, then notifies the managers and after them the other listeners (also
    // for the current value: that is how a caller forces a reload).
    static void SetLocale(const std::string& locale);
    static std::shared_ptr<LocalizationManager> Manager();
    // Replaces the main manager without registering it (tests put a double here).
    static void SetManager(std::shared_ptr<LocalizationManager> manager);
    static void RegisterLocaleListener(const std::shared_ptr<ILocaleListener>& listener);
    static void UnregisterLocaleListener(const ILocaleListener* listener);

    static void Initialize();
    static void InitializeMainLocalizationManager();
    static std::string DetectLocale();
    // Forgets the manager, the locale, the listeners and the loaded configuration.
    static void Destroy();

    static std::shared_ptr<StreamGetters::GroupStreamGetter>
    CreateGroupStreamGetter(const std::vector<Config::PoLocation>& locations);
    // NotSupported errors (std::invalid_argument) for None, AssetBundle and other values.
    static std::shared_ptr<IStreamGetter> CreateStreamGetter(const Config::PoLocation& location);
    // The streaming-assets folder of a run-time platform: "/Raw" under the data folder on the
    // device, "/StreamingAssets" elsewhere; Android's (11) cannot be read as files.
    static std::string StreamingAssetsFolder(std::int32_t platform, const std::string& dataPath);
};

} // namespace Vorn::Localization

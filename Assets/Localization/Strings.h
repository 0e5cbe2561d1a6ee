// Vorn.Localization.Strings: the static facade through which every shown text is looked up by
// key. Until the localization manager and its catalogues land, this stand-in answers from a
// settable catalogue: (context, key) pairs for one locale, a key without a text shows as the key
// itself. The reference data's entity names go through the same lookup once
// InstallAsReferenceResolver has run.
#pragma once

#include "Foundation/Plexa/FormatArg.h"
#include "ferrox/runtime/String.h"

#include <map>
#include <string>
#include <utility>

namespace Vorn::Localization {

class Strings {
public:
    // (context, key) -> text; the empty context holds the plain keys.
    using Catalogue = std::map<std::pair<std::string, std::string>, std::string>;

    // Replaces the catalogue of `locale` (it becomes the current locale's when it is current).
    static void SetCatalogue(const std::string& locale, Catalogue catalogue);
    // The current locale ("en" until set); setting it switches the catalogue in use.
    static std::string Locale();
    static void SetLocale(const std::string& locale);

    static ferrox::StringRef GetString(const System::String* key);
    static ferrox::StringRef GetString(const char* key);
    // The text of the key used as a composite format ("{0}", "{1:00}", ...) with the arguments.
    static ferrox::StringRef GetStringFormat(const char* key, const Plexa::FormatArgs& args);
    static ferrox::StringRef GetParticularString(const System::String* context,
                                                 const System::String* key);
    // Makes GetParticularString the reference entities' resolver (one lookup for both).
    static void InstallAsReferenceResolver();
};

} // namespace Vorn::Localization

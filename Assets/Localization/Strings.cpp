#include "Localization/Strings.h"

#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Plexa/CompositeFormat.h"

#include <mutex>

namespace Vorn::Localization {

namespace {
struct Tables {
    std::mutex mutex;
    std::string locale = "en";
    std::map<std::string, Strings::Catalogue> catalogues;
};
Tables& Data() {
    static Tables tables;
    return tables;
}
std::string U(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
// The text of (context, key) in the current locale, or the key itself.
std::string Lookup(const std::string& context, const std::string& key) {
    Tables& t = Data();
    std::lock_guard lock(t.mutex);
    auto catalogue = t.catalogues.find(t.locale);
    if (catalogue != t.catalogues.end()) {
        auto text = catalogue->second.find({context, key});
        if (text != catalogue->second.end())
            return text->second;
    }
    return key;
}
} // namespace

void Strings::SetCatalogue(const std::string& locale, Catalogue catalogue) {
    Tables& t = Data();
    std::lock_guard lock(t.mutex);
    t.catalogues[locale] = std::move(catalogue);
}

std::string Strings::Locale() {
    Tables& t = Data();
    std::lock_guard lock(t.mutex);
    return t.locale;
}

void Strings::SetLocale(const std::string& locale) {
    Tables& t = Data();
    std::lock_guard lock(t.mutex);
    t.locale = locale;
}

ferrox::StringRef Strings::GetString(const System::String* key) {
    if (!key)
        return nullptr;
    return ferrox::NewString(Lookup("", U(key)));
}

ferrox::StringRef Strings::GetString(const char* key) {
    return ferrox::NewString(Lookup("", key ? key : ""));
}

ferrox::StringRef Strings::GetStringFormat(const char* key, const Plexa::FormatArgs& args) {
    return ferrox::NewString(Plexa::CompositeFormat(Lookup("", key ? key : ""), args));
}

ferrox::StringRef Strings::GetParticularString(const System::String* context,
                                               const System::String* key) {
    if (!key)
        return nullptr;
    return ferrox::NewString(Lookup(U(context), U(key)));
}

void Strings::InstallAsReferenceResolver() {
    ClientKit::Reference::SetParticularStringResolver(
        [](const System::String* context, const System::String* key) {
            return GetParticularString(context, key);
        });
}

} // namespace Vorn::Localization

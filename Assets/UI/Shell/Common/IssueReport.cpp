/*
 * Builds the text of an issue report by filling localized formats with the issue's fields and
 * joining the pieces as UTF-8. The runtime's UTF-16 strings are converted on the way in, and the
 * finished report is turned back into one runtime string at the end.
 */
#include "UI/Shell/Common/IssueReport.h"

#include "Localization/Strings.h"
#include "ferrox/corlib/System/Strings.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

using Localization::Strings;

namespace {

std::string Utf8(const ferrox::StringRef& s) {
    return ferrox::ToUtf8(s.Get());
}

std::string Formatted(const char* key, const std::string& value) {
    return Utf8(Strings::GetStringFormat(key, {value}));
}

} // namespace

ferrox::StringRef CutAtCharacter(const System::String* text, std::int32_t maxLength) {
    if (!text)
        return ferrox::EmptyString();
    const std::u16string_view chars = text->View();
    // A text that fits comes back as the same string object, not a copy. Negative limits must
    // leave here, because the unsigned cast below would make them huge.
    if (maxLength < 0 || static_cast<std::int32_t>(chars.size()) <= maxLength)
        return ferrox::StringRef(const_cast<System::String*>(text));
    // With a limit of 3, "ab" plus a surrogate pair has 4 units; unit 2 is the high half, so the
    // end drops to 2 and "ab" remains.
    std::size_t end = static_cast<std::size_t>(maxLength);
    // A high surrogate as the last kept unit would leave half a character.
    if (end > 0 && chars[end - 1] >= 0xD800 && chars[end - 1] <= 0xDBFF)
        --end;
    return ferrox::NewStringUtf16(chars.substr(0, end));
}

ferrox::StringRef IssueCodeLine(const ClientKit::Issues::Issue& issue) {
    return Strings::GetStringFormat("IDS_ERROR_CODE",
                                    {Utf8(issue.SourceCode) + " " + Utf8(issue.IssueCode)});
}

ferrox::StringRef IssueReport(const ClientKit::Issues::Issue& issue, std::int32_t maxDetails) {
    std::string report = "\n" + Utf8(IssueCodeLine(issue));
    report += "\n\n" + Formatted("IDS_ERROR_MESSAGE", Utf8(issue.Message));
    report += "\n\n" + Formatted("IDS_ERROR_SOURCE", Utf8(issue.SourceName));
    report += "\n" + Formatted("IDS_ERROR_ISSUE", Utf8(issue.IssueName));
    // The cut is made before the conversion, so the limit counts UTF-16 units, not UTF-8 bytes.
    report += "\n\n" +
              Formatted("IDS_ERROR_DETAILS", Utf8(CutAtCharacter(issue.Details.Get(), maxDetails)));
    report += "\n\n" + Utf8(Strings::GetString("IDS_ERROR_ENVIRONMENT")) + "\n";
    if (issue.Environment)
        for (auto entry : *issue.Environment)
            report += Utf8(entry.Key) + ": " + Utf8(entry.Value) + "\n";
    return ferrox::NewString(report);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

// The display methods of a mail: a subject may carry the sender's name and alliance in front of
// its text, joined by SUBJECT_SPLIT_SEPERATOR_STR (the one element of SUBJECT_SPLIT_SEPERATOR).

#include "Vornon/Messages/Generated/MailMessages.h"
#include "ferrox/corlib/System/Strings.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Vorn::Vornon {
namespace {

// The subject split at the separator into at most three pieces, empty ones kept; the third is
// the whole rest, further separators included. Returns how many pieces there are.
std::size_t SplitSubject(std::u16string_view subject, std::array<std::u16string_view, 3>& pieces) {
    constexpr std::u16string_view separator = MailMessage::SUBJECT_SPLIT_SEPERATOR[0];
    std::size_t count = 0;
    while (count < 2) {
        const std::size_t at = subject.find(separator);
        if (at == std::u16string_view::npos)
            break;
        pieces[count++] = subject.substr(0, at);
        subject.remove_prefix(at + separator.size());
    }
    pieces[count++] = subject;
    return count;
}

ferrox::StringRef Trimmed(std::u16string_view text) {
    return System::Strings::Trim(ferrox::NewStringUtf16(text).Get());
}

std::u16string_view SubjectOf(const MailMessage& mail) {
    return mail.subject ? mail.subject->View() : std::u16string_view{};
}

} // namespace

ferrox::StringRef MailMessage::GetSenderToDisplay() {
    std::array<std::u16string_view, 3> pieces;
    SplitSubject(SubjectOf(*this), pieces);
    return Trimmed(pieces[0]);
}

ferrox::StringRef MailMessage::GetAllianceToDisplay() {
    std::array<std::u16string_view, 3> pieces;
    if (SplitSubject(SubjectOf(*this), pieces) < 2)
        return ferrox::EmptyString();
    return Trimmed(pieces[1]);
}

ferrox::StringRef MailMessage::GetSubjectToDisplay() {
    std::array<std::u16string_view, 3> pieces;
    if (SplitSubject(SubjectOf(*this), pieces) < 3)
        return subject ? ferrox::StringRef(subject) : ferrox::EmptyString();
    return Trimmed(pieces[2]);
}

} // namespace Vorn::Vornon

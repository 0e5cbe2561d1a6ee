/*
 * Collects the record ids that C++ sources name in literals and reports those with no matching
 * record in an XML text. IdsNamedUnder walks a folder and hands each line to ScanLine, which tries
 * the patterns of Forms and notes class, id and place. RecordsOf gathers the class and id pairs of
 * the XML, and MissingIds compares the two results. Lines are matched one at a time, so a form is
 * found when it stands whole on one line.
 */
#include "ReferenceIdScan.h"

#include "ReadText.h"

#include <regex>

namespace sample_content::tests {
namespace {

namespace fs = std::filesystem;

// A form in which the code names ids: a pattern whose group `idGroup` holds the id (or, with
// `list`, a braced list of id literals), and the record class, given or taken from group
// `classGroup`.
struct Form {
    // ScanLine looks for this as plain text before it runs the pattern, so a line must satisfy
    // both.
    const char* keyword; // a line holding no keyword is not matched (the scan stays fast)
    std::regex pattern;
    // Null when the class is read from the match; otherwise classGroup is not used and is given as
    // 0.
    const char* refClass;
    int classGroup;
    int idGroup;
    bool list;
};

const std::vector<Form>& Forms() {
    // Compiling a regex is costly and ScanLine goes through the forms for every line, so they are
    // built once.
    static const std::vector<Form> forms = [] {
        const auto form = [](const char* keyword, const char* pattern, const char* refClass,
                             int classGroup, int idGroup, bool list) {
            return Form{keyword, std::regex(pattern), refClass, classGroup, idGroup, list};
        };
        // Appended to a prefix, this adds one capturing group, the id. Its number depends on the
        // groups before it: the objective form's prefix uses (?:...) to keep the id in group 1,
        // while the Get form captures the class first, so its id is in group 2.
        const char* kString = R"re(\(\s*ferrox::NewString\(\s*"([^"]+)"\s*\))re";
        return std::vector<Form>{
            form("GetLocationById", (std::string("GetLocationById") + kString).c_str(),
                 "LocationRef", 0, 1, false),
            form("LockAllRegions", R"re(LockAllRegions\(\s*"([^"]+)"\s*\))re", "LocationRef", 0, 1,
                 false),
            form("GlobeItem", R"re(UIElement::GlobeItem,\s*"([^"]+)")re", "LocationRef", 0, 1,
                 false),
            form("LockAllPveMissions", R"re(LockAllPveMissions\(\s*"([^"]+)"\s*\))re",
                 "PveMissionRef", 0, 1, false),
            form("CenterMapOnMission",
                 (std::string("UI_CenterMapOnMission::Create") + kString).c_str(), "PveMissionRef",
                 0, 1, false),
            form("PveMapItem", R"re(UIElement::PveMapItem,\s*"([^"]+)")re", "PveMissionRef", 0, 1,
                 false),
            form("Objective",
                 (std::string("(?:IsObjectiveRewardClaimed|ForceCompleteObjective)") + kString)
                     .c_str(),
                 "ObjectiveRef", 0, 1, false),
            form("Game_LockAllObjectives",
                 R"re(Game_LockAllObjectives::Create\(\s*Ids\(\s*\{([^}]*)\}\s*\)\s*\))re",
                 "ObjectiveRef", 0, 1, true),
            form("ClaimObjectiveRewardButton",
                 R"re(UIElement::ClaimObjectiveRewardButton,\s*"([^"]+)")re", "ObjectiveRef", 0, 1,
                 false),
            // A constant holding an id, named after its record's kind: kFacilityId, LoveFactionId.
            form("Id = \"",
                 R"re(\b\w*(Location|Mission|Objective|Facility|Faction)Id\s*=\s*"([^"]+)")re",
                 nullptr, 1, 2, false),
            // A record fetched by its class: Get<Reference::Effects::EffectRef>(...("id")).
            form("Ref>", (std::string(R"re(Get<(?:\w+::)*(\w+Ref)>)re") + kString).c_str(), nullptr,
                 1, 2, false),
        };
    }();
    return forms;
}

// The class of a constant's kind: a mission is a PvE mission.
std::string ClassOfKind(const std::string& kind) {
    // "Mission" gives PveMissionRef; "Facility" gives FacilityRef.
    return kind == "Mission" ? "PveMissionRef" : kind + "Ref";
}

void ScanLine(const std::string& line, const std::string& where, std::vector<NamedId>& out) {
    static const std::regex literal("\"([^\"]+)\"");
    for (const Form& form : Forms()) {
        if (line.find(form.keyword) == std::string::npos)
            continue;
        // A line can hold several matches, and each is taken. The default-constructed iterator
        // marks the end here and for the list loop below.
        for (std::sregex_iterator it(line.begin(), line.end(), form.pattern), end; it != end;
             ++it) {
            std::string refClass = form.refClass ? form.refClass : (*it)[form.classGroup].str();
            // Both forms without a fixed class use groups 1 and 2, so the captured text tells them
            // apart: "EffectRef" from a Get call is already a class and stays, while "Faction"
            // from a constant's name becomes FactionRef.
            if (!form.refClass && form.idGroup == 2 && form.classGroup == 1 &&
                refClass.find("Ref") == std::string::npos)
                refClass = ClassOfKind(refClass);
            const std::string value = (*it)[form.idGroup].str();
            if (!form.list) {
                out.push_back({refClass, value, where});
                continue;
            }
            // The group holds the text between the braces, so "a", "b" yields two entries with the
            // same class and place.
            for (std::sregex_iterator id(value.begin(), value.end(), literal); id != end; ++id)
                out.push_back({refClass, (*id)[1].str(), where});
        }
    }
}

} // namespace

std::vector<NamedId> IdsNamedUnder(const fs::path& folder) {
    std::vector<NamedId> named;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(file.path(), folder).generic_string();
        const std::string extension = file.path().extension().string();
        // The added slash lets a tests folder at the top match too: tests/A.cpp is searched as
        // /tests/A.cpp, while mytests/A.cpp is still scanned.
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
            ("/" + relative).find("/tests/") != std::string::npos)
            continue;
        const std::string text = ReadText(file.path());
        size_t start = 0;
        // Lines count from 1. A last line without a newline is scanned too: in "a\nb" the second
        // line ends at the text's size, 3, and start becomes 4, which ends the loop. An empty text
        // gives no lines.
        for (int number = 1; start < text.size(); ++number) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            ScanLine(text.substr(start, end - start), relative + ":" + std::to_string(number),
                     named);
            start = end + 1;
        }
    }
    return named;
}

std::set<std::pair<std::string, std::string>> RecordsOf(const std::string& xml) {
    // The word boundary keeps the attribute name from matching as the tail of a longer word, as id
    // would in guid.
    static const std::regex refClass(R"re(\brefClass="([^"]+)\")re");
    static const std::regex id(R"re(\bid="([^"]+)\")re");
    std::set<std::pair<std::string, std::string>> records;
    // The space after r keeps longer element names out. An element with no closing bracket ends
    // the search.
    for (size_t at = xml.find("<r "); at != std::string::npos; at = xml.find("<r ", at + 3)) {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = xml.substr(at, end - at);
        std::smatch c, i;
        // The attributes are searched separately, so their order is free; an element lacking
        // either is skipped.
        if (std::regex_search(tag, c, refClass) && std::regex_search(tag, i, id))
            records.emplace(c[1].str(), i[1].str());
    }
    return records;
}

std::vector<std::string> MissingIds(const std::vector<NamedId>& named,
                                    const std::set<std::pair<std::string, std::string>>& records) {
    // The set sorts the messages, so the order in which the folder was walked does not show, and
    // merges repeats on one line. The same id on two lines is reported twice, since the place is
    // part of the message.
    std::set<std::string> missing;
    for (const NamedId& id : named)
        if (!records.count({id.refClass, id.id}))
            missing.insert(id.refClass + " " + id.id + " (" + id.where + ")");
    return {missing.begin(), missing.end()};
}

} // namespace sample_content::tests

// The reference ids the game's code names, found by the forms in which the rules and screens
// name them (a location looked up by its id, a mission a step locks the others but, an objective
// a step claims, a constant holding a facility's id, a record fetched by class and id), and the
// records of a reference document by class and id.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sample_content::tests {

// A reference id the code names: the record's class ("LocationRef") and id, and where.
struct NamedId {
    std::string refClass;
    std::string id;
    std::string where; // "path:line", the path relative to the folder scanned
    bool operator<(const NamedId& other) const {
        return std::tie(refClass, id, where) < std::tie(other.refClass, other.id, other.where);
    }
};

// Every id named in the sources (.cpp, .h; tests left out) under `folder`.
std::vector<NamedId> IdsNamedUnder(const std::filesystem::path& folder);

// The (class, id) pairs of the records ("<r refClass=... id=...") of a reference document.
std::set<std::pair<std::string, std::string>> RecordsOf(const std::string& xml);

// The named ids that the records lack, each "Class id (where)".
std::vector<std::string> MissingIds(const std::vector<NamedId>& named,
                                    const std::set<std::pair<std::string, std::string>>& records);

} // namespace sample_content::tests

#pragma once
// The catalogue's PvE records a new player meets first: the tutorial's first field mission in
// the first region, the gear it asks for and the first objective the tutorial follows; and the
// second region's field mission whose steps raise a new player's level.

#include <string>

namespace sample_content {

// Adds the records to the generated document (before its end) and gives the first two locations'
// first areas those missions. Throws std::runtime_error when the document has no such areas.
void AddFirstFieldMission(std::string& xml);

} // namespace sample_content

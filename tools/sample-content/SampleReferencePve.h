#pragma once
// The catalogue's PvE records a new player meets first: the tutorial's first field mission in
// the first region, the gear it asks for and the first objective the tutorial follows.

#include <string>

namespace sample_content {

// Adds the records to the generated document (before its end) and gives the first location's
// first area that mission. Throws std::runtime_error when the document has no such area.
void AddFirstFieldMission(std::string& xml);

} // namespace sample_content

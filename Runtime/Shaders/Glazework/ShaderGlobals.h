#pragma once
// Process-wide state of the shader system: the global property sheet with its default
// texture environments, and the clean-up of every table the shader system interns into.

namespace Glazework {

// Creates the global property sheet once (later calls do nothing) and resets the global
// maximum shader LOD.
void InitializeGlobalPropertySheet();
// Releases the global sheet and the property-name, tag and keyword tables.
void CleanupGlobals();

} // namespace Glazework

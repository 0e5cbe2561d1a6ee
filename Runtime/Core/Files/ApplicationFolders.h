#pragma once

// The application's folders. On the device the application layer supplies them; here each
// is a configurable root, chosen in this order:
//   command line   "-datafolder", "-documentsfolder", "-cachesfolder", "-temporaryfolder"
//   environment    ONDRA_DATA_FOLDER, ONDRA_DOCUMENTS_FOLDER, ONDRA_CACHES_FOLDER,
//                  ONDRA_TEMPORARY_FOLDER
//   default        $XDG_DATA_HOME/tarnwick/{app,documents}, $XDG_CACHE_HOME/tarnwick/{,tmp}
//                  ($XDG_DATA_HOME defaults to ~/.local/share, $XDG_CACHE_HOME to ~/.cache)
// An empty value counts as not given. Without HOME and XDG folders a default is empty.

#include <string>

// The folder the application's bundle data lies in (it holds "Data").
std::string GetDataFolderPath();
// The user's documents folder and caches folder, and the temporary folder.
std::string GetDocumentsDirectory();
std::string GetCachesDirectory();
std::string GetTemporaryDirectory();

// The data folder joined with "Data".
std::string GetApplicationDataPath();
// The documents folder, created on demand; empty when there is none or it cannot be created.
std::string GetPersistentDataPath();
// The caches folder, created on demand; empty when there is none or it cannot be created.
std::string GetTemporaryCachePath();

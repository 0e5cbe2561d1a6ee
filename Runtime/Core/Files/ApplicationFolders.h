#pragma once

// The application's folders. On the device the application layer supplies them; here each
// is a configurable root, chosen in this order:
//   command line   "-datafolder", "-documentsfolder", "-cachesfolder", "-temporaryfolder"
//   environment    ONDRA_DATA_FOLDER, ONDRA_DOCUMENTS_FOLDER, ONDRA_CACHES_FOLDER,
//                  ONDRA_TEMPORARY_FOLDER
//   default        $XDG_DATA_HOME/tarnwick/{app,Documents},
//                  $XDG_CACHE_HOME/tarnwick/{Library/Caches,tmp}
//                  ($XDG_DATA_HOME defaults to ~/.local/share, $XDG_CACHE_HOME to ~/.cache)
// An empty value counts as not given. Without HOME and XDG folders a default is empty.
// The names follow the device's layout ("Documents", "Library", "tmp"), which the save-file
// storage keys its integrity records by. The library folder (the keychain and the preferences)
// has no option of its own: $XDG_DATA_HOME/tarnwick/Library, or "Library" beside a documents
// folder given by option or environment, so it never lies inside the documents folder.

#include <string>

// The folder the application's bundle data lies in (it holds "Data").
std::string GetDataFolderPath();
// The user's documents folder and caches folder, and the temporary folder.
std::string GetDocumentsDirectory();
std::string GetCachesDirectory();
std::string GetTemporaryDirectory();
std::string GetLibraryDirectory();

// The data folder joined with "Data".
std::string GetApplicationDataPath();
// The documents folder, created on demand; empty when there is none or it cannot be created.
std::string GetPersistentDataPath();
// The caches folder, created on demand; empty when there is none or it cannot be created.
std::string GetTemporaryCachePath();
// The library folder, created on demand; empty when there is none or it cannot be created.
std::string GetLibraryPath();

// Brings a home of the earlier layout forward, once, before anything opens a file there: the
// default documents folder of the earlier layout ($XDG_DATA_HOME/tarnwick/documents) becomes
// the missing new one (renamed; copied, the old one kept, when renaming fails), and the
// keychain ("Keychain/keychain.db") and preferences ("Preferences/playerprefs.db") files move
// from the documents folder to the library folder when the library has none. A second call
// moves nothing. False (with the reason) when something could not be moved.
bool MigrateApplicationFolders(std::string* error = nullptr);

// The app-info file beside "Data": what the bundle's information dictionary holds on the device.
#include "DataFolderWriter.h"

namespace data_folder_writer {

bool WriteAppInfo(const std::string& applicationFolder, const DataFolderSpec& spec,
                  std::string& error) {
    return Tarnwick::Plugins::WriteAppInfoFile(applicationFolder, spec.appInfo, error);
}

} // namespace data_folder_writer

#pragma once
// The configuration file of a conversion (".cfg"): a var pool file with its own identifier,
// holding the converter's export, manager and source list blocks.
//
// Saving writes a new file beside the old one and renames it over the old one only when it is
// complete, so a failed save never destroys the previous configuration.
#include <string>

#include "storage/var_pool.h"

namespace vk {

class TfcCustomConverter;

// The identifier at the start of every configuration file; never change it, or older files can
// no longer be read.
inline constexpr const char* kConfigFileIdentifier = "Velorand-Konverter Konfiguration";

class TVLCConfigFile : public TFileVarPool {
public:
    // `displayName`: the file named in messages when it differs from the file written.
    explicit TVLCConfigFile(std::string fileName, std::string displayName = {});

    std::string GetIdentifier() const override { return kConfigFileIdentifier; }
    std::string GetName() const override;

private:
    std::string displayName_;
};

// The converter's LoadFromFile: after the frame's own preparation, reads the file. Errors of the
// container propagate (the converter's ErrorText keeps the frame's note on a missing file).
void LoadConfigFile(TfcCustomConverter& converter, const std::string& path);
// The converter's SaveToFile; errors propagate and leave an existing file untouched.
void SaveConfigFile(TfcCustomConverter& converter, const std::string& path);

}  // namespace vk

#pragma once
// What to export and where: destination, format, the format's option text, description file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fields/data_field_defs.h"

namespace vk {

class TVarPool;

// Export format ids of the export filter registry.
enum : std::int32_t {
    efDelimited = 1,
    efFixedWidth = 2,
    efCsv = 3,
    efDBase = 4,
    efExcel5 = 5,
    efExcel97 = 6,
    efXml = 9,
    efXlsx = 10,
};

class TfcExportInfo {
public:
    TfcExportInfo();
    TfcExportInfo(const TfcExportInfo&) = delete;
    TfcExportInfo& operator=(const TfcExportInfo&) = delete;

    // The destination's folder and name without its extension, then "-descr.txt";
    // "<kein Ziel ausgewählt>" without a destination.
    std::string DescriptionFileName() const;

    // Export block of the configuration file. Old blocks (versions 0 and 1) also carry a field
    // definition list and field keys, kept in FieldDefs and LegacyFieldKeys and not used further.
    void SaveToPool(TVarPool& pool) const;
    void LoadFromPool(TVarPool& pool);

    std::string DestinationFile;
    bool WriteDescription = false;
    std::string Reserved;  // stored and loaded, not otherwise used
    std::int32_t ExportFormat = efExcel97;
    std::string FormatOptions;
    std::unique_ptr<TDataFieldDefsEx> FieldDefs;
    std::vector<std::string> LegacyFieldKeys;
};

}  // namespace vk

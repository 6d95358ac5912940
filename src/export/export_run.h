#pragma once
// The export run as the converter sees it.
#include <cstdint>
#include <string>

#include "fields/data_field_defs.h"

namespace vk {

// The export run as the converter sees it: walks the manager's result list and writes the
// destination; false on failure.
class IExportRun {
public:
    virtual ~IExportRun() = default;
    virtual bool Export(const std::string& destination, const std::string& descriptionFile, bool offerToOpen,
                        const std::string& formatOptions, const TDataFieldDefs& fields, std::int32_t exportFormat) = 0;
    // The last Export ended because the user stopped it (cancel, or "No" to a value question).
    virtual bool Cancelled() const { return false; }
};

}  // namespace vk

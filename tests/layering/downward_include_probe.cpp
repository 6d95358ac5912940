// Compiled as part of the export area: its own and lower areas' headers are visible.
#include "common/format.h"
#include "export/export_formats.h"
#include "fields/data_field_defs.h"

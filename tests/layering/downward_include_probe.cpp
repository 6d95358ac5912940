// Compiled as part of the export area: its own headers and those of the areas it uses are visible.
#include "common/format.h"
#include "export/export_formats.h"
#include "fields/data_field_defs.h"

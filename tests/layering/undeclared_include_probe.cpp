// Compiled as part of the news area, which uses only common and storage: an include of any other
// area must fail, even of one declared before it.
#include "export/export_formats.h"

// Compiled as part of the export area, which the converter uses: this include must fail.
#include "converter/custom_converter.h"

// Compiled as part of the export area, which sits below the converter: this include must fail.
#include "converter/custom_converter.h"

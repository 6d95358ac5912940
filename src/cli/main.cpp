// velorand-cli: the conversions of the Velorand-Konverter without windows.
#include <iostream>

#include "common/version_info.h"

int main() {
    std::cout << "Velorand-Konverter " << vk::ProgramVersionText("/proc/self/exe") << std::endl;
    return 0;
}

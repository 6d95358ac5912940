// velorand-cli: the conversions of the Velorand-Konverter without windows.
#include <iostream>

int main() {
    std::cout << "Velorand-Konverter" << std::endl;
    return 0;
}

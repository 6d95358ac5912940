#pragma once
// The program's command-line parameters and the switches in them ("/CFG=file", "/EXECUTE",
// "REGKEYPREFIX=..."). Switches may also be written "-NAME", "--name" or "--name=value".
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// Called once by each program at start; argv[0] (the program) is not a parameter.
void SetCommandLine(int argc, const char* const* argv);
void SetCommandLine(std::vector<std::string> parameters);
const std::vector<std::string>& CommandLineParameters();

// The first parameter that starts with `name`, or with "/", "-" or "--" followed by `name`
// (ignoring letter case); `value` is the part after its first "=" ("" without one).
bool FindSwitch(std::string_view name, std::string& value);
std::string SwitchValue(std::string_view name);  // the value, or "" when the switch is missing

}  // namespace vk

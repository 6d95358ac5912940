#pragma once
// The program's start switches as both programs read them: "/CFG=file" (also "--cfg=file"),
// "/EXECUTE" (also "--execute") and "REGKEYPREFIX=level".
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct TStartOptions {
    bool HasConfig = false;  // "/CFG=" given
    std::string ConfigFile;  // its value: first "/CFG=" removed, double quotes removed
    bool Execute = false;  // "/EXECUTE"
    std::string RegKeyPrefix;  // value of "REGKEYPREFIX=", empty without one
};

// A "/CFG=" parameter: the switch may stand anywhere in it (any letter case); the value is the
// parameter with its first occurrence removed, then every double quote removed. "--cfg=" alike.
bool IsConfigSwitch(const std::string& parameter, std::string& value);
// A parameter that contains "/EXECUTE" anywhere (any letter case), or "--execute".
bool IsExecuteSwitch(const std::string& parameter);
// "REGKEYPREFIX" at the start of the parameter, or after a leading "/", "-" or "--".
bool IsRegKeyPrefixSwitch(const std::string& parameter);

// "--name=value": true with the value when `parameter` is that option (name ignoring letter case).
bool LongOptionValue(const std::string& parameter, std::string_view name, std::string& value);

// Reads the three switches, left to right (a later "/CFG=" wins); other parameters are ignored.
TStartOptions ParseStartOptions(const std::vector<std::string>& parameters);

}  // namespace vk

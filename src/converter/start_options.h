#pragma once
// The command line as both programs read it. Options are GNU style ("--name=value" or
// "--name value"; "--" ends the options) beside the switches of the classic calls: "/CFG=file" at
// the start of a parameter, "/EXECUTE" as a whole parameter (any letter case, double quotes
// removed) and "REGKEYPREFIX=level" (also after "/", "-" or "--").
//
// The start options shared by both programs:
//   /CFG=FILE (--cfg=FILE)   the configuration file
//   /EXECUTE (--execute)     the unattended run
//   --filter                 the unattended run computes the statistics first, so the file's
//                            filter and sort settings take effect
//   --out=DEST               the run's destination instead of the configuration's
//   --save-cfg=FILE          the run's settings are also saved as a configuration file; a bare
//                            --save-cfg saves them into the configuration file itself
//   DELIVERY...              the run's sources instead of the configuration's; a parameter naming
//                            a ".cfg" file is the configuration file
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// An option a program knows: its name as written ("--out", "-h") and whether it takes a value.
// An optional value is given only as "--name=value" (the next parameter is never taken).
struct TOptionSpec {
    std::string_view Name;
    bool TakesValue = false;
    bool OptionalValue = false;
};

// Names of the switches of the classic calls, as SplitArguments reports them.
inline constexpr std::string_view kCfgOption = "--cfg";
inline constexpr std::string_view kExecuteOption = "--execute";
inline constexpr std::string_view kRegKeyPrefixOption = "REGKEYPREFIX";
inline constexpr std::string_view kFilterOption = "--filter";
inline constexpr std::string_view kOutOption = "--out";
inline constexpr std::string_view kSaveCfgOption = "--save-cfg";

// One parameter after splitting: an option with its value, or an operand (empty Name).
struct TArgument {
    std::string Name;  // the option's name as in its TOptionSpec (the classic switches: above)
    std::string Value;  // the option's value, or the operand
    bool HasValue = false;  // a value was given (also an empty one: "--name=")
    bool IsOperand() const { return Name.empty(); }
};

// The options of the start shared by both programs (the classic switches are always known).
std::span<const TOptionSpec> StartOptionSpecs();

// Splits the parameters by `options` (names matched ignoring letter case). False with one German
// sentence in `error` for an unknown option, a missing value or a value given to an option that
// takes none.
bool SplitArguments(const std::vector<std::string>& parameters, std::span<const TOptionSpec> options,
                    std::vector<TArgument>& arguments, std::string& error);

struct TStartOptions {
    bool HasConfig = false;  // "/CFG=" given
    std::string ConfigFile;  // its value: "/CFG=" removed, double quotes removed
    bool Execute = false;  // "/EXECUTE"
    std::string RegKeyPrefix;  // value of "REGKEYPREFIX=", empty without one
    bool Filter = false;  // --filter
    std::string Destination;  // --out, empty without one
    std::string SaveConfig;  // --save-cfg=FILE, empty without one
    bool SaveToConfigFile = false;  // a bare --save-cfg
    std::vector<std::string> Sources;  // the deliveries named on the command line
    std::string Error;  // a wrong command line: the German sentence of SplitArguments
};

// A "/CFG=" parameter: "/CFG=" at its start (any letter case); the value is the rest with every
// double quote removed.
bool IsConfigSwitch(const std::string& parameter, std::string& value);
// "/EXECUTE" (any letter case, double quotes removed) or "--execute".
bool IsExecuteSwitch(const std::string& parameter);
// "REGKEYPREFIX" at the start of the parameter, or after a leading "/", "-" or "--".
bool IsRegKeyPrefixSwitch(const std::string& parameter);

// "--name=value": true with the value when `parameter` is that option (name ignoring letter case).
bool LongOptionValue(const std::string& parameter, std::string_view name, std::string& value);

// The start options among split arguments, left to right (a later "/CFG=" wins; the first
// "REGKEYPREFIX" counts). Options of other programs' parts are ignored.
TStartOptions StartOptionsOf(const std::vector<TArgument>& arguments);
// Splits with StartOptionSpecs and reads the start options; a wrong command line sets Error.
TStartOptions ParseStartOptions(const std::vector<std::string>& parameters);

}  // namespace vk

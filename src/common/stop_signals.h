#pragma once
// Requests to stop from outside the program (SIGINT, SIGTERM, SIGHUP). Once one arrives, every
// progress counts as cancelled, so a running step takes the path of a user's cancel: staged
// output files and extraction folders are removed. A second signal of the same kind ends the
// program at once, as without the handlers.
namespace vk {

// Installs the handlers (both programs call it at their start; calling it again does nothing).
// A signal the program was started to ignore stays ignored.
void InstallStopSignals();
// The first stop signal received, 0 when none.
int StopSignal();
// A descriptor that becomes readable when a stop signal arrives (for an event loop that has to
// notice it while nothing runs); -1 before InstallStopSignals.
int StopSignalDescriptor();
// The exit status of a program ended by `signal`: 128 + its number.
inline int StopExitStatus(int signal) { return 128 + signal; }

// Tests: acts as if `signal` had arrived (0 forgets it).
void SetStopSignalForTest(int signal);

}  // namespace vk

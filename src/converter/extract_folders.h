#pragma once
// The folders ZIP sources are extracted to, below the private temporary folder ("ovfc.tmp",
// "ovfc2.tmp", ...). A process holds a lock on each of its folders as long as it uses it, so a
// later start can tell the folders of processes that ended without cleaning up (killed, crashed)
// and remove them.
#include <string>

namespace vk {

// Makes and locks a new extraction folder; raises ESourceFileError when none can be made.
std::string MakeExtractFolder();
// Gives up the lock of a folder made by MakeExtractFolder (after removing it).
void ReleaseExtractFolder(const std::string& folder);
// Removes the extraction folders no running process holds. Best effort: failures are ignored.
// Returns how many were removed.
int RemoveOrphanedExtractFolders();

}  // namespace vk

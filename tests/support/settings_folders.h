#pragma once
// Settings folders the program cannot use, and another program holding the settings lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vk::testsupport {

struct UnusableSettingsFolder {
    std::string name;  // what is wrong, for the test's trace
    std::string configDir;  // the value for VELORAND_CONFIG_DIR
    std::string named;  // the folder or file the message names
};

// Each case prepared below `base`. Permissions do not stop root, so the cases built on them are
// left out when the tests run as root; the others fail for root too.
inline std::vector<UnusableSettingsFolder> UnusableSettingsFolders(const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    std::vector<UnusableSettingsFolder> cases;
    const fs::path blocker = base / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    cases.push_back({"folder cannot be created", (blocker / "settings").string(), (blocker / "settings").string()});
    cases.push_back({"folder without files of its own", "/proc", "/proc/registry.lock"});
    const fs::path folderFile = base / "file-is-folder";
    fs::create_directories(folderFile / "registry.txt");
    cases.push_back({"settings file is a folder", folderFile.string(), (folderFile / "registry.txt").string()});
    if (::geteuid() != 0) {
        const fs::path unreadable = base / "unreadable";
        fs::create_directories(unreadable);
        std::ofstream(unreadable / "registry.txt") << "key\n";
        ::chmod((unreadable / "registry.txt").c_str(), 0);
        cases.push_back({"settings file unreadable", unreadable.string(), (unreadable / "registry.txt").string()});
    }
    return cases;
}

// Holds the lock of the settings in `folder` (created when missing) as another program would.
class HeldSettingsLock {
public:
    explicit HeldSettingsLock(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        fd_ = ::open((folder / "registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~HeldSettingsLock() { Release(); }
    HeldSettingsLock(const HeldSettingsLock&) = delete;
    HeldSettingsLock& operator=(const HeldSettingsLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

}  // namespace vk::testsupport

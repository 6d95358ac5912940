#pragma once
// Runs the built velorand-cli in a private folder (temporary and configuration folder) and
// captures its exit code, standard output and standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace vk::clitest {

namespace fs = std::filesystem;

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        return folder_.Write(name, content);
    }
    std::string Read(const fs::path& path) const { return testsupport::ReadFile(path); }

    // Runs the program with `args`; standard error is a file, so no progress is drawn. `env`
    // ("NAME=value") adds to or replaces the variables the program gets. With `openFileLimit` the
    // program may open no more files than that (as after "ulimit -n").
    CliResult Run(const std::vector<std::string>& args, rlim_t openFileLimit) const {
        return Finish(Start(args, {}, openFileLimit));
    }
    CliResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                  rlim_t openFileLimit = 0) const {
        return Finish(Start(args, env, openFileLimit));
    }

    // Starts the program as Run does and returns its process id; Finish waits for it.
    pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                rlim_t openFileLimit = 0) const {
        const std::string program = VK_BINARY_DIR "/bin/velorand-cli";
        const fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
        std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + (dir / "run").string(),
                                           "VELORAND_CONFIG_DIR=" + (dir / "config").string(), "LANG=C.UTF-8"};
        for (const std::string& v : env) {
            const auto sameName = [&](const std::string& old) {
                return old.substr(0, old.find('=') + 1) == v.substr(0, v.find('=') + 1);
            };
            std::erase_if(variables, sameName);
            variables.push_back(v);
        }
        fs::create_directories(dir / "run");
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            if (openFileLimit > 0) {
                const rlimit limit{openFileLimit, openFileLimit};
                if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
            }
            // The program sees stop signals as a terminal would send them, whoever started the tests.
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (const std::string& v : variables) envp.push_back(const_cast<char*>(v.c_str()));
            envp.push_back(nullptr);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }

    // Waits for the program started by Start; a program ended by a signal has the exit code -1.
    CliResult Finish(pid_t pid) const {
        const fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
        CliResult result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = Read(outPath);
        result.err = Read(errPath);
        return result;
    }

    testsupport::TestFolder folder_{"vk_cli"};
    const fs::path dir = folder_.Path();
};

}  // namespace vk::clitest

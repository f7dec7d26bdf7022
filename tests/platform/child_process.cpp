/*
 * Starts a helper program in a forked child and tracks it by pid until it is reaped. Start clears
 * any earlier child, builds argv and envp before forking, then, in the child, arranges death with
 * the parent, silences stdout, hands over one descriptor as 3 and execs. Running and Stop both
 * reap through waitpid and reset pid_ to -1 once the child is gone, so a later Start or the
 * destructor finds nothing left. EnvironmentWith builds the environment list Start expects.
 */
#include "tests/platform/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tidewell::testing {

bool ChildProcess::Start(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                         int passFd) {
    // A child still held is stopped and reaped first, because pid_ can track only one process.
    Stop();
    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls.
    std::vector<char*> argv;
    // The pointers point into the caller's strings; the child gets its own copy of that memory at
    // fork, so they stay valid up to execve.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // Read before fork so the child can tell whether the parent it was meant to follow is still
    // the one it has.
    const pid_t parent = getpid();

    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // If the parent exits before this call, the death signal would never come; the getppid
        // check on the next line catches that case and ends the child.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        if (passFd >= 0) {
            // dup2 onto the same descriptor does nothing and would leave close-on-exec set, so
            // descriptor 3 is passed by clearing its flags instead; dup2 onto 3 clears the flag on
            // the copy.
            if (passFd == 3) {
                fcntl(3, F_SETFD, 0);
            } else {
                dup2(passFd, 3);
            }
        }
        // args[0] is both the path execve opens and the program's own argv[0]; exit code 127 tells
        // a failed exec apart from the program's own exits, and Start has already returned true by
        // then.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    pid_ = pid;
    return true;
}

bool ChildProcess::Running() {
    if (pid_ < 0) return false;
    int status;
    // A nonblocking wait that returns the pid has reaped the child, so pid_ is cleared; any other
    // result counts as still running.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::Stop(int signal) {
    if (pid_ < 0) return;
    kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status;
    // Polls every 5 ms; the loop ends as soon as waitpid returns anything but 0, and after two
    // seconds SIGKILL plus a blocking wait make sure the process is reaped.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> result;
    // The '=' in the prefix keeps similar names: with X=1 and XY=3 in the environment,
    // EnvironmentWith("X", "2") drops X=1, keeps XY=3 and appends X=2 at the end.
    const std::string prefix = name + "=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).compare(0, prefix.size(), prefix) != 0) result.push_back(*entry);
    }
    result.push_back(prefix + value);
    return result;
}

}  // namespace tidewell::testing

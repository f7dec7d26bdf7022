// A helper process a test starts and must not leave behind: it is killed when
// the object goes, and by the kernel if the test process dies first.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tidewell::testing {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs program (a path) with args and exactly the environment given.
    // `passFd`, when not -1, becomes the child's descriptor 3. The child's
    // standard output goes to /dev/null; its errors stay on ours.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               int passFd = -1);

    bool Running();

    // Sends `signal`, waits up to two seconds for the process to end, then
    // kills it outright; always reaps it. Does nothing when none is running.
    void Stop(int signal = 15);

private:
    pid_t pid_ = -1;
};

// This process's environment with `name` set to `value`.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value);

}  // namespace tidewell::testing

// SPDX-License-Identifier: MIT
//
// The program is run by execve() with the parameter as its only argument, so no shell ever sees
// the text, and no PATH search takes place. A double fork detaches it: the intermediate child
// forks the program and exits at once, we reap the intermediate, and the program is adopted by
// init (or the session's subreaper), which reaps it. So the calculator neither waits for the
// browser nor leaves a zombie, and touches no process-wide state such as SIGCHLD's disposition,
// which Qt's own process handling relies on.
#include "platform/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace halorin::platform {

namespace {

// After fork() in a program with threads only async-signal-safe calls are allowed until the
// exec, so everything below works on what the parent prepared and never returns: a child that
// returned, or left through exit(), would run the parent's destructors and atexit handlers and
// flush copies of its stdio buffers.
[[noreturn]] void runProgram(char *const argv[], char *const envp[], int devNull, int fdLimit)
{
    // A session of its own, so that the terminal's Ctrl+C or hang-up aimed at the calculator
    // does not also end the browser.
    ::setsid();

    // The browser must not compete with the calculator's terminal for input; output and
    // diagnostics still go where ours go.
    if (devNull == STDIN_FILENO)
        ::fcntl(STDIN_FILENO, F_SETFD, 0);
    else if (devNull >= 0)
        ::dup2(devNull, STDIN_FILENO);

    // Descriptors a library opened without close-on-exec would otherwise stay open in the
    // browser for its whole life, e.g. keeping a pipe of ours from ever reporting its end.
    if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < fdLimit; ++fd)
            ::close(fd);
    }

    // Ignored signals and the blocked mask survive exec; the browser starts from the defaults.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// Where closing descriptors one by one stops when close_range() is not available.
int descriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 65536;
    return int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

} // namespace

void startProgram(const std::string &path, const std::string &parameter)
{
    // execve() takes non-const pointers but changes nothing.
    std::vector<char *> argv {const_cast<char *>(path.c_str())};
    if (!parameter.empty())
        argv.push_back(const_cast<char *>(parameter.c_str()));
    argv.push_back(nullptr);
    char *const *const envp = environ;
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int fdLimit = descriptorLimit();

    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        if (::fork() == 0)
            runProgram(argv.data(), envp, devNull, fdLimit);
        ::_exit(0);
    }
    if (devNull >= 0)
        ::close(devNull);
    if (intermediate > 0) {
        while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) { }
    }
}

} // namespace halorin::platform

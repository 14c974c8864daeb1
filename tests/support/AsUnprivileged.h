// Runs a check in a child process that cannot override file permissions: as root (where chmod
// stops nothing) the child becomes the unprivileged user "nobody". The check returns "" when it
// passes, else what went wrong; the parent gets that text back.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vl::test {

inline constexpr uid_t kNobody = 65534;

// Gives `path` to the user the check runs as, so it can make files there.
inline void HandOver(const std::string& path) {
    if (::geteuid() == 0) (void)::chown(path.c_str(), kNobody, kNobody);
}

inline std::string AsUnprivileged(const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) result = "cannot drop root";
        else result = check();
        if (!result.empty()) (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the check crashed: " + out;
    return out;
}

}  // namespace vl::test

// Starts the real program: exit statuses and a byte-identical trace across separate processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

extern char** environ;

namespace vl {
namespace {

struct ProcessResult {
    // Stays -1 when the pipe or the spawn fails, and also when the program dies from a signal, so
    // a test that expects 0 or 2 fails in each of those cases.
    int status = -1;
    std::string out;
};

// The program's stdout; its stderr is discarded. Arguments go straight to exec, never through a shell.
ProcessResult Spawn(std::vector<std::string> args) {
    // The list is taken by value so that the program's path can go in front as argv[0];
    // posix_spawn takes that path as it is and does not search PATH.
    args.insert(args.begin(), VL_VAULTLINE_BINARY);
    std::vector<char*> argv;
    // These pointers refer to the characters inside args, so args must not change or go away
    // before posix_spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::array<int, 2> pipeFds{};
    if (::pipe(pipeFds.data()) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    ProcessResult result;
    char buffer[4096];
    // Reading goes on until end of file, which comes only when no write end is left open; that is
    // why the parent has closed its own. It also comes before waitpid, since a program with more
    // output than the pipe holds would block and never exit.
    for (ssize_t n = 0; (n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0;) result.out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    // With no child started, pid may still be 0, and waitpid(0) would wait for some other child in
    // the process group.
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(VaultlineProgram, TwoRunsPrintTheSameBytes) {
    const std::vector<std::string> args = {"--headless", "--scene", "Demo", "--frames", "45", "--seed", "3", "--quiet",
                                           "--trace", "Wanderer/Transform.position", "Spinner/Transform.eulerAngles",
                                           "Fountain/Fountain.spawned"};
    const ProcessResult a = Spawn(args);
    const ProcessResult b = Spawn(args);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    // One line per frame; without this count, two empty outputs would pass as equal.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 45);
    EXPECT_EQ(a.out, b.out);
}

// In order: an unknown scene, an unknown field to trace, a headless run with no frame count, an
// input file that does not exist and an unknown scene in a window.
TEST(VaultlineProgram, ExitsWithTwoAndNoTraceOnAMistake) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--headless", "--scene", "Nowhere", "--frames", "3"},
             {"--headless", "--scene", "Demo", "--frames", "3", "--trace", "Spinner/Spinner.nothing"},
             {"--headless", "--scene", "Demo"},
             // Windowed runs refuse these before a window opens.
             {"--input", "/nonexistent/flow.json"},
             {"--scene", "Nowhere"},
         }) {
        const ProcessResult r = Spawn(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace vl

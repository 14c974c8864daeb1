// Every fuzz target, built with clang in a scratch folder and run for a bounded time (scripts/fuzz runs
// them for longer).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace vl::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClang = "/usr/bin/clang++";

// Runs a program with its arguments (no shell) and its output into `log`; the exit status, or -1.
int RunProgram(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (FILE* out = std::freopen(log.c_str(), "a", stdout)) (void)out;
        dup2(fileno(stdout), fileno(stderr));
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Tail(const fs::path& log) {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

TEST(FuzzTargets, EveryReaderOfOutsideDataSurvivesABoundedFuzzRun) {
    if (!fs::exists(kClang)) GTEST_SKIP() << "no " << kClang << ": the libFuzzer targets need clang";
    // The build passes absolute source paths, so this file knows where the tree is.
    const char* env = std::getenv("VL_SOURCE_DIR");
    const fs::path source = env != nullptr ? fs::path(env) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    if (!fs::exists(source / "fuzz" / "CMakeLists.txt"))
        GTEST_SKIP() << "no fuzz/CMakeLists.txt below " << source << ": set VL_SOURCE_DIR to the source tree";
    test::TempFolder folder;
    folder.KeepIfTestFails();
    const fs::path scratch = folder.path();
    const fs::path log = scratch / "log.txt";
    // clang without its fuzzing runtime cannot build the targets at all: that is a missing tool, not a fault.
    const fs::path probe = scratch / "probe.cpp";
    std::ofstream(probe) << "#include <cstddef>\n#include <cstdint>\n"
                            "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n";
    if (RunProgram({kClang, "-fsanitize=fuzzer", probe.string(), "-o", (scratch / "probe").string()}, log) != 0) {
        GTEST_SKIP() << kClang << " has no libFuzzer runtime (Debian: libclang-rt-14-dev)";
    }
    ASSERT_EQ(RunProgram({"cmake", "-S", (source / "fuzz").string(), "-B", (scratch / "build").string(),
                          "-G", "Ninja", std::string("-DCMAKE_CXX_COMPILER=") + kClang},
                         log),
              0)
        << Tail(log);
    ASSERT_EQ(RunProgram({"cmake", "--build", (scratch / "build").string(), "-j2"}, log), 0) << Tail(log);
    for (const char* target : {"fuzz_layout", "fuzz_level", "fuzz_input", "fuzz_settings", "fuzz_template",
                               "fuzz_sharecode"}) {
        const fs::path corpus = scratch / (std::string(target) + "_corpus");
        fs::create_directories(corpus);
        // Ten seconds or a million inputs each, whichever ends first; a slow input is a hang.
        const int rc = RunProgram({(scratch / "build" / target).string(), "-max_total_time=10", "-runs=1000000",
                                   "-max_len=16384", "-timeout=10", "-rss_limit_mb=2048", corpus.string()},
                                  log);
        EXPECT_EQ(rc, 0) << target << "\n" << Tail(log);
    }
}

}  // namespace
}  // namespace vl::testing

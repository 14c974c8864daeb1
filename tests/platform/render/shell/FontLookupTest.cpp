// The interface font is found through fontconfig wherever the system keeps it, and a machine with
// no usable font falls back to the built-in one with a single warning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/shell/FontLookup.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

// The tests count this text in the captured log, so rewording the warning means changing it here
// too.
constexpr const char* kFallbackWarning =
    "RENDER: no scalable font found through fontconfig; interface text uses the built-in pixel font";

// A font configuration of its own that lists one folder, so a test decides which fonts exist.
class FontFolder {
public:
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one process, as in vl-fonts-4242-0 and vl-fonts-4242-1.
    FontFolder() {
        static int next = 0;
        root_ = fs::temp_directory_path() / ("vl-fonts-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        // Creates root_ along the way, which the configuration written next needs.
        fs::create_directories(fonts());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a lookup reads it. The cache folder sits under root_ and is removed with the rest.
        std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts().string()
                                << "</dir><cachedir>" << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
    }
    ~FontFolder() {
        std::error_code ec;
        // The error_code form reports a failed delete through ec instead of throwing out of a
        // destructor.
        fs::remove_all(root_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    FontFolder(const FontFolder&) = delete;
    FontFolder& operator=(const FontFolder&) = delete;

    [[nodiscard]] fs::path fonts() const { return root_ / "fonts"; }
    [[nodiscard]] std::string config() const { return (root_ / "fonts.conf").string(); }
    [[nodiscard]] const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

TEST(FontLookup, FindsTheInterfaceFamilyOnTheSystem) {
    const std::string file = FindFontFile(kInterfaceFontFamily);
    ASSERT_FALSE(file.empty()) << "fonts-dejavu-core is installed by scripts/setup";
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::path(file).filename(), "DejaVuSans.ttf");
}

TEST(FontLookup, FindsAFontWhereverTheConfigurationKeepsIt) {
    const std::string system = FindFontFile(kInterfaceFontFamily);
    ASSERT_FALSE(system.empty());
    FontFolder folder;
    // The new file name does not mention the family, so a search by file name would miss it.
    const fs::path copy = folder.fonts() / "Interface.ttf";
    fs::copy_file(system, copy);
    // Starts after the setup, so the count covers the lookup itself.
    LogCapture log;
    EXPECT_EQ(FindInterfaceFont(folder.config()), copy.string());
    EXPECT_EQ(log.Count(kFallbackWarning), 0);
}

TEST(FontLookup, NoUsableFontFallsBackWithOneWarning) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(const FontFolder&);
    };
    const Case cases[] = {
        {"an empty font folder", [](const FontFolder&) {}},
        {"a file named like a font that is not one",
         [](const FontFolder& f) { std::ofstream(f.fonts() / "Broken.ttf") << "not a font\x01\x02"; }},
        {"a configuration that is not XML",
         [](const FontFolder& f) { std::ofstream(f.config(), std::ios::trunc) << "<fontconfig><dir>\x1b[2J"; }},
        {"a configuration that does not exist", [](const FontFolder& f) { fs::remove(f.config()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's damage away from the next. It starts out
        // valid, and prepare then breaks it before the lookup.
        FontFolder folder;
        c.prepare(folder);
        LogCapture log;
        EXPECT_EQ(FindInterfaceFont(folder.config()), "");
        EXPECT_EQ(log.Count(kFallbackWarning), 1);
        // Counting the warning alone would let other messages pass; this holds the whole log to
        // one line.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace vl

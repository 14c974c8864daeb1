/*
 * Drives the options screen through repeated starts and button presses, and checks what ends up in
 * the preference store, in data.json, in the render resolution and in the bloom effect. Start()
 * rebuilds the scene from nothing, so whatever a second start shows must have come from the store,
 * the file or the settings record in memory. Most tests therefore start once to get the
 * first-start reset out of the way, change something, then start again and read the result.
 * RenderResolution, SaveGame and Application hold static state that a rebuilt scene does not
 * reset, so tests that touch it clear it themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "content/PlayerTemplate.h"
#include "flow/CamPrefs.h"
#include "flow/LevelFolders.h"
#include "flow/Options.h"
#include "flow/Settings.h"
#include "flow/StoredKeys.h"
#include "flow/UnsavedNotice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Files.h"
#include "platform/store/RawSql.h"
#include "platform/store/SaveNotice.h"

namespace vl::testing {
namespace {

// Start() may be called many times in one test; each call plays the part of launching the program
// again over the same stored data.
class GraphicsOptions : public SettingsTest {
protected:
    // The options screen: Options, a control-settings preview with one control, a camera.
    Options& Start(int version, bool demo, bool run = true) {
        // Clears the scene but neither the preferences nor the settings record in memory, so those
        // carry over from the previous start. References returned by an earlier Start() must not
        // be used after this.
        engine.scene().DestroyAll();
        Entity& root = engine.scene().CreateEntity("Options");
        // The root stays inactive until the fields are filled in, so the components wake up to a
        // fully wired screen.
        root.SetActive(false);
        Options& o = root.Add<Options>();
        o.Version = version;
        o.Demo = demo;
        // Two distinct texture names let a test read from a box whether it is ticked.
        o.Checked = "on";
        o.Unchecked = "off";
        for (Ref<RawImage>* box : {&o.Low, &o.Med, &o.High, &o.bloomyes, &o.bloomno})
            *box = &engine.scene().CreateEntity("box", &root.transform()).Add<RawImage>();
        o.TransparencyUISlider = &engine.scene().CreateEntity("slider", &root.transform()).Add<Slider>();
        Settings& s = engine.scene().CreateEntity("Settings", &root.transform()).Add<Settings>();
        s.Menu = true;
        // One control gives the layout strings something to describe; the first-start test needs
        // the default layout to be non-empty.
        s.UI = {&engine.scene().CreateEntity("Jump", &root.transform()).Add<RectTransform>()};
        engine.scene().CreateEntity("Camera").Add<Camera>();
        root.SetActive(true);
        // The start-up work has had a frame to run in before the caller reads preferences or
        // presses buttons.
        if (run) Run(1);
        return o;
    }
    // Returns the whole text of data.json, or an empty string when the file does not exist. A
    // before-and-after comparison needs a save first, or it would compare two empty strings.
    [[nodiscard]] std::string DataJson() const {
        std::ifstream in(folder / "data.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// An empty store counts as a version change, so the reset runs even here and the defaults are
// written after it. That order is why the layouts and sensitivities exist at the end while a key
// stored earlier in the same start is gone.
TEST_F(GraphicsOptions, FirstStartOfARegularBuildLeavesVersionLayoutsAndSensitivity) {
    LogCapture log;
    Start(4, false);
    EXPECT_TRUE(log.Contains("Options: stored settings version none, this build's 4; every stored preference is reset"));
    EXPECT_EQ(Prefs::GetInt(keys::CurrentVersion), 4);
    EXPECT_FALSE(Prefs::GetString(keys::DefaultHUD).empty());
    // The player's layout begins as a copy of the default one.
    EXPECT_EQ(Prefs::GetString(keys::HUDLayout), Prefs::GetString(keys::DefaultHUD));
    EXPECT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
    EXPECT_EQ(Prefs::GetFloat(keys::SensY), 3.0f);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 0);
    EXPECT_FALSE(Prefs::HasKey(keys::ResetCorridor));  // stored by step 2, wiped by step 3
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(std::filesystem::exists(folder / "data.json"));  // nothing changed, nothing written
    // The level folders exist and are stored.
    EXPECT_TRUE(std::filesystem::is_directory(Prefs::GetString(keys::CustomLevelFilePath)));
    EXPECT_TRUE(std::filesystem::is_directory(Prefs::GetString(keys::LevelEditorFilePath)));

    // Clearing the log leaves just the second start's lines to check. The version now matches, so
    // no reset follows and the key wiped last time survives.
    log.Clear();
    Start(4, false);
    EXPECT_FALSE(log.ContainsSubstring("settings version"));
    EXPECT_EQ(Prefs::GetInt(keys::ResetCorridor), 1);
}

// The build version is 2 in all three starts, so only the first one resets the store. The
// demonstration amounts therefore show from the second start on, and their removal by the regular
// build cannot be put down to a version reset.
TEST_F(GraphicsOptions, DemonstrationCurrenciesAreWipedOnTheFirstStartAndRemovedByARegularBuild) {
    Start(2, true);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 0);
    Start(2, true);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 100000);
    EXPECT_EQ(Prefs::GetInt(keys::Gold), 3000);
    Start(2, false);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 0);
    EXPECT_EQ(Prefs::GetInt(keys::Gold), 0);
    // The flag reads 1 here although the last start was a regular build.
    EXPECT_EQ(Prefs::GetInt(keys::Demo), 1);
}

TEST_F(GraphicsOptions, AVersionChangeDeletesEveryKeyButKeepsTheSettingsFile) {
    Options& o = Start(1, false);
    // Saving a choice creates data.json, so the comparison at the end has real content to work on.
    o.CheckLow();
    const std::string before = DataJson();
    Prefs::SetInt(keys::Money, 55);
    Prefs::SetString(keys::HUDLayout, "1;2;1;");
    // The folder key is wiped and then stored again with the default, so the check is for a
    // different value and not for a missing key.
    Prefs::SetString(keys::CustomLevelFilePath, "/somewhere/else");
    // A key outside the named constants shows that the reset is not limited to a list of known
    // keys.
    Prefs::SetString("Stray", "x");
    Start(2, false);
    EXPECT_FALSE(Prefs::HasKey("Stray"));
    EXPECT_EQ(Prefs::GetInt(keys::Money), 0);
    EXPECT_EQ(Prefs::GetInt(keys::CurrentVersion), 2);
    EXPECT_NE(Prefs::GetString(keys::HUDLayout), "1;2;1;");
    EXPECT_NE(Prefs::GetString(keys::CustomLevelFilePath), "/somewhere/else");
    EXPECT_EQ(DataJson(), before);
}

TEST_F(GraphicsOptions, EveryVersionResetNamesBothVersions) {
    Start(1, false);
    // Capturing begins after the first start, whose own reset line would name the stored version
    // as none.
    LogCapture log;
    Start(2, false);
    EXPECT_TRUE(log.Contains("Options: stored settings version 1, this build's 2; every stored preference is reset"));
    EXPECT_EQ(log.Count("Options: stored settings version 1, this build's 2; every stored preference is reset"), 1);
}

// Counts the lines that mention "version" in lower case, whatever their wording, so a differently
// phrased message is caught too. A line with the word twice still counts once.
int VersionLines(const LogCapture& log) {
    int lines = 0;
    for (const LogLine& line : log.Lines()) lines += line.text.find("version") != std::string::npos ? 1 : 0;
    return lines;
}

// Damage to the one version row must not cost the player everything else.
TEST_F(GraphicsOptions, AVersionNoBuildCouldHaveWrittenKeepsProgress) {
    // The database path is handed in because raw SQL goes around Prefs; the two cases that can be
    // made through Prefs ignore it.
    struct Case {
        const char* label;
        std::function<void(const std::string& db)> damage;
    };
    const Case cases[] = {
        {"beyond 32 bits",
         [](const std::string& db) {
             // This is 2 to the power of 40. Its low 32 bits are all zero, so a reader that cut it
             // down would take it for version 0 instead of noticing the damage.
             test::RawSql(db, "UPDATE prefs SET value = 1099511627776 WHERE key = 'CurrentVersion';");
         }},
        {"beyond 32 bits, negative",
         [](const std::string& db) {
             // This is minus 2 to the power of 40, minus 1. Cut down to 32 bits it would read as
             // -1.
             test::RawSql(db, "UPDATE prefs SET value = -1099511627777 WHERE key = 'CurrentVersion';");
         }},
        {"a float", [](const std::string&) { Prefs::SetFloat(keys::CurrentVersion, 3.0f); }},
        {"text", [](const std::string&) { Prefs::SetString(keys::CurrentVersion, "3"); }},
    };
    const std::string db = (folder / "prefs.db").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(3, false);
        Prefs::SetInt(keys::Money, 500);
        // The store is closed while the row is damaged with SQL, and closed again afterwards so
        // that the reopened store reads the row afresh.
        Prefs::Close();
        c.damage(db);
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(db));
        LogCapture log;
        Start(3, false);
        // The money is the witness: a reset would have brought it back to 0.
        EXPECT_EQ(Prefs::GetInt(keys::Money), 500);
        EXPECT_EQ(Prefs::GetInt(keys::CurrentVersion), 3);
        // The type is checked as well as the value, since the float and text cases begin with a
        // row of another type.
        EXPECT_EQ(Prefs::TypeOf(keys::CurrentVersion), PrefType::Int);
        EXPECT_FALSE(log.ContainsSubstring("every stored preference is reset"));
        // One line reports the damage. The start after it reports nothing, which shows that the
        // repaired version was stored and not just used for that run.
        EXPECT_EQ(VersionLines(log), 1);
        log.Clear();
        Start(3, false);
        EXPECT_EQ(VersionLines(log), 0) << "repaired for good";
    }
}

TEST_F(GraphicsOptions, ANonFiniteSensitivityIsResetLikeZero) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own case because it compares false with every number, so a plain test against
    // zero would let it through.
    for (const float stored : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
        SCOPED_TRACE(stored);
        // This start takes care of the version reset. Without it, on the first round, the reset
        // would restore 3 by wiping the store and the check of the stored value would prove
        // nothing.
        Start(1, false);
        Prefs::SetFloat(keys::SensX, stored);
        Prefs::SetFloat(keys::SensY, stored);
        Start(1, false);
        EXPECT_EQ(Prefs::GetFloat(keys::SensX), 3.0f);
        EXPECT_EQ(Prefs::GetFloat(keys::SensY), 3.0f);
    }
    // A small but finite non-zero value must not be mistaken for an unset one.
    Prefs::SetFloat(keys::SensX, 0.25f);
    Start(1, false);
    EXPECT_EQ(Prefs::GetFloat(keys::SensX), 0.25f) << "a usable value is the player's";
}

// Adds two sample levels to the options fixture, for the tests of folders and files that are set
// up at start.
class StartupMaintenance : public GraphicsOptions {
protected:
    StartupMaintenance() {
        // Installed in the constructor so that the samples are known before a test's first
        // Start().
        LevelFolders::SetSamples([] {
            return std::vector<LevelFolders::SampleFile>{{"A.clv", "sample a"}, {"B.clv", "sample b"}};
        });
    }
    // The sample source is static, so it is emptied here to keep these two files out of later
    // tests.
    ~StartupMaintenance() override { LevelFolders::SetSamples({}); }
    [[nodiscard]] std::filesystem::path Custom() const { return folder / LevelFolders::kCustomFolder; }
};

TEST_F(StartupMaintenance, SamplesAreWrittenIntoAnExistingEmptyFolderAndOnlyOnce) {
    // With the folder already there, its existence cannot be what tells the start that samples
    // were written before.
    std::filesystem::create_directories(Custom());
    Start(1, false);
    EXPECT_EQ(Files::ReadAll((Custom() / "A.clv").string()), "sample a");
    EXPECT_EQ(Files::ReadAll((Custom() / "B.clv").string()), "sample b");

    // One sample is deleted and the other edited, the two ways a player can change them; the next
    // start must respect both.
    std::filesystem::remove(Custom() / "A.clv");
    Files::WriteAtomic((Custom() / "B.clv").string(), "edited by the player");
    Start(1, false);
    EXPECT_FALSE(std::filesystem::exists(Custom() / "A.clv")) << "a sample the player deleted stays deleted";
    EXPECT_EQ(Files::ReadAll((Custom() / "B.clv").string()), "edited by the player");
}

TEST_F(StartupMaintenance, ASampleThatCouldNotBeWrittenIsWrittenAtALaterStart) {
    Start(1, false);
    std::filesystem::remove(Custom() / "B.clv");
    // As if the disk had been full for B at that start: B is not in the flag yet.
    Prefs::SetString(keys::SampleLevelsWritten, ",A.clv,");
    // A is removed as well, but the flag names it, so it counts as the player's deletion and stays
    // away while B comes back.
    std::filesystem::remove(Custom() / "A.clv");
    Start(1, false);
    EXPECT_TRUE(std::filesystem::exists(Custom() / "B.clv"));
    EXPECT_FALSE(std::filesystem::exists(Custom() / "A.clv"));
    // Each name in the flag has a comma on both sides, so adding B to ",A.clv," gives
    // ",A.clv,B.clv,".
    EXPECT_EQ(Prefs::GetString(keys::SampleLevelsWritten), ",A.clv,B.clv,");
}

TEST_F(StartupMaintenance, StoredLevelFoldersBecomeAbsoluteInsideTheDataFolder) {
    struct Case {
        const char* label;
        std::string stored;
        std::string expected;
    };
    // Of the two relative paths below, only this one exists under the data folder. The other one
    // resolves to the default custom folder.
    std::filesystem::create_directories(folder / "mine/levels");
    const std::string custom = Custom().string();
    const Case cases[] = {
        {"relative to the data folder", "mine/levels", (folder / "mine/levels").string()},
        {"an older build's default under a relative data folder", "dd/CustomLevels", custom},
        {"absolute", "/somewhere/levels", "/somewhere/levels"},
        {"empty stays empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Any version reset must be over before the path is stored, or the next start would wipe
        // it instead of converting it.
        Start(1, false);
        Prefs::SetString(keys::CustomLevelFilePath, c.stored);
        Start(1, false);
        EXPECT_EQ(Prefs::GetString(keys::CustomLevelFilePath), c.expected);
    }
    // A missing key gets the default folder, unlike an empty value, which is left empty.
    Prefs::DeleteKey(keys::LevelEditorFilePath);
    Start(1, false);
    EXPECT_EQ(Prefs::GetString(keys::LevelEditorFilePath), (folder / LevelFolders::kEditorFolder).string());
}

// No file or folder can be created below a root that is itself a file, so each attempt to store
// something fails.
TEST_F(StartupMaintenance, ADataFolderThatIsAFileGivesOneLineAndTheMenuNoticeOnce) {
    const std::string blocker = (folder / "blocked").string();
    Files::WriteAtomic(blocker, "x");
    DataFolder::SetRoot(blocker);
    // The open store belongs to the old folder; closing it keeps the start below from carrying on
    // with that database.
    Prefs::Close();
    LogCapture log;
    Options& o = Start(1, false);
    // Several saves in a row show that repeated failures do not add further warnings.
    o.CheckLow();
    o.CheckBloom();
    Prefs::SetInt(keys::Money, 5);
    EXPECT_EQ(Prefs::GetInt(keys::Money), 5) << "the run goes on from memory";
    int warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.level == LogLevel::Warn ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    // The file in the way must come through with its content intact.
    EXPECT_EQ(Files::ReadAll(blocker), "x");

    Text& first = engine.scene().CreateEntity("Notice").Add<Text>();
    first.entity().Add<UnsavedNotice>().label = &first;
    Run(2);
    EXPECT_EQ(first.text, UnsavedNotice::kMessage);
    // A second label, as on a later visit to the menu, stays empty because the notice has already
    // been given.
    Text& later = engine.scene().CreateEntity("Notice again").Add<Text>();
    later.entity().Add<UnsavedNotice>().label = &later;
    Run(2);
    EXPECT_EQ(later.text, "") << "told once per run";
}

TEST_F(StartupMaintenance, NoNoticeWhenEverythingIsSaved) {
    // The choice forces a real save, so the empty label means that saving worked and not that
    // nothing was tried.
    Start(1, false).CheckLow();
    Text& label = engine.scene().CreateEntity("Notice").Add<Text>();
    label.entity().Add<UnsavedNotice>().label = &label;
    Run(2);
    EXPECT_EQ(label.text, "");
}

// Low is half of each side, Med four fifths and High the full size: 2340 x 1080 at Med gives 1872
// x 864. For 1081 x 2341 the products are 864.8 and 1872.8, and the expected 864 and 1872 show
// that they are not rounded up.
TEST_F(GraphicsOptions, ResolutionStepsAreSharesOfTheWindowThatKeepItsAspect) {
    struct Case {
        int width, height;
        const char* step;
        RenderResolution::Size out;
    };
    // A fixed size from an earlier request must not outrank the step.
    const Case cases[] = {{2340, 1080, "Low", {1170, 540}}, {2340, 1080, "Med", {1872, 864}},
                          {2340, 1080, "High", {2340, 1080}}, {1280, 720, "Low", {640, 360}},
                          {1280, 720, "Med", {1024, 576}},   {1280, 720, "High", {1280, 720}},
                          {1080, 2340, "Low", {540, 1170}},  {1081, 2341, "Med", {864, 1872}},
                          {640, 360, "High", {640, 360}}};
    for (const Case& c : cases) {
        RenderResolution::Clear();
        RenderResolution::SetSize(320, 200);
        EXPECT_TRUE(Options::ApplyStep(c.step));
        EXPECT_EQ(RenderResolution::Resolve(c.width, c.height), c.out) << c.width << "x" << c.height << " " << c.step;
    }
    RenderResolution::Clear();
    // A known scale of one half is set first, so 1280 x 720 must still resolve to 640 x 360 after
    // each refused name. Names match exactly: case and a trailing space count.
    RenderResolution::SetScale(0.5f);
    for (const char* unknown : {"Ultra", "", "low", "Med "}) {
        EXPECT_FALSE(Options::ApplyStep(unknown)) << unknown;
        EXPECT_EQ(RenderResolution::Resolve(1280, 720), (RenderResolution::Size{640, 360})) << unknown;
    }
    RenderResolution::Clear();
}

TEST_F(GraphicsOptions, ChoosingAStepAppliesItAtOnceAndSavesIt) {
    // Set before the start, because the saved record is expected to carry this size as NativeWidth
    // and NativeHeight.
    Application::SetScreenSize(2340, 1080);
    Options& o = Start(1, false);
    EXPECT_FLOAT_EQ(RenderResolution::Scale(), 0.8f);  // the fresh record's "Med" applied on start
    EXPECT_EQ(o.Med->texture, "on");
    o.CheckLow();
    EXPECT_EQ(RenderResolution::Resolve(2340, 1080), (RenderResolution::Size{1170, 540}));
    // The window follows a resize; the step is a share of it, not a size.
    EXPECT_EQ(RenderResolution::Resolve(1280, 720), (RenderResolution::Size{640, 360}));
    EXPECT_EQ(o.Low->texture, "on");
    EXPECT_EQ(o.Med->texture, "off");
    EXPECT_EQ(o.High->texture, "off");
    // Comparing the whole text also fixes the order of the fields and the way numbers are written.
    EXPECT_EQ(DataJson(),
              R"({"ResolutionSetting":"Low","QualitySetting":"High","ImageEffects":"No","Transparency":1.0,)"
              R"("NativeWidth":2340,"NativeHeight":1080})");
    o.CheckHigh();
    EXPECT_EQ(RenderResolution::Resolve(2340, 1080), (RenderResolution::Size{2340, 1080}));
    // QualitySetting holds "High" as well, so the search includes the key that follows to be sure
    // the match is the resolution's value.
    EXPECT_NE(DataJson().find("\"High\",\"QualitySetting\""), std::string::npos);
    RenderResolution::Clear();
}

TEST_F(GraphicsOptions, BloomAndTransparencyAreSavedAtOnceAndShownOnTheNextStart) {
    Options& o = Start(1, false);
    o.CheckBloom();
    EXPECT_NE(DataJson().find("\"ImageEffects\":\"Yes\""), std::string::npos);
    EXPECT_EQ(o.bloomyes->texture, "on");
    EXPECT_EQ(o.bloomno->texture, "off");
    // The test plays both parts of a drag: it moves the value, then calls the handler. 0.25 is
    // exact in binary, so it can be compared without a tolerance after the trip through the file.
    o.TransparencyUISlider->value = 0.25f;
    o.Valuechange();
    EXPECT_NE(DataJson().find("\"Transparency\":0.25"), std::string::npos);
    o.Uncheckbloom();
    EXPECT_NE(DataJson().find("\"ImageEffects\":\"No\""), std::string::npos);
    // Bloom ends switched on, unlike the fresh record's "No", so the next start cannot pass by
    // showing the default.
    o.CheckBloom();

    // Dropping the record from memory forces the next start to read data.json.
    SaveGame::Forget();
    Options& again = Start(1, false);
    EXPECT_EQ(again.TransparencyUISlider->value, 0.25f);
    EXPECT_EQ(again.bloomyes->texture, "on");
    EXPECT_EQ(again.bloomno->texture, "off");
}

TEST_F(GraphicsOptions, StartButtonLoadsThePlaySceneOnce) {
    int loads = 0;
    // The registered builder only counts. Both presses come before the frame that performs the
    // load, and together they must lead to one.
    SceneManager::Register("Play", Options::kPlaySceneIndex, [&](Scene&) { ++loads; });
    Options& o = Start(1, false);
    o.StartGame();
    o.StartGame();
    Run(1);
    EXPECT_EQ(loads, 1);
}

TEST_F(GraphicsOptions, LinkButtonsOpenTheirAddresses) {
    std::vector<std::string> opened;
    // The opener records addresses instead of opening them. It refers to a local vector, so it has
    // to be removed before the test returns.
    Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Options& o = Start(1, false);
    o.ChannelLink = "https://example.org/a";
    o.ChatLink = "https://example.org/b";
    o.YoutubeLink();
    o.DiscordLink();
    LogCapture log;
    o.TwitterLink();  // no address set: reported, nothing opened
    Application::SetURLOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A "Yes" or "No" in the key wins over the settings record, and an empty key falls back to the
// record.
TEST_F(GraphicsOptions, CameraPreferencesFollowTheirKeysAndOtherwiseTheBloomChoice) {
    struct Case {
        const char* bloomKey;
        const char* imageEffects;
        bool enabled;
    };
    const Case cases[] = {{"Yes", "No", true}, {"No", "Yes", false}, {"", "Yes", true}, {"", "No", false},
                          {"maybe", "Yes", true}};  // an unknown answer leaves the scene's setting
    for (const Case& c : cases) {
        engine.scene().DestroyAll();
        Prefs::SetString(keys::Bloom, c.bloomKey);
        SaveGame::Instance().ImageEffects = c.imageEffects;
        Entity& e = engine.scene().CreateEntity("Cam");
        Camera& cam = e.Add<Camera>();
        e.Add<Bloom>();
        e.Add<CamPrefs>();
        // Stored after CamPrefs was added, so it has to read them when the frame runs. 2000 by
        // 1000 gives the aspect of 2, and "Med" turns 1280 x 720 into 1024 x 576.
        Prefs::SetFloat(keys::NativeWidth, 2000.0f);
        Prefs::SetFloat(keys::NativeHeight, 1000.0f);
        Prefs::SetString(keys::ResolutionSetting, "Med");
        Run(1);
        EXPECT_EQ(e.Get<Bloom>()->enabled(), c.enabled) << c.bloomKey << c.imageEffects;
        EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
        EXPECT_EQ(RenderResolution::Resolve(1280, 720), (RenderResolution::Size{1024, 576}));
    }
    RenderResolution::Clear();
}

TEST_F(GraphicsOptions, ThePlayersCameraTakesTheBloomChoice) {
    content::RegisterPlayerTemplate(engine);
    for (const char* choice : {"Yes", "No"}) {
        engine.scene().DestroyAll();
        SaveGame::Instance().ImageEffects = choice;
        Entity* player = Spawn("Player");
        ASSERT_NE(player, nullptr);
        Run(1);
        // The effect must be present for "No" too, merely disabled, so a missing component fails
        // the test instead of passing as switched off.
        const Bloom* bloom = player->GetInChildren<Bloom>(true);
        ASSERT_NE(bloom, nullptr);
        EXPECT_EQ(bloom->enabled(), std::string(choice) == "Yes") << choice;
    }
}

}  // namespace
}  // namespace vl::testing

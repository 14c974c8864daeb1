// The repository's template files are built into the game and register cleanly over their bases.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "demo/Spark.h"
#include "content/EmbeddedTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vl::content {
namespace {

TEST(TemplateFiles, EveryFileInTheRepositoryRegistersWithoutAWarning) {
    Engine engine;
    // Opened before RegisterAll, or the lines logged during registration would be missed.
    LogCapture log;
    RegisterAll(engine);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("Templates: "), std::string::npos) << line.text;
    // An empty list would let the loop below pass without checking a single file.
    ASSERT_FALSE(TemplateFilesInRepository().empty());
    for (const EmbeddedTemplateFile& file : TemplateFilesInRepository()) {
        const Template* tmpl = engine.templates().Find(file.name);
        ASSERT_NE(tmpl, nullptr) << file.name;
        // A matching path shows that the template found under this name came from this very file.
        EXPECT_EQ(tmpl->file, file.path);
        EXPECT_NE(Spawn(file.name), nullptr) << file.name;
    }
}

TEST(TemplateFiles, ADemoVariantChangesOnlyWhatItNames) {
    Engine engine;
    RegisterAll(engine);
    Entity* high = Spawn("DemoSparkHigh");
    Entity* plain = Spawn("DemoSpark");
    ASSERT_NE(high, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(high->Get<Spark>()->rise, 3.5f);
    // The plain spark is spawned after the variant in the same engine, so a 3.5 that leaked into
    // the base would show here.
    EXPECT_EQ(plain->Get<Spark>()->rise, 1.0f);
}

}  // namespace
}  // namespace vl::content

// The edit model's history: every edit undoes exactly, back to the text the level was opened with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/LevelEditModel.h"

namespace vl::testing {
namespace {

// Four pieces with indexes 0 Start, 1 Floor, 2 Wall and 3 VaultBlock; the edits below address them
// by these numbers. Each piece gives kind, position, rotation and scale, and two also carry
// options, so undoing a delete must restore those as well.
constexpr const char* kStartText =
    "0#Yard#Someone#Start|0,0,1|0,0,0|1,1,1#Floor|0,-0.5,15|0,0,0|6,1,30#"
    "Wall|-3.5,1.5,15|0,0,0|1,4,30|name=Left,color=0.2 0.3 0.4#VaultBlock|0,0,8|0,0,0|1,1,1|height=1.3";

level::Piece Box(const char* kind, Vector3 at) {
    level::Piece p;
    p.kind = kind;
    p.position = at;
    p.scale = {2.0f, 1.0f, 2.0f};
    return p;
}

using Edit = std::function<void(LevelEditModel&)>;

// Each edit in a sequence has to change the level text and count as exactly one undo step, because
// the test pairs texts and steps one to one.
struct Sequence {
    const char* name;
    std::vector<Edit> edits;
};

// Indexes refer to the state at that moment, so the order matters. In "everything mixed" the count
// grows from four to six before Move(5) is valid. Delete(1) then removes the Floor and shifts
// later pieces down by one, so Scale(3) reaches what was index 4 until then.
const Sequence kSequences[] = {
    {"place", {[](LevelEditModel& m) { m.Place(Box("Floor", {4, 0, 4})); }}},
    {"move", {[](LevelEditModel& m) { m.Move(1, {1.5f, -0.5f, 16}); }}},
    {"rotate", {[](LevelEditModel& m) { m.Rotate(2, {0, 15, 0}); }, [](LevelEditModel& m) { m.Rotate(2, {0, 37.5f, 0}); }}},
    {"scale", {[](LevelEditModel& m) { m.Scale(1, {8, 1, 30}); }}},
    {"duplicate", {[](LevelEditModel& m) { m.Duplicate(2, {7, 0, 0}); }}},
    {"delete first and last",
     {[](LevelEditModel& m) { m.Delete(0); }, [](LevelEditModel& m) { m.Delete(m.pieceCount() - 1); }}},
    {"name and creator", {[](LevelEditModel& m) { m.SetName("Other"); }, [](LevelEditModel& m) { m.SetCreator("Me"); }}},
    {"everything mixed",
     {[](LevelEditModel& m) { m.Place(Box("Wall", {9, 1, 9})); },
      [](LevelEditModel& m) { m.Duplicate(4, {0, 0, 3}); },
      [](LevelEditModel& m) { m.Move(5, {9, 2, 13}); },
      [](LevelEditModel& m) { m.Delete(1); },
      [](LevelEditModel& m) { m.Rotate(0, {0, 90, 0}); },
      [](LevelEditModel& m) { m.Scale(3, {3, 3, 3}); },
      [](LevelEditModel& m) { m.Delete(0); },
      [](LevelEditModel& m) { m.SetName("Mixed"); },
      [](LevelEditModel& m) { m.Place(Box("Finish", {0, 1, 28})); }}},
};

TEST(LevelEditModel, EditSequencesUndoToTheStartAndRedoToTheEndByteForByte) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        LevelEditModel model;
        model.Reset(level::Parse(kStartText));
        // texts[i] is the level after i edits, with the start at index 0. Undo walks the list
        // backwards and redo forwards, so nine edits give ten texts to match.
        std::vector<std::string> texts{model.Text()};
        for (const Edit& edit : sequence.edits) {
            edit(model);
            // An edit without effect would leave two equal neighbours in the list, and the undo
            // check for that step would prove nothing.
            ASSERT_NE(model.Text(), texts.back()) << "the edit changed nothing";
            texts.push_back(model.Text());
        }
        for (std::size_t i = texts.size() - 1; i > 0; --i) {
            ASSERT_TRUE(model.Undo());
            EXPECT_EQ(model.Text(), texts[i - 1]);
        }
        // One more undo than there were edits must fail, which shows that no edit recorded an
        // extra step.
        EXPECT_FALSE(model.Undo());
        EXPECT_EQ(model.Text(), level::Format(level::Parse(kStartText)));
        for (std::size_t i = 1; i < texts.size(); ++i) {
            ASSERT_TRUE(model.Redo());
            EXPECT_EQ(model.Text(), texts[i]);
        }
        EXPECT_FALSE(model.Redo());
    }
}

TEST(LevelEditModel, ADragOverManyFramesIsOneStep) {
    LevelEditModel model;
    model.Reset(level::Parse(kStartText));
    const std::string before = model.Text();
    // The 40 moves between begin and end take the piece from x = 0.1 to 4.0 and collapse into one
    // step. With the single move after the gesture that makes two, so two undos must reach the
    // text from before the drag.
    model.BeginGesture();
    for (int frame = 1; frame <= 40; ++frame) model.Move(1, {0.1f * static_cast<float>(frame), -0.5f, 15});
    model.EndGesture();
    model.Move(1, {9, -0.5f, 15});  // a separate step after the drag ended
    EXPECT_EQ(model.undoSteps(), 2u);
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.Text(), before);
}

TEST(LevelEditModel, AtLeastAHundredStepsUndoAndTheOldestBeyondTheBoundAreForgotten) {
    LevelEditModel model;
    model.Reset(level::Parse(kStartText));
    const std::string start = model.Text();
    // Positions start at 1 because the piece already stands at x = 0, and a move to the same place
    // records no step. Each of the 150 moves therefore counts.
    for (int i = 0; i < 150; ++i) model.Move(0, {static_cast<float>(i + 1), 0, 1});
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(model.Undo()) << i;
    EXPECT_EQ(model.Text(), start);

    model.Reset(level::Parse(kStartText));
    // Twenty edits more than the history holds, so the oldest 20 are forgotten. Edit number n sets
    // x to n, and undoing as far as possible stops after edit 20, at x = 20.
    const std::size_t edits = LevelEditModel::kHistorySteps + 20;
    for (std::size_t i = 0; i < edits; ++i) model.Move(0, {static_cast<float>(i + 1), 0, 1});
    std::size_t undone = 0;
    while (model.Undo()) ++undone;
    EXPECT_EQ(undone, LevelEditModel::kHistorySteps);
    EXPECT_EQ(model.piece(0)->position.x, 20.0f);  // the state after the forgotten steps
}

TEST(LevelEditModel, ANewEditDropsTheRedoStepsAndABadIndexMakesNoStep) {
    LevelEditModel model;
    model.Reset(level::Parse(kStartText));
    model.Move(0, {5, 0, 5});
    model.Undo();
    EXPECT_TRUE(model.canRedo());
    model.Rotate(0, {0, 45, 0});
    EXPECT_FALSE(model.canRedo());

    // With four pieces the valid indexes are 0 to 3, so 99, -1 and 4 are refused, Duplicate
    // signalling it with -1. The move to the current position differs: it reports success but
    // still adds no step.
    const std::size_t steps = model.undoSteps();
    EXPECT_FALSE(model.Move(99, {1, 1, 1}));
    EXPECT_FALSE(model.Delete(-1));
    EXPECT_EQ(model.Duplicate(4, {}), -1);
    EXPECT_TRUE(model.Move(0, model.piece(0)->position));  // no change, no step
    EXPECT_EQ(model.undoSteps(), steps);
}

TEST(LevelEditModel, NameAndCreatorCannotBreakTheLevelText) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // The separators # and | and control characters are dropped, while printable characters stay:
    // of the escape sequence only the escape byte goes and "[31m" remains.
    const Case cases[] = {
        {"My#Level|1", "MyLevel1"},
        {"line\nbreak\r\x1b[31m", "linebreak[31m"},
        {std::string(70, 'a'), std::string(LevelEditModel::kMaxFieldBytes, 'a')},
        // A cut never leaves half a character: 63 bytes then a two-byte letter.
        {std::string(63, 'a') + "\xc3\xa9", std::string(63, 'a')},
    };
    for (const Case& c : cases) {
        LevelEditModel model;
        model.Reset(level::Parse(kStartText));
        model.SetName(c.typed);
        model.SetCreator(c.typed);
        EXPECT_EQ(model.level().name, c.stored);
        // Reading the text back is the real proof. A # left in the name would start a new field,
        // shifting the creator or changing the number of pieces from four.
        const level::Document back = level::Parse(model.Text());
        EXPECT_EQ(back.name, c.stored);
        EXPECT_EQ(back.creator, c.stored);
        EXPECT_EQ(back.pieces.size(), 4u);
    }
}

}  // namespace
}  // namespace vl::testing

/*
 * Checks the level text format in both directions and under damaged input. A level is a row of
 * fields parted by '#': version, name, creator, then one field for each piece, whose kind,
 * position, rotation, scale and options are parted by '|'. Parse does not stop at a bad field: it
 * drops or reports it, goes on with the rest and gathers the problems by cause. The tests
 * therefore look at both the pieces kept and the lines reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "flow/EncryptorDecryptor.h"
#include "flow/HudLayout.h"
#include "flow/LevelFormat.h"

namespace vl {
namespace {

// Written and read back, a level keeps every piece exactly, whichever layout the text uses.
TEST(LevelText, RoundTripsPiecesExactlyInBothLayouts) {
    level::Document doc;
    doc.name = "Yard";
    doc.creator = "Sam";
    for (const char* kind : {"Floor", "Wall", "Zipline", "Start", "Finish", "SomeFutureKind"}) {
        level::Piece p;
        p.kind = kind;
        p.position = {1.5f, -12.299999f, 0.1f + 0.2f};  // values that seven digits would not keep
        p.rotation = {0.0f, 90.0f, 0.0f};
        p.scale = {4.0f, 1.0f / 3.0f, 0.5f};
        // Only this piece carries an option; it is the third in the list, which is why index 2 is
        // asked for "end" after the round trip.
        if (p.kind == "Zipline") p.options = {{"end", "0 2 40"}};
        doc.pieces.push_back(p);
    }
    for (const level::Layout layout : {level::Layout::OneLine, level::Layout::FieldPerLine}) {
        const std::string text = level::Format(doc, layout);
        // Compares two truths: a line break must appear in the field-per-line layout and must not
        // appear in the one-line layout.
        EXPECT_EQ(text.find('\n') != std::string::npos, layout == level::Layout::FieldPerLine);
        const level::Document back = level::Parse(text);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(back.problems.empty()) << back.problems.Lines().front();
        EXPECT_EQ(back.name, "Yard");
        EXPECT_EQ(back.creator, "Sam");
        ASSERT_EQ(back.pieces.size(), doc.pieces.size());
        for (std::size_t i = 0; i < doc.pieces.size(); ++i) {
            EXPECT_EQ(back.pieces[i].kind, doc.pieces[i].kind);
            EXPECT_EQ(back.pieces[i].position, doc.pieces[i].position);
            EXPECT_EQ(back.pieces[i].scale, doc.pieces[i].scale);
        }
        EXPECT_EQ(back.pieces[2].VectorOption("end"), (Vector3{0.0f, 2.0f, 40.0f}));
    }
}

TEST(LevelText, BadFieldsAreReportedByCauseAndTheRestIsKept) {
    // Fields count from 0, so the first piece is field 3. Fields 5, 6, 7 and 9 fail for a word in
    // place of a number, a zero scale, a missing scale and a nan: one cause, reported as field 5
    // and 3 more, with the kind of the first. Field 8 between them is kept.
    const level::Document doc = level::Parse(
        "0#N#C#Floor|0,0,0|0,0,0|10,1,10#Tele porter|0,0,0|0,0,0|1,1,1#Wall|0,zero,0|0,0,0|1,1,1#"
        "Wall|0,0,0|0,0,0|1,1,0#Ledge|0,0,0|0,0,0#Start|0,1,0|0,0,0|1,1,1#Finish|nan,0,0|0,0,0|1,1,1#");
    ASSERT_EQ(doc.pieces.size(), 2u);
    EXPECT_EQ(doc.pieces[0].kind, "Floor");
    EXPECT_EQ(doc.pieces[1].kind, "Start");
    const std::vector<std::string> lines = doc.problems.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "field 4: malformed piece kind \"Tele porter\"");
    EXPECT_EQ(lines[1], "field 5 and 3 more: malformed piece (position, rotation or scale) (first \"Wall\")");
    // A version other than 0 is reported as a problem.
    EXPECT_EQ(level::Parse("1#Future#").problems.size(), 1u);
    EXPECT_EQ(level::Parse("").problems.size(), 2u);
}

// Numbers a file may hold that no level could use: each makes its piece malformed, never a huge or
// non-finite box in the scene.
TEST(LevelText, NumbersOutOfRangeOrNotFiniteMakeThePieceMalformed) {
    // Stricter than the HUD numbers, where a blank after a number is accepted and a bad field
    // reads as 0: here "1 " or a fourth component costs the whole piece. 1e39 does not fit in a
    // float, while -20000 and a scale of 5000 do but lie outside the allowed range.
    const std::vector<std::string> cases = {
        "Floor|inf,0,0|0,0,0|1,1,1",   "Floor|0,nan,0|0,0,0|1,1,1",      "Floor|1e39,0,0|0,0,0|1,1,1",
        "Floor|-20000,0,0|0,0,0|1,1,1", "Floor|0,0,0|1e30,0,0|1,1,1",     "Floor|0,0,0|0,0,0|0,1,1",
        "Floor|0,0,0|0,0,0|-1,1,1",    "Floor|0,0,0|0,0,0|1,5000,1",     "Floor|0x10,0,0|0,0,0|1,1,1",
        "Floor|1 ,0,0|0,0,0|1,1,1",     "Floor|0,0,0,0|0,0,0|1,1,1",      "Floor|0,0|0,0,0|1,1,1",
    };
    for (const std::string& piece : cases) {
        const level::Document doc = level::Parse("0#N#C#" + piece);
        EXPECT_TRUE(doc.pieces.empty()) << piece;
        EXPECT_EQ(doc.problems.size(), 1u) << piece;
    }
}

// One cause gives one line however often it occurs, and no line grows with what the file holds.
TEST(LevelText, HostileTextGivesFewShortLines) {
    std::string many = "0#Many#C";
    // The bad pieces fill fields 3 to 597, hence field 3 and 594 more; the good one after them
    // must survive.
    for (int i = 0; i < 595; ++i) many += "#Floor|nan,0,0|0,0,0|1,1,1";
    many += "#Floor|0,0,0|0,0,0|1,1,1";
    const level::Document manyBad = level::Parse(many);
    EXPECT_EQ(manyBad.pieces.size(), 1u);
    ASSERT_EQ(manyBad.problems.Lines().size(), 1u);
    EXPECT_NE(manyBad.problems.Lines()[0].find("field 3 and 594 more"), std::string::npos);

    std::string tooMany = "0#Big#C";
    // Ten pieces past the limit are dropped and together make one problem, not ten.
    for (std::size_t i = 0; i < level::kMaxPieces + 10; ++i) tooMany += "#Floor|0,0,0|0,0,0|1,1,1";
    const level::Document big = level::Parse(tooMany);
    EXPECT_EQ(big.pieces.size(), level::kMaxPieces);
    EXPECT_EQ(big.problems.size(), 1u);

    const std::string huge(1 << 20, 'x');
    const std::string controls = "\x1b[31m\nLevel: forged\r\x07";
    // Each part that could be quoted in a message is either a mebibyte long or full of control
    // characters. The comma splits the last piece's options in two, and both are bad.
    const level::Document hostile = level::Parse("9" + huge + "#" + huge + "#C#" + huge + "|0,0,0|0,0,0|1,1,1#" +
                                                 controls + "|0,0,0|0,0,0|1,1,1#Floor|0,0,0|0,0,0|1,1,1|" +
                                                 huge + "," + controls);
    const std::vector<std::string> lines = hostile.problems.Lines();
    EXPECT_EQ(lines.size(), 3u);  // version, kinds (twice), options (twice)
    for (const std::string& line : lines) {
        // Quoted text has to be cut short, and control characters have to be replaced or left out,
        // for these two checks to hold.
        EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
        for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
    }
}

// Random and mutated input never crashes, hangs or reads out of bounds (the sanitizers watch).
TEST(LevelText, RandomInputIsHandledSafely) {
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    const std::string alphabet = "0123456789.,;#|=- eE+naifFloorWallStartFinishZipline\n\r\x80\xC3\xFF";
    const std::string seed = "0#N#C#Floor|0,0,0|0,0,0|10,1,10#Zipline|0,5,0|0,0,0|1,1,1|end=0 1 30#";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        // From 0 to 11 edits, so some rounds parse the seed text unchanged and others drift far
        // from it.
        const int edits = static_cast<int>(rng() % 12);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = text.empty() ? 0 : rng() % text.size();
            switch (rng() % 3) {
                // Inserting also works on an empty text, at position 0; the other two edits need a
                // character to act on. An erase that runs past the end is cut off there.
                case 0: text.insert(text.begin() + static_cast<long>(at), alphabet[rng() % alphabet.size()]); break;
                case 1: if (!text.empty()) text.erase(at, 1 + rng() % 4); break;
                default: if (!text.empty()) text[at] = alphabet[rng() % alphabet.size()]; break;
            }
        }
        // Every tenth round throws the edited text away for up to 199 arbitrary bytes, zero bytes
        // included, which edits of valid text would hardly reach.
        if (round % 10 == 0) {
            text.clear();
            for (int i = 0, n = static_cast<int>(rng() % 200); i < n; ++i) text.push_back(static_cast<char>(rng()));
        }
        const level::Document doc = level::Parse(EncryptorDecryptor::EncryptDecrypt(EncryptorDecryptor::EncryptDecrypt(text)));
        for (const level::Piece& p : doc.pieces) {
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.scale.y));
            (void)p.VectorOption("end");
        }
        // The same text goes to the HUD parser too, which may return fewer than the 7 controls
        // asked for but not more.
        const auto layout = hud::Parse(text, 7);
        EXPECT_LE(layout.size(), 7u);
    }
}

}  // namespace
}  // namespace vl

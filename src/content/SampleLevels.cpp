#include "content/SampleLevels.h"

#include "flow/EncryptorDecryptor.h"
#include "flow/LevelFolders.h"
#include "platform/store/Files.h"

namespace vl::content {

namespace {

using level::PieceKind;

level::Piece P(PieceKind kind, Vector3 position, Vector3 scale, Vector3 rotation = {},
               std::vector<std::pair<std::string, std::string>> options = {}) {
    level::Piece p;
    p.kind = kind;
    p.position = position;
    p.scale = scale;
    p.rotation = rotation;
    p.options = std::move(options);
    return p;
}

// The free-running course: run-up, wall runs over two pits, a low bar to slide under, a slide ramp.
level::Document Course() {
    level::Document d;
    d.name = "Course";
    d.creator = "Vaultline";
    d.pieces = {
        P(PieceKind::Start, {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Floor, {0.0f, -0.5f, 20.0f}, {8.0f, 1.0f, 40.0f}),
        P(PieceKind::Floor, {0.0f, -2.0f, 46.0f}, {8.0f, 1.0f, 12.0f}),
        P(PieceKind::Wall, {-4.5f, 1.5f, 46.0f}, {1.0f, 5.0f, 28.0f}),
        P(PieceKind::Floor, {0.0f, -0.75f, 51.0f}, {8.0f, 0.2f, 4.0f}, {-22.0f, 0.0f, 0.0f}),
        P(PieceKind::Floor, {0.0f, -0.5f, 62.0f}, {8.0f, 1.0f, 20.0f}),
        P(PieceKind::Floor, {0.0f, -2.0f, 78.0f}, {8.0f, 1.0f, 12.0f}),
        P(PieceKind::Wall, {4.5f, 1.5f, 78.0f}, {1.0f, 5.0f, 28.0f}),
        P(PieceKind::Floor, {0.0f, -0.75f, 83.0f}, {8.0f, 0.2f, 4.0f}, {-22.0f, 0.0f, 0.0f}),
        P(PieceKind::Floor, {0.0f, -0.5f, 99.0f}, {8.0f, 1.0f, 30.0f}),
        P(PieceKind::Wall, {0.0f, 1.15f, 100.0f}, {8.0f, 0.3f, 3.0f}),
        P(PieceKind::Floor, {0.0f, -2.0f, 122.0f}, {8.0f, 0.5f, 17.0f}, {10.0f, 0.0f, 0.0f}),
        P(PieceKind::Floor, {0.0f, -4.0f, 145.0f}, {8.0f, 1.0f, 30.0f}),
        P(PieceKind::Wall, {0.0f, -1.0f, 160.5f}, {8.0f, 6.0f, 1.0f}),
        P(PieceKind::Finish, {0.0f, -2.5f, 155.0f}, {8.0f, 3.0f, 4.0f}),
    };
    return d;
}

// A short straight run: the smallest level that can be finished.
level::Document Sprint() {
    level::Document d;
    d.name = "Sprint";
    d.creator = "Vaultline";
    d.pieces = {
        P(PieceKind::Start, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Floor, {0.0f, -0.5f, 15.0f}, {6.0f, 1.0f, 30.0f}),
        P(PieceKind::Wall, {-3.5f, 1.5f, 15.0f}, {1.0f, 4.0f, 30.0f}),
        P(PieceKind::Wall, {3.5f, 1.5f, 15.0f}, {1.0f, 4.0f, 30.0f}),
        P(PieceKind::Finish, {0.0f, 1.0f, 12.0f}, {6.0f, 3.0f, 3.0f}),
    };
    return d;
}

// The traversal pieces in a row: vaults, a ledge, a ladder, a jump pad, bars and a zipline.
level::Document Yard() {
    level::Document d;
    d.name = "Yard";
    d.creator = "Vaultline";
    d.pieces = {
        P(PieceKind::Start, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Floor, {0.0f, -0.5f, 60.0f}, {10.0f, 1.0f, 120.0f}),
        P(PieceKind::VaultBlock, {0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, {}, {{"height", "0.8"}}),
        P(PieceKind::VaultBlock, {0.0f, 0.0f, 18.0f}, {1.0f, 1.0f, 1.0f}, {}, {{"height", "1.3"}}),
        P(PieceKind::Ledge, {0.0f, 0.0f, 26.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Ladder, {3.0f, 0.0f, 34.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::JumpPad, {0.0f, 0.0f, 42.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Bar, {0.0f, 0.0f, 52.0f}, {1.0f, 1.0f, 1.0f}, {}, {{"type", "monkey"}}),
        P(PieceKind::Bar, {-4.0f, 0.0f, 64.0f}, {1.0f, 1.0f, 1.0f}, {}, {{"type", "side"}}),
        P(PieceKind::Zipline, {0.0f, 4.0f, 72.0f}, {1.0f, 1.0f, 1.0f}),
        P(PieceKind::Finish, {0.0f, 1.0f, 115.0f}, {10.0f, 3.0f, 4.0f}),
    };
    return d;
}

}  // namespace

std::vector<level::Document> SampleLevels() { return {Sprint(), Course(), Yard()}; }

void WriteSampleLevels(const std::string& folder) {
    for (const level::Document& d : SampleLevels()) {
        const std::string text = "Vaultline level\n" + EncryptorDecryptor::EncryptDecrypt(level::Format(d)) + "\n";
        Files::WriteAtomic(Files::Join(folder, d.name + ".clv"), text);
    }
}

void RegisterSampleLevels() { LevelFolders::SetSampleWriter(WriteSampleLevels); }

}  // namespace vl::content

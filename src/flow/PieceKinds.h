// The one table from a level's piece kinds to the templates that build them: a new kind (a pickup, an
// enemy spawn point, a building block) is a template and one registration here, never a reader change.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flow/LevelFormat.h"

namespace vl {
class Entity;
}

namespace vl::level {

// What a piece means to the level as a whole, beyond the copy it spawns.
enum class PieceRole {
    Solid,       // something to stand on or use; a level needs at least one
    Start,       // where the player template is spawned (the first one counts)
    Finish,      // the run ends in it
    KillVolume,  // falling into it ends the life
};

struct PieceKind {
    std::string templateName{};  // spawned at the piece's position and rotation
    PieceRole role = PieceRole::Solid;
    bool scaled = false;  // the piece's scale becomes the copy's scale (boxes, volumes)
    // Optional: another template chosen from the piece's options (a vault's height, a bar's type).
    std::function<std::string(const Piece&)> choose{};
    // Optional: shapes the spawned copy from the piece's options (a ladder's height).
    std::function<void(Entity&, const Piece&)> shape{};
    bool inPalette = true;  // offered in the editor; tools for review pictures are not

    [[nodiscard]] std::string TemplateFor(const Piece& piece) const {
        return choose ? choose(piece) : templateName;
    }
};

class PieceKinds {
public:
    // A later registration of the same kind replaces the earlier one.
    static void Register(std::string kind, PieceKind definition);
    [[nodiscard]] static const PieceKind* Find(std::string_view kind);
    // The kinds the editor offers.
    [[nodiscard]] static std::vector<std::string> Names();

private:
    static std::map<std::string, PieceKind, std::less<>>& Table();
};

}  // namespace vl::level

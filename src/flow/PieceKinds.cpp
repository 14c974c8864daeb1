/*
 * Keeps the piece kinds in one map that registrations fill and lookups read.
 */
#include "flow/PieceKinds.h"

namespace vl::level {

std::map<std::string, PieceKind, std::less<>>& PieceKinds::Table() {
    // Built on the first call, so it is ready even for registrations made during static
    // initialisation.
    static std::map<std::string, PieceKind, std::less<>> table;
    return table;
}

void PieceKinds::Register(std::string kind, PieceKind definition) {
    Table()[std::move(kind)] = std::move(definition);
}

const PieceKind* PieceKinds::Find(std::string_view kind) {
    const auto it = Table().find(kind);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> PieceKinds::Names() {
    std::vector<std::string> names;
    // The map is sorted, so the names come out in alphabetical order.
    for (const auto& [name, definition] : Table())
        if (definition.inPalette) names.push_back(name);
    return names;
}

}  // namespace vl::level

// The level being edited and its history, apart from any scene: every edit is one step that undo
// takes back exactly, so undoing to the start gives the text the level was opened with.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "flow/LevelFormat.h"

namespace vl {

class LevelEditModel {
public:
    static constexpr std::size_t kHistorySteps = 256;  // oldest steps are forgotten past this
    static constexpr std::size_t kMaxFieldBytes = 64;  // of the name and the creator

    // Starts over with `level` and no history.
    void Reset(level::Document level);
    [[nodiscard]] const level::Document& level() const { return level_; }
    [[nodiscard]] std::string Text() const { return level::Format(level_); }
    [[nodiscard]] int pieceCount() const { return static_cast<int>(level_.pieces.size()); }
    [[nodiscard]] const level::Piece* piece(int index) const;
    // Grows with every change, undo and redo too, so a view knows when to rebuild.
    [[nodiscard]] unsigned revision() const { return revision_; }

    // Each edit is one step; an index that names no piece changes nothing and returns -1 or false.
    int Place(level::Piece piece);  // the new piece's index (appended)
    bool Move(int index, const Vector3& position);
    bool Rotate(int index, const Vector3& rotation);
    bool Scale(int index, const Vector3& scale);
    bool Replace(int index, level::Piece piece);
    int Duplicate(int index, const Vector3& offset);  // the copy's index
    bool Delete(int index);
    // Text fields: '#' and '|' would end the field, line breaks and control characters are dropped,
    // and the text is cut at kMaxFieldBytes.
    bool SetName(std::string_view name);
    bool SetCreator(std::string_view creator);

    // A drag of one piece is one step, however many frames it moves: edits of the same piece between
    // BeginGesture and EndGesture fold into the gesture's first step.
    void BeginGesture();
    void EndGesture();

    bool Undo();
    bool Redo();
    [[nodiscard]] bool canUndo() const { return !undo_.empty(); }
    [[nodiscard]] bool canRedo() const { return !redo_.empty(); }
    [[nodiscard]] std::size_t undoSteps() const { return undo_.size(); }

    // What may stand in the name or creator field.
    [[nodiscard]] static std::string CleanField(std::string_view text);

private:
    struct Step {
        int index = -1;                     // piece steps; -1 for the text fields
        std::optional<level::Piece> before;  // none: the step inserted the piece
        std::optional<level::Piece> after;   // none: the step removed it
        std::string nameBefore, nameAfter, creatorBefore, creatorAfter;
        bool gesture = false;  // may still absorb edits of the same piece
    };

    void Apply(const Step& step, bool forward);
    void Push(Step step);
    bool ChangePiece(int index, level::Piece after);
    bool ChangeVector(int index, Vector3 level::Piece::*member, const Vector3& value);
    bool SetFields(std::string name, std::string creator);

    level::Document level_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    unsigned revision_ = 0;
    bool inGesture_ = false;
};

}  // namespace vl

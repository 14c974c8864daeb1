/*
 * Holds the edited level and changes it through reversible steps. An edit builds a Step with the
 * state before and after, Apply carries it out, and Push records it; Undo and Redo run the same
 * Apply backward or forward and move the step between the two stacks. Between BeginGesture and
 * EndGesture, repeated changes of one piece are folded into a single step. The revision goes up
 * with each change of the level, whichever way it came about.
 */
#include "flow/LevelEditModel.h"

#include <utility>

namespace vl {

namespace {

// Leaves out the field member, which ChangePiece carries over from the current piece anyway.
bool SameShape(const level::Piece& a, const level::Piece& b) {
    return a.kind == b.kind && a.position == b.position && a.rotation == b.rotation && a.scale == b.scale &&
           a.options == b.options;
}

}  // namespace

void LevelEditModel::Reset(level::Document level) {
    level_ = std::move(level);
    level_.problems = {};
    undo_.clear();
    redo_.clear();
    inGesture_ = false;
    ++revision_;
}

const level::Piece* LevelEditModel::piece(int index) const {
    if (index < 0 || index >= pieceCount()) return nullptr;
    return &level_.pieces[static_cast<std::size_t>(index)];
}

std::string LevelEditModel::CleanField(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text outside ASCII is kept.
        if (c == '#' || c == '|' || u < 0x20 || u == 0x7F) continue;
        out += c;
    }
    // Cut at a character boundary: a continuation byte is never left without its lead.
    if (out.size() > kMaxFieldBytes) {
        // If a two-byte character fills bytes 63 and 64, out[64] is a continuation byte, so the
        // cut steps back to 63 and the whole character goes.
        std::size_t cut = kMaxFieldBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

void LevelEditModel::Push(Step step) {
    // A new edit starts from the present state, so the undone steps no longer fit and are dropped.
    redo_.clear();
    undo_.push_back(std::move(step));
    if (undo_.size() > kHistorySteps) undo_.pop_front();
    ++revision_;
}

void LevelEditModel::Apply(const Step& step, bool forward) {
    if (step.index < 0) {
        level_.name = forward ? step.nameAfter : step.nameBefore;
        level_.creator = forward ? step.creatorAfter : step.creatorBefore;
        return;
    }
    // Going backward swaps the two states. An empty from means the piece is inserted at its index,
    // an empty to means it is erased, and with both present it is overwritten. Undoing a deletion
    // of piece 2 thus puts it back at 2 and shifts the later ones up.
    const std::optional<level::Piece>& from = forward ? step.before : step.after;
    const std::optional<level::Piece>& to = forward ? step.after : step.before;
    const auto at = level_.pieces.begin() + step.index;
    if (!from)
        level_.pieces.insert(at, *to);
    else if (!to)
        level_.pieces.erase(at);
    else
        *at = *to;
}

int LevelEditModel::Place(level::Piece piece) {
    EndGesture();
    Step step;
    step.index = pieceCount();
    // Also keeps a copy made by Duplicate from carrying its source's value.
    piece.field = 0;
    step.after = std::move(piece);
    Apply(step, true);
    Push(std::move(step));
    return pieceCount() - 1;
}

bool LevelEditModel::ChangePiece(int index, level::Piece after) {
    const level::Piece* current = piece(index);
    if (current == nullptr) return false;
    after.field = current->field;
    // An edit that changes nothing succeeds without a step, so it neither fills the history nor
    // clears redo.
    if (SameShape(*current, after)) return true;
    if (inGesture_ && !undo_.empty() && undo_.back().gesture && undo_.back().index == index &&
        undo_.back().before && undo_.back().after) {
        // Only the after state moves on, while before keeps the start of the gesture: a drag from
        // x 0 through 1 to 2 is undone straight to 0. Push is bypassed here, so redo and the
        // revision are handled by hand.
        Step& open = undo_.back();
        open.after = after;
        level_.pieces[static_cast<std::size_t>(index)] = std::move(after);
        redo_.clear();
        ++revision_;
        return true;
    }
    Step step;
    step.index = index;
    step.before = *current;
    step.after = std::move(after);
    step.gesture = inGesture_;
    Apply(step, true);
    Push(std::move(step));
    return true;
}

bool LevelEditModel::ChangeVector(int index, Vector3 level::Piece::*member, const Vector3& value) {
    const level::Piece* p = piece(index);
    if (p == nullptr) return false;
    level::Piece changed = *p;
    changed.*member = value;
    return ChangePiece(index, std::move(changed));
}

bool LevelEditModel::Move(int index, const Vector3& position) {
    return ChangeVector(index, &level::Piece::position, position);
}

bool LevelEditModel::Rotate(int index, const Vector3& rotation) {
    return ChangeVector(index, &level::Piece::rotation, rotation);
}

bool LevelEditModel::Scale(int index, const Vector3& scale) { return ChangeVector(index, &level::Piece::scale, scale); }

bool LevelEditModel::Replace(int index, level::Piece piece) { return ChangePiece(index, std::move(piece)); }

int LevelEditModel::Duplicate(int index, const Vector3& offset) {
    const level::Piece* p = piece(index);
    if (p == nullptr) return -1;
    level::Piece copy = *p;
    copy.position = copy.position + offset;
    return Place(std::move(copy));
}

bool LevelEditModel::Delete(int index) {
    const level::Piece* p = piece(index);
    if (p == nullptr) return false;
    EndGesture();
    Step step;
    step.index = index;
    step.before = *p;
    Apply(step, true);
    Push(std::move(step));
    return true;
}

bool LevelEditModel::SetFields(std::string name, std::string creator) {
    if (name == level_.name && creator == level_.creator) return true;
    EndGesture();
    Step step;
    // The step's index stays -1, which is how Apply knows it for a change of the text fields.
    step.nameBefore = level_.name;
    step.creatorBefore = level_.creator;
    step.nameAfter = std::move(name);
    step.creatorAfter = std::move(creator);
    Apply(step, true);
    Push(std::move(step));
    return true;
}

bool LevelEditModel::SetName(std::string_view name) { return SetFields(CleanField(name), level_.creator); }
bool LevelEditModel::SetCreator(std::string_view creator) { return SetFields(level_.name, CleanField(creator)); }

void LevelEditModel::BeginGesture() { inGesture_ = true; }

void LevelEditModel::EndGesture() {
    inGesture_ = false;
    // Closing the last step as well keeps a later gesture on the same piece from being folded into
    // this one.
    if (!undo_.empty()) undo_.back().gesture = false;
}

bool LevelEditModel::Undo() {
    EndGesture();
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Apply(step, false);
    // The step is stored directly because Push would clear the redo stack being filled.
    redo_.push_back(std::move(step));
    ++revision_;
    return true;
}

bool LevelEditModel::Redo() {
    EndGesture();
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Apply(step, true);
    // Push would drop the remaining redo steps. No trimming is needed, since steps only move
    // between the stacks and their total stays within kHistorySteps.
    undo_.push_back(std::move(step));
    ++revision_;
    return true;
}

}  // namespace vl

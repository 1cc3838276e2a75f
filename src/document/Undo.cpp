/*
 * Keeps whole-document snapshots in an UndoStore indexed around a pending slot: u[0] holds the
 * state captured before an edit, u[1] upward the undo steps with u[1] newest, and u[-1] downward
 * the redo steps with u[-1] newest. CaptureState fills u[0] and PushUndo copies it to the undo
 * top, so an edit must capture before it changes anything. Undo and Redo each save the live state
 * on the opposite stack before restoring the top of their own.
 */
#include "document/Undo.h"

#include <algorithm>

namespace vesk {

void RestoreState(Document& doc, const TEditState& state) {
    doc.Elements = state.Elements;
    doc.ElementCount = state.ElementCount;
    doc.CanvasRect = state.CanvasRect;
    doc.Selected = state.Selected;
}

namespace {

void CopyInto(TEditState& to, const Document& doc) {
    to.Elements = doc.Elements;
    to.ElementCount = doc.ElementCount;
    to.CanvasRect = doc.CanvasRect;
    to.Selected = doc.Selected;
}

// Shifts the undo stack down by one, dropping the oldest step when it is full,
// and puts `state` on top.
template <typename Fill>
void PushOnUndoStack(UndoStore& u, Fill fill) {
    // Moves from the highest kept slot down so each step is copied before it is overwritten; with
    // a full stack the oldest slot is simply overwritten and lost.
    for (int n = std::min(u.UndoCount, kUndoDepth - 1); n >= 1; --n) u[n + 1] = std::move(u[n]);
    if (u.UndoCount < kUndoDepth) ++u.UndoCount;
    fill(u[1]);
}

}  // namespace

void CaptureState(Document& doc) { CopyInto(doc.Undo[0], doc); }

void PushUndo(Document& doc) {
    UndoStore& u = doc.Undo;
    // The copy comes from u[0], so a PushUndo without an earlier CaptureState records whatever was
    // captured last.
    PushOnUndoStack(u, [&](TEditState& top) { top = u[0]; });
    u.RedoCount = 0;
}

void CaptureAndPush(Document& doc) {
    CaptureState(doc);
    PushUndo(doc);
}

void Undo(Document& doc) {
    UndoStore& u = doc.Undo;
    if (u.UndoCount == 0) return;
    for (int n = std::min(u.RedoCount, kUndoDepth - 1); n >= 1; --n) u[-(n + 1)] = std::move(u[-n]);
    CopyInto(u[-1], doc);
    if (u.RedoCount < kUndoDepth) ++u.RedoCount;
    RestoreState(doc, u[1]);
    // Closes the gap left at u[1] by moving every older step up one slot.
    for (int i = 1; i < u.UndoCount; ++i) u[i] = std::move(u[i + 1]);
    --u.UndoCount;
}

void Redo(Document& doc) {
    UndoStore& u = doc.Undo;
    if (u.RedoCount == 0) return;
    PushOnUndoStack(u, [&](TEditState& top) { CopyInto(top, doc); });
    RestoreState(doc, u[-1]);
    for (int i = 1; i < u.RedoCount; ++i) u[-i] = std::move(u[-(i + 1)]);
    --u.RedoCount;
}

}  // namespace vesk

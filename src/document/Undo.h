#pragma once
// Whole-document undo and redo, five steps each way.
#include "document/Document.h"

namespace vesk {

void RestoreState(Document& doc, const TEditState& state);

void CaptureState(Document& doc);    // pending := live state
void PushUndo(Document& doc);        // pending onto the undo stack; redo emptied
void CaptureAndPush(Document& doc);  // both
void Undo(Document& doc);            // nothing when there is no step
void Redo(Document& doc);

}  // namespace vesk

#pragma once
// Saving without freezing the window.
#include <functional>

class QWidget;

namespace vesk {

// Runs a save's encoding and writing (`work`, which touches nothing of the
// document) on a thread and returns when it is done. Meanwhile the window
// stays painted: every event but the user's input is handled, so nothing can
// change the document under the save, and the window does not close. A save taking longer than 0.3 s shows
// "Saving the project..." over `parent` until it ends.
void RunSaveKeepingWindowPainted(QWidget* parent, const std::function<void()>& work);

}  // namespace vesk

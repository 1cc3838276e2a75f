#pragma once
// Saving without freezing the window.
#include <functional>

class QWidget;

namespace vesk {

// Runs a save's encoding and writing (`work`, which touches nothing of the
// document) on a thread and returns when it is done. Meanwhile the event loop
// runs as usual, so the window stays painted, but the user's input is refused
// (nothing can change the document under the save, and nothing typed or
// clicked is left over for the message a failed save shows) and the window
// does not close. A save taking longer than 0.3 s shows "Saving the
// project..." over `parent` until it ends. By the time it returns, the
// progress is gone and input is taken again.
void RunSaveKeepingWindowPainted(QWidget* parent, const std::function<void()>& work);

}  // namespace vesk

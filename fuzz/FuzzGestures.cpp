// The mouse gestures fed hostile events: any view and work points, buttons,
// tools and typed text, mixed with command lines, with the handles painted
// again after every event as the window does.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "FuzzEntries.h"
#include "canvas/CanvasGestures.h"
#include "canvas/View.h"
#include "document/Commands.h"
#include "document/Tokens.h"

namespace vesk::fuzz {

namespace {

// Button 1 is right and 2 is other; every other number, such as 0, 5 or -3, is left.
MouseButton ButtonNumbered(int32_t b) {
    return b == 1 ? MouseButton::Right : b == 2 ? MouseButton::Other : MouseButton::Left;
}

// What the window lets through of typed keys.
std::string Typed(std::string_view text) {
    // Bytes from 32 up are kept except 127, so control characters go, while bytes of 128 and above
    // (UTF-8 parts) pass through unchanged.
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) kept += c;
    return kept;
}

}  // namespace

std::string RunGestureEvents(const uint8_t* data, size_t size) {
    Document& doc = FreshDocument();
    // Starts as empty rectangles and is refilled after every line below.
    std::array<TRect, kHandleCount> painted{};
    CanvasGestures gestures(doc, painted);
    int zoom = kDefaultZoom, ox = 0, oy = 0;
    for (const std::string& line : SplitLines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        const auto t = Tokenize(line);
        if (t.empty()) continue;
        // A missing token reads as 0, so "press 5" gives view point (5, 0), work point (0, 0),
        // left button and no shift.
        const auto arg = [&t](size_t i) { return i < t.size() ? ParseInt(t[i]) : 0; };
        const std::string_view verb = t[0];
        // Every line builds the event the same way, whether or not its verb uses it: tokens 1 to 4
        // are the view and work points, 5 the button, 6 shift.
        const GestureEvent ev{ButtonNumbered(arg(5)), arg(6) != 0, {arg(1), arg(2)}, {arg(3), arg(4)}};
        if (verb == "press")
            gestures.Press(ev);
        else if (verb == "drag")
            gestures.Move(ev);
        else if (verb == "release")
            gestures.Release(ev);
        else if (verb == "hover")
            (void)gestures.CursorAt(ev);
        else if (verb == "tool")
            gestures.Tool = std::clamp(arg(1), 0, int(kFilledEllipse));
        else if (verb == "type")
            gestures.TypedText += Typed(RestOfLine(line, 5));
        else if (verb == "escape")
            gestures.Cancel();
        else if (verb == "enter")
            gestures.CommitTypedText();
        else if (verb == "view") {
            // The level is cast to unsigned before the modulo, so negative input still picks an
            // entry.
            zoom = kZoomLevels[size_t(uint32_t(arg(1)) % kZoomLevels.size())];
            ox = arg(2);
            oy = arg(3);
        } else
            RunCommand(doc, line);
        // Runs after every line, unknown commands included, so the handles follow any change of
        // selection or view.
        for (int k = 0; k < kHandleCount; ++k) painted[size_t(k)] = SelectionHandleRect(doc, k, zoom, ox, oy);
    }
    // Empty when no check broke.
    return CheckDocument();
}

}  // namespace vesk::fuzz

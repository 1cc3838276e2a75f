#pragma once
// What the fuzzers feed hostile bytes into. The same entries replay the
// inputs kept under tests/data/fuzz/ as regression tests.
//
// Each entry checks the engine afterwards and returns what broke, empty when
// nothing did: ElementCount within 0..51, Selected -1 or a live element, and
// the document saved, opened, saved and opened again gives the same lines
// both times (the first opening may settle a document that no saved project
// could hold, such as a text at 0, 0; after that a project opens to itself).
// A document built without a message saves a project that opens without
// one, to the same composed canvas (when no element settles on opening).
#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {
class Document;
}

namespace vesk::fuzz {

// Every line of the input executed as a project replay would.
std::string RunCommandLines(const uint8_t* data, size_t size);
// The input opened as a project file (a package, or plain text when it
// starts with "canvas").
std::string OpenProjectBytes(const uint8_t* data, size_t size);
// The input opened as a plain text project ("canvas" is put in front).
std::string OpenPlainTextBytes(const uint8_t* data, size_t size);

// Command lines and the mouse on the canvas, as the window drives the
// gestures: a line "press|drag|release|hover VIEWX VIEWY WORKX WORKY
// [BUTTON] [SHIFT]" is an event (button 0 left, 1 right, 2 other), "tool N"
// arms a palette tool, "type TEXT" types, "escape" and "enter" are the keys,
// "view ZOOM-LEVEL OFFSETX OFFSETY" paints the handles for another view;
// every other line is run as the window runs a command.
std::string RunGestureEvents(const uint8_t* data, size_t size);

// For the fuzz targets: reports a broken check on stderr and aborts.
void Require(const std::string& broken);

// For entries in other files: the shared engine's document emptied for the
// next input, and the checks above run on it afterwards.
Document& FreshDocument();
std::string CheckDocument();

// The input read as a picture file, as "load" and the library read one.
std::string ReadPictureBytes(const uint8_t* data, size_t size);
// The input read as an SVG file (wrapped in an <svg> element when it does
// not look like one) and drawn at a few sizes, as a resized logo is.
std::string ReadSvgBytes(const uint8_t* data, size_t size);

}  // namespace vesk::fuzz

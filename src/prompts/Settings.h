#pragma once
// Web addresses the editor opens in the default browser, and where it keeps
// what it remembers between runs.

namespace vesk {

// The maker's site: the About box's link and picture.
inline constexpr const char* kMakerAddress = "https://vesk.example.org";

// The organisation and application name of the editor's QSettings
// (~/.config/vesk-editor/vesk-editor.conf): window geometry, last folders.
inline constexpr const char* kSettingsName = "vesk-editor";

}  // namespace vesk

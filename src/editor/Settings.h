#pragma once
// Web addresses the editor opens in the default browser.

namespace vesk {

// The maker's site: the About box's link and picture.
inline constexpr const char* kMakerAddress = "https://vesk.example.org";
// The tutorials page: Help > Help index.
inline constexpr const char* kHelpAddress = "https://vesk.example.org/tutorials";

}  // namespace vesk

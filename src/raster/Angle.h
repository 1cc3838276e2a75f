#pragma once
// Sine and cosine of an angle in degrees, exact for quarter turns so that
// axis-aligned cases carry no rounding noise.
#include <cmath>
#include <numbers>

namespace vesk {

inline void SinCosDegrees(double degrees, double& s, double& c) {
    double m = std::fmod(degrees, 360.0);
    if (m < 0) m += 360.0;
    if (m == 0.0) {
        s = 0;
        c = 1;
        return;
    }
    if (m == 90.0) {
        s = 1;
        c = 0;
        return;
    }
    if (m == 180.0) {
        s = 0;
        c = -1;
        return;
    }
    if (m == 270.0) {
        s = -1;
        c = 0;
        return;
    }
    const double rad = m * std::numbers::pi / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

}  // namespace vesk

#pragma once
// The types the Import > From Computer dialog offers.
#include <QString>

namespace vesk {

// "Picture file (*.png *.jpg)" first, as it has always been, then every
// picture this editor reads (each format Qt has a reader for here, and SVG),
// then WebP and SVG alone.
QString ImportPictureFilter();

}  // namespace vesk

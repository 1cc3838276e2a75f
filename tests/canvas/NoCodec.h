#pragma once
// A picture codec that reads nothing: documents here hold only shapes.
#include "document/Services.h"

namespace vesk {

class NoCodec : public PictureCodec {
public:
    std::optional<Decoded> Decode(std::vector<uint8_t>) override { return std::nullopt; }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
};

}  // namespace vesk

#pragma once
// What the document engine needs from outside. The engine is plain C++; the
// Qt side (src/render) implements these, and tests implement them with fakes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/Element.h"

namespace vesk {

class Document;

// Reading and writing picture files.
class PictureCodec {
public:
    virtual ~PictureCodec() = default;
    // Decodes a picture file held in memory; the format is recognised from the
    // data. Returns nothing when the data is not a readable picture or would
    // exceed the picture limits. The result keeps `bytes` as the file's own data.
    struct Decoded {
        SourceImagePtr Source;
        PicturePtr Bitmap;
    };
    virtual std::optional<Decoded> Decode(std::vector<uint8_t> bytes) = 0;
    // After a Decode that gave nothing because the data is a picture in a
    // format no reader here knows: why, naming the format ("pictures in the
    // HEIF format cannot be read"). Empty otherwise.
    virtual std::string UnreadableFormat() const { return {}; }
    // Decode and UnreadableFormat in one call, for decoding on several
    // threads at once: implementations must allow concurrent calls of this
    // one (the default suits codecs whose Decode keeps no state).
    virtual std::optional<Decoded> DecodeConcurrently(std::vector<uint8_t> bytes, std::string& unreadable) {
        auto decoded = Decode(std::move(bytes));
        unreadable = decoded ? std::string() : UnreadableFormat();
        return decoded;
    }
    // Encodes a picture as PNG with its alpha channel; empty on failure.
    // Saving calls it on several threads at once.
    virtual std::vector<uint8_t> EncodePng(const Picture& picture) = 0;
};

// A font file's bytes, shared by the documents and renderers that use them.
using FontBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Makes font files available to the texts a renderer draws (the "font" verb).
class FontFiles {
public:
    virtual ~FontFiles() = default;
    // Makes the TrueType or OpenType file held in `bytes` available under the
    // family names it holds and returns them; nothing, with `error` saying
    // why, when the data is no font file this side can use. The same bytes
    // added twice are made available once.
    virtual std::vector<std::string> Add(const FontBytes& bytes, std::string& error) = 0;
    // Every family a text may name: the system's and those added.
    virtual std::vector<std::string> Families() = 0;
};

// Makes the pictures of an element from its fields.
class ElementRenderer {
public:
    virtual ~ElementRenderer() = default;
    // Drawn kinds: redraw BaseBitmap (texts are measured again), then
    // FinalBitmap and the shadow. Other kinds: nothing.
    virtual void RenderElement(Document& doc, int index) = 0;
    // RenderElement on a scratch copy of an element drawn `scale` times its
    // size (a scaled export), `unscaled` being the element itself: what is
    // worked out at the element's own size (where a box text's lines break)
    // is drawn the same, scaled.
    virtual void RenderScaledElement(Document& doc, int index, const TElement& unscaled, double scale) {
        (void)unscaled;
        (void)scale;
        RenderElement(doc, index);
    }
    // RenderElement for drawn kinds; otherwise a new FinalBitmap from
    // BaseBitmap and a forced shadow rebuild. Nothing for index < 0.
    virtual void RefreshElement(Document& doc, int index) = 0;
    // Rebuilds the shadow when it is on and stale.
    virtual void UpdateShadow(Document& doc, int index) = 0;
    // FinalBitmap from BaseBitmap unless it is current, then UpdateShadow
    // (after a project opens).
    virtual void RecomposeElement(Document& doc, int index) = 0;
    // RecomposeElement for one frame of a change still under way (a handle
    // drag): a renderer may make a quicker, rougher picture, as long as it
    // leaves the final picture marked not current, so that the next
    // RecomposeElement or RefreshElement makes the full one.
    virtual void PreviewElement(Document& doc, int index) { RecomposeElement(doc, index); }
    // Extent of a text drawn in a font (an empty font name is the default face).
    virtual TPoint MeasureText(const std::string& text, const TText& font) = 0;
    // The family a text with an empty or unknown font name is drawn in, as
    // Font.Name holds it (with spaces); empty when the renderer draws no text.
    virtual std::string DefaultFontName() { return {}; }
    // Where font files are added for this renderer's texts; none when it
    // draws no text.
    virtual FontFiles* Fonts() { return nullptr; }
};

// The window (or the command-line tool) the document reports to.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // An error the user must see (abandoned command, unreadable file, ...).
    virtual void ShowMessage(const std::string& text) = 0;
    // Something the user should know about a result that is still what was
    // asked for (a character no font here has, drawn as an empty box).
    virtual void ShowWarning(const std::string&) {}
    // The document changed: repaint the canvas.
    virtual void Repaint() {}
    // The canvas may have changed size: lay the view out again and repaint.
    virtual void LayoutView() { Repaint(); }
    // The window caption ("Vesk Editor", Project "name", ...).
    virtual void SetCaption(const std::string&) {}
};

// A host that collects messages: for tests and batch runs.
class RecordingHost : public DocumentHost {
public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
    void Repaint() override { ++Repaints; }
    void LayoutView() override { ++Layouts; }
    void SetCaption(const std::string& caption) override { Caption = caption; }
    std::vector<std::string> Messages;
    std::vector<std::string> Warnings;
    int Repaints = 0;
    int Layouts = 0;
    std::string Caption;
};

struct Services {
    PictureCodec& Codec;
    ElementRenderer& Renderer;
    DocumentHost& Host;
};

}  // namespace vesk

#include "render/SvgPicture.h"

#include "render/SvgWork.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vesk {

namespace {

// What the document would draw, <use> copies expanded, in bytes of markup:
// eight times the largest file.
constexpr long long kMaxSvgDrawnBytes = 8LL * kMaxSvgBytes;
// Each element counts as this much markup besides its attributes and text.
constexpr long long kElementBytes = 16;

// A piece of the file for a message: short, on one line.
std::string Shown(QStringView text) {
    QString shown = text.left(60).toString();
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control) c = u'?';
    return shown.toStdString() + (text.size() > 60 ? "..." : "");
}

// Raster data Qt's readers recognise by their first bytes, and which the
// picture limits already bound. Anything else, a nested SVG above all, is
// refused.
bool IsPlainRaster(const QByteArray& b) {
    const auto starts = [&](qsizetype at, const char* text) {
        return b.mid(at, qsizetype(std::strlen(text))) == QByteArray(text);
    };
    if (b.left(256).contains("<svg") || b.left(256).contains("<!DOCTYPE")) return false;
    return starts(0, "\x89PNG") || starts(0, "\xFF\xD8\xFF") || starts(0, "GIF8") ||
           (starts(0, "RIFF") && starts(8, "WEBP"));
}

// Empty when a reference leads nowhere outside the file: a fragment of the
// document itself, or a data: URL holding a raster picture. Data URLs are
// judged as Qt's renderer reads them: from the last "base64," on; one
// without it is drawn as nothing.
std::string CheckReference(QStringView value) {
    const QStringView v = value.trimmed();
    if (v.isEmpty() || v.startsWith(u'#')) return {};
    if (v.startsWith(u"data:")) {
        const qsizetype at = v.lastIndexOf(u"base64,");
        if (at < 0 || IsPlainRaster(QByteArray::fromBase64(v.mid(at + 7).toLatin1()))) return {};
        return "the SVG embeds data that is not a PNG, JPEG, GIF or WebP picture";
    }
    return "the SVG refers to \"" + Shown(v) + "\" outside it, which is not read";
}

// Every url(...) in a style value or style sheet, and @import.
std::string CheckStyleText(QStringView text) {
    if (text.contains(u"@import", Qt::CaseInsensitive)) return "the SVG imports a style sheet, which is not read";
    for (qsizetype at = 0; (at = text.indexOf(u"url(", at, Qt::CaseInsensitive)) >= 0;) {
        at += 4;
        qsizetype end = text.indexOf(u')', at);
        if (end < 0) end = text.size();
        QStringView inside = text.mid(at, end - at).trimmed();
        if (inside.size() >= 2 && (inside.front() == u'"' || inside.front() == u'\''))
            inside = inside.mid(1, inside.size() - 2);
        if (std::string why = CheckReference(inside); !why.empty()) return why;
    }
    return {};
}

// What the drawing holds: markup, text pieces (each laid out anew for every
// drawing) and the letters in them.
struct Load {
    long long bytes = kElementBytes, texts = 0, letters = 0;
    void Add(const Load& more) {
        bytes = std::min(bytes + more.bytes, kMaxSvgDrawnBytes + 1);
        texts = std::min(texts + more.texts, kMaxSvgTexts + 1LL);
        letters = std::min(letters + more.letters, kMaxSvgLetters + 1LL);
    }
};

bool IsTextPiece(QStringView name) {
    return name == u"text" || name == u"tspan" || name == u"textArea" || name == u"tbreak";
}

// The element tree as the drawing sees it: who holds whom, and which element
// a <use> copies.
struct Node {
    int parent = -1;
    Load load;
    QString useTarget;
    bool style = false;
};

// What is drawn with every <use> expanded; nothing when a <use> leads back
// to itself. Iterative, so deep chains of copies take no stack.
std::optional<Load> Drawn(const std::vector<Node>& nodes, const QHash<QString, int>& ids) {
    const int n = int(nodes.size());
    std::vector<std::vector<int>> next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (nodes[size_t(i)].parent >= 0) next[size_t(nodes[size_t(i)].parent)].push_back(i);
        if (!nodes[size_t(i)].useTarget.isEmpty()) {
            const auto found = ids.constFind(nodes[size_t(i)].useTarget);
            if (found != ids.constEnd()) next[size_t(i)].push_back(*found);
        }
    }
    std::vector<Load> total(static_cast<size_t>(n));
    std::vector<uint8_t> state(size_t(n), 0);  // 0 not seen, 1 on the path, 2 done
    std::vector<std::pair<int, bool>> stack;   // (node, after its successors)
    if (n > 0) stack.emplace_back(0, false);
    while (!stack.empty()) {
        const auto [i, after] = stack.back();
        stack.pop_back();
        const size_t k = size_t(i);
        if (after) {
            Load sum = nodes[k].load;
            for (int j : next[k]) sum.Add(total[size_t(j)]);
            total[k] = sum;
            state[k] = 2;
            continue;
        }
        if (state[k] == 2) continue;
        if (state[k] == 1) return std::nullopt;
        state[k] = 1;
        stack.emplace_back(i, true);
        for (int j : next[k])
            if (state[size_t(j)] != 2) stack.emplace_back(j, false);
    }
    return n > 0 ? total[0] : Load{};
}

}  // namespace

bool LooksLikeSvg(const QByteArray& data) {
    qsizetype at = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < data.size() && std::strchr(" \t\r\n", data[at]) && data[at] != '\0') ++at;
    if (at >= data.size() || data[at] != '<') return false;
    const QByteArray head = data.mid(at, 64 * 1024);
    return head.startsWith("<svg") || ((head.startsWith("<?xml") || head.startsWith("<!")) && head.contains("<svg"));
}

std::string CheckSvg(const QByteArray& data) {
    if (data.size() > kMaxSvgBytes) return "the SVG file is larger than " + std::to_string(kMaxSvgBytes >> 20) + " MB";
    // No entity of any kind is expanded: neither Qt's reader nor ours sees one.
    if (data.contains("<!ENTITY")) return "the SVG declares entities, which are not read";
    QXmlStreamReader xml(data);
    std::vector<Node> nodes;
    std::vector<int> open;  // the elements enclosing the reader's position
    QHash<QString, int> ids;
    int inStyle = 0;  // the <style> elements enclosing it: Qt reads all text inside as style
    int inText = 0;   // the text pieces enclosing the reader's position
    SvgWork work;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.empty() && !nodes.empty()) return "the SVG is damaged";
            if (open.empty() && xml.name() != u"svg") return "not an SVG picture";
            if (int(open.size()) >= kMaxSvgDepth)
                return "the SVG nests its elements deeper than " + std::to_string(kMaxSvgDepth);
            if (int(nodes.size()) >= kMaxSvgElements)
                return "the SVG has more than " + std::to_string(kMaxSvgElements) + " elements";
            Node node;
            node.parent = open.empty() ? -1 : open.back();
            const int index = int(nodes.size());
            work.Element(xml.name(), int(open.size()));
            if (xml.name() == u"stop") work.Stop();
            const QXmlStreamAttributes attributes = xml.attributes();
            // The id Qt's renderer gives the element.
            QStringView id = attributes.value(QLatin1String("id"));
            if (id.isEmpty()) id = attributes.value(QLatin1String("xml:id"));
            if (!id.isEmpty()) work.Id(id);
            work.Classes(attributes.value(QLatin1String("class")));
            const bool link = xml.name() == u"a";  // a hyperlink is never followed by drawing
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView name = a.qualifiedName(), value = a.value();
                node.load.bytes += value.size();
                const bool href = name == u"href" || name.endsWith(u":href");
                if (href && !link) {
                    if (std::string why = CheckReference(value); !why.empty()) return why;
                } else if (std::string why = CheckStyleText(value); !why.empty()) {
                    return why;
                }
                if (name == u"id") ids.insert(value.toString(), index);
                if (name == u"xlink:href") work.Href(value);  // the only link Qt follows between gradients
                if (href && xml.name() == u"use" && value.startsWith(u'#')) node.useTarget = value.mid(1).toString();
            }
            node.style = xml.name() == u"style";
            inStyle += int(node.style);
            node.load.texts = IsTextPiece(xml.name());
            inText += int(node.load.texts);
            open.push_back(int(nodes.size()));
            nodes.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement:
            inText -= int(nodes[size_t(open.back())].load.texts);
            inStyle -= int(nodes[size_t(open.back())].style);
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty()) nodes[size_t(open.back())].load.bytes += xml.text().size();
            if (inText > 0) nodes[size_t(open.back())].load.letters += xml.text().size();
            if (inStyle > 0) {
                if (std::string why = CheckStyleText(xml.text()); !why.empty()) return why;
                work.StyleSheet(xml.text());
            }
            break;
        case QXmlStreamReader::EntityReference: return "the SVG uses entities, which are not read";
        case QXmlStreamReader::ProcessingInstruction:
            // Qt's renderer reads a style sheet file named here.
            if (xml.processingInstructionTarget() == u"xml-stylesheet")
                return "the SVG refers to a style sheet outside it, which is not read";
            break;
        default: break;
        }
    }
    if (xml.hasError())
        return "the SVG is damaged (line " + std::to_string(xml.lineNumber()) + ": " + xml.errorString().toStdString() +
               ")";
    if (nodes.empty()) return "not an SVG picture";
    const std::optional<Load> drawn = Drawn(nodes, ids);
    if (!drawn) return "the SVG has a <use> that copies itself";
    if (drawn->bytes > kMaxSvgDrawnBytes) return "the SVG repeats its parts too often to be drawn";
    if (drawn->texts > kMaxSvgTexts)
        return "the SVG draws too many texts (more than " + std::to_string(kMaxSvgTexts) + " text pieces)";
    if (drawn->letters > kMaxSvgLetters)
        return "the SVG draws too much text (more than " + std::to_string(kMaxSvgLetters) + " characters)";
    if (std::string why = work.Verdict(); !why.empty()) return why;
    return {};
}

SvgDrawing::SvgDrawing(const QByteArray& data) {
    error_ = CheckSvg(data);
    if (!error_.empty()) return;
    data_ = data;
    data_.detach();  // the drawing outlives the caller's buffer
    const auto start = std::chrono::steady_clock::now();
    renderer_ = std::make_unique<QSvgRenderer>(data_);
    parseSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    renderer_->setFramesPerSecond(0);  // a still picture: no animation timer
    if (!renderer_->isValid()) {
        error_ = "the SVG is damaged";
        return;
    }
    const QSize size = renderer_->defaultSize();
    if (size.isEmpty()) {
        error_ = "the SVG states no size (neither width and height nor a viewBox)";
        return;
    }
    if (!PictureSizeAllowed(size.width(), size.height())) {
        error_ =
            "the picture is too large (" + std::to_string(size.width()) + " x " + std::to_string(size.height()) + ")";
        return;
    }
    natural_ = size;
}

SvgDrawing::~SvgDrawing() = default;

namespace {

// Rows y0..y1 of the drawing stretched over a whole w x h image (`bits`,
// premultiplied, transparent), through an image over those rows alone, so
// that two threads can draw the two halves of one image.
void DrawRows(QSvgRenderer& renderer, uchar* bits, qsizetype bytesPerLine, int w, int h, int y0, int y1) {
    QImage rows(bits + qsizetype(y0) * bytesPerLine, w, y1 - y0, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&rows);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(0, -y0);
    renderer.render(&painter, QRectF(0, 0, w, h));
}

// Qt paints fastest in its own premultiplied format; the copy into the
// picture's straight RGBA (transparent to start with) takes one pass.
void CopyStraight(const QImage& image, Picture& out) {
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Rgba* to = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = from[x];
            const unsigned a = qAlpha(p);
            if (a == 255) {
                to[x] = Rgba{uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)), 255};
            } else if (a != 0) {
                const unsigned half = a / 2;
                to[x] = Rgba{uint8_t(std::min(255u, (unsigned(qRed(p)) * 255u + half) / a)),
                             uint8_t(std::min(255u, (unsigned(qGreen(p)) * 255u + half) / a)),
                             uint8_t(std::min(255u, (unsigned(qBlue(p)) * 255u + half) / a)), uint8_t(a)};
            }
        }
    }
}

// Below this many pixels one thread draws it all.
constexpr int64_t kBandedPixels = 128 * 128;
// Parsing faster than this is not weighed against the drawing's time.
constexpr double kQuickParse = 0.01;

}  // namespace

QImage SvgDrawing::DrawPremultiplied(int w, int h) const {
    const auto start = std::chrono::steady_clock::now();
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::bad_alloc();
    image.fill(Qt::transparent);
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    // Larger pictures: the lower half on a second thread, with a renderer of
    // its own (a renderer is not shared between threads).
    std::unique_ptr<std::thread> helper;
    std::exception_ptr failure;
    // A second renderer parses the file again: for a file slow to parse, only
    // once its drawings are known to take longer than that.
    const bool worth = second_ || parseSeconds_ < kQuickParse || secondsPerPixel_ * w * h / 2 > parseSeconds_;
    const int split = worth && int64_t(w) * h >= kBandedPixels && std::thread::hardware_concurrency() > 1 ? h / 2 : h;
    if (split < h) {
        if (!second_) {
            second_ = std::make_unique<QSvgRenderer>(data_);
            second_->setFramesPerSecond(0);
        }
        try {
            helper = std::make_unique<std::thread>([&] {
                try {
                    DrawRows(*second_, bits, bytesPerLine, w, h, split, h);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            helper.reset();  // no thread to be had: this one draws it all
        }
    }
    try {
        DrawRows(*renderer_, bits, bytesPerLine, w, h, 0, helper ? split : h);
    } catch (...) {
        if (helper) helper->join();
        throw;
    }
    if (helper) helper->join();
    if (failure) std::rethrow_exception(failure);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    secondsPerPixel_ = took.count() / (double(w) * h);
    return image;
}

Picture SvgDrawing::Draw(int w, int h) const {
    if (!error_.empty() || !renderer_ || w <= 0 || h <= 0) return Picture();
    Picture out(w, h);  // transparent; throws beyond the limits
    CopyStraight(DrawPremultiplied(w, h), out);
    return out;
}

Picture SvgDrawing::Draft(int w, int h) const {
    if (!error_.empty() || !renderer_ || w <= 0 || h <= 0) return Picture();
    Picture out(w, h);  // transparent; throws beyond the limits
    const QImage stretched =
        DrawPremultiplied((w + 1) / 2, (h + 1) / 2).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (stretched.isNull()) throw std::bad_alloc();
    CopyStraight(stretched, out);
    return out;
}

const SvgDrawing& SvgDrawings::For(const SourceImagePtr& source) {
    const auto same = [&](const Entry& e) { return e.raw == source.get() && !e.source.expired(); };
    const auto found = std::find_if(entries_.begin(), entries_.end(), same);
    if (found != entries_.end()) {
        std::rotate(found, found + 1, entries_.end());
        return *entries_.back().drawing;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.source.expired(); });
    if (entries_.size() >= kKept) entries_.erase(entries_.begin());
    const QByteArray data = source ? QByteArray::fromRawData(reinterpret_cast<const char*>(source->Bytes.data()),
                                                             qsizetype(source->Bytes.size()))
                                   : QByteArray();
    entries_.push_back({source, source.get(), std::make_shared<const SvgDrawing>(data)});
    return *entries_.back().drawing;
}

}  // namespace vesk

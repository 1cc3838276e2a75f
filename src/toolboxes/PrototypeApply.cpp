// The Properties toolbox's editing: loading the controls from the element,
// the live preview, the comparisons with the backup, OK, Cancel, settling
// pending edits and the palette's default shadow.
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "document/Undo.h"
#include "prompts/Prompts.h"
#include "render/TextFont.h"
#include "toolboxes/PrototypeTBUnit.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {

namespace {

// Sets a list's entry when it has one of that index; otherwise the list
// keeps the entry it showed.
void SetEntry(QComboBox* list, int64_t index) {
    if (index >= 0 && index < list->count()) list->setCurrentIndex(int(index));
}

// Spin boxes and track bars show a value outside their range at the
// nearest end.
int InRange(int64_t v, int min, int max) { return int(std::clamp<int64_t>(v, min, max)); }

void SetSpin(QSpinBox* s, int64_t v) { s->setValue(InRange(v, s->minimum(), s->maximum())); }
void SetTrack(QSlider* t, int64_t v) { t->setValue(InRange(v, t->minimum(), t->maximum())); }

// The value for an element field from a control that showed `loaded`: the
// control's end standing for a value beyond its range is no change, so the
// field keeps `loaded` until the user picks another value.
template <typename Control>
int64_t Kept(const Control* c, int64_t loaded) {
    return c->value() == InRange(loaded, c->minimum(), c->maximum()) ? loaded : c->value();
}

bool Flat(const QToolButton* b) { return !b->isChecked(); }
void SetFlat(QToolButton* b, bool flat) { b->setChecked(!flat); }

}  // namespace

int TPrototypeTB::EditedIndex() const {
    const int s = doc_.Selected;
    return (s >= 0 && ArrElements::InTable(s)) ? s : kToolTemplate;
}

TElement& TPrototypeTB::Edited() { return doc_.Elements[EditedIndex()]; }
const TElement& TPrototypeTB::Edited() const { return doc_.Elements[EditedIndex()]; }
const TElement& TPrototypeTB::Backup() const { return doc_.Elements[kEditBackup]; }

void TPrototypeTB::LoadFromElement() {
    const int index = EditedIndex();
    const bool isTemplate = index == kToolTemplate;
    const TElement& e = Edited();
    const int pageBefore = Page();
    Updating = true;

    LineColorEdit->SetColor(e.LineColor);
    LWidthCB->SetPenColor(ToQColor(e.LineColor));
    SetEntry(LWidthCB, e.LineWidth);
    SetCornerLimit(CornerLimit(e, isTemplate));
    SetSpin(RSpin1, e.CornerRadius);
    SetTrack(CornerTrack, e.CornerRadius);

    SetSpin(XSpin, e.ShadowOffsetX);
    SetSpin(YSpin, e.ShadowOffsetY);
    SetSpin(RSpin, e.ShadowBlur);
    ShadowColEdit->SetColor(e.ShadowColor);
    ShadowCheck->setChecked(e.ShadowOn);

    ShColEdit1->SetColor(e.Kind == kText ? e.Font.Color : e.FillColor);
    ShColEdit2->SetColor(e.GradientColor);
    SetEntry(GradientCB, e.GradientType);
    ShowGradientControls();
    KnobG->setValue(KnobFromAngle(e.GradientAngle));

    SetSpin(HSpin, e.Font.Height);
    SetTrack(TB2, e.GradientScale);
    Fonts->SelectFamily(QString::fromStdString(e.Font.Name));
    SetFlat(SpeedBold, !e.Font.Bold);
    SetFlat(SpeedItalic, !e.Font.Italic);
    SetFlat(SpeedUnderline, !e.Font.Underline);

    loadedSource_ = e.Kind == kText ? e.Source : std::string();
    loadedText_ = TextToQString(loadedSource_);
    XEdit->setText(loadedText_);
    Panel2->setEnabled(e.Kind == kText);

    doc_.Elements[kEditBackup] = e;

    SetTrack(HueTrack, e.Hue);
    SetTrack(SatTrack, -int64_t(e.Saturation));
    SetTrack(LightTrack, -int64_t(e.Lightness));
    SetTrack(OpacityTrack, e.Opacity);

    const int selected = isTemplate ? -1 : index;
    for (int page = 0; page < kPageCount; ++page) PC1->setTabEnabled(page, PageEnabled(page, selected, e.Kind));
    const bool corner = CornerControlsEnabled(selected, e.Kind);
    HeightLabel6->setEnabled(corner);
    RSpin1->setEnabled(corner);
    CornerTrack->setEnabled(corner);
    // Disabling the shown tab lets the tab bar move on by itself; the page is
    // decided here from the page shown before.
    PC1->setCurrentIndex(isTemplate ? pageBefore : CorrectedPage(pageBefore, e.Kind));

    Updating = false;
}

void TPrototypeTB::ApplyToElement() {
    const int index = EditedIndex();
    TElement& e = Edited();
    Updating = true;

    e.LineColor = LineColorEdit->Color();
    e.LineWidth = LWidthCB->currentIndex();
    e.CornerRadius = RSpin1->value();
    if (e.Kind == kLine) {
        e.Width = std::max(e.Width, e.LineWidth);
        e.Height = std::max(e.Height, e.LineWidth);
    }

    const TElement& b = Backup();
    e.ShadowOffsetX = int32_t(Kept(XSpin, b.ShadowOffsetX));
    e.ShadowOffsetY = int32_t(Kept(YSpin, b.ShadowOffsetY));
    e.ShadowBlur = int32_t(Kept(RSpin, b.ShadowBlur));
    e.ShadowColor = ShadowColEdit->Color();
    e.ShadowOn = ShadowCheck->isChecked();

    e.GradientAngle = AngleFromKnob(KnobG->value());
    e.GradientType = GradientCB->currentIndex();
    e.GradientScale = int32_t(Kept(TB2, b.GradientScale));

    e.Font.Color = ShColEdit1->Color();
    e.GradientColor = ShColEdit2->Color();
    e.FillColor = e.Font.Color;

    if (e.Kind == kText) {
        // A pasted line break would split the "newtext" line: it becomes a space.
        QString text = XEdit->text();
        for (QChar& c : text)
            if (c == '\n' || c == '\r' || c == QChar(0)) c = ' ';
        e.Source = text == loadedText_ ? loadedSource_ : text.toStdString();
    }
    e.Font.Height = int32_t(Kept(HSpin, b.Font.Height));
    if (Fonts->currentIndex() >= 0) e.Font.Name = Fonts->currentText().toStdString();
    e.Font.Bold = !Flat(SpeedBold);
    e.Font.Italic = !Flat(SpeedItalic);
    e.Font.Underline = !Flat(SpeedUnderline);

    TakeImageTracks(e);

    if (index >= 0) doc_.Renderer().RenderElement(doc_, index);
    NotifyChanged();
    Updating = false;
}

void TPrototypeTB::TakeImageTracks(TElement& e) const {
    const TElement& b = Backup();
    e.Hue = int32_t(Kept(HueTrack, b.Hue));
    e.Saturation = int32_t(-Kept(SatTrack, -int64_t(b.Saturation)));
    e.Lightness = int32_t(-Kept(LightTrack, -int64_t(b.Lightness)));
    e.Opacity = uint8_t(Kept(OpacityTrack, b.Opacity));
}

void TPrototypeTB::HueTrackChange() {
    if (Updating) return;
    const int index = EditedIndex();
    if (index < 0) return;  // the template takes them with the next other change
    TElement& e = Edited();
    TakeImageTracks(e);
    doc_.Renderer().RefreshElement(doc_, index);
    NotifyChanged();
}

bool TPrototypeTB::StyleChanged() const { return vesk::StyleChanged(Edited(), Backup()); }
bool TPrototypeTB::ShadowChanged() const { return vesk::ShadowChanged(Edited(), Backup()); }
bool TPrototypeTB::GradientChanged() const { return vesk::GradientChanged(Edited(), Backup()); }
bool TPrototypeTB::ShapeStyleChanged() const { return vesk::ShapeStyleChanged(Edited(), Backup()); }
bool TPrototypeTB::TextChanged() const { return vesk::TextChanged(Edited(), Backup()); }
bool TPrototypeTB::HslChanged() const { return vesk::HslChanged(Edited(), Backup()); }
bool TPrototypeTB::OpacityChanged() const { return vesk::OpacityChanged(Edited(), Backup()); }
bool TPrototypeTB::AnyChanged() const { return vesk::AnyChanged(Edited(), Backup()); }

void TPrototypeTB::OKButtonClick() {
    const int n = EditedIndex();
    // Decide every group first: the lines below redraw the element.
    const bool style = StyleChanged(), shadow = ShadowChanged(), gradient = GradientChanged(),
               shape = ShapeStyleChanged(), text = TextChanged(), hsl = HslChanged(), opacity = OpacityChanged();
    if (AnyChanged()) PushUndo(doc_);  // the state captured before this edit
    const TElement e = Edited();       // the lines describe the element as previewed
    // The element already carries its style: the line is only recorded.
    if (style) doc_.History.push_back(StyleLine(e.Font));
    if (shadow) RunCommand(doc_, ShadowLine(e, n));
    if (gradient) RunCommand(doc_, GradientLine(e));
    if (shape) RunCommand(doc_, ShapeStyleLine(e));
    if (text) RunCommand(doc_, NewTextLine(e.Source));
    if (hsl) RunCommand(doc_, HslLine(e));
    if (opacity) RunCommand(doc_, OpacityLine(e.Opacity));
    doc_.Elements[kEditBackup] = Edited();
    NotifyChanged();
    ClearMenuCheck();
    done(QDialog::Accepted);
}

void TPrototypeTB::CancelButtonClick() {
    const int index = EditedIndex();
    if (index >= 0) {
        doc_.Elements[index] = Backup();
        doc_.Renderer().RefreshElement(doc_, index);
        LoadFromElement();
        NotifyChanged();
    }
    ClearMenuCheck();
    done(QDialog::Rejected);
}

bool TPrototypeTB::SettlePendingEdits() {
    if (!isVisible()) return false;
    if (!AnyChanged()) {
        // An opacity-only change stays as previewed, with no history line:
        // the document still counts as changed.
        if (EditedIndex() >= 0 && OpacityChanged()) doc_.EditedWithoutHistory = true;
        return true;
    }
    const Answer answer = prompts_.Confirm(this, QString::fromUtf8(kSettleCaption), QString::fromUtf8(kSettleText),
                                           Buttons::OkCancel);
    if (answer == Answer::Ok)
        OKButtonClick();
    else
        CancelButtonClick();
    if (OnSettled) OnSettled();
    return true;
}

void TPrototypeTB::ApplyDefaultShadow() {
    const int index = EditedIndex();
    if (index < 0) return;
    TElement& e = Edited();
    if (e.ShadowOn) return;
    CaptureAndPush(doc_);
    Updating = true;
    XSpin->setValue(5);
    YSpin->setValue(5);
    RSpin->setValue(5);
    ShadowColEdit->SetColor(0);
    ShadowCheck->setChecked(true);
    e.ShadowOffsetX = XSpin->value();
    e.ShadowOffsetY = YSpin->value();
    e.ShadowBlur = RSpin->value();
    e.ShadowColor = ShadowColEdit->Color();
    e.ShadowOn = ShadowCheck->isChecked();
    // A change without a history line: still an unsaved change.
    doc_.EditedWithoutHistory = true;
    doc_.Renderer().RefreshElement(doc_, index);
    NotifyChanged();
    Updating = false;
    ShowPage(kPageShadow);
}

}  // namespace vesk

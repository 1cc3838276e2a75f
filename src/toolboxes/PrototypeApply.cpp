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
#include "toolboxes/TextBoxControls.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {

namespace {

// Sets a list's entry when it has one of that index; otherwise the list
// keeps the entry it showed.
void SetEntry(QComboBox* list, int64_t index) {
    // The index is range-checked as int64_t before the narrowing int cast, so a stored value too
    // large for int can never wrap round into a valid entry.
    if (index >= 0 && index < list->count()) list->setCurrentIndex(int(index));
}

// Spin boxes and sliders are filled through one helper, so each call site reads the same whatever
// the control type.
void SetSpin(QSpinBox* s, int64_t v) { ShowInRange(s, v); }
void SetTrack(QSlider* t, int64_t v) { ShowInRange(t, v); }

// A style button is checked while its style is on, so Flat is the inverse of checked. Tracing
// bold: LoadFromElement calls SetFlat(b, !true), which checks the button, and ApplyToElement then
// reads Bold = !Flat(b) = true.
bool Flat(const QToolButton* b) { return !b->isChecked(); }
void SetFlat(QToolButton* b, bool flat) { b->setChecked(!flat); }

}  // namespace

// Any selection that is negative or not accepted by ArrElements::InTable falls back to the tool
// template. Callers elsewhere test index < 0 to mean that template case.
int TPrototypeTB::EditedIndex() const {
    const int s = doc_.Selected;
    return (s >= 0 && ArrElements::InTable(s)) ? s : kToolTemplate;
}

TElement& TPrototypeTB::Edited() { return doc_.Elements[EditedIndex()]; }
const TElement& TPrototypeTB::Edited() const { return doc_.Elements[EditedIndex()]; }
// This is the slot LoadFromElement snapshots the element into. Every Changed comparison and every
// Kept fallback reads it, OK refreshes it and Cancel restores from it.
const TElement& TPrototypeTB::Backup() const { return doc_.Elements[kEditBackup]; }

void TPrototypeTB::LoadFromElement() {
    const int index = EditedIndex();
    const bool isTemplate = index == kToolTemplate;
    const TElement& e = Edited();
    // The page is read before any tab is disabled, because disabling the shown tab can move the
    // tab bar away from it.
    const int pageBefore = Page();
    // While Updating is set, the change handlers return early, so filling the controls does not
    // feed back into ApplyToElement.
    Updating = true;

    lineColourPanel->SetColor(e.LineColor);
    lineWidthList->SetPenColor(ToQColor(e.LineColor));
    SetEntry(lineWidthList, e.LineWidth);
    // The limit is set before the radius is shown, so the spin box and slider take this element's
    // range and not the previous element's.
    SetCornerLimit(CornerLimit(e, isTemplate));
    SetSpin(cornerRadiusSpin, e.CornerRadius);
    SetTrack(cornerRadiusSlider, e.CornerRadius);

    SetSpin(shadowXSpin, e.ShadowOffsetX);
    SetSpin(shadowYSpin, e.ShadowOffsetY);
    SetSpin(shadowBlurSpin, e.ShadowBlur);
    shadowColourPanel->SetColor(e.ShadowColor);
    shadowCheck->setChecked(e.ShadowOn);

    // A text's colour lives in Font.Color and a shape's colour in FillColor. The one panel shows
    // whichever applies, and ApplyToElement writes it back to both.
    fillColourPanel->SetColor(e.Kind == kText ? e.Font.Color : e.FillColor);
    gradientColourPanel->SetColor(e.GradientColor);
    SetEntry(gradientCombo, e.GradientType);
    ShowGradientControls();
    gradientAngleDial->setValue(KnobFromAngle(e.GradientAngle));

    SetSpin(fontHeightSpin, e.Font.Height);
    SetTrack(gradientScaleSlider, e.GradientScale);
    ListFamilies();
    fontList->SelectFamily(QString::fromStdString(e.Font.Name));
    SetFlat(boldButton, !e.Font.Bold);
    SetFlat(italicButton, !e.Font.Italic);
    SetFlat(underlineButton, !e.Font.Underline);

    // The exact source is kept. If the shown text is left unedited, ApplyToElement writes this
    // string back instead of converting the shown QString again.
    loadedSource_ = e.Kind == kText ? e.Source : std::string();
    loadedText_ = TextToQString(loadedSource_);
    textEdit->setText(loadedText_);
    boxControls->Load(e.Box, e.Kind == kText ? e.Width : 0);
    textPanel->setEnabled(e.Kind == kText);
    ShowMissingGlyphs();

    // From here on this snapshot is what counts as unchanged for every comparison below and in
    // OKButtonClick.
    doc_.Elements[kEditBackup] = e;

    SetTrack(hueSlider, e.Hue);
    // Saturation and lightness are shown negated. A Saturation of 30 puts the slider at -30, and
    // TakeImageTracks negates it back to 30.
    SetTrack(saturationSlider, -int64_t(e.Saturation));
    SetTrack(lightnessSlider, -int64_t(e.Lightness));
    SetTrack(opacitySlider, e.Opacity);
    SetEntry(fitCombo, e.FitMode);
    SetSpin(focusXSpin, e.FocusX);
    SetSpin(focusYSpin, e.FocusY);
    SetSpin(clipRadiusSpin, e.ClipRadius);

    // -1 is the rules' code for the template, which enables every page and the corner controls.
    const int selected = isTemplate ? -1 : index;
    for (int page = 0; page < kPageCount; ++page) pages->setTabEnabled(page, PageEnabled(page, selected, e.Kind));
    const bool corner = CornerControlsEnabled(selected, e.Kind);
    cornerRadiusLabel->setEnabled(corner);
    cornerRadiusSpin->setEnabled(corner);
    cornerRadiusSlider->setEnabled(corner);
    // The fit and clip controls work only for a picture in the document; the template never gets
    // them.
    const bool fits = !isTemplate && e.Kind == kPicture;
    for (QWidget* w : std::initializer_list<QWidget*>{fitCombo, focusXSpin, focusYSpin, clipRadiusSpin})
        w->setEnabled(fits);
    // Disabling the shown tab lets the tab bar move on by itself; the page is
    // decided here from the page shown before.
    pages->setCurrentIndex(isTemplate ? pageBefore : CorrectedPage(pageBefore, e.Kind));

    Updating = false;
}

// Every control is read into the edited element, and the element is re-rendered as a live preview.
// Nothing is recorded until OK is pressed.
void TPrototypeTB::ApplyToElement() {
    const int index = EditedIndex();
    TElement& e = Edited();
    Updating = true;

    e.LineColor = lineColourPanel->Color();
    // The list's position is stored directly as the width.
    e.LineWidth = lineWidthList->currentIndex();
    e.CornerRadius = cornerRadiusSpin->value();
    if (e.Kind == kLine) {
        // A line's box grows to hold its pen. For example, Width 2 and Height 0 with LineWidth 3
        // become 3 by 3.
        e.Width = std::max(e.Width, e.LineWidth);
        e.Height = std::max(e.Height, e.LineWidth);
    }

    const TElement& b = Backup();
    // Each Kept call is handed the backup's value as its fallback.
    e.ShadowOffsetX = int32_t(Kept(shadowXSpin, b.ShadowOffsetX));
    e.ShadowOffsetY = int32_t(Kept(shadowYSpin, b.ShadowOffsetY));
    e.ShadowBlur = int32_t(Kept(shadowBlurSpin, b.ShadowBlur));
    e.ShadowColor = shadowColourPanel->Color();
    e.ShadowOn = shadowCheck->isChecked();

    e.GradientAngle = AngleFromKnob(gradientAngleDial->value());
    e.GradientType = gradientCombo->currentIndex();
    e.GradientScale = int32_t(Kept(gradientScaleSlider, b.GradientScale));

    e.Font.Color = fillColourPanel->Color();
    e.GradientColor = gradientColourPanel->Color();
    // One fill colour feeds both fields. A change to it therefore marks the style, gradient and
    // shape-style groups at once, and OK records a line for each.
    e.FillColor = e.Font.Color;

    if (e.Kind == kText) {
        // A pasted line break would split the "newtext" line: it becomes a space.
        QString text = textEdit->text();
        for (QChar& c : text)
            if (c == '\n' || c == '\r' || c == QChar(0)) c = ' ';
        // Unedited text keeps the stored source. For example, loading "abc" and typing nothing
        // leaves Source as loadedSource_.
        e.Source = text == loadedText_ ? loadedSource_ : text.toStdString();
    }
    e.Font.Height = int32_t(Kept(fontHeightSpin, b.Font.Height));
    // After ListFamilies the list has no selection (-1). When nothing is selected, the element
    // keeps its font name instead of taking an empty one.
    if (fontList->currentIndex() >= 0) e.Font.Name = fontList->currentText().toStdString();
    e.Font.Bold = !Flat(boldButton);
    e.Font.Italic = !Flat(italicButton);
    e.Font.Underline = !Flat(underlineButton);
    // Box settings are taken for a text or for the template (index < 0); for other kinds they are
    // left alone.
    if (e.Kind == kText || index < 0) boxControls->Apply(e.Box, b.Box);

    TakeImageTracks(e);
    TakeFitControls(e);

    // Only a document element is rendered; the template has nothing to draw.
    if (index >= 0) doc_.Renderer().RenderElement(doc_, index);
    ShowMissingGlyphs();
    NotifyChanged();
    Updating = false;
}

// The slider values are written with the backup's values as fallbacks, un-negating saturation and
// lightness as LoadFromElement showed them.
void TPrototypeTB::TakeImageTracks(TElement& e) const {
    const TElement& b = Backup();
    e.Hue = int32_t(Kept(hueSlider, b.Hue));
    e.Saturation = int32_t(-Kept(saturationSlider, -int64_t(b.Saturation)));
    e.Lightness = int32_t(-Kept(lightnessSlider, -int64_t(b.Lightness)));
    e.Opacity = uint8_t(Kept(opacitySlider, b.Opacity));
}

void TPrototypeTB::TakeFitControls(TElement& e) const {
    // Only a picture in the document takes fit settings. The template and any other kind keep
    // theirs.
    if (e.Kind != kPicture || EditedIndex() < 0) return;
    // An empty selection (-1) keeps the current mode.
    e.FitMode = fitCombo->currentIndex() < 0 ? e.FitMode : fitCombo->currentIndex();
    e.FocusX = focusXSpin->value();
    e.FocusY = focusYSpin->value();
    e.ClipRadius = clipRadiusSpin->value();
}

// Picture-fit edits are previewed on their own, refreshing the element without the full
// ApplyToElement pass.
void TPrototypeTB::FitChange() {
    if (Updating) return;
    const int index = EditedIndex();
    if (index < 0 || Edited().Kind != kPicture) return;
    TakeFitControls(Edited());
    doc_.Renderer().RefreshElement(doc_, index);
    NotifyChanged();
}

void TPrototypeTB::ImageSliderChange() {
    if (Updating) return;
    const int index = EditedIndex();
    if (index < 0) return;  // the template takes them with the next other change
    TElement& e = Edited();
    TakeImageTracks(e);
    doc_.Renderer().RefreshElement(doc_, index);
    NotifyChanged();
}

// Each of these compares the live element with the snapshot. AnyChanged leaves opacity out, so an
// opacity-only edit does not count as a pending change.
bool TPrototypeTB::StyleChanged() const { return vesk::StyleChanged(Edited(), Backup()); }
bool TPrototypeTB::ShadowChanged() const { return vesk::ShadowChanged(Edited(), Backup()); }
bool TPrototypeTB::GradientChanged() const { return vesk::GradientChanged(Edited(), Backup()); }
bool TPrototypeTB::ShapeStyleChanged() const { return vesk::ShapeStyleChanged(Edited(), Backup()); }
bool TPrototypeTB::TextChanged() const { return vesk::TextChanged(Edited(), Backup()); }
bool TPrototypeTB::HslChanged() const { return vesk::HslChanged(Edited(), Backup()); }
bool TPrototypeTB::OpacityChanged() const { return vesk::OpacityChanged(Edited(), Backup()); }
bool TPrototypeTB::FitChanged() const { return vesk::FitChanged(Edited(), Backup()); }
bool TPrototypeTB::CornersChanged() const { return vesk::CornersChanged(Edited(), Backup()); }
bool TPrototypeTB::AnyChanged() const { return vesk::AnyChanged(Edited(), Backup()); }

void TPrototypeTB::OKButtonClick() {
    const int n = EditedIndex();
    // Decide every group first: the lines below redraw the element.
    const bool style = StyleChanged(), shadow = ShadowChanged(), gradient = GradientChanged(),
               shape = ShapeStyleChanged(), text = TextChanged(), hsl = HslChanged(), opacity = OpacityChanged(),
               fit = FitChanged(), corners = CornersChanged();
    // The four text-box groups are compared directly against the backup, the same way as the
    // groups above.
    const TElement& b = Backup();
    const bool boxed = TextBoxChanged(Edited(), b), textFit = TextFitChanged(Edited(), b),
               spacing = TextSpacingChanged(Edited(), b), outline = OutlineChanged(Edited(), b);
    // Because AnyChanged ignores opacity, an opacity-only edit pushes no undo state but still runs
    // its OpacityLine below.
    if (AnyChanged()) PushUndo(doc_);  // the state captured before this edit
    // This is a copy, so every line is built from the same values whatever the earlier commands do
    // to the element.
    const TElement e = Edited();       // the lines describe the element as previewed
    // The element already carries its style: the line is only recorded.
    if (style) doc_.History.push_back(StyleLine(e.Font));
    // n may be the template's index; the shadow line is the only one given it.
    if (shadow) RunCommand(doc_, ShadowLine(e, n));
    if (gradient) RunCommand(doc_, GradientLine(e));
    if (shape) RunCommand(doc_, ShapeStyleLine(e));
    if (text) RunCommand(doc_, NewTextLine(e.Source));
    if (boxed) RunCommand(doc_, TextBoxLine(e));
    if (textFit) RunCommand(doc_, TextFitLine(e));
    if (spacing) RunCommand(doc_, TextSpacingLine(e));
    if (outline) RunCommand(doc_, OutlineLine(e));
    if (hsl) RunCommand(doc_, HslLine(e));
    if (fit) RunCommand(doc_, FitLine(e));
    if (corners) RunCommand(doc_, CornersLine(e));
    if (opacity) RunCommand(doc_, OpacityLine(e.Opacity));
    // The snapshot becomes the accepted state, so the next comparisons start from what was just
    // recorded.
    doc_.Elements[kEditBackup] = Edited();
    NotifyChanged();
    ClearMenuCheck();
    done(QDialog::Accepted);
}

// A document element is restored from the snapshot, redrawn, and its controls reloaded. Template
// edits are not restored; the window only closes.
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

// Returns false only when the window is hidden. Otherwise it settles any pending edits and returns
// true.
bool TPrototypeTB::SettlePendingEdits() {
    if (!isVisible()) return false;
    if (!AnyChanged()) {
        // An opacity-only change stays as previewed, with no history line:
        // the document still counts as changed.
        if (EditedIndex() >= 0 && OpacityChanged()) doc_.EditedWithoutHistory = true;
        return true;
    }
    const Answer answer =
        prompts_.Confirm(this, QString::fromUtf8(kSettleCaption), QString::fromUtf8(kSettleText), Buttons::OkCancel);
    // Any answer other than Ok discards the edits.
    if (answer == Answer::Ok)
        OKButtonClick();
    else
        CancelButtonClick();
    if (OnSettled) OnSettled();
    return true;
}

// A black shadow with offset 5,5 and blur 5 is added to a document element that has none. An
// element whose shadow is already on, and the template, are left as they are.
void TPrototypeTB::ApplyDefaultShadow() {
    const int index = EditedIndex();
    if (index < 0) return;
    TElement& e = Edited();
    if (e.ShadowOn) return;
    // The state is captured before the shadow is written, so undo brings back the shadowless
    // element.
    CaptureAndPush(doc_);
    // Updating keeps the control writes below from firing TextChange and re-reading every control.
    Updating = true;
    shadowXSpin->setValue(5);
    shadowYSpin->setValue(5);
    shadowBlurSpin->setValue(5);
    shadowColourPanel->SetColor(0);
    shadowCheck->setChecked(true);
    // The values are read back from the controls, so the element holds exactly what the spin boxes
    // show after their range limits.
    e.ShadowOffsetX = shadowXSpin->value();
    e.ShadowOffsetY = shadowYSpin->value();
    e.ShadowBlur = shadowBlurSpin->value();
    e.ShadowColor = shadowColourPanel->Color();
    e.ShadowOn = shadowCheck->isChecked();
    // A change without a history line: still an unsaved change.
    doc_.EditedWithoutHistory = true;
    doc_.Renderer().RefreshElement(doc_, index);
    NotifyChanged();
    Updating = false;
    ShowPage(kPageShadow);
}

}  // namespace vesk

#pragma once
// The tool palette: a column of eleven picture buttons at the main window's
// left edge. Each button carries a tag; the window decides what a click does.
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

namespace vesk {

struct PaletteButton {
    const char* Name;  // picture and hint
    int Tag;
};

// Top to bottom.
inline constexpr PaletteButton kPaletteButtons[] = {
    {"save", 15},
    {"text", 1},
    {"line", 2},
    {"box-outline", 3},
    {"box-filled", 4},
    {"circle-outline", 5},
    {"circle-filled", 6},
    {"copy", 7},
    {"shadow", 8},
    {"import-library", 9},
    {"import-computer", 10},
};

class ToolPalette : public QWidget {
    Q_OBJECT
public:
    explicit ToolPalette(QWidget* parent);

    std::function<void(int tag)> Clicked;
    std::function<void(const QString& hint)> Hint;  // empty when the pointer leaves a button

    // Every button is enabled exactly when its tag differs from `currentTool`.
    void UpdateEnabled(int currentTool);
    QToolButton* Button(int tag) const;
    const std::vector<QToolButton*>& Buttons() const { return buttons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QToolButton*> buttons_;
};

}  // namespace vesk

#pragma once
// The Align dialog and the alignment itself. The dialog is created once and
// reused, so its choices stay as the user left them.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vesk {

class Document;

inline constexpr const char* kAlignTooFewMessage = "You should select at least 2 elements using shift+click";

class TAlignForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlignForm(QWidget* owner = nullptr);

    QLabel* horizontalLabel = nullptr;
    QComboBox* horizontalCombo = nullptr;  // 0 None, 1 Left, 2 Center, 3 Right
    QLabel* verticalLabel = nullptr;
    QComboBox* verticalCombo = nullptr;  // 0 None, 1 Top, 2 Center, 3 Bottom
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int Horizontal() const;
    int Vertical() const;

public slots:
    void FormCreate();  // both lists back to "None"

protected:
    void showEvent(QShowEvent* event) override;
};

// How many of the elements 0..ElementCount-1 are members of MultiSelection.
int AlignMemberCount(const Document& doc);

// Aligns every other member of MultiSelection (below ElementCount, ascending)
// to the reference element Elements[Selected]; when nothing is selected the
// lowest member becomes Selected first. Rotations are ignored. Records
// nothing and repaints nothing.
void AlignElements(Document& doc, int horizontal, int vertical);

}  // namespace vesk

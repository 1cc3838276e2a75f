#pragma once
// The About box: author, version, the maker's logo and web address. Help >
// About shows it modally; at start-up the main window shows it without
// blocking as a splash and closes it after about three seconds.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vesk {

class Prompts;

// The logo, painted in code; a click on it is reported.
class TAboutLogo : public QWidget {
    Q_OBJECT
public:
    explicit TAboutLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {96, 96}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm(QWidget* owner, Prompts& prompts);

    QLabel* AuthorLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    TAboutLogo* Image1 = nullptr;
    QLabel* LinkLabel = nullptr;
    QPushButton* OKButton = nullptr;

    // The address the link shows (and opens).
    QString Address() const;

public slots:
    void Image1Click();     // opens the address
    void LinkLabelClick();  // opens the address
    void OKButtonClick();   // closes with the OK result

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompts& prompts_;
};

}  // namespace vesk

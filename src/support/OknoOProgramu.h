// The About window: the program's name and logo, the author, the build date,
// the toolkit, compiler and target of the build, and the LibRaw version.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace kveldor::ui {

struct TInfoLibRaw {
    bool nactena = false; // the library was loaded and bound
    std::string verze;    // what libraw_version returns
    int cislo = 0;        // what libraw_versionNumber returns
};

// The information lines in the current language, joined by line feeds.
QString TextOProgramu(const TInfoLibRaw& libRaw);

class Tfrm_oprogramu : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_oprogramu(QWidget* rodic = nullptr);

    QLabel* Label5 = nullptr;

protected:
    // Composed at every showing, so it follows the current language.
    void showEvent(QShowEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace kveldor::ui

// The program's own message box: a warning picture, the message, and either
// one "OK" button or "Ano" / "Ne" / "Zrušit". Used for every question and
// error the program reports itself.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kveldor::ui {

// The button set: Varovani shows "OK" alone, Otazka yes, no and cancel.
enum class TypDialogu { Varovani = 0, Otazka = 1 };
enum class VysledekDialogu { OK, Ano, Ne, Zrusit };

class Tfrm_dialog : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_dialog(QWidget* rodic = nullptr);

    // Fills the text, the title and the buttons without showing the window.
    void Priprav(const QString& text, const QString& titulek, TypDialogu sada);
    VysledekDialogu Vysledek() const { return vysledek_; }

    QLabel* Label1 = nullptr;
    QPushButton* tl_ANO = nullptr;
    QPushButton* tl_NE = nullptr;
    QPushButton* tl_ZRUSIT = nullptr;
    QPushButton* tl_OK = nullptr;

public slots:
    void PrelozPopisky();

private:
    void Zavri(VysledekDialogu vysledek);

    QLabel* Image1 = nullptr;
    VysledekDialogu vysledek_ = VysledekDialogu::Zrusit;
};

// Shows the message box modally, centred on the window of rodic (or on the
// active window). Closing it with the close box or Esc gives Zrusit.
VysledekDialogu ZobrazDialog(const QString& text, const QString& titulek, TypDialogu sada, QWidget* rodic = nullptr);

} // namespace kveldor::ui

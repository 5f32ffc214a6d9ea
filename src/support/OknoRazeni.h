// The custom sort order dialog: the user's preferred header keywords on the
// left, the keywords of the image shown on the right. It reads the order from
// the settings file when it opens and writes it there when it saves.
#pragma once

#include <QDialog>
#include <QListWidget>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace kveldor::ui {

// A list whose lines a drag exchanges: the dragged line and the line it is
// dropped on change places, the others stay where they are.
class TSeznamRazeni : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    // A drag ended over line `cil` (-1 outside every line).
    void pretazeno(int cil);

protected:
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseMoveEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;

private:
    void UkonciTazeni();

    QPoint zacatek_;
    bool stisknuto_ = false;
    bool tazeni_ = false;
};

class Tfrm_razeni : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_razeni(QWidget* rodic = nullptr);
    ~Tfrm_razeni() override;

    // Reads the order from the settings file at `cesta`, fills both lists
    // (`klice`: the cards' keywords in table order; blank ones are not
    // offered) and shows the dialog modally. True when a new order was saved.
    bool ZobrazRazeni(const std::vector<std::string>& klice, const std::filesystem::path& cesta);
    // Everything ZobrazRazeni does before the dialog is shown.
    void Priprav(const std::vector<std::string>& klice, const std::filesystem::path& cesta);

    // The order the file holds: as read at the last opening, or as saved.
    const std::vector<std::string>& PoradiKlicu() const { return poradiKlicu_; }

    bool ZmenyRazeni = false;  // the list was changed since the dialog opened
    bool UlozitRazeni = false; // closing through the save button

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TSeznamRazeni* lbSeznamRazeni = nullptr;
    QListWidget* lbDostupne = nullptr;
    QToolButton* tl_pridat = nullptr;
    QToolButton* tl_vlastni = nullptr;
    QToolButton* tl_odebrat = nullptr;
    QToolButton* tl_nahoru = nullptr;
    QToolButton* tl_dolu = nullptr;
    QToolButton* tl_ulozit = nullptr;
    QPushButton* tl_zavrit = nullptr;

public slots:
    void PrelozPopisky();
    void tl_pridatClick();
    void tl_vlastniClick();
    void tl_odebratClick();
    void tl_nahoruClick();
    void tl_doluClick();
    void tl_ulozitClick();
    void tl_zavritClick();
    void lbSeznamRazeniDragDrop(int cil);

    // Esc, the close box and tl_zavrit close through here; the dialog stays
    // open when the user cancels the question or the save fails.
    void reject() override;

private:
    // Whether the dialog may close: saves or asks as needed.
    bool FormCloseQuery();
    // Writes the list; false (with the error shown) when the file was not written.
    bool UlozSeznam();
    int Vybrany() const;
    void Vyber(int radek);
    void Vymen(int i, int j);
    std::vector<std::string> Radky() const;

    std::vector<std::string> poradiKlicu_;
    std::filesystem::path cesta_;
    bool ulozeno_ = false;
};

} // namespace kveldor::ui

// The FITS header editor: the cards of the FITS files of the current folder,
// changed, added, marked for deletion and reloaded in memory, then written
// in place or as copies. Files it cannot write are shown read-only with the
// reason.
#pragma once

#include "ModelKaret.h"
#include "formats/HlavickaEditoru.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace kveldor::ui {

class TUkazatelPrubehu;
class Tfrm_editace;
class Tfrm_nastaveni_ukladani;

class Tfrm_editor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_editor(QWidget* rodic = nullptr);
    ~Tfrm_editor() override;

    // Lists the FITS files among `jmena` (file names in `adresar`), reads
    // their headers and shows the one named `aktualni`.
    void Priprav(const std::string& adresar, const std::vector<std::string>& jmena, const std::string& aktualni);
    // Priprav, the modal window, then everything emptied.
    void OtevriEditor(const std::string& adresar, const std::vector<std::string>& jmena, const std::string& aktualni);
    // Asks for the save options and writes every file with changes; true
    // only when all of them were written.
    bool UlozHlavicky();
    void NastavBarvy(const TBarvyEditoru& barvy) { model_->NastavBarvy(barvy); }
    // The host runs the writing as its work (its rule for events during
    // work); without a host it runs directly.
    using SpousteniPrace = std::function<void(const std::function<void()>&)>;
    void NastavSpousteniPrace(SpousteniPrace spust) { spustPraci_ = std::move(spust); }
    const std::vector<TSouborEditoru>& SouboryEditoru() const { return soubory_; }
    bool MaZmeny() const;

    QPushButton *tl_uloz = nullptr, *tl_obnovit_puvodni = nullptr, *tl_pridat = nullptr, *tl_uprava = nullptr,
                *tl_zavrit = nullptr;
    QWidget* pnl_ukazatel = nullptr;
    TUkazatelPrubehu* Ukazatel = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* lbl_jenProCteni = nullptr;
    QTableView* vlParametryEditor = nullptr;
    QMenu *menu_pridat = nullptr, *menu_obnovit = nullptr;
    QAction *mi_pridat_aktualni = nullptr, *mi_pridat_vybrane = nullptr;
    QAction *mi_obnov_aktualni = nullptr, *mi_obnov_vybrane = nullptr, *mi_obnov_vse = nullptr;
    Tfrm_editace* frm_editace = nullptr;
    Tfrm_nastaveni_ukladani* frm_nastaveni_ukladani = nullptr;

signals:
    // The paths the save wrote (the files themselves or their copies).
    void zapsano(const QStringList& cesty);

public slots:
    void PrelozPopisky();
    void tl_ulozClick();
    void tl_pridatClick();
    void mi_pridat_Click(int tag);
    void tl_upravaClick();
    void tl_obnovit_puvodniClick();
    void mi_obnov_Click(int tag);
    void ListBox1Click();
    // Esc, the close box and tl_zavrit: asks "Save changes?" when there are.
    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void NactiHlavicku(int i);
    void ZobrazHlavicku(int i);
    // The selected entries whose files can be written.
    std::vector<int> VybraneZapisovatelne() const;
    void PotvrdEditaci(int rezimPridani);
    void OznacJenProCteni(int i);

    std::string adresar_;
    std::vector<TSouborEditoru> soubory_;
    TModelKaret* model_ = nullptr;
    SpousteniPrace spustPraci_;
    bool ukladani_ = false; // a save runs: no second one, no closing
};

} // namespace kveldor::ui

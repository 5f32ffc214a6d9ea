// The file list: reading a folder, sorting, selecting a file, moving files
// into the side folder and clearing the view when nothing is left.
#include "hlavni.h"

#include "PanelMedianu.h"
#include "PlochaObrazu.h"
#include "RizeniNahledu.h"

#include "engine/PresunSouboru.h"
#include "engine/VraceniPresunu.h"
#include "formats/pripony.h"
#include "formats/runlog.h"
#include "support/BarevneSchema.h"
#include "support/Dialog.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

std::string SlozkaSOddelovacem(const std::string& slozka)
{
    if (slozka.empty() || slozka.back() == fs::path::preferred_separator) return slozka;
    return slozka + char(fs::path::preferred_separator);
}

// The open dialog's groups "FITS|*.FIT;*.FITS|..." as Qt name filters. The
// patterns come in both letter cases, because the folder listing ignores
// the case of an extension.
QStringList FiltrDialogu()
{
    const QStringList casti =
        QString::fromStdString(FiltrOtevreni(ui::JazykJadra(ui::IndexJazyka))).split(QLatin1Char('|'));
    QStringList filtry;
    for (qsizetype i = 0; i + 1 < casti.size(); i += 2) {
        QStringList vzory;
        for (const QString& vzor : casti[i + 1].split(QLatin1Char(';'))) vzory << vzor.toLower() << vzor.toUpper();
        filtry << casti[i] + QStringLiteral(" (") + vzory.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtry;
}

} // namespace

void Tfrm_hlavni::NactiAdresar(const std::string& adresar, const std::string& jmeno)
{
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("adresar"), [this, adresar, jmeno] { NactiAdresar(adresar, jmeno); });
        return;
    }
    ZapisDoLogu("Načítám adresář \"" + adresar + "\"");
    if (!jmeno.empty()) ZapisDoLogu("Vybraný soubor: \"" + jmeno + "\"");
    noveNactenyAdresar_ = true;
    aktualniIndex_ = -1;
    adresar_ = SlozkaSOddelovacem(adresar);
    NastavTitulek();

    nahledy_->PredNovouSlozkou();
    metriky_->PredNovouSlozkou();
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        SeznamSouboru_->clear();
    }
    soubory_ = PrectiAdresar(adresar_);
    pocetZaznamu_ = soubory_.size();
    statistiky_->NovaSlozka(pocetZaznamu_);
    if (!soubory_.empty()) {
        urovne_->Povol(true);
        pohled_->Povol(true);
        SeradSeznam(jmeno);
    } else {
        VycistiZobrazeni();
        nahledy_->SeznamDoNahledu();
    }
    NastavPanelStavu(kPanelPoctuSouboru, QStringLiteral("%1: %2").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(soubory_.size()));
    metriky_->NovaSlozka();
    pohled_->ScrollBox()->setFocus();
}

void Tfrm_hlavni::SeradSeznam(const std::string& jmeno)
{
    if (soubory_.empty() || aplikaceKonci_) return;
    ZapisDoLogu("Seřazení seznamu souborů");
    const Stopky stopky;
    if (soubory_.size() >= 2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (rbDatum->isChecked())
            SeradPodleDataPozorovani(adresar_, soubory_, raditVzestupne_);
        else
            SeradSoubory(soubory_, rbNazev->isChecked(), raditVzestupne_);
        QApplication::restoreOverrideCursor();
    }
    QStringList nazvy;
    nazvy.reserve(qsizetype(soubory_.size()));
    int vyber = 0;
    bool nalezeno = false;
    for (std::size_t i = 0; i < soubory_.size(); ++i) {
        nazvy.append(QString::fromStdString(soubory_[i].Nazev));
        if (!nalezeno && !jmeno.empty() && soubory_[i].Nazev == jmeno) {
            vyber = int(i);
            nalezeno = true;
        }
    }
    if (!jmeno.empty()) aktualniIndex_ = vyber;
    metriky_->SeznamZmenen();
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        SeznamSouboru_->clear();
        SeznamSouboru_->addItems(nazvy);
        SeznamSouboru_->setCurrentRow(vyber, QItemSelectionModel::ClearAndSelect);
    }
    if (noveNactenyAdresar_) {
        noveNactenyAdresar_ = false;
        aktualniIndex_ = -1;
        SeznamSouboruClick();
    }
    nahledy_->SeznamDoNahledu();
    ZapisDoLoguF("Seřazení trvalo %.3f ms", stopky.Ms());
}

void Tfrm_hlavni::SeznamSouboruClick()
{
    const int i = SeznamSouboru_->currentRow();
    if (i < 0 || i == aktualniIndex_ || soubory_.empty()) return;
    if (straz_->Bezi()) {
        // The selection keeps naming the file shown; the last request made
        // during the work is shown when it ends.
        const std::string jmeno = soubory_[std::size_t(i)].Nazev;
        {
            const QSignalBlocker blokace(SeznamSouboru_);
            SeznamSouboru_->setCurrentRow(aktualniIndex_, QItemSelectionModel::ClearAndSelect);
        }
        straz_->Odloz(QStringLiteral("navigace"), [this, jmeno] { VyberSoubor(jmeno); });
        return;
    }
    aktualniIndex_ = i;
    NactiSoubor(soubory_[std::size_t(i)].Nazev);
    nahledy_->VyberDoNahledu(true);
}

void Tfrm_hlavni::NactiRadek(std::int32_t radek)
{
    aktualniIndex_ = radek;
    NactiSoubor(soubory_[std::size_t(radek)].Nazev);
}

void Tfrm_hlavni::NactiZobrazenyZnovu()
{
    aktualniIndex_ = -1;
    SeznamSouboruClick();
}

void Tfrm_hlavni::PosunVSeznamu(int radek)
{
    SeznamSouboru_->setCurrentRow(radek, QItemSelectionModel::ClearAndSelect);
    SeznamSouboruClick();
}

void Tfrm_hlavni::VyberSoubor(const std::string& jmeno)
{
    const auto soubor = std::find_if(soubory_.begin(), soubory_.end(), [&](const TSoubor& s) { return s.Nazev == jmeno; });
    if (soubor != soubory_.end()) PosunVSeznamu(int(soubor - soubory_.begin()));
}

void Tfrm_hlavni::PresunDoSmazanych()
{
    if (straz_->Bezi()) {
        straz_->Odloz(QString(), [this] { PresunDoSmazanych(); });
        return;
    }
    ZapisDoLogu("Přesunuji současný soubor do smazaných");
    const fs::path slozka(adresar_);
    // No worker reads a file while it is moved; a stopped run starts again.
    const bool nahledyBezely = nahledy_->Rizeni().GenerujiNahledy();
    nahledy_->Rizeni().ZastavNahledy();

    int vybrat = -1;
    std::vector<int> presunute;
    TKrokPresunu krok{slozka, {}, {}};
    std::size_t nepresunuto = 0;
    for (int c = SeznamSouboru_->count() - 1; c >= 0; --c) {
        QListWidgetItem* polozka = SeznamSouboru_->item(c);
        if (!polozka->isSelected()) continue;
        const std::string nazev = soubory_[std::size_t(c)].Nazev;
        const TPresun presun = kveldor::PresunDoSmazanych(slozka, nazev, ui::JazykJadra(ui::IndexJazyka));
        krok.Pridej(nazev, presun);
        if (presun.presunut) {
            soubory_.erase(soubory_.begin() + c);
            presunute.push_back(c);
            vybrat = c;
        } else {
            ++nepresunuto;
            ui::ZobrazDialog(ui::Texty[ui::kSlotSouborSeNepodariloPresunout], ui::Texty[ui::kSlotVarovani], ui::TypDialogu::Varovani, this);
            polozka->setSelected(false);
        }
    }
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        for (int c : presunute) delete SeznamSouboru_->takeItem(c);
    }
    nahledy_->SeznamDoNahledu();
    metriky_->SeznamZmenen();
    if (soubory_.empty()) {
        VycistiZobrazeni();
        NastavPanelStavu(kPanelPoctuSouboru, QStringLiteral("%1: %2").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(0));
        presuny_->Presunuto(std::move(krok), nepresunuto);
        return;
    }
    NastavPanelStavu(kPanelPoctuSouboru, QStringLiteral("%1: %2").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(soubory_.size()));
    aktualniIndex_ = -1;
    const int radek = std::min(std::max(vybrat, 0), SeznamSouboru_->count() - 1);
    {
        const QSignalBlocker blokace(SeznamSouboru_);
        SeznamSouboru_->setCurrentRow(radek, QItemSelectionModel::ClearAndSelect);
    }
    SeznamSouboruClick();
    if (nahledyBezely) nahledy_->ObnovNahledy(-1);
    presuny_->Presunuto(std::move(krok), nepresunuto);
}

void Tfrm_hlavni::NastavTitulek()
{
    if (aktualniIndex_ < 0 || std::size_t(aktualniIndex_) >= soubory_.size()) {
        setWindowTitle(ui::Text(ui::kTextNazevProgramu) + QStringLiteral(" - ") + QString::fromStdString(adresar_));
        return;
    }
    // "M101_L_120s_017.fits — 17 / 40 — night": the file, its place, its folder.
    const std::string slozka = fs::path(adresar_).parent_path().filename().string();
    setWindowTitle(QStringLiteral("%1 — %2 / %3 — %4")
                       .arg(QString::fromStdString(soubory_[std::size_t(aktualniIndex_)].Nazev))
                       .arg(aktualniIndex_ + 1)
                       .arg(soubory_.size())
                       .arg(QString::fromStdString(slozka)));
}

void Tfrm_hlavni::NactiAVyber(const std::string& adresar, const std::vector<std::string>& vybrat)
{
    NactiAdresar(adresar, vybrat.empty() ? std::string() : vybrat.front());
    const QSignalBlocker blokace(SeznamSouboru_);
    for (int c = 0; c < SeznamSouboru_->count(); ++c)
        if (std::find(vybrat.begin(), vybrat.end(), soubory_[std::size_t(c)].Nazev) != vybrat.end())
            SeznamSouboru_->item(c)->setSelected(true);
}

void Tfrm_hlavni::OznamAkci(const QString& zprava)
{
    ZapisDoLogu(zprava.toStdString());
    // Beside the number of files, which only a change of the list rewrites.
    NastavPanelStavu(kPanelPoctuSouboru, QStringLiteral("%1: %2  %3").arg(ui::Texty[ui::kSlotPocetSouboru]).arg(soubory_.size()).arg(zprava));
}

void Tfrm_hlavni::ZastavCteni() { nahledy_->Rizeni().ZastavNahledy(); }

void Tfrm_hlavni::VycistiZobrazeni()
{
    urovne_->Povol(false);
    pohled_->Povol(false);
    UvolniSnimek(true);
    pohled_->Vycisti();
    NastavPanelStavu(kPanelSouboru, QString());
    NastavPanelStavu(kPanelTypuDat, QString());
    NastavPanelStavu(kPanelCasu, QString());
    snimek_.ChybaSouboru = 0;
    pohled_->Plocha()->setToolTip(QString());
    pohled_->Prekresli();
    parametry_.clear();
    VyplnTabulkuParametru();
    pnl_median->hide();
}

void Tfrm_hlavni::tl_OtevriClick()
{
    // A folder chooser: the folder is what is opened (an empty one too); its
    // images are shown greyed under the filter for orientation.
    QFileDialog dialog(this, ui::Text(ui::kTextVybratAdresar), QString::fromStdString(adresar_));
    ui::TBarevneSchema::Instance().Chran(&dialog); // the chooser keeps the start-up colours
    dialog.setObjectName(QStringLiteral("VyberSlozky"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ReadOnly);
    const QStringList filtry = FiltrDialogu();
    dialog.setNameFilters(filtry);
    dialog.selectNameFilter(filtry.value(kIndexFiltruOtevreni - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    NactiAdresar(dialog.selectedFiles().front().toStdString(), std::string());
}

void Tfrm_hlavni::tl_obnovitClick()
{
    const int i = SeznamSouboru_->currentRow();
    const std::string jmeno = i >= 0 && std::size_t(i) < soubory_.size() ? soubory_[std::size_t(i)].Nazev : std::string();
    NactiAdresar(adresar_, jmeno);
}

void Tfrm_hlavni::tl_RazeniClick()
{
    raditVzestupne_ = !raditVzestupne_;
    NastavIkonuRazeni();
    ZmenitRazeni();
}

void Tfrm_hlavni::ZmenitRazeni()
{
    if (soubory_.empty()) return;
    if (straz_->Bezi()) {
        straz_->Odloz(QStringLiteral("razeni"), [this] { ZmenitRazeni(); });
        return;
    }
    const int i = SeznamSouboru_->currentRow();
    SeradSeznam(i >= 0 ? soubory_[std::size_t(i)].Nazev : std::string());
}

void Tfrm_hlavni::NastavIkonuRazeni()
{
    tl_Razeni->setIcon(QIcon(raditVzestupne_ ? QStringLiteral(":/ikony/SIPKA_DOLU.png")
                                             : QStringLiteral(":/ikony/SIPKA_NAHORU.png")));
}

} // namespace kveldor

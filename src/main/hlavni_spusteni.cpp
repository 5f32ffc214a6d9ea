// The main window's life cycle: first start (settings applied to the
// controls in their order), the first folder, and the orderly close that
// stops the pools, frees the image and writes the settings back.
#include "hlavni.h"

#include "PanelInformaci.h"
#include "PlochaObrazu.h"
#include "RizeniNahledu.h"
#include "UkladaniJpeg.h"

#include "engine/Vlakna.h"
#include "formats/PoradiKlicu.h"
#include "formats/instalace.h"
#include "formats/runlog.h"
#include "support/Posuvnik.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>

#ifndef KVELDOR_DATUM_SESTAVENI
#define KVELDOR_DATUM_SESTAVENI "0000/00/00"
#endif

namespace kveldor {

namespace fs = std::filesystem;

namespace {

QString VerzeProgramu()
{
    QString cislice;
    for (const char znak : std::string_view(KVELDOR_DATUM_SESTAVENI))
        if (znak >= '0' && znak <= '9') cislice += QLatin1Char(znak);
    return QStringLiteral("v.") + cislice;
}

void NastavIkonu(QAction* polozka, const char* jmeno)
{
    polozka->setIcon(QIcon(QStringLiteral(":/ikony/%1.png").arg(QLatin1String(jmeno))));
}

} // namespace

void Tfrm_hlavni::PrvotniSpusteni()
{
    aplikaceKonci_ = false;
    NastavPanelStavu(kPanelVerze, VerzeProgramu());
    pohled_->NastavPriblizeni(100);
    setWindowTitle(ui::Text(ui::kTextNazevProgramu));
    urovne_->PripravHistogramy(true);
    UvolniSnimek(true);

    const fs::path cesta = ui::CestaNastaveni();
    cestaNastaveni_ = cesta.string();
    nastaveni_ = ui::TNastaveni::Nacti(cesta, ui::SystemJeCesky());
    PouzijNastaveni();

    poradiKlicu_ = NactiPoradiKlicu(ui::NactiSeznamRazeni(cesta));

    seznam_->NastavIkony();
    NastavIkonu(tl_Nastaveni, "NASTAVENI");
    orientace_->NastavIkony();
    NastavIkonu(mi_JazykCesky, "JAZ_CZ");
    NastavIkonu(mi_JazykAnglicky, "JAZ_UK");
    schemata_->PouzijNastaveni(nastaveni_);
}

void Tfrm_hlavni::PouzijNastaveni()
{
    const ui::TNastaveni& n = nastaveni_;
    NastavJazyk(ui::JazykZKodu(n.jazyk));
    setWindowState(Qt::WindowNoState);
    setGeometry(n.zleva, n.shora, n.sirka, n.vyska);
    if (n.maximalizovano) setWindowState(Qt::WindowMaximized);

    urovne_->PouzijNastaveni(n);
    pohled_->PouzijNastaveni(n);
    pnl_Informace->setVisible(n.ukazinformace);
    seznam_->PouzijNastaveni(n);
    if (n.kvalita_kom >= 0 && std::size_t(n.kvalita_kom) < miKvalita_.size()) miKvalita_[std::size_t(n.kvalita_kom)]->setChecked(true);
    ukladani_->ZmenaKvality();
    pnl_Informace->NastavRezim(n.zobrazeni);
    orientace_->PouzijNastaveni(n);

    // The widths are stored divided by the UI scale; multiplying them back
    // keeps a panel's width from drifting a little at every start.
    const int sirkaPanelu = int(std::lround(n.sirkapanelu * meritkoUI_));
    const int sirkaInformaci = int(std::lround(n.sirkainformaci * meritkoUI_));
    const int zbytek = n.sirka - sirkaPanelu - (n.ukazinformace ? sirkaInformaci : 0);
    rozdeleni_->setSizes({sirkaPanelu, std::max(1, zbytek), sirkaInformaci});
}

void Tfrm_hlavni::OtevriPrvniAdresar(const std::string& parametr)
{
    std::error_code chyba;
    if (parametr.empty()) {
        // The folder shown last; without one (or when it is gone) an installed
        // program's home folder, since its own folder holds no images.
        std::string slozka = nastaveni_.slozka;
        if (slozka.empty() || !fs::is_directory(slozka, chyba))
            slozka = (BeziZInstalace() ? QDir::homePath() : QCoreApplication::applicationDirPath()).toStdString();
        NactiAdresar(slozka, std::string());
    } else {
        const fs::path cesta = fs::absolute(parametr, chyba);
        // A folder is opened on its first file, a file on itself.
        if (fs::is_directory(cesta, chyba))
            NactiAdresar(cesta.string(), std::string());
        else
            NactiAdresar(cesta.parent_path().string(), cesta.filename().string());
    }
    pohled_->SledujVelikost();
}

void Tfrm_hlavni::closeEvent(QCloseEvent* udalost)
{
    if (FormCloseQuery())
        udalost->accept();
    else
        udalost->ignore();
}

bool Tfrm_hlavni::FormCloseQuery()
{
    if (pohled_->PrepocetBezi() || straz_->OdlozZavreni(this)) return false;
    if (aplikaceKonci_) return true; // the close sequence has run already
    ZapisDoLogu("Zavírám hlavní okno");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    aplikaceKonci_ = true;
    // No late event may touch what is freed below; a tick already queued
    // then does nothing.
    pohled_->Ukonci();
    prehravani_->Zastav();
    metriky_->Zavri();

    nahledy_->Rizeni().ZastavNahledy();
    seznam_->Vyprazdni();
    UvolniSnimek(true);
    urovne_->PripravHistogramy(false);
    vlakna_.ZastavAUvolniVlakna();

    UlozNastaveni();
    QApplication::restoreOverrideCursor();
    return true;
}

void Tfrm_hlavni::UlozNastaveni()
{
    ui::TNastaveni& n = nastaveni_;
    n.maximalizovano = isMaximized();
    const QRect normalni = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    n.shora = normalni.top();
    n.zleva = normalni.left();
    n.sirka = normalni.width();
    n.vyska = normalni.height();

    n.sirkapanelu = int(std::trunc(pnl_hlavni->width() / meritkoUI_));
    urovne_->UlozNastaveni(n);
    pohled_->UlozNastaveni(n);
    n.ukazinformace = !pnl_Informace->isHidden();
    if (!pnl_Informace->isHidden()) n.sirkainformaci = int(std::trunc(pnl_Informace->width() / meritkoUI_));
    n.zobrazeni = pnl_Informace->RezimSachovnice();
    seznam_->UlozNastaveni(n);
    n.kvalita_kom = 6;
    for (std::size_t i = 0; i < 6; ++i)
        if (miKvalita_[i]->isChecked()) n.kvalita_kom = int(i);
    n.jazyk = ui::KodJazyka(ui::IndexJazyka);
    orientace_->UlozNastaveni(n);
    schemata_->UlozNastaveni(n);
    n.Zapis(cestaNastaveni_);
}

} // namespace kveldor

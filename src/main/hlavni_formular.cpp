// Building the main window's controls: the left column, the top bar, the
// image view, the information panel, the status bar and the pop-up menus.
// Captions are set by NastavJazyk; texts that are the same in both
// languages are set here.
#include "PanelInformaci.h"
#include "PanelStavu.h"
#include "PlochaObrazu.h"
#include "hlavni.h"

#include "PanelSer.h"
#include "PanelMedianu.h"
#include "engine/Vlakna.h"
#include "support/UkazatelPrubehu.h"
#include "support/jazyk.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kveldor {

// The controllers are created before the panels because the panel builders call into them, and the
// information panel and the menus must exist before they are placed or filled below.
void Tfrm_hlavni::VytvorOvladace()
{
    auto* rozdeleni = new QSplitter(Qt::Horizontal, this);
    rozdeleni_ = rozdeleni;
    setCentralWidget(rozdeleni);
    seznam_ = new TRizeniSeznamu(*this, *straz_, *this);
    urovne_ = new TRizeniUrovni(*this, *this);
    pohled_ = new TRizeniPohledu(*this, snimek_, zobrazeni_, vlakna_, *this);
    orientace_ = new TRizeniOrientace(*this, snimek_, nebe_, *straz_, vlakna_.VlaknaPrepoctu, *this);
    VytvorLevyPanel();
    VytvorHorniListu();
    pohled_->VytvorPlochu();
    VytvorUkazatel();
    VytvorPanelyPrehravani();
    VytvorInformacniPanel();

    // The middle column stacks the top bar, the progress strip, the scroll box, the thumbnails and
    // the playback bar; only the scroll box gets stretch 1, so it takes all the spare height.
    auto* stred = new QWidget(rozdeleni);
    auto* sloupec = new QVBoxLayout(stred);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(pnl_horni);
    sloupec->addWidget(pnl_ukazatel);
    sloupec->addWidget(pohled_->ScrollBox(), 1);
    VytvorNahledy(sloupec);
    sloupec->addWidget(prehravani_->Ser());

    rozdeleni->addWidget(pnl_hlavni);
    rozdeleni->addWidget(stred);
    rozdeleni->addWidget(pnl_Informace);
    // Only the middle pane (index 1) grows with the window, and no pane can be dragged down to
    // nothing.
    rozdeleni->setStretchFactor(1, 1);
    rozdeleni->setChildrenCollapsible(false);

    VytvorStavovyRadek();
    VytvorNabidky();
    VytvorTabulkuMetrik();
    // Placed here rather than in VytvorNabidky, after the metrics table has been built.
    kont_vystup->addAction(mi_TabulkaMetrik);
}

void Tfrm_hlavni::VytvorLevyPanel()
{
    pnl_hlavni = new QWidget(this);
    auto* sloupec = new QVBoxLayout(pnl_hlavni);
    sloupec->setContentsMargins(4, 4, 4, 4);

    // The call order sets the top-to-bottom order of the left column: open row, levels, scaling,
    // file list.
    seznam_->VytvorRadekOtevreni(*sloupec, pnl_hlavni);
    urovne_->VytvorSloupec(*sloupec, pnl_hlavni);
    pohled_->VytvorRadekSkalovani(*sloupec, pnl_hlavni);
    seznam_->VytvorSeznam(*sloupec, pnl_hlavni);
}

void Tfrm_hlavni::VytvorHorniListu()
{
    pnl_horni = new QWidget(this);
    auto* radek = new QHBoxLayout(pnl_horni);
    radek->setContentsMargins(4, 2, 4, 2);

    pnl_ovl_raw = new QWidget(pnl_horni);
    auto* radekRaw = new QHBoxLayout(pnl_ovl_raw);
    radekRaw->setContentsMargins(0, 0, 0, 0);
    rbSurove = new QRadioButton(pnl_ovl_raw);
    rbNahled = new QRadioButton(pnl_ovl_raw);
    // The preview mode is selected at start rather than the raw data.
    rbNahled->setChecked(true);
    radekRaw->addWidget(rbSurove);
    radekRaw->addWidget(rbNahled);
    radek->addWidget(pnl_ovl_raw);

    radek->addWidget(orientace_->VytvorTlacitko(pnl_horni));
    urovne_->VytvorGammu(*radek, pnl_horni);
    // The stretch pushes the information and settings buttons to the right end of the bar.
    radek->addStretch(1);

    tl_Informace = new QPushButton(pnl_horni);
    tl_Nastaveni = new QToolButton(pnl_horni);
    radek->addWidget(tl_Informace);
    radek->addWidget(tl_Nastaveni);
}

void Tfrm_hlavni::VytvorUkazatel()
{
    // An 8-pixel black strip atop the image; the progress fills it from the left.
    pnl_ukazatel = new QWidget(this);
    pnl_ukazatel->setObjectName(QStringLiteral("pnl_ukazatel"));
    QPalette cerna = pnl_ukazatel->palette();
    cerna.setColor(QPalette::Window, Qt::black);
    pnl_ukazatel->setPalette(cerna);
    pnl_ukazatel->setAutoFillBackground(true);
    auto* radek = new QHBoxLayout(pnl_ukazatel);
    radek->setContentsMargins(0, 0, 0, 0);
    Prubeh = new ui::TUkazatelPrubehu(pnl_ukazatel);
    // Progress values run from zero up to 100.
    Prubeh->Maximum = 100;
    radek->addWidget(Prubeh);
    // Fixed at 8 pixels and hidden until progress is shown.
    pnl_ukazatel->setFixedHeight(8);
    pnl_ukazatel->hide();
}

void Tfrm_hlavni::VytvorInformacniPanel()
{
    // The panel works on the same snapshot, display and sky state as the window, and averages on
    // the window's averaging threads.
    pnl_Informace = new TPanelInformaci(snimek_, zobrazeni_, nebe_, vlakna_.VlaknaPrumerovani, this);
    // The window keeps direct pointers to the panel's parameter table, checkerboard and
    // custom-sort button.
    vlParametry = pnl_Informace->TabulkaParametru();
    pbSachovnice = pnl_Informace->Sachovnice();
    tl_VlastniRazeni = pnl_Informace->TlacitkoVlastniRazeni();
    connect(pnl_Informace, &TPanelInformaci::VlastniRazeni, this, [this] { tl_VlastniRazeniClick(); });
    // The median panel starts hidden and is placed inside the information panel; the statistics
    // controller created next drives it.
    pnl_median = new TPanelMedianu(meritkoUI_, pnl_Informace);
    pnl_median->hide();
    statistiky_ = new TRizeniStatistik(*this, *pnl_median, *straz_, vlakna_.VlaknaPrepoctu, this);
    presuny_ = new TRizeniPresunu(*this, *straz_, this);
    pnl_Informace->UmistiPanelMedianu(pnl_median);
    pnl_Informace->hide();
}

void Tfrm_hlavni::VytvorStavovyRadek()
{
    stavovyRadek_ = new TStavovyRadek(this);
    // Stretch 1 lets the status line take the free width, while the sky panel sits as a permanent
    // widget at the right end.
    statusBar()->addWidget(stavovyRadek_, 1);
    // Shown only while the pointer is over an image with a world coordinate system.
    stavNebe_ = new TPanelStavu(this);
    stavNebe_->setObjectName(QStringLiteral("StavNebe"));
    stavNebe_->hide();
    statusBar()->addPermanentWidget(stavNebe_);
}

QAction* Tfrm_hlavni::PridejPolozku(QMenu* nabidka, bool zaskrtavaci)
{
    // Items are created without captions; NastavJazyk fills them in later.
    QAction* polozka = nabidka->addAction(QString());
    polozka->setCheckable(zaskrtavaci);
    return polozka;
}

void Tfrm_hlavni::VytvorNabidky()
{
    kont_vystup = new QMenu(this);
    pohled_->PridejDoNabidky(*kont_vystup);
    kont_vystup->addSeparator();
    urovne_->PridejDoNabidky(*kont_vystup);
    kont_vystup->addSeparator();
    mi_Smazat = PridejPolozku(kont_vystup);
    mi_Editor = PridejPolozku(kont_vystup);
    mi_Editor->setVisible(false); // the header editor comes with its own window
    mi_HromadneMazani = PridejPolozku(kont_vystup);
    mi_HromadneMazani->setObjectName(QStringLiteral("mi_HromadneMazani"));
    // Bulk delete starts disabled.
    mi_HromadneMazani->setEnabled(false);
    connect(mi_HromadneMazani, &QAction::triggered, this, &Tfrm_hlavni::mi_HromadneMazaniClick);
    mi_RezimPrehravani = PridejPolozku(kont_vystup, true);
    mi_RezimPrehravani->setObjectName(QStringLiteral("mi_RezimPrehravani"));
    connect(mi_RezimPrehravani, &QAction::triggered, prehravani_, &TRizeniPrehravani::mi_RezimPrehravaniClick);
    MenuItem8 = kont_vystup->addMenu(QString());
    mi_UlozVyrez = PridejPolozku(MenuItem8);
    mi_UlozCelySnimek = PridejPolozku(MenuItem8);
    // These tags are what mi_UlozZobrazeniDoJpg reads back: 0 saves the cut-out (kUlozitVyrez), 1
    // saves the whole image.
    mi_UlozVyrez->setData(0);
    mi_UlozCelySnimek->setData(1);

    kont_nastaveni = new QMenu(this);
    mi_JazykCesky = kont_nastaveni->addAction(QStringLiteral("Česky"));
    mi_JazykAnglicky = kont_nastaveni->addAction(QStringLiteral("English"));
    mi_JazykCesky->setObjectName(QStringLiteral("mi_JazykCesky"));
    mi_JazykAnglicky->setObjectName(QStringLiteral("mi_JazykAnglicky"));
    // The language index is carried in each item's data.
    mi_JazykCesky->setData(ui::kCestina);
    mi_JazykAnglicky->setData(ui::kAnglictina);
    schemata_ = new TRizeniSchemat(*this, *this);
    schemata_->PridejDoNabidky(*kont_nastaveni);
    pohled_->PridejMetodyPrekresleni(*kont_nastaveni);
    MenuItem12 = kont_nastaveni->addMenu(QString());
    auto* kvalita = new QActionGroup(this);
    // The action group makes the seven quality items exclusive; miKvalita_ is later handed to the
    // JPEG saving.
    for (int procent : {70, 75, 80, 85, 90, 95, 100}) {
        QAction* polozka = MenuItem12->addAction(QString::number(procent) + QLatin1Char('%'));
        polozka->setCheckable(true);
        kvalita->addAction(polozka);
        miKvalita_.push_back(polozka);
    }
    // 70 %, the first item, is checked at start.
    miKvalita_.front()->setChecked(true);
}

} // namespace kveldor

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
#include "support/Posuvnik.h"
#include "support/UkazatelPrubehu.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kveldor {

namespace {

QHBoxLayout* Radek(QVBoxLayout* sloupec)
{
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    sloupec->addLayout(radek);
    return radek;
}

QDoubleSpinBox* DesetinnePole(QWidget* rodic, double od, double po, double hodnota)
{
    auto* pole = new QDoubleSpinBox(rodic);
    pole->setDecimals(1);
    pole->setSingleStep(0.1);
    pole->setRange(od, po);
    pole->setValue(hodnota);
    return pole;
}

} // namespace

void Tfrm_hlavni::VytvorOvladace()
{
    auto* rozdeleni = new QSplitter(Qt::Horizontal, this);
    rozdeleni_ = rozdeleni;
    setCentralWidget(rozdeleni);
    VytvorLevyPanel();
    VytvorHorniListu();
    VytvorObrazovouPlochu();
    VytvorPanelyPrehravani();
    VytvorInformacniPanel();

    auto* stred = new QWidget(rozdeleni);
    auto* sloupec = new QVBoxLayout(stred);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(pnl_horni);
    sloupec->addWidget(pnl_ukazatel);
    sloupec->addWidget(HlavniScrollBox, 1);
    VytvorNahledy(sloupec);
    sloupec->addWidget(prehravani_->Ser());

    rozdeleni->addWidget(pnl_hlavni);
    rozdeleni->addWidget(stred);
    rozdeleni->addWidget(pnl_Informace);
    rozdeleni->setStretchFactor(1, 1);
    rozdeleni->setChildrenCollapsible(false);

    VytvorStavovyRadek();
    VytvorNabidky();
}

void Tfrm_hlavni::VytvorLevyPanel()
{
    pnl_hlavni = new QWidget(this);
    auto* sloupec = new QVBoxLayout(pnl_hlavni);
    sloupec->setContentsMargins(4, 4, 4, 4);

    auto* radekOtevri = Radek(sloupec);
    tl_Otevri = new QPushButton(pnl_hlavni);
    tl_znovu_nacti = new QToolButton(pnl_hlavni);
    tl_Otevri->setObjectName(QStringLiteral("tl_Otevri"));
    tl_znovu_nacti->setObjectName(QStringLiteral("tl_znovu_nacti"));
    radekOtevri->addWidget(tl_Otevri, 1);
    radekOtevri->addWidget(tl_znovu_nacti);

    pnl_histogram = new TPlochaObrazu(pnl_hlavni);
    pnl_histogram->setFixedSize(258, 100);
    sloupec->addWidget(pnl_histogram, 0, Qt::AlignHCenter);

    auto* radekHodnot = Radek(sloupec);
    lbl_Spodni = new QLabel(QStringLiteral("0"), pnl_hlavni);
    tl_Limity = new QPushButton(QStringLiteral("65535"), pnl_hlavni);
    lbl_Horni = new QLabel(QStringLiteral("65535"), pnl_hlavni);
    radekHodnot->addWidget(lbl_Spodni);
    radekHodnot->addStretch(1);
    radekHodnot->addWidget(tl_Limity);
    radekHodnot->addStretch(1);
    radekHodnot->addWidget(lbl_Horni);

    SpodniHranice = new ui::TPosuvnik(pnl_hlavni);
    HorniHranice = new ui::TPosuvnik(pnl_hlavni);
    for (ui::TPosuvnik* posuvnik : {SpodniHranice, HorniHranice}) {
        posuvnik->NastavVelikostStranky(10);
        sloupec->addLayout(RadekPosuvniku(posuvnik));
    }
    HorniHranice->NastavMaximum(limity_.HorniMaximum);
    HorniHranice->NastavPozici(limity_.HorniPozice);
    SpodniHranice->NastavMaximum(limity_.SpodniMaximum);
    SpodniHranice->NastavPozici(limity_.SpodniPozice);

    rbNepamatovat = new QRadioButton(pnl_hlavni);
    rbPamatovat = new QRadioButton(pnl_hlavni);
    rbAutomaticky = new QRadioButton(pnl_hlavni);
    rbPamatovat->setChecked(true);
    auto* rezimUrovni = new QButtonGroup(pnl_hlavni);
    for (QRadioButton* volba : {rbNepamatovat, rbPamatovat, rbAutomaticky}) {
        rezimUrovni->addButton(volba);
        sloupec->addWidget(volba); // one below the other: the column stays narrow
    }

    auto* radekProcent = Radek(sloupec);
    proMinimum = DesetinnePole(pnl_hlavni, 0, 99.9, 1.0);
    proMaximum = DesetinnePole(pnl_hlavni, 0.1, 100, 99.9);
    tl_AutoHist = new QPushButton(pnl_hlavni);
    radekProcent->addWidget(new QLabel(QStringLiteral("Min %"), pnl_hlavni));
    radekProcent->addWidget(proMinimum);
    radekProcent->addWidget(new QLabel(QStringLiteral("Max %"), pnl_hlavni));
    radekProcent->addWidget(proMaximum);
    sloupec->addWidget(tl_AutoHist);

    cbInverze = new QCheckBox(pnl_hlavni);
    cbSuperpixel = new QCheckBox(QStringLiteral("Superpixel CFA (q)"), pnl_hlavni);
    sloupec->addWidget(cbInverze);
    sloupec->addWidget(cbSuperpixel);

    auto* radekSkalovani = Radek(sloupec);
    cbSkalovani = new QCheckBox(pnl_hlavni);
    cbSkalovani->setEnabled(false);
    tl_Priblizeni = new QPushButton(QStringLiteral("100 %"), pnl_hlavni);
    radekSkalovani->addWidget(cbSkalovani, 1);
    radekSkalovani->addWidget(tl_Priblizeni);

    auto* radekRazeni = Radek(sloupec);
    rbNazev = new QRadioButton(pnl_hlavni);
    rbCas = new QRadioButton(pnl_hlavni);
    rbDatum = new QRadioButton(QStringLiteral("DATE-OBS"), pnl_hlavni);
    rbDatum->setObjectName(QStringLiteral("rbDatum"));
    rbNazev->setChecked(true);
    auto* razeni = new QButtonGroup(pnl_hlavni);
    razeni->addButton(rbNazev);
    razeni->addButton(rbCas);
    razeni->addButton(rbDatum);
    tl_Razeni = new QToolButton(pnl_hlavni);
    tl_Razeni->setObjectName(QStringLiteral("tl_Razeni"));
    radekRazeni->addWidget(rbNazev);
    radekRazeni->addWidget(rbCas);
    radekRazeni->addWidget(rbDatum);
    radekRazeni->addStretch(1);
    radekRazeni->addWidget(tl_Razeni);

    SeznamSouboru_ = new QListWidget(pnl_hlavni);
    SeznamSouboru_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sloupec->addWidget(SeznamSouboru_, 1);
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
    rbNahled->setChecked(true);
    radekRaw->addWidget(rbSurove);
    radekRaw->addWidget(rbNahled);
    radek->addWidget(pnl_ovl_raw);

    radek->addWidget(VytvorTlacitkoRotace(pnl_horni));
    cbGammaKorekce = new QCheckBox(QStringLiteral("Gamma"), pnl_horni);
    fseGamma = DesetinnePole(pnl_horni, 0.1, 9.9, 2.2);
    radek->addWidget(cbGammaKorekce);
    radek->addWidget(fseGamma);
    radek->addStretch(1);

    tl_Informace = new QPushButton(pnl_horni);
    tl_Nastaveni = new QToolButton(pnl_horni);
    radek->addWidget(tl_Informace);
    radek->addWidget(tl_Nastaveni);
}

void Tfrm_hlavni::VytvorObrazovouPlochu()
{
    HlavniScrollBox = new THlavniScrollBox(this);
    QPalette paleta = HlavniScrollBox->viewport()->palette();
    paleta.setColor(HlavniScrollBox->viewport()->backgroundRole(), Qt::black);
    HlavniScrollBox->viewport()->setPalette(paleta);
    HlavniScrollBox->viewport()->setAutoFillBackground(true);

    pbVystup = new TPlochaObrazu(nullptr);
    pbVystup->resize(1, 1);
    HlavniScrollBox->setWidget(pbVystup);
    HlavniScrollBox->ZarovnejNaKlienta(true);

    lbl_Souradnice = new QLabel(pbVystup);
    lbl_Souradnice->setAutoFillBackground(true);
    QPalette popisek = lbl_Souradnice->palette();
    popisek.setColor(QPalette::Window, Qt::black);
    popisek.setColor(QPalette::WindowText, Qt::white);
    lbl_Souradnice->setPalette(popisek);
    lbl_Souradnice->hide();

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
    Prubeh->Maximum = 100;
    radek->addWidget(Prubeh);
    pnl_ukazatel->setFixedHeight(8);
    pnl_ukazatel->hide();

    CasovacInterpolace = new QTimer(this);
    CasovacInterpolace->setInterval(2000);
    CasovacInterpolace->setSingleShot(false);
}

void Tfrm_hlavni::VytvorInformacniPanel()
{
    pnl_Informace = new TPanelInformaci(snimek_, zobrazeni_, vlakna_.VlaknaPrumerovani, this);
    vlParametry = pnl_Informace->TabulkaParametru();
    pbSachovnice = pnl_Informace->Sachovnice();
    tl_VlastniRazeni = pnl_Informace->TlacitkoVlastniRazeni();
    connect(pnl_Informace, &TPanelInformaci::VlastniRazeni, this, [this] { tl_VlastniRazeniClick(); });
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
    statusBar()->addWidget(stavovyRadek_, 1);
}

QAction* Tfrm_hlavni::PridejPolozku(QMenu* nabidka, bool zaskrtavaci)
{
    QAction* polozka = nabidka->addAction(QString());
    polozka->setCheckable(zaskrtavaci);
    return polozka;
}

void Tfrm_hlavni::VytvorNabidky()
{
    auto skupina = [this](std::initializer_list<QAction*> polozky) {
        auto* skupina = new QActionGroup(this);
        for (QAction* polozka : polozky) {
            polozka->setCheckable(true);
            skupina->addAction(polozka);
        }
    };

    kont_vystup = new QMenu(this);
    mi_Skalovani = PridejPolozku(kont_vystup, true);
    MenuItem3 = kont_vystup->addMenu(QString());
    mi_IntVyp = PridejPolozku(MenuItem3);
    mi_IntKlik = PridejPolozku(MenuItem3);
    mi_IntAuto = PridejPolozku(MenuItem3);
    skupina({mi_IntVyp, mi_IntKlik, mi_IntAuto});
    mi_IntKlik->setChecked(true);
    mi_SouradniceVeSnimku = PridejPolozku(kont_vystup, true);
    kont_vystup->addSeparator();
    mi_Inverze = PridejPolozku(kont_vystup, true);
    mi_SuperpixelCFA = kont_vystup->addAction(QStringLiteral("Superpixel CFA (q)"));
    mi_SuperpixelCFA->setCheckable(true);
    mi_Autohist = PridejPolozku(kont_vystup);
    MenuItem10 = kont_vystup->addMenu(QStringLiteral("Bayer"));
    mi_b_zadny = MenuItem10->addAction(QStringLiteral("-"));
    mi_b_rggb = MenuItem10->addAction(QStringLiteral("RGGB"));
    mi_b_grbg = MenuItem10->addAction(QStringLiteral("GRBG"));
    mi_b_gbrg = MenuItem10->addAction(QStringLiteral("GBRG"));
    mi_b_bggr = MenuItem10->addAction(QStringLiteral("BGGR"));
    skupina({mi_b_zadny, mi_b_rggb, mi_b_grbg, mi_b_gbrg, mi_b_bggr});
    mi_b_zadny->setChecked(true);
    kont_vystup->addSeparator();
    mi_Smazat = PridejPolozku(kont_vystup);
    mi_Editor = PridejPolozku(kont_vystup);
    mi_Editor->setVisible(false); // the header editor comes with its own window
    mi_HromadneMazani = PridejPolozku(kont_vystup);
    mi_HromadneMazani->setObjectName(QStringLiteral("mi_HromadneMazani"));
    mi_HromadneMazani->setEnabled(false);
    connect(mi_HromadneMazani, &QAction::triggered, this, &Tfrm_hlavni::mi_HromadneMazaniClick);
    mi_RezimPrehravani = PridejPolozku(kont_vystup, true);
    mi_RezimPrehravani->setObjectName(QStringLiteral("mi_RezimPrehravani"));
    connect(mi_RezimPrehravani, &QAction::triggered, prehravani_, &TRizeniPrehravani::mi_RezimPrehravaniClick);
    MenuItem8 = kont_vystup->addMenu(QString());
    mi_UlozVyrez = PridejPolozku(MenuItem8);
    mi_UlozCelySnimek = PridejPolozku(MenuItem8);
    mi_UlozVyrez->setData(0);
    mi_UlozCelySnimek->setData(1);

    kont_priblizeni = new QMenu(this);
    for (int tag : {800, 400, 200, 100, 75, 50, 25, 10}) {
        QAction* polozka = kont_priblizeni->addAction(QString::number(tag) + QLatin1Char('%'));
        polozka->setData(tag);
        miPriblizeni_.push_back(polozka);
    }

    kont_nastaveni = new QMenu(this);
    mi_JazykCesky = kont_nastaveni->addAction(QStringLiteral("Česky"));
    mi_JazykAnglicky = kont_nastaveni->addAction(QStringLiteral("English"));
    mi_JazykCesky->setData(0);
    mi_JazykAnglicky->setData(1);
    VytvorNabidkuSchemat();
    MenuItem11 = kont_nastaveni->addMenu(QString());
    MenuItem13 = PridejPolozku(MenuItem11);
    MenuItem14 = PridejPolozku(MenuItem11);
    MenuItem15 = PridejPolozku(MenuItem11);
    skupina({MenuItem13, MenuItem14, MenuItem15});
    MenuItem15->setChecked(true);
    MenuItem13->setObjectName(QStringLiteral("MenuItem13"));
    MenuItem14->setObjectName(QStringLiteral("MenuItem14"));
    MenuItem15->setObjectName(QStringLiteral("MenuItem15"));
    MenuItem12 = kont_nastaveni->addMenu(QString());
    auto* kvalita = new QActionGroup(this);
    for (int procent : {70, 75, 80, 85, 90, 95, 100}) {
        QAction* polozka = MenuItem12->addAction(QString::number(procent) + QLatin1Char('%'));
        polozka->setCheckable(true);
        kvalita->addAction(polozka);
        miKvalita_.push_back(polozka);
    }
    miKvalita_.front()->setChecked(true);

    kont_limit = new QMenu(this);
    mi_Maximum = kont_limit->addAction(QStringLiteral("Maximum"));
    mi_ZadejLimit = PridejPolozku(kont_limit);
    mi_Kroky = kont_limit->addMenu(QString());
    auto* kroky = new QActionGroup(this);
    for (double krok : {1.0, 5.0, 10.0, 50.0, 100.0, 500.0, 1000.0, 10000.0, 100000.0, 1000000.0}) {
        QAction* polozka = mi_Kroky->addAction(QString::number(krok, 'f', 0));
        polozka->setCheckable(true);
        polozka->setData(krok);
        kroky->addAction(polozka);
        miKroky_.push_back(polozka);
    }
    miKroky_[2]->setChecked(true);
}

} // namespace kveldor

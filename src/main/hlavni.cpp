// The main window's creation (UI scale, controls, handler wiring) and the
// status bar.
#include "hlavni.h"

#include "engine/Vlakna.h"
#include "formats/SER_format.h"
#include "PanelInformaci.h"
#include "PanelStavu.h"
#include "PlochaObrazu.h"

#include "support/Posuvnik.h"
#include "support/jazyk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>

// Our icons live in a static library: their registration is pulled in here.
static void NactiIkony() { Q_INIT_RESOURCE(ikony); }

namespace kveldor {

Tfrm_hlavni::Tfrm_hlavni(TPracovniVlakna& vlakna, QWidget* rodic) : QMainWindow(rodic), vlakna_(vlakna), prehravacSer_(vlakna.VlaknaPrepoctu)
{
    NactiIkony();
    straz_ = new TStrazPrace(this);
    VytvorOvladace();
    kumulativni_.Priprav();

    // UI scale: the design font measures "Áy" at about 15 x 18 pixels.
    const QFontMetrics miry(font());
    meritkoUI_ = std::max(miry.horizontalAdvance(QStringLiteral("Áy")) / 15.0, miry.height() / 18.0);
    meritkoUI_ = std::max(meritkoUI_, tl_Otevri->sizeHint().height() / 32.0);
    // A font smaller than the design font shrinks no control below its designed size.
    meritkoUI_ = std::max(meritkoUI_, 1.0);
    pnl_Informace->setMinimumWidth(int(std::lround(330 * meritkoUI_)));

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);

    pbVystup->PriKresleni = [this](QPainter& malir) { pbVystupPaint(malir); };
    pbVystup->PriZmeneVelikosti = [this] { pbVystupResize(); };
    pbVystup->PriStisku = [this](QMouseEvent* u) { pbVystupMouseDown(u); };
    pbVystup->PriPohybu = [this](QMouseEvent* u) { pbVystupMouseMove(u); };
    pbVystup->PriUvolneni = [this](QMouseEvent* u) { pbVystupMouseUp(u); };
    pbVystup->PriVstupu = [this] {
        if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->show();
    };
    pbVystup->PriOdchodu = [this] {
        if (mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->hide();
    };
    HlavniScrollBox->PriKolecku = [this](QWheelEvent* u) { return HlavniScrollBoxMouseWheel(u); };
    HlavniScrollBox->PriKliknuti = [this] { HlavniScrollBox->setFocus(); };
    HlavniScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HlavniScrollBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& bod) {
        if (!soubory_.empty()) kont_vystup->popup(HlavniScrollBox->mapToGlobal(bod));
    });

    connect(CasovacInterpolace, &QTimer::timeout, this, [this] { CasovacInterpolaceTimer(); });
    connect(mi_IntVyp, &QAction::triggered, this, [this] { NastavRezimInterpolace(0); });
    connect(mi_IntKlik, &QAction::triggered, this, [this] { NastavRezimInterpolace(1); });
    connect(mi_IntAuto, &QAction::triggered, this, [this] { NastavRezimInterpolace(2); });
    for (QAction* metoda : {MenuItem13, MenuItem14, MenuItem15})
        connect(metoda, &QAction::triggered, this, [this] { ZmenaMetodyPrekresleni(); });
    connect(cbSkalovani, &QCheckBox::toggled, this, [this] { cbSkalovaniChange(); });
    connect(mi_Skalovani, &QAction::triggered, this, [this] {
        cbSkalovani->setChecked(mi_Skalovani->isChecked());
        cbSkalovaniChange();
    });
    connect(mi_SouradniceVeSnimku, &QAction::triggered, this, [this] {
        if (!mi_SouradniceVeSnimku->isChecked()) lbl_Souradnice->hide();
    });
    connect(tl_Priblizeni, &QPushButton::clicked, this,
            [this] { kont_priblizeni->popup(tl_Priblizeni->mapToGlobal(QPoint(0, tl_Priblizeni->height()))); });
    for (QAction* polozka : miPriblizeni_)
        connect(polozka, &QAction::triggered, this, [this, polozka] { NastavPriblizeni(polozka->data().toInt()); });

    connect(tl_Otevri, &QPushButton::clicked, this, [this] { tl_OtevriClick(); });
    connect(tl_znovu_nacti, &QToolButton::clicked, this, [this] { tl_obnovitClick(); });
    connect(tl_Razeni, &QToolButton::clicked, this, [this] { tl_RazeniClick(); });
    connect(rbNazev, &QRadioButton::clicked, this, [this] { ZmenitRazeni(); });
    connect(rbCas, &QRadioButton::clicked, this, [this] { ZmenitRazeni(); });
    connect(rbDatum, &QRadioButton::clicked, this, [this] { ZmenitRazeni(); });
    connect(SeznamSouboru_, &QListWidget::currentRowChanged, this, [this] { SeznamSouboruClick(); });
    connect(mi_Smazat, &QAction::triggered, this, [this] { PresunDoSmazanych(); });
    connect(mi_Editor, &QAction::triggered, this, [this] { OtevriEditorHlavicky(); });
    connect(vlParametry, &QTableWidget::cellDoubleClicked, this, [this] { OtevriEditorHlavicky(); });

    connect(rbNahled, &QRadioButton::clicked, this, [this] { ZmenTypRawDat(true); });
    connect(rbSurove, &QRadioButton::clicked, this, [this] { ZmenTypRawDat(false); });
    connect(tl_Informace, &QPushButton::clicked, this, [this] { tl_InformaceClick(); });
    PripojPanelInformaci();
    connect(tl_Nastaveni, &QToolButton::clicked, this,
            [this] { kont_nastaveni->popup(tl_Nastaveni->mapToGlobal(QPoint(0, tl_Nastaveni->height()))); });
    for (QAction* jazyk : {mi_JazykCesky, mi_JazykAnglicky})
        connect(jazyk, &QAction::triggered, this, [this, jazyk] { ZmenaJazyka(jazyk->data().toUInt()); });
    PripojOvladaceUrovni();
    PripojBarevneSchema();
}

Tfrm_hlavni::~Tfrm_hlavni() { qApp->removeEventFilter(this); }

QString Tfrm_hlavni::TextPanelu(int index) const { return stavovyRadek_->Text(index); }

void Tfrm_hlavni::NastavPanelStavu(int index, const QString& text)
{
    stavovyRadek_->NastavText(index, text, int(std::nearbyint(50 * meritkoUI_)));
}

void Tfrm_hlavni::ZobrazCasy()
{
    NastavPanelStavu(5, QString::asprintf("%s: %.2f ms  %s: %.2f ms  %s: %.2f ms", qUtf8Printable(ui::Texty[19]),
                                          casNacteni_, qUtf8Printable(ui::Texty[18]), casPrepoctu_,
                                          qUtf8Printable(ui::Texty[21]), casPrekresleni_));
}

} // namespace kveldor

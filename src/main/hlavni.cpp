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

    // UI scale: the design font measures "Áy" at about 15 x 18 pixels.
    const QFontMetrics miry(font());
    meritkoUI_ = std::max(miry.horizontalAdvance(QStringLiteral("Áy")) / 15.0, miry.height() / 18.0);
    meritkoUI_ = std::max(meritkoUI_, seznam_->TlacitkoOtevri()->sizeHint().height() / 32.0);
    // A font smaller than the design font shrinks no control below its designed size.
    meritkoUI_ = std::max(meritkoUI_, 1.0);
    pnl_Informace->setMinimumWidth(int(std::lround(330 * meritkoUI_)));

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);

    THlavniScrollBox* box = pohled_->ScrollBox();
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& bod) {
        if (!Soubory().empty()) kont_vystup->popup(box->mapToGlobal(bod));
    });

    connect(mi_Smazat, &QAction::triggered, this, [this] { PresunDoSmazanych(); });
    connect(mi_Editor, &QAction::triggered, this, [this] { OtevriEditorHlavicky(); });
    connect(vlParametry, &QTableWidget::cellDoubleClicked, this, [this] { OtevriEditorHlavicky(); });

    connect(rbNahled, &QRadioButton::clicked, this, [this] { ZmenTypRawDat(true); });
    connect(rbSurove, &QRadioButton::clicked, this, [this] { ZmenTypRawDat(false); });
    connect(tl_Informace, &QPushButton::clicked, this, [this] { PrepniInformace(); });
    PripojPanelInformaci();
    connect(tl_Nastaveni, &QToolButton::clicked, this,
            [this] { kont_nastaveni->popup(tl_Nastaveni->mapToGlobal(QPoint(0, tl_Nastaveni->height()))); });
    for (QAction* jazyk : {mi_JazykCesky, mi_JazykAnglicky})
        connect(jazyk, &QAction::triggered, this, [this, jazyk] { ZmenaJazyka(jazyk->data().toUInt()); });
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
    NastavPanelStavu(kPanelCasu, QString::asprintf("%s: %.2f ms  %s: %.2f ms  %s: %.2f ms", qUtf8Printable(ui::Texty[ui::kSlotNacteniDat]),
                                          casNacteni_, qUtf8Printable(ui::Texty[ui::kSlotPrepocetDat]), casPrepoctu_,
                                          qUtf8Printable(ui::Texty[ui::kSlotPrekresleni]), pohled_->CasPrekresleni()));
}

} // namespace kveldor

// The window's side of the culling table: its dock and menu item, the marks
// of the frames that break a rule in the file list and the thumbnail grid,
// and the moves the table asks for, made as Delete makes them.
#include "hlavni.h"

#include "PanelMetrik.h"
#include "PanelNahledu.h"

#include "engine/Vlakna.h"
#include "formats/runlog.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>

namespace kveldor {

void Tfrm_hlavni::VytvorTabulkuMetrik()
{
    // The dock and the table controller are built once. The controller uses straz_, nahledy_ must
    // already exist for the label callbacks, and the dock starts hidden.
    dok_metriky = new QDockWidget(this);
    dok_metriky->setObjectName(QStringLiteral("dok_metriky"));
    dok_metriky->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    metriky_ = new TRizeniMetrik(*this, *straz_, vlakna_.PocetVlaken, dok_metriky);
    dok_metriky->setWidget(metriky_->Panel());
    addDockWidget(Qt::BottomDockWidgetArea, dok_metriky);
    dok_metriky->hide();
    // The menu item is the dock's own toggle action, so closing the dock with its button also
    // unchecks the item and emits toggled.
    mi_TabulkaMetrik = dok_metriky->toggleViewAction();
    mi_TabulkaMetrik->setObjectName(QStringLiteral("mi_TabulkaMetrik"));
    connect(mi_TabulkaMetrik, &QAction::toggled, this, [this](bool zobrazit) { PrepniTabulkuMetrik(zobrazit); });
    // The thumbnail grid asks the table, by record index, for each thumbnail's label and whether
    // it is marked.
    nahledy_->Panel()->NastavPopisky([this](std::int32_t z) { return metriky_->Popisek(z); },
                                     [this](std::int32_t z) { return metriky_->Oznaceny(z); });
}

void Tfrm_hlavni::PrepniTabulkuMetrik(bool zobrazit)
{
    if (straz_->Bezi()) {
        // While work runs, the request is handed to straz_ under the key "metriky" and carried out
        // later with the same value.
        straz_->Odloz(QStringLiteral("metriky"), [this, zobrazit] { PrepniTabulkuMetrik(zobrazit); });
        return;
    }
    // Visibility is set only on a difference, so when the toggled connection calls back here there
    // is nothing left to change.
    if (dok_metriky->isVisible() != zobrazit) dok_metriky->setVisible(zobrazit);
    // The first time up, the table takes two fifths of the window's height.
    if (zobrazit && !dok_metriky->property("uz_zobrazen").toBool()) {
        dok_metriky->setProperty("uz_zobrazen", true);
        // With a window 1000 pixels high, the dock is set to 400.
        resizeDocks({dok_metriky}, {height() * 2 / 5}, Qt::Vertical);
    }
    metriky_->Zobraz(zobrazit);
    OznaceniZmeneno();
}

void Tfrm_hlavni::OznaceniZmeneno()
{
    // Frames that break a rule get red text and their verdict as the tooltip. A hidden table gives
    // an empty verdict, which clears every mark.
    static const QBrush kOznaceny(QColor(200, 0, 0));
    // The loop stops at the shorter of the list and Soubory(), so a list out of step with the
    // records is never indexed past its end.
    for (int i = 0; i < SeznamSouboru()->count() && std::size_t(i) < Soubory().size(); ++i) {
        QListWidgetItem* polozka = SeznamSouboru()->item(i);
        const QString verdikt = metriky_->Zobrazena() ? metriky_->Verdikt(Soubory()[std::size_t(i)].IndexStruktury) : QString();
        // An unchanged tooltip means the item already shows this verdict, and the item is left
        // alone.
        if (polozka->toolTip() == verdikt) continue;
        polozka->setForeground(verdikt.isEmpty() ? QBrush() : kOznaceny);
        polozka->setToolTip(verdikt);
    }
    nahledy_->Panel()->update();
}

void Tfrm_hlavni::PresunRadky(const std::vector<int>& radky)
{
    if (straz_->Bezi()) {
        straz_->Odloz(QString(), [this, radky] { PresunRadky(radky); });
        return;
    }
    {
        // The rows are selected with the list's signals blocked, so no selection handler runs
        // before PresunDoSmazanych moves exactly this selection. Rows outside the list are
        // skipped.
        const QSignalBlocker blokace(SeznamSouboru());
        SeznamSouboru()->clearSelection();
        for (const int r : radky)
            if (r >= 0 && r < SeznamSouboru()->count()) SeznamSouboru()->item(r)->setSelected(true);
    }
    PresunDoSmazanych();
}

void Tfrm_hlavni::OdmitniZobrazeny()
{
    if (ZobrazenyRadek() < 0 || ZobrazenyRadek() >= SeznamSouboru()->count()) return;
    ZapisDoLogu("Vyřazuji zobrazený snímek");
    // The shown frame is moved through the same path as a row picked in the table.
    PresunRadky({ZobrazenyRadek()});
}

} // namespace kveldor

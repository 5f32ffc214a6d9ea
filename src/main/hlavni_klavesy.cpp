// Keyboard commands: the window sees every key before the focused control
// (key preview), steps through the list, deletes, and toggles the display
// options; the file list swallows the letters the window has acted on.
#include "hlavni.h"

#include "PanelPrehravani.h"
#include "PanelSer.h"

#include "support/OknoOProgramu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>

namespace kveldor {

// Navigation keys may move the selection only when the list has files, no SER playback runs, and
// the focus is outside the guarded widgets. Those are the level controls, the file list itself,
// the header table and the playback controls, so inside them the arrows and Home/End keep their
// own meaning.
bool Tfrm_hlavni::NavigaceDovolena() const
{
    if (SeznamSouboru()->count() == 0 || prehravani_->PrehravaniSerBezi()) return false;
    const QWidget* fokus = QApplication::focusWidget();
    // The level panel's list is taken as a copy, so the window's own widgets can be appended to
    // it.
    std::vector<const QWidget*> hlidane = urovne_->OvladaniSKlavesami();
    hlidane.push_back(SeznamSouboru());
    hlidane.push_back(vlParametry);
    for (const QWidget* w : prehravani_->OvladaniSKlavesami()) hlidane.push_back(w);
    // A focus inside a guarded widget, such as a child editor, counts as a focus on that widget.
    for (const QWidget* hlidany : hlidane)
        if (fokus && (fokus == hlidany || hlidany->isAncestorOf(fokus))) return false;
    return true;
}

// Returns true when the key was used up, and the event filter then stops it. Several toggles act
// and still return false, so the focused control gets the key as well.
bool Tfrm_hlavni::FormKeyDown(int klavesa, Qt::KeyboardModifiers modifikatory)
{
    // i is -1 when no row is current. With an empty list, n - 1 is -1, so the forward tests i >= n
    // - 1 hold and refuse the move.
    const int i = SeznamSouboru()->currentRow();
    const int n = SeznamSouboru()->count();
    // Delete and Ctrl+Z in the number fields are theirs.
    const auto vPoli = [this] {
        const QWidget* fokus = QApplication::focusWidget();
        for (const QWidget* pole : urovne_->Pole())
            if (fokus && (fokus == pole || pole->isAncestorOf(fokus))) return true;
        return false;
    };
    switch (klavesa) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        // i < 1 means the first row is current or none is.
        if (!NavigaceDovolena() || i < 1) return false;
        PosunVSeznamu(i - 1);
        return true;
    case Qt::Key_Space:
        // Space toggles playback when the playback controller takes it; otherwise it steps forward
        // like Right.
        if (prehravani_->PrepniPrehravani()) return true;
        [[fallthrough]];
    case Qt::Key_Right:
        if (!NavigaceDovolena() || i >= n - 1) return false;
        PosunVSeznamu(i + 1);
        return true;
    case Qt::Key_PageUp:
        if (!NavigaceDovolena() || i < 1) return false;
        // Steps ten rows back, clamped to the first: i = 25 gives 15, i = 4 gives 0.
        PosunVSeznamu(std::max(0, i - 10));
        return true;
    case Qt::Key_PageDown:
        if (!NavigaceDovolena() || i >= n - 1) return false;
        // Steps ten rows on, clamped to the last: with n = 12 and i = 5 it goes to 11.
        PosunVSeznamu(std::min(i + 10, n - 1));
        return true;
    case Qt::Key_End:
        if (!NavigaceDovolena() || i >= n - 1) return false;
        PosunVSeznamu(n - 1);
        return true;
    case Qt::Key_Home:
        if (!NavigaceDovolena() || i < 1) return false;
        PosunVSeznamu(0);
        return true;
    case Qt::Key_Up:
    // The thumbnail mode's answer alone decides whether Up and Down are used up.
    case Qt::Key_Down: return nahledy_->KlavesaNahledu(klavesa);
    case Qt::Key_Delete:
        // With the focus in a number field, an empty list, or SER playback running, Delete stays
        // with the focused widget.
        if (vPoli() || n == 0 || i >= n || prehravani_->PrehravaniSerBezi()) return false;
        PresunDoSmazanych();
        return true;
    case Qt::Key_Z:
        // Only Ctrl+Z takes back the last move; a plain Z goes on to the focused widget.
        if (!(modifikatory & Qt::ControlModifier) || vPoli() || prehravani_->PrehravaniSerBezi()) return false;
        presuny_->Vrat();
        return true;
    case Qt::Key_X:
        // Ctrl+X and Alt+X are left to the focused widget.
        if (modifikatory & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Rejecting needs a current row inside the list.
        if (vPoli() || n == 0 || i < 0 || i >= n || prehravani_->PrehravaniSerBezi()) return false;
        OdmitniZobrazeny();
        return true;
    case Qt::Key_M:
        if (modifikatory & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Toggling the dock's view action also emits toggled, which opens or hides the table
        // through PrepniTabulkuMetrik.
        mi_TabulkaMetrik->toggle();
        return false;
    case Qt::Key_A:
    case Qt::Key_N:
    case Qt::Key_P:
        // A, N and P choose the level mode.
        urovne_->KlavesaRezimu(klavesa);
        return false;
    case Qt::Key_F:
        PrepniInformace();
        return false;
    case Qt::Key_I:
        urovne_->PrepniInverzi();
        return false;
    case Qt::Key_Q:
        // Ctrl+Q closes the window; a plain Q toggles superpixel display.
        if (modifikatory & Qt::ControlModifier)
            close();
        else
            urovne_->PrepniSuperpixel();
        return false;
    case Qt::Key_S:
        pohled_->PrepniSkalovani();
        return false;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
        if (vPoli()) return false;
        // Plus and Equal zoom in and Minus zooms out. The key is used up, so a focused control
        // does not also get it.
        pohled_->PriblizOKrok(klavesa != Qt::Key_Minus);
        return true;
    case Qt::Key_F1:
        ZobrazOProgramu();
        return false;
    case Qt::Key_F5:
        // The folder is read again only while no SER playback runs.
        if (!prehravani_->PrehravaniSerBezi()) seznam_->Obnov();
        return false;
    default:
        return false;
    }
}

void Tfrm_hlavni::ZobrazOProgramu()
{
    // The dialog is modal, and exec returns when it closes.
    ui::Tfrm_oprogramu okno(this);
    okno.exec();
}

bool Tfrm_hlavni::eventFilter(QObject* objekt, QEvent* udalost)
{
    // Only key presses while this window is active are handled, so dialogs keep their keys.
    if (udalost->type() != QEvent::KeyPress || QApplication::activeWindow() != this) return false;
    auto* widget = qobject_cast<QWidget*>(objekt);
    if (!widget || widget->window() != this) return false;
    // A key reaches the filter once for its target and again for each parent
    // it propagates to: act on it only on its first way, to the focused widget.
    QWidget* fokus = QApplication::focusWidget();
    // With no focused widget, the press counts only when it targets the window itself.
    if (fokus ? widget != fokus : widget != this) return false;
    auto* klavesa = static_cast<QKeyEvent*>(udalost);
    if (FormKeyDown(klavesa->key(), klavesa->modifiers())) return true;
    // The list would jump to a name beginning with the letter the window used.
    const int k = klavesa->key();
    // A, N and P are not swallowed here, so the list still receives them after the level mode
    // changes.
    return widget == SeznamSouboru() &&
           (k == Qt::Key_F || k == Qt::Key_I || k == Qt::Key_Q || k == Qt::Key_S || k == Qt::Key_M);
}

} // namespace kveldor

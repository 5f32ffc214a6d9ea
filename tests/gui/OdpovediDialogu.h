// Answers the modal windows a test opens, from a timer that runs inside their
// event loops: the program's message box (recorded, then the chosen button),
// input boxes (the next prepared text, or Cancel when none is left) and any
// other modal window through a script of the test.
#pragma once

#include "support/Dialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace kveldor::test {

class OdpovediDialogu {
public:
    struct Otazka {
        QString titulek, text;
    };

    OdpovediDialogu()
    {
        casovac_.setInterval(10);
        QObject::connect(&casovac_, &QTimer::timeout, [this] { Odpovez(); });
        casovac_.start();
    }

    ui::VysledekDialogu odpoved = ui::VysledekDialogu::Zrusit;
    std::deque<QString> vstupy;                 // texts for the input boxes, in order
    std::function<bool(QWidget*)> jineOkno;     // true when it handled the window
    std::vector<Otazka> otazky;                 // every message box seen

private:
    void Odpovez()
    {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno || !okno->isVisible()) return;
        if (auto* dialog = qobject_cast<ui::Tfrm_dialog*>(okno)) {
            otazky.push_back({dialog->windowTitle(), dialog->Label1->text()});
            QPushButton* tlacitko = odpoved == ui::VysledekDialogu::Ano  ? dialog->tl_ANO
                                    : odpoved == ui::VysledekDialogu::Ne ? dialog->tl_NE
                                    : dialog->tl_OK->isVisible()        ? dialog->tl_OK
                                                                        : dialog->tl_ZRUSIT;
            tlacitko->click();
        } else if (auto* vstup = qobject_cast<QInputDialog*>(okno)) {
            if (vstupy.empty()) {
                vstup->reject();
                return;
            }
            vstup->setTextValue(vstupy.front());
            vstupy.pop_front();
            vstup->accept();
        } else if (jineOkno && jineOkno(okno)) {
            jineOkno = nullptr;
        }
    }

    QTimer casovac_;
};

} // namespace kveldor::test

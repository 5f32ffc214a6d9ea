// Catches the program's message box that an action opens.
#pragma once

#include "support/Dialog.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace kveldor::test {

// The text of the message box `akce` opens ("" when none); the box is
// closed as soon as it appears.
inline QString HlaseniDialogu(const std::function<void()>& akce)
{
    QString hlaseni;
    QTimer hlidac;
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<ui::Tfrm_dialog*>(QApplication::activeModalWidget())) {
            hlaseni = dialog->Label1->text();
            dialog->reject();
        }
    });
    hlidac.start(10);
    akce();
    hlidac.stop();
    return hlaseni;
}

} // namespace kveldor::test

// The header editor opened from the main window as a user opens it (a double
// click on the header table), one card's value changed and saved in place.
#pragma once

#include "hlavni.h"

#include "editor/okno_editor.h"
#include "editor/okno_nastaveni_ukladani.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kveldor::test {

// Sets `klic` of the shown file to `hodnota` (as the editor takes it, e.g.
// "'Jupiter'") and saves the current files; returns once the editor closed.
inline void UlozVEditoru(Tfrm_hlavni& okno, const QString& klic, const QString& hodnota)
{
    QTimer::singleShot(0, [klic, hodnota] {
        QTRY_VERIFY(qobject_cast<ui::Tfrm_editor*>(QApplication::activeModalWidget()) != nullptr);
        auto* editor = qobject_cast<ui::Tfrm_editor*>(QApplication::activeModalWidget());
        auto* model = editor->vlParametryEditor->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == klic) model->setData(model->index(r, 1), hodnota);
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<ui::Tfrm_nastaveni_ukladani*>(QApplication::activeModalWidget()) != nullptr);
            qobject_cast<ui::Tfrm_nastaveni_ukladani*>(QApplication::activeModalWidget())->tl_ulozit->click();
        });
        EXPECT_TRUE(editor->UlozHlavicky());
        editor->reject();
    });
    emit okno.findChild<QTableWidget*>()->cellDoubleClicked(0, 1);
}

} // namespace kveldor::test

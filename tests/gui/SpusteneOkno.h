// A main window started as the program starts it (pools, settings of the
// folder XDG_CONFIG_HOME names, English captions), shown and active; closed
// as the user closes it, which writes the settings.
#pragma once

#include "hlavni.h"

#include "engine/Vlakna.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kveldor::test {

class SpusteneOkno {
public:
    // `velikost`: the window's size before it is shown, when given.
    void Otevri(QSize velikost = QSize())
    {
        vlakna_ = std::make_unique<TPracovniVlakna>();
        vlakna_->VytvorVlakna(2);
        okno_ = std::make_unique<Tfrm_hlavni>(*vlakna_);
        okno_->PrvotniSpusteni();
        okno_->NastavJazyk(1);
        if (velikost.isValid()) okno_->resize(velikost);
        okno_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno_.get()));
        okno_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno_.get()));
    }

    // A window the test closed already is not asked again.
    void Zavri()
    {
        if (okno_ && okno_->isVisible()) okno_->close();
        okno_.reset();
        vlakna_.reset();
    }

    Tfrm_hlavni* operator->() const { return okno_.get(); }
    Tfrm_hlavni& operator*() const { return *okno_; }
    Tfrm_hlavni* get() const { return okno_.get(); }
    explicit operator bool() const { return okno_ != nullptr; }

private:
    std::unique_ptr<TPracovniVlakna> vlakna_;
    std::unique_ptr<Tfrm_hlavni> okno_;
};

} // namespace kveldor::test

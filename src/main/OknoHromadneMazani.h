// The bulk move: measures every file of the folder against the reference on
// a thread of its own and moves those whose medians lie outside the
// tolerance into "_smazano_", with their companions, never replacing a file.
#pragma once

#include "engine/MereniSouboru.h"
#include "engine/VraceniPresunu.h"

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QThread;

namespace kveldor {

namespace ui {
class TUkazatelPrubehu;
}

struct TVstupHromadnehoMazani {
    std::filesystem::path adresar;
    std::vector<std::string> nazvy;               // in list order
    std::vector<TStatistikySouboru> statistiky;   // each file's cached entry, in list order
    std::size_t reference = 0;                    // list position of the reference
    bool nahledRaw = true;                        // the RAW mode of the main window
    unsigned vlaken = 1;                          // workers of the measuring pool
};

struct TVysledekHromadnehoMazani {
    std::vector<std::string> presunute;
    TKrokPresunu krok; // what Ctrl+Z takes back
    std::size_t nepresunuto = 0;
    // New cache entries the run measured: list position and statistics.
    std::vector<std::pair<std::size_t, TStatistikySouboru>> namerene;
};

class Tfrm_HromadneMazani : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_HromadneMazani(double meritkoUI, QWidget* rodic = nullptr);
    ~Tfrm_HromadneMazani() override;

    // Shows the window modally for `vstup` and returns what it moved and measured.
    TVysledekHromadnehoMazani SpustHromadneMazani(TVstupHromadnehoMazani vstup);

    bool Bezi() const { return !muzeZavrit_; }

protected:
    void keyPressEvent(QKeyEvent* udalost) override;
    void closeEvent(QCloseEvent* udalost) override;

private:
    void PrelozPopisky();
    void BitBtn1Click();
    void BitBtn2Click();
    // Runs on the measuring thread: every file, cache or read, one result each.
    void Mer();
    void PrevezmiMereni(std::size_t pozice, TMereniSouboru mereni);
    void MereniSkonceno();
    void RadekReference(const TMereniSouboru& reference, int procenta);
    void Presun();

    double meritkoUI_;
    QLabel* lbl_tolerance = nullptr;
    QSpinBox* SpinEditEx1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* lbl_vysledek = nullptr;
    ui::TUkazatelPrubehu* UkazatelMazani = nullptr;
    QListWidget* ListBox1 = nullptr;

    TVstupHromadnehoMazani vstup_;
    TVysledekHromadnehoMazani vysledek_;
    TMereniSouboru reference_;
    std::vector<std::size_t> kPresunu_; // list positions outside the tolerance
    int procenta_ = 5;
    bool muzeZavrit_ = true;
    std::atomic<bool> preruseno_{false};
    QThread* vlakno_ = nullptr;
};

} // namespace kveldor

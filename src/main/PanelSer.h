// The SER bar (`pnl_ser_prehravani`: first, previous, play/stop, next, last,
// direction, frame rate, the frame number and the frame slider) and the
// frame-rate bar above it (`pnl_ser_fps`). Playback runs on a precise
// single-shot timer: a tick shows one frame and arms the timer for the rest
// of the frame interval counted from that frame's start, so the interval is
// a lower bound and a slow frame delays the next.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace kveldor {

class TStrazPrace;
namespace ui {
class TPosuvnik;
}

class TPanelSer : public QWidget {
    Q_OBJECT
public:
    class TOkno {
    public:
        virtual ~TOkno() = default;
        // Reads frame `cislo` (from 1), maps and paints it; false when no SER
        // frame is the current image.
        virtual bool ZobrazSnimekSer(std::int64_t cislo) = 0;
        // Playback started or stopped: the window locks or frees its controls.
        virtual void PrehravaniSerZmeneno(bool bezi) = 0;
    };
    // Milliseconds of a monotonic clock.
    using Hodiny = std::function<std::int64_t()>;

    TPanelSer(TOkno& okno, TStrazPrace& straz, QWidget* rodic);

    // A SER video of `pocetSnimku` frames is shown on its first frame.
    void Zobraz(std::int64_t pocetSnimku);
    // Stops playback and hides both bars (no SER frame is shown any more).
    void Skryj();
    bool ListaViditelna() const;

    bool PrehravaniSerBezi() const { return prehravaniSerBezi_; }
    std::int32_t IntervalSnimkuSer() const { return intervalSnimkuSer_; }
    void NastavHodiny(Hodiny hodiny) { hodiny_ = std::move(hodiny); }

    void tl_ser_prehravaniClick();
    void Zastav();
    void tl_ser_zacatekClick();
    void tl_ser_zpetClick();
    void tl_ser_vpredClick();
    void tl_ser_dopreduClick();
    void tl_ser_smerClick();
    void tl_ser_fpsClick();
    void tl_fps_okClick();

    QWidget* pnl_ser_prehravani = nullptr;
    QWidget* pnl_ser_fps = nullptr;
    ui::TPosuvnik* tb_ser_ukazatel = nullptr;
    ui::TPosuvnik* tb_ser_fps = nullptr;

signals:
    // A frame was shown by playback (its number from 1).
    void snimekPrehran(qint64 cislo);

private:
    void TrackBar1Change();
    void Tik();
    void Natahni();
    void Krok(double pozice);
    std::int64_t Ted() const;

    TOkno& okno_;
    TStrazPrace& straz_;
    Hodiny hodiny_;
    QTimer* casovac_ = nullptr;
    bool prehravaniSerBezi_ = false;
    bool smerSerVpred_ = true;
    std::int32_t intervalSnimkuSer_ = 40;
    std::int64_t pocetSnimku_ = 0;
    std::int64_t zacatekSnimku_ = 0; // when the frame shown last began

    QToolButton *tl_ser_zacatek = nullptr, *tl_ser_zpet = nullptr, *tl_ser_prehravani = nullptr,
                *tl_ser_vpred = nullptr, *tl_ser_dopredu = nullptr, *tl_ser_smer = nullptr;
    QPushButton* tl_ser_fps = nullptr;
    QLabel* lbl_ser_cislo_snimku = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* tl_fps_ok = nullptr;
};

} // namespace kveldor

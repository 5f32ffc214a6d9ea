// The slide-show bar (`pnl_ovl_prehravani`): the delay between files, back
// to the start, start/stop, repeat and direction, and the timer that steps
// through the file list. It owns its state and reaches the window only
// through TOkno.
#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QSpinBox;
class QTimer;
class QToolButton;

namespace kveldor {

class TStrazPrace;

class TPanelPrehravani : public QWidget {
    Q_OBJECT
public:
    // What the bar needs of the window that hosts it.
    class TOkno {
    public:
        virtual ~TOkno() = default;
        virtual std::int32_t PocetRadku() const = 0;
        virtual std::int32_t VybranyRadek() const = 0;
        virtual bool RadekJeSer(std::int32_t radek) const = 0;
        // Selects line `radek` alone and loads its file.
        virtual void VyberRadek(std::int32_t radek) = 0;
        // False when the last load ended in an error.
        virtual bool SouborNacten() const = 0;
        // Playback started or stopped: the window locks or frees its controls.
        virtual void PrehravaniZmeneno(bool bezi) = 0;
    };

    TPanelPrehravani(TOkno& okno, TStrazPrace& straz, QWidget* rodic);

    bool PrehravaniBezi() const { return prehravaniBezi_; }

    void tl_pre_spust_zastavClick();
    void tl_pre_zpetClick();
    void tl_pre_opakujClick();
    void tl_pre_smerClick();
    // Stops a running playback; nothing otherwise.
    void Zastav();
    void NastavPopisky();

    QTimer* CasovacPrehravani = nullptr;

private:
    void CasovacPrehravaniTimer();
    void Krok();

    TOkno& okno_;
    TStrazPrace& straz_;
    bool prehravaniBezi_ = false;
    bool smerVpred_ = true;
    bool opakovatPrehravani_ = false;
    std::int32_t neuspesnychKroku_ = 0; // steps in a row whose file did not load

    QLabel* Label7 = nullptr;
    QSpinBox* seProdlevaPrehravani = nullptr;
    QToolButton *tl_pre_zpet = nullptr, *tl_pre_spust_zastav = nullptr, *tl_pre_opakuj = nullptr,
                *tl_pre_smer = nullptr;
};

// A glyph button of the playback bars with the picture `ikona` (PRE_...).
QToolButton* TlacitkoPrehravani(QWidget* rodic, const char* jmeno, const char* ikona);
void NastavIkonu(QToolButton* tlacitko, const char* ikona);
// Turns a button's glyph by 180 degrees: the arrow points the other way.
void OtocIkonu(QToolButton* tlacitko);

} // namespace kveldor

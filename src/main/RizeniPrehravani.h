// Playback's side of the main window: the slide-show bar and the SER bars,
// which of them is up for the file shown and the mode, Space and a click on
// the image as their start and stop, and the answers the bars need about the
// file list. It reaches the window only through TOknoPrehravani.
#pragma once

#include "PanelPrehravani.h"
#include "PanelSer.h"
#include "engine/SeznamSouboru.h"

#include <QObject>

#include <cstdint>
#include <vector>

class QListWidget;

namespace kveldor {

class TStrazPrace;
struct TStavSnimku;

class TOknoPrehravani {
public:
    virtual const std::vector<TSoubor>& Soubory() const = 0;
    virtual const TStavSnimku& Snimek() const = 0;
    // Selects line `radek` alone and loads its file.
    virtual void PosunVSeznamu(int radek) = 0;
    // Reads frame `cislo` (from 1) of the open video, maps and paints it;
    // false when no SER frame is the current image.
    virtual bool ZobrazSnimekSer(std::int64_t cislo) = 0;
    // Playback started or stopped: the window locks or frees what must stay
    // as it is meanwhile (`ser`: for a video's frames, else for the slide show).
    virtual void ZamkniBehemPrehravani(bool ser, bool zamknout) = 0;
    virtual bool RezimNahledu() const = 0;
    // The playback mode (its menu item) is on.
    virtual bool RezimPrehravani() const = 0;

protected:
    ~TOknoPrehravani() = default;
};

class TRizeniPrehravani final : public QObject, private TPanelPrehravani::TOkno, private TPanelSer::TOkno {
public:
    // `seznam`: the window's file list; `listaRaw`: the RAW bar, which takes
    // the slide-show bar's place.
    TRizeniPrehravani(TOknoPrehravani& okno, TStrazPrace& straz, QListWidget& seznam, QWidget& listaRaw,
                      QWidget* rodic);

    // The bars the window lays out.
    TPanelPrehravani* Sekvence() const { return sekvence_; }
    TPanelSer* Ser() const { return ser_; }

    // The playback-mode menu item.
    void mi_RezimPrehravaniClick();
    // The slide-show bar is up exactly when the mode is on and the single
    // image shows; the RAW bar otherwise; over the grid neither.
    void ZobrazListu();
    // The file shown is (not) a SER video of `pocetSnimku` frames; without
    // one the SER bars hide and stop.
    void SerZobrazeno(bool ser, std::int64_t pocetSnimku);
    // Stops both playbacks: before anything that changes the list or opens a
    // window over the image.
    void Zastav();
    bool PrehravaniSerBezi() const { return ser_->PrehravaniSerBezi(); }
    // Space: starts or stops the playback whose bar is up; false with none.
    bool PrepniPrehravani();
    // A click on the image: the same for a video's frames.
    bool PrepniPrehravaniSer();
    // The bars' controls that take the arrow keys themselves.
    std::vector<const QWidget*> OvladaniSKlavesami() const;

private:
    // TPanelPrehravani::TOkno
    std::int32_t PocetRadku() const override;
    std::int32_t VybranyRadek() const override;
    bool RadekJeSer(std::int32_t radek) const override;
    void VyberRadek(std::int32_t radek) override { okno_.PosunVSeznamu(radek); }
    bool SouborNacten() const override;
    void PrehravaniZmeneno(bool bezi) override { okno_.ZamkniBehemPrehravani(false, bezi); }
    // TPanelSer::TOkno
    bool ZobrazSnimekSer(std::int64_t cislo) override { return okno_.ZobrazSnimekSer(cislo); }
    void PrehravaniSerZmeneno(bool bezi) override { okno_.ZamkniBehemPrehravani(true, bezi); }

    TOknoPrehravani& okno_;
    QListWidget& seznam_;
    QWidget& listaRaw_;
    TPanelPrehravani* sekvence_ = nullptr;
    TPanelSer* ser_ = nullptr;
};

} // namespace kveldor

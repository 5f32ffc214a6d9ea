// Frames of an open SER video into the current image and the display bitmap.
// Each recalculation worker reads its own band of rows (the reads are
// positional) and maps it while it is still in cache. Nothing is allocated
// per frame: the sample buffer, the buffer of a frame before its turn and the
// bitmap keep their blocks from one frame to the next.
#pragma once

#include "Rotace.h"
#include "VlaknaPrepoctu.h"
#include "Zobrazeni.h"

#include "formats/SER_format.h"

#include <atomic>

namespace kveldor {

class TPrehravacSer {
public:
    explicit TPrehravacSer(TVlaknaPrepoctu& vlakna) : vlakna_(vlakna) {}

    // Frames now come from `soubor` (open, outliving its use here), in
    // stored orientation.
    void Zacni(TSERsoubor& soubor);
    // No file: ZobrazSnimek refuses every frame.
    void Ukonci() { soubor_ = nullptr; }
    // The user turned or mirrored the frame shown (`uhel` and `zrcadleni` as
    // for AktualizujOrientaci): later frames are turned the same way.
    void Otoc(std::int16_t uhel, std::uint8_t zrcadleni) { PridejKrok(transformace_, uhel, zrcadleni); }
    const TTransformace& Transformace() const { return transformace_; }

    // Reads frame `index` (from 0) into `snimek` (samples, size in the
    // recorded orientation, AktualniSnimek = index + 1) and maps it as
    // PrekresliObraz does, counting the new frame's histogram (a frame read
    // clears VzorkySpocitany and HistogramZjisten). False, with nothing
    // changed, for an index past the last frame or without a file; false
    // after a read error (the bitmap then holds what was read).
    bool ZobrazSnimek(std::uint64_t index, TStavSnimku& snimek, const TNastaveniZobrazeni& nastaveni,
                      THistogramSnimku& histogram, TZobrazeni& zobrazeni, TBitmapa* bmpHst);

private:
    // Reads rows [od, po) of frame `index` into `cil`, a whole frame in stored order.
    void CtiRadky(std::uint64_t index, std::uint64_t od, std::uint64_t po, std::uint8_t* cil);

    TVlaknaPrepoctu& vlakna_;
    TSERsoubor* soubor_ = nullptr;
    TTransformace transformace_;
    SampleBuffer ulozeny_; // a turned video's frame as stored, before its turn
    std::atomic<bool> chybaCteni_{false};
};

} // namespace kveldor

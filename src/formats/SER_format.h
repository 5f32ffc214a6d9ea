// SER videos: the 178-byte header, the header-table rows and frames copied
// on demand, as stored (no byte swapping, no conversion).
#pragma once

#include "CteniSouboru.h"
#include "definice.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kveldor {

class TSERsoubor {
public:
    static constexpr std::uint64_t kVelikostHlavicky = 178;

    // Returns the number of frames, 0 when the file is no readable SER video
    // (the object then reads no frames, and Duvod says why). A file that exists but cannot be
    // opened throws std::system_error. Fills `tabulka` with the 13 header
    // rows in `jazyk` when given.
    std::int64_t Otevri(const std::string& jmenoSouboru, TabulkaHlavicky* tabulka = nullptr,
                        Jazyk jazyk = Jazyk::Anglictina);
    // Copies frame `index` (from 0) into `cil`, which holds VelikostSnimku
    // bytes. False, with `cil` untouched, for an index past the last frame.
    // The part of a frame beyond the end of the file is zeroed.
    bool CtiSnimek(std::uint64_t index, void* cil);
    // Copies bytes [od, od + bajtu) of frame `index` into `cil`, the part
    // beyond the end of the file zeroed. Positional: workers may read their
    // own bands of one frame at once. False, with `cil` untouched, for an
    // index past the last frame, a range past the frame or a read error.
    bool CtiCastSnimku(std::uint64_t index, std::uint64_t od, std::uint64_t bajtu, void* cil) const;
    void Zavri();

    // Start of frame `index`: frames follow the header back to back.
    std::uint64_t PoziceSnimku(std::uint64_t index) const
    {
        return kVelikostHlavicky + index * static_cast<std::uint64_t>(VelikostSnimku);
    }

    std::int64_t PixeluNaSnimek = 0;
    std::uint32_t Sirka = 0;
    std::uint32_t Vyska = 0;
    std::uint32_t TypDat = kU8Sedy;
    std::int32_t ColorId = 0; // 8 .. 11: a Bayer mosaic
    std::int64_t PocetSnimku = 0;
    std::int64_t VelikostSnimku = 0;
    std::string Duvod; // why the last Otevri found no frames

private:
    CteniSouboru proud_;
};

// Pixel-format code of a SER ColorID and bits per sample.
std::uint32_t KodFormatuSer(std::int32_t colorId, std::int32_t hloubka);

// The SER header-table labels: language-table entries 125 to 135.
std::string_view TextSer(int cislo, Jazyk jazyk);

} // namespace kveldor

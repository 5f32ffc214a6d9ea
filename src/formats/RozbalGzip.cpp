/*
 * Inflates gzip data with ISA-L's inflater in two ways. ProudGzip streams a file: Otevri must come
 * first, since it reads the trailer's ISIZE and initialises the inflater. Krok then reads the next
 * 4 MiB of the file only once the inflater has used up its input. Rozbal drives Krok into memory
 * the caller chooses, after checking that the request fits under ISIZE. Dokonci inflates what
 * remains into scratch space and requires the stream to finish with no further output.
 * InflaceVPameti applies the same end checks to a whole stream held in memory, and RozbalGzip
 * chains Otevri, a reservation, Rozbal and Dokonci.
 */
#include "RozbalGzip.h"

#include "CteniSouboru.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace kveldor {

namespace {

// Deflate cannot expand data by more than about 1032 : 1.
constexpr std::uint64_t kNejvyssiPomer = 1032;
// Size of each file read into `vstup`, and the most that Dokonci inflates into its scratch vector
// at a time.
constexpr std::uint64_t kKus = 4u << 20;

// Turns the negative codes of isal_inflate into messages; any code not listed gets the generic
// text.
const char* TextChyby(int kod)
{
    switch (kod) {
    case ISAL_INVALID_BLOCK: return "invalid deflate block";
    case ISAL_INVALID_SYMBOL: return "invalid deflate symbol";
    case ISAL_INVALID_LOOKBACK: return "invalid deflate distance";
    case ISAL_INVALID_WRAPPER: return "not in gzip format";
    case ISAL_UNSUPPORTED_METHOD: return "unsupported compression method";
    case ISAL_INCORRECT_CHECKSUM: return "CRC check failed";
    default: return "cannot inflate";
    }
}

} // namespace

struct ProudGzip::Stav {
    CteniSouboru soubor;
    // File size, offset of the next read, and the ISIZE from the trailer.
    std::uint64_t velikost = 0, pozice = 0, ohlaseno = 0;
    inflate_state inflace{};
    // Filled only as far as each read reaches: never cleared first.
    std::unique_ptr<std::uint8_t[]> vstup{new std::uint8_t[kKus]};
};

ProudGzip::ProudGzip() : stav_(std::make_unique<Stav>()) {}
ProudGzip::~ProudGzip() = default;

std::uint64_t ProudGzip::Ohlaseno() const { return stav_->ohlaseno; }

bool ProudGzip::Otevri(const std::string& cesta, std::string& chyba)
{
    Stav& s = *stav_;
    s.soubor = CteniSouboru(cesta);
    s.velikost = s.soubor.Velikost();
    std::uint8_t paticka[4] = {};
    // 18 bytes is the 10-byte gzip header plus the 8-byte trailer, so no shorter file can be gzip.
    if (s.velikost < 18 || s.soubor.Cti(s.velikost - 4, paticka, 4) != 4) {
        chyba = "gzip: file too short";
        return false;
    }
    // ISIZE: the inflated size modulo 2^32, little-endian.
    s.ohlaseno = std::uint64_t(paticka[0]) | std::uint64_t(paticka[1]) << 8 | std::uint64_t(paticka[2]) << 16 |
                 std::uint64_t(paticka[3]) << 24;
    // ISIZE alone could demand up to 4 GiB; with the ratio, a 100-byte file may announce at most
    // 103200 bytes.
    if (s.ohlaseno > s.velikost * kNejvyssiPomer) {
        chyba = "gzip: announced size " + std::to_string(s.ohlaseno) + " is beyond what " +
                std::to_string(s.velikost) + " compressed bytes can hold";
        return false;
    }
    isal_inflate_init(&s.inflace);
    // ISAL_GZIP makes the inflater parse the gzip header and check the CRC and trailer itself.
    s.inflace.crc_flag = ISAL_GZIP;
    return true;
}

bool ProudGzip::Krok(std::uint8_t* kam, std::uint32_t bajtu, std::uint32_t& rozbaleno, std::string& chyba)
{
    Stav& s = *stav_;
    inflate_state& z = s.inflace;
    // Input left over from an earlier call is still referenced by next_in, so new data is read
    // only after all of it is consumed.
    if (z.avail_in == 0) {
        // Input is exhausted but the caller still wants output, so the file is truncated.
        if (s.pozice == s.velikost) {
            chyba = "gzip: unexpected end of file";
            return false;
        }
        std::uint64_t precteno = 0;
        try {
            precteno = s.soubor.Cti(s.pozice, s.vstup.get(), kKus);
        } catch (const std::system_error& e) {
            chyba = std::string("gzip: ") + e.what();
            return false;
        }
        s.pozice += precteno;
        z.next_in = s.vstup.get();
        z.avail_in = static_cast<std::uint32_t>(precteno);
    }
    z.next_out = kam;
    z.avail_out = bajtu;
    // Remembered so that a call which neither consumes input nor produces output can be detected.
    const std::uint32_t vstupPred = z.avail_in;
    if (const int kod = isal_inflate(&z); kod < 0) {
        chyba = std::string("gzip: ") + TextChyby(kod);
        return false;
    }
    rozbaleno = bajtu - z.avail_out;
    // Without this, Rozbal and Dokonci would keep calling Krok with no progress.
    if (rozbaleno == 0 && z.avail_in == vstupPred && z.block_state != ISAL_BLOCK_FINISH) {
        chyba = "gzip: cannot inflate";
        return false;
    }
    return true;
}

bool ProudGzip::Rozbal(void* cil, std::uint64_t bajtu, std::string& chyba)
{
    const Stav& s = *stav_;
    // Bytes still allowed are ISIZE minus total_out, with min keeping the subtraction from
    // wrapping; for ISIZE 1000 and 600 already out, at most 400 may be asked for.
    if (bajtu > s.ohlaseno - std::min<std::uint64_t>(s.ohlaseno, s.inflace.total_out)) {
        chyba = "gzip: inflates beyond the announced " + std::to_string(s.ohlaseno) + " bytes";
        return false;
    }
    auto* kam = static_cast<std::uint8_t*>(cil);
    while (bajtu > 0) {
        // The stream ended while bytes were still requested, so it is shorter than announced.
        if (s.inflace.block_state == ISAL_BLOCK_FINISH) {
            chyba = "gzip: inflated " + std::to_string(s.inflace.total_out) + " bytes, " +
                    std::to_string(s.ohlaseno) + " announced";
            return false;
        }
        std::uint32_t rozbaleno = 0;
        // Each step is capped at 2^30 bytes so the count fits the inflater's 32-bit avail_out.
        if (!Krok(kam, static_cast<std::uint32_t>(std::min<std::uint64_t>(bajtu, 1u << 30)), rozbaleno, chyba))
            return false;
        kam += rozbaleno;
        bajtu -= rozbaleno;
    }
    return true;
}

bool ProudGzip::Dokonci(std::string& chyba)
{
    const Stav& s = *stav_;
    std::vector<std::uint8_t> zbytek;
    // Goes through Rozbal so that the same limit and early-end checks apply to the discarded
    // bytes.
    while (s.inflace.total_out < s.ohlaseno) {
        zbytek.resize(std::min<std::uint64_t>(kKus, s.ohlaseno - s.inflace.total_out));
        if (!Rozbal(zbytek.data(), zbytek.size(), chyba)) return false;
    }
    // The end of the stream and the trailer with its CRC follow the last
    // announced byte; nothing more may be inflated before them.
    std::uint8_t navic[64];
    // Steps that only consume the final block and trailer return no output and count as progress;
    // any output byte here exceeds ISIZE.
    while (s.inflace.block_state != ISAL_BLOCK_FINISH) {
        std::uint32_t rozbaleno = 0;
        if (!Krok(navic, sizeof navic, rozbaleno, chyba)) return false;
        if (rozbaleno != 0) {
            chyba = "gzip: inflates beyond the announced " + std::to_string(s.ohlaseno) + " bytes";
            return false;
        }
    }
    return true;
}

struct InflaceVPameti::Stav {
    inflate_state inflace{};
};

InflaceVPameti::InflaceVPameti() : stav_(std::make_unique<Stav>()) {}
InflaceVPameti::~InflaceVPameti() = default;

bool InflaceVPameti::Rozbal(const std::uint8_t* vstup, std::uint64_t delka, void* cil, std::uint64_t bajtu)
{
    // The inflater's input and output counts are 32-bit.
    if (delka > UINT32_MAX || bajtu > UINT32_MAX) return false;
    inflate_state& z = stav_->inflace;
    // Reinitialised on every call so that nothing from a previous, possibly failed, stream carries
    // over.
    isal_inflate_init(&z);
    z.crc_flag = ISAL_GZIP;
    z.next_in = const_cast<std::uint8_t*>(vstup);
    z.avail_in = static_cast<std::uint32_t>(delka);
    z.next_out = static_cast<std::uint8_t*>(cil);
    z.avail_out = static_cast<std::uint32_t>(bajtu);
    // Output space left over means the stream ended or its input ran out before filling `bajtu`
    // bytes.
    if (isal_inflate(&z) < 0 || z.avail_out != 0) return false;
    // The place is full; the stream must end there, its trailer read.
    std::uint8_t navic[16];
    while (z.block_state != ISAL_BLOCK_FINISH) {
        const std::uint32_t vstupPred = z.avail_in;
        z.next_out = navic;
        z.avail_out = sizeof navic;
        if (isal_inflate(&z) < 0 || z.avail_out != sizeof navic ||
            (z.avail_in == vstupPred && z.block_state != ISAL_BLOCK_FINISH))
            return false;
    }
    return true;
}

bool RozbalGzip(const std::string& cesta, SampleBuffer& cil, std::string& chyba)
{
    ProudGzip proud;
    if (!proud.Otevri(cesta, chyba)) return false;
    // Reserves the ISIZE, which Otevri has already limited to 1032 times the file size.
    if (!cil.Reserve(proud.Ohlaseno())) {
        chyba = "gzip: no memory for " + std::to_string(proud.Ohlaseno()) + " bytes";
        return false;
    }
    // Dokonci runs only after every announced byte is in place, and verifies the end and CRC.
    return proud.Rozbal(cil.data(), proud.Ohlaseno(), chyba) && proud.Dokonci(chyba);
}

} // namespace kveldor

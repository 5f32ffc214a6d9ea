/*
 * Reads a FITS header and its primary image, either from a file descriptor or from a block of
 * memory, with every read going through CtiBloky. CtiHlavicku reads cards block by block and
 * records each one in Hlavicka. It interprets the known keywords, then chooses the in-memory
 * sample code and the data offset. CtiData relies on those fields, so it must come after
 * CtiHlavicku. It converts the samples either in place, as they are read into the output, or from
 * a temporary copy of the stored data, in four quarters spread over the workers, and merges the
 * per-slice extremes at the end.
 */
#include "FitsReader.h"

#include "CteniSouboru.h"
#include "FitsKonverze.h"
#include "KartyFits.h"
#include "runlog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kveldor {

namespace {

constexpr std::uint64_t kBlok = kDelkaBloku;
constexpr std::size_t kKarta = kDelkaKarty;

// Keeps + - . 0-9 E e up to the first "/", as the decimal keywords are read.
std::string DesetinnyFiltr(const std::string& text)
{
    std::string vysledek;
    for (char c : text) {
        if (c == '/') break;
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e') vysledek += c;
    }
    return vysledek;
}

// Returns the leading run of digits, and of minus signs when sMinusem, so "-32 / comment" gives
// "-32" and "16.0" gives "16".
std::string UvodniBeh(const std::string& text, bool sMinusem)
{
    std::size_t i = 0;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (sMinusem && text[i] == '-'))) ++i;
    return text.substr(0, i);
}

// Converts the whole text, independent of the process locale.
bool NaDouble(std::string text, double& hodnota)
{
    // from_chars rejects a leading '+', so one is dropped: "+1.5E3" becomes "1.5E3", while "++5"
    // and "+-5" keep it and fail.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.erase(0, 1);
    if (text.empty()) return false;
    const char* konec = text.data() + text.size();
    const auto [kde, chyba] = std::from_chars(text.data(), konec, hodnota);
    // The whole text must be consumed, so "1.5E" fails even though "1.5" parses.
    return chyba == std::errc() && kde == konec;
}

template <typename T> bool NaCele(const std::string& text, T& hodnota)
{
    if (text.empty()) return false;
    const char* konec = text.data() + text.size();
    const auto [kde, chyba] = std::from_chars(text.data(), konec, hodnota);
    return chyba == std::errc() && kde == konec;
}

// Control characters count as padding, just like spaces.
bool JeOrezavany(unsigned char c) { return c <= ' '; }

std::string Orizni(std::string_view text)
{
    std::size_t od = 0, po = text.size();
    while (od < po && JeOrezavany(text[od])) ++od;
    while (po > od && JeOrezavany(text[po - 1])) --po;
    return std::string(text.substr(od, po - od));
}

bool Nasob(std::uint64_t a, std::uint64_t b, std::uint64_t& vysledek)
{
    return !__builtin_mul_overflow(a, b, &vysledek);
}

// Stored bytes per sample are |BITPIX|/8, so -32 gives 4 and 80 gives 10. A BITPIX never set (0)
// counts as one byte.
int BajtuUlozenehoVzorku(int bitpix) { return bitpix == 0 ? 1 : std::abs(bitpix) / 8; }

} // namespace

TFitsReader::TFitsReader(const std::string& jmenoSouboru)
{
    struct stat info {};
    // fd_ stays -1, so Otevreno() is false and every later read refuses.
    if (::stat(jmenoSouboru.c_str(), &info) != 0) return; // no such file: no stream
    fd_ = OtevriBeznySoubor(jmenoSouboru, velikostSouboru_);
}

TFitsReader::TFitsReader(const std::uint8_t* pamet, std::uint64_t velikost)
    : pamet_(pamet), velikostSouboru_(velikost)
{
}

TFitsReader::~TFitsReader()
{
    if (fd_ >= 0) ::close(fd_);
}

bool TFitsReader::CtiBloky(std::uint8_t* cil, std::uint64_t pozice, std::uint64_t bajtu)
{
    if (pamet_) {
        // The check is written as a subtraction so that pozice + bajtu cannot overflow.
        if (pozice > velikostSouboru_ || bajtu > velikostSouboru_ - pozice) return false;
        std::memcpy(cil, pamet_ + pozice, static_cast<std::size_t>(bajtu));
        return true;
    }
    while (bajtu > 0) {
        // Each pread is capped at 1 GiB. Short reads loop, EINTR retries, and end of file (0) or
        // an error fails the whole read.
        const std::size_t kus = static_cast<std::size_t>(std::min<std::uint64_t>(bajtu, 1u << 30));
        const ssize_t precteno = ::pread(fd_, cil, kus, static_cast<off_t>(pozice));
        if (precteno < 0 && errno == EINTR) continue;
        if (precteno <= 0) return false;
        cil += precteno;
        pozice += static_cast<std::uint64_t>(precteno);
        bajtu -= static_cast<std::uint64_t>(precteno);
    }
    return true;
}

bool TFitsReader::CtiHlavicku(std::uint64_t od)
{
    // The header must start at least one full block before the end of the file.
    if (!Otevreno() || velikostSouboru_ < kBlok || velikostSouboru_ - kBlok < od) return false;
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);

    bool platna = true;
    bool konec = false;
    std::uint64_t pozice = od;
    std::array<char, kBlok> blok{};
    bool data = false;
    // Stops at END, at the first non-printable card (the data has begun), at the end of the file,
    // or once pozice reaches kNejvicBlokuHlavicky blocks from the start of the file.
    while (!konec && !data && pozice < velikostSouboru_ && pozice < kNejvicBlokuHlavicky * kBlok) {
        const std::uint64_t vBloku = std::min<std::uint64_t>(kBlok, velikostSouboru_ - pozice);
        if (!CtiBloky(reinterpret_cast<std::uint8_t*>(blok.data()), pozice, vBloku)) break;
        // The last block may be short, so its last card can be shorter than kKarta.
        for (std::uint64_t k = 0; k < vBloku && !konec; k += kKarta) {
            const std::size_t delka = static_cast<std::size_t>(std::min<std::uint64_t>(kKarta, vBloku - k));
            const std::string_view karta(blok.data() + k, delka);
            // A header cut off by data has no END, so konec stays false and the result is false.
            if (!JeTisknutelna(karta)) {
                data = true;
                break;
            }
            // pozice advances before the END check, so the END card itself is counted in the data
            // offset.
            pozice += delka;
            std::size_t i = 0;
            while (i < karta.size() && karta[i] != ' ' && karta[i] != '=') ++i;
            const std::string klic(karta.substr(0, i));
            if (klic == "END") {
                konec = true;
                break;
            }
            while (i < karta.size() && (karta[i] == ' ' || karta[i] == '=')) ++i;
            const std::string hodnota(karta.substr(i));
            Hlavicka.push_back({OrizniNa255(klic), OrizniNa255(Orizni(hodnota))});
            ++PocetRadku;
            // InterpretujKartu runs first, so every card is still interpreted after an invalid
            // one.
            platna = InterpretujKartu(klic, hodnota) && platna;
        }
    }

    // An absent BSCALE leaves 0, which means 1.
    if (BScale == 0) BScale = 1;
    // The end of the header is rounded up to a whole block, with at least one block. For example,
    // 37 cards from byte 0 end at 2960, which rounds up to 5760.
    PosunDat = static_cast<std::int64_t>(std::max<std::uint64_t>(1, (pozice + kBlok - 1) / kBlok) * kBlok);
    VyberFormat();
    // The header is usable only when END was found, every interpreted keyword was valid, and both
    // axes are nonzero.
    return platna && konec && Naxis1 != 0 && Naxis2 != 0;
}

bool TFitsReader::InterpretujKartu(const std::string& klic, const std::string& hodnota)
{
    if (klic == "EXTEND") {
        // The card's presence alone sets Extend, whatever its value.
        Extend = true;
    } else if (klic == "NEXTEND") {
        std::int64_t n = 0;
        // The count wraps to 16 bits, so 70000 becomes 4464.
        if (NaCele(DesetinnyFiltr(hodnota), n)) Nextend = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
    } else if (klic == "BZERO") {
        return NaDouble(DesetinnyFiltr(hodnota), BZero);
    } else if (klic == "BSCALE") {
        return NaDouble(DesetinnyFiltr(hodnota), BScale) && BScale > 0;
    } else if (klic == "BITPIX") {
        static const std::array<std::pair<const char*, std::int8_t>, 7> kZnama{
            {{"8", 8}, {"16", 16}, {"32", 32}, {"-32", -32}, {"64", 64}, {"-64", -64}, {"80", 80}}};
        // An unlisted BITPIX leaves Bitpix unchanged, and the card is not refused.
        const std::string text = UvodniBeh(hodnota, true);
        for (const auto& [nazev, bity] : kZnama)
            if (text == nazev) Bitpix = bity;
    } else if (klic == "NAXIS") {
        // NAXIS other than 2 or 3, including 0, makes the header invalid. The extension search
        // relies on that, through Naxis.
        return NaCele(UvodniBeh(hodnota, false), Naxis) && (Naxis == 2 || Naxis == 3);
    } else if (klic == "NAXIS1") {
        // No minus is allowed here, so a negative length gives an empty run and fails.
        return NaCele(UvodniBeh(hodnota, false), Naxis1) && Naxis1 != 0;
    } else if (klic == "NAXIS2") {
        return NaCele(UvodniBeh(hodnota, false), Naxis2) && Naxis2 != 0;
    } else if (klic == "NAXIS3") {
        return NaCele(UvodniBeh(hodnota, false), Naxis3) && Naxis3 != 0;
    }
    return true;
}

void TFitsReader::VyberFormat()
{
    const bool jednotkove = BScale == 1;
    // An integral scale and zero choose the signed 64-bit code, and anything else chooses 32-bit
    // float. So BITPIX 16 with BSCALE 2 and BZERO 10 gives kS64Sedy, and BSCALE 0.5 gives
    // kF32Sedy.
    const bool celociselne = std::trunc(BScale) == BScale && std::trunc(BZero) == BZero;
    const std::uint32_t skalovany = celociselne ? kS64Sedy : kF32Sedy;
    switch (Bitpix) {
    case 8:
        TypDat = jednotkove && BZero == 0 ? kU8Sedy : jednotkove && BZero == -128 ? kS8Sedy : skalovany;
        break;
    case 16: TypDat = jednotkove ? (BZero == 0 ? kS16Sedy : kU16Sedy) : skalovany; break;
    case 32:
        TypDat = jednotkove && BZero == 0 ? kS32Sedy : jednotkove && BZero == 2147483648.0 ? kU32Sedy : skalovany;
        break;
    case 64:
        TypDat = jednotkove && BZero == 0                   ? kS64Sedy
                 : jednotkove && BZero == 140737488355328.0 ? kU64Sedy
                 : celociselne                              ? kS64Sedy
                                                            : kF64Sedy;
        break;
    case -32: TypDat = kF32Sedy; break;
    case -64: TypDat = kF64Sedy; break;
    case 80: TypDat = kF80Sedy; break;
    default: TypDat = kU8Sedy; break;
    }
    // Exactly three planes turn a grey code into its colour counterpart. Codes with no colour form
    // stay grey.
    if (Naxis3 == 3) {
        switch (TypDat) {
        case kU8Sedy: TypDat = kU8Barva; break;
        case kU16Sedy: TypDat = kU16Barva; break;
        case kS16Sedy: TypDat = kS16Barva; break;
        case kU32Sedy: TypDat = kU32Barva; break;
        case kF32Sedy: TypDat = kF32Barva; break;
        default: break;
        }
    }
    // The qualified name is needed because the member of the same name hides the free function.
    BajtuNaVzorek = static_cast<std::uint8_t>(kveldor::BajtuNaVzorek(TypDat));
}

std::uint64_t TFitsReader::OhlasenychBajtu() const
{
    std::uint64_t bajtu = 0;
    // An absent NAXIS3 (0) counts as one plane. For example, 100 x 100 x 3 at BITPIX 16 gives
    // 60000 bytes.
    const bool ok = Nasob(Naxis1, Naxis2, bajtu) && Nasob(bajtu, std::max<std::uint64_t>(Naxis3, 1), bajtu) &&
                    Nasob(bajtu, BajtuUlozenehoVzorku(Bitpix), bajtu);
    return ok ? bajtu : 0;
}

std::uint64_t TFitsReader::BajtuVPameti() const
{
    // These codes return 0, which makes CtiData refuse the read.
    if (TypDat == kU64Sedy || TypDat >= kF80Sedy) return 0;
    std::uint64_t bajtu = 0;
    const bool ok = Nasob(Naxis1, Naxis2, bajtu) && Nasob(bajtu, BajtuNaPixel(TypDat), bajtu);
    return ok ? bajtu : 0;
}

std::uint64_t TFitsReader::CtiData(void* cil, UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac,
                                   SledovacVzorku* sledovac)
{
    Ukazatel = ukazatel;
    const VolbaKonverze volba = VyberKonverzi(TypDat, Bitpix, BZero, BScale);
    const std::uint64_t vystup = BajtuVPameti();
    const std::uint64_t pixelu = Naxis1 * Naxis2;
    const std::uint64_t rovin = JeBarevnyKod(TypDat) ? 3 : 1;
    std::uint64_t ulozenych = 0;
    // Refuses when there is no stream, an unread code, no conversion, an overflowing stored size,
    // or fewer bytes after PosunDat than the stored samples need.
    if (!Otevreno() || vystup == 0 || (volba.jadro == nullptr && !volba.naMiste) ||
        !Nasob(pixelu * rovin, BajtuUlozenehoVzorku(Bitpix), ulozenych) ||
        velikostSouboru_ < static_cast<std::uint64_t>(PosunDat) ||
        velikostSouboru_ - static_cast<std::uint64_t>(PosunDat) < ulozenych)
        return 0;

    SekvencniRozdelovac sekvencne;
    // Without a divider, the slices run one after another on this thread.
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    // Each slice has its own Extremy, so workers never write to a shared one.
    std::vector<Extremy> useky(rozdel.PocetUseku());
    PrubehKonverze prubeh(ukazatel);
    auto* cilBajty = static_cast<std::uint8_t*>(cil);
    if (volba.naMiste) {
        // One plane of samples as large as they are stored: every slice is
        // read, converted and shown to the observer in pieces that stay in
        // the cache, the reads spread over the workers as well.
        constexpr std::uint64_t kKus = 1u << 16;
        // Stored bytes per pixel; for BITPIX 16 this is 2. The same value is used for both the
        // file offset and the output offset.
        const std::uint64_t bajtuVzorku = ulozenych / pixelu;
        const KonverzniUloha uloha{cilBajty, cil, pixelu, BZero, BScale};
        std::atomic<bool> chyba{false};
        // Progress is reported as 25, 50, 75 and 100. A failed read skips the quarters that
        // remain.
        for (int ctvrtina = 0; ctvrtina < 4 && !chyba; ++ctvrtina) {
            const std::uint64_t od = pixelu * ctvrtina / 4, po = pixelu * (ctvrtina + 1) / 4;
            rozdel.Proved(po - od, [&](unsigned usek, std::uint64_t a, std::uint64_t b) {
                // Pieces of 65536 elements are read, converted and observed while still in the
                // cache. The relaxed flag makes the other workers stop at their next piece.
                for (std::uint64_t kus = od + a; kus < od + b && !chyba.load(std::memory_order_relaxed); kus += kKus) {
                    const std::uint64_t konec = std::min(kus + kKus, od + b);
                    if (!CtiBloky(cilBajty + kus * bajtuVzorku, PosunDat + kus * bajtuVzorku,
                                  (konec - kus) * bajtuVzorku)) {
                        chyba = true;
                        return;
                    }
                    // A null kernel means the samples are already in their final form and only
                    // need to be read.
                    if (volba.jadro) volba.jadro(uloha, kus, konec, useky[usek]);
                    if (sledovac) sledovac->Vzorky(usek, cilBajty, TypDat, kus, konec);
                }
            });
            prubeh.Ctvrtina((ctvrtina + 1) * 25);
        }
        if (chyba) return 0;
    } else {
        // This path needs the whole stored data in memory first. A failed reservation or read
        // returns 0.
        SampleBuffer docasny;
        if (!docasny.Reserve(ulozenych) || !CtiBloky(docasny.data(), static_cast<std::uint64_t>(PosunDat), ulozenych))
            return 0;
        const KonverzniUloha uloha{docasny.data(), cil, pixelu, BZero, BScale};
        for (int ctvrtina = 0; ctvrtina < 4; ++ctvrtina) {
            const std::uint64_t od = pixelu * ctvrtina / 4, po = pixelu * (ctvrtina + 1) / 4;
            rozdel.Proved(po - od, [&](unsigned usek, std::uint64_t a, std::uint64_t b) {
                volba.jadro(uloha, od + a, od + b, useky[usek]);
                if (sledovac) sledovac->Vzorky(usek, cilBajty, TypDat, od + a, od + b);
            });
            prubeh.Ctvrtina((ctvrtina + 1) * 25);
        }
    }
    // Extremes are taken only when the conversion measured them.
    if (volba.meriExtremy) PrevezmiExtremy(useky);
    return vystup;
}

void TFitsReader::PrevezmiExtremy(const std::vector<Extremy>& useky)
{
    Extremy extremy;
    for (const Extremy& e : useky) extremy.Pridej(e);
    NekonecnychVzorku = extremy.nekonecnych;
    NekonecnychVKanalu = extremy.nekonecnychVRovine;
    // With no sample measured, both extremes become 0.
    Minimum = extremy.Prazdne() ? 0 : extremy.minimum;
    Maximum = extremy.Prazdne() ? 0 : extremy.maximum;
}

} // namespace kveldor

/*
 * Turns the header of a binary table holding a tile-compressed image into a checked
 * DlazdicovyObraz, and turns that table's header back into the image's own header. PopisDlazdic
 * resets the description and fills it in a fixed order: method, ZBITPIX, axes and tiles, then
 * ZNAME/ZVAL parameters, then the table's rows and heap against the file size, then the columns,
 * and last the quantisation. The order matters because each step reads fields the earlier ones
 * set: Sloupce compares against sirkaRadku, and Kvantovani_ reads zbitpix and the ZSCALE/ZZERO
 * columns. ObnovenaHlavicka uses the finished description together with the table's cards.
 */
#include "DlazdicovyObraz.h"

#include "KartyFits.h"

#include <algorithm>
#include <cctype>

namespace kveldor {

namespace {

// Stores the message and returns false, so a caller can fail in one statement with `return
// Chyba(...)`.
bool Chyba(std::string& chyba, std::string text)
{
    chyba = std::move(text);
    return false;
}

// Bytes per element for a TFORM type letter. 0 marks a letter it does not know, and callers treat
// that as a rejection. X counts bits, so RozeberTform handles it separately.
unsigned BajtuPrvku(char typ)
{
    switch (typ) {
    case 'L':
    case 'A':
    case 'B': return 1;
    case 'I': return 2;
    case 'J':
    case 'E': return 4;
    case 'K':
    case 'D':
    case 'C': return 8;
    case 'M': return 16;
    default: return 0;
    }
}

// One TFORMn ("rT", "rPT(max)", "rQT(max)"): the column's element type and
// its width in the row; false for a form no binary table holds.
bool RozeberTform(const std::string& tform, SloupecDlazdic& sloupec, std::uint64_t& sirka)
{
    // Examples: "2J" gives type J and width 8; "1PB(100)" gives a B descriptor of width 8; "12X"
    // gives (12+7)/8 = 2 bytes. The "(max)" text is never read.
    std::size_t i = 0;
    std::uint64_t opakovani = 0;
    bool cislice = false;
    while (i < tform.size() && std::isdigit(static_cast<unsigned char>(tform[i]))) {
        // A repeat count too large for 64 bits fails the form rather than wrapping.
        if (__builtin_mul_overflow(opakovani, 10u, &opakovani) ||
            __builtin_add_overflow(opakovani, static_cast<unsigned>(tform[i] - '0'), &opakovani))
            return false;
        cislice = true;
        ++i;
    }
    // A form with no digits, such as "E", means one element.
    if (!cislice) opakovani = 1;
    if (i >= tform.size()) return false;
    const char typ = static_cast<char>(std::toupper(static_cast<unsigned char>(tform[i])));
    // For P and Q the letter after them is the element type in the heap. The row itself holds only
    // descriptors, 8 bytes each for P and 16 for Q.
    if (typ == 'P' || typ == 'Q') {
        if (i + 1 >= tform.size() || BajtuPrvku(static_cast<char>(std::toupper(static_cast<unsigned char>(tform[i + 1])))) == 0)
            return false;
        sloupec.popisovac = true;
        sloupec.popisovac64 = typ == 'Q';
        sloupec.typ = static_cast<char>(std::toupper(static_cast<unsigned char>(tform[i + 1])));
        return !__builtin_mul_overflow(opakovani, typ == 'Q' ? 16u : 8u, &sirka);
    }
    sloupec.typ = typ;
    if (typ == 'X') {
        sirka = (opakovani + 7) / 8;
        return true;
    }
    const unsigned bajtu = BajtuPrvku(typ);
    return bajtu != 0 && !__builtin_mul_overflow(opakovani, bajtu, &sirka);
}

bool Metoda(const std::string& nazev, MetodaDlazdic& metoda)
{
    // RICE_ONE is accepted as a second name for RICE_1.
    if (nazev == "RICE_1" || nazev == "RICE_ONE") metoda = MetodaDlazdic::Rice;
    else if (nazev == "GZIP_1") metoda = MetodaDlazdic::Gzip1;
    else if (nazev == "GZIP_2") metoda = MetodaDlazdic::Gzip2;
    else if (nazev == "PLIO_1") metoda = MetodaDlazdic::Plio;
    else if (nazev == "HCOMPRESS_1") metoda = MetodaDlazdic::Hcompress;
    else return false;
    return true;
}

bool CeleAlespon(const HduFits& hdu, const std::string& klic, std::int64_t nejmene, std::uint64_t& hodnota,
                 std::string& chyba)
{
    // A missing key, a value that is not a whole number, and one below `nejmene` all give the same
    // message.
    const auto v = hdu.Cele(klic);
    if (!v || *v < nejmene) return Chyba(chyba, klic + " must be a whole number of at least " + std::to_string(nejmene));
    hodnota = static_cast<std::uint64_t>(*v);
    return true;
}

// Walks TFORM1..TFIELDS, giving each column an offset equal to the sum of the widths before it.
// Columns with other names are skipped but still add their width. A repeated name takes the later
// column.
bool Sloupce(const HduFits& hdu, DlazdicovyObraz& o, std::string& chyba)
{
    std::uint64_t poli = 0, posun = 0;
    if (!CeleAlespon(hdu, "TFIELDS", 1, poli, chyba)) return false;
    if (poli > 999) return Chyba(chyba, "TFIELDS must be at most 999");
    for (std::uint64_t i = 1; i <= poli; ++i) {
        const std::string n = std::to_string(i);
        const auto tform = hdu.Text("TFORM" + n);
        SloupecDlazdic sloupec;
        std::uint64_t sirka = 0;
        if (!tform || !RozeberTform(*tform, sloupec, sirka)) return Chyba(chyba, "TFORM" + n + " is not a column's form");
        sloupec.pritomen = true;
        sloupec.posun = posun;
        if (__builtin_add_overflow(posun, sirka, &posun)) return Chyba(chyba, "the table's columns overflow");
        std::string jmeno = hdu.Text("TTYPE" + n).value_or("");
        for (char& z : jmeno) z = static_cast<char>(std::toupper(static_cast<unsigned char>(z)));
        SloupecDlazdic* cil = jmeno == "COMPRESSED_DATA"        ? &o.komprimovana
                              : jmeno == "GZIP_COMPRESSED_DATA" ? &o.gzipKomprimovana
                              : jmeno == "UNCOMPRESSED_DATA"    ? &o.nekomprimovana
                              : jmeno == "ZSCALE"               ? &o.sloupecZscale
                              : jmeno == "ZZERO"                ? &o.sloupecZzero
                              : jmeno == "ZBLANK"               ? &o.sloupecZblank
                                                                : nullptr;
        if (!cil) continue;
        // Data columns must be heap descriptors of a numeric or byte type (not L or A). ZSCALE and
        // ZZERO must be single E or D values, and ZBLANK a single I, J or K.
        const bool pole = cil == &o.komprimovana || cil == &o.gzipKomprimovana || cil == &o.nekomprimovana;
        const bool cislo = cil == &o.sloupecZblank ? (sloupec.typ == 'I' || sloupec.typ == 'J' || sloupec.typ == 'K')
                                                   : (sloupec.typ == 'E' || sloupec.typ == 'D');
        // Comparing the width with one element's size enforces a repeat count of 1. For example,
        // "2E" is 8 bytes against 4, so it is rejected.
        if (pole ? !sloupec.popisovac || sloupec.typ == 'L' || sloupec.typ == 'A'
                 : sloupec.popisovac || !cislo || sirka != BajtuPrvku(sloupec.typ))
            return Chyba(chyba, "column " + jmeno + " has the form " + *tform);
        *cil = sloupec;
    }
    // The columns must fill the row exactly. For example, 1PB, 1D and 1D take 8+8+8 = 24 bytes, so
    // NAXIS1 must be 24.
    if (posun != o.sirkaRadku)
        return Chyba(chyba, "the columns take " + std::to_string(posun) + " bytes of a row of " +
                                std::to_string(o.sirkaRadku));
    if (!o.komprimovana.pritomen) return Chyba(chyba, "the table has no COMPRESSED_DATA column");
    return true;
}

bool Parametry(const HduFits& hdu, DlazdicovyObraz& o, std::string& chyba)
{
    // Reads ZNAME1, ZNAME2, … up to the first missing one, so a gap ends the list. Names it does
    // not know are ignored.
    for (int i = 1; i <= 999; ++i) {
        const auto nazev = hdu.Text("ZNAME" + std::to_string(i));
        if (!nazev) break;
        const std::string zval = "ZVAL" + std::to_string(i);
        if (*nazev == "BLOCKSIZE") {
            const auto v = hdu.Cele(zval);
            if (!v || *v < 1 || *v > 65536) return Chyba(chyba, zval + " (BLOCKSIZE) must be 1 to 65536");
            o.blok = static_cast<unsigned>(*v);
        } else if (*nazev == "BYTEPIX") {
            const auto v = hdu.Cele(zval);
            if (!v || (*v != 1 && *v != 2 && *v != 4)) return Chyba(chyba, zval + " (BYTEPIX) must be 1, 2 or 4");
            o.bajtuPixelu = static_cast<unsigned>(*v);
        } else if (*nazev == "SMOOTH") {
            const auto v = hdu.Cele(zval);
            if (!v) return Chyba(chyba, zval + " (SMOOTH) must be a whole number");
            o.vyhladit = *v != 0;
        }
    }
    return true;
}

bool Kvantovani_(const HduFits& hdu, DlazdicovyObraz& o, std::string& chyba)
{
    // A ZBLANK card that is present but not a whole number fails; it is not treated as absent.
    if (const auto b = hdu.Karta("ZBLANK")) {
        const auto v = hdu.Cele("ZBLANK");
        if (!v) return Chyba(chyba, "ZBLANK must be a whole number");
        o.maZblank = true;
        o.zblank = *v;
    }
    const bool scale = hdu.Karta("ZSCALE") != nullptr, zero = hdu.Karta("ZZERO") != nullptr;
    // Either keyword alone makes both required as numbers.
    if (scale || zero) {
        const auto s = hdu.Cislo("ZSCALE"), z = hdu.Cislo("ZZERO");
        if (!s || !z) return Chyba(chyba, "ZSCALE and ZZERO must both be numbers");
        o.maZscale = true;
        o.zscale = *s;
        o.zzero = *z;
    }
    const bool kvantovane = o.maZscale || o.sloupecZscale.pritomen;
    // With no keywords, the ZSCALE and ZZERO columns must be present together or both absent.
    if (kvantovane != (o.maZscale || o.sloupecZzero.pritomen))
        return Chyba(chyba, "ZSCALE and ZZERO must be given together");
    if (!kvantovane) {
        o.kvantovani = Kvantovani::Zadne;
        return true;
    }
    // Relies on zbitpix having been set; quantisation applies only to float images.
    if (o.zbitpix > 0) return Chyba(chyba, "an integer image is not read with ZSCALE and ZZERO");
    const auto zquantiz = hdu.Text("ZQUANTIZ");
    // A missing ZQUANTIZ means NO_DITHER.
    const std::string q = zquantiz.value_or("NO_DITHER");
    if (q == "NO_DITHER") o.kvantovani = Kvantovani::BezRozptylu;
    else if (q == "SUBTRACTIVE_DITHER_1") o.kvantovani = Kvantovani::Rozptyl1;
    else if (q == "SUBTRACTIVE_DITHER_2") o.kvantovani = Kvantovani::Rozptyl2;
    else return Chyba(chyba, "ZQUANTIZ '" + q + "' is not known");
    if (o.kvantovani != Kvantovani::BezRozptylu) {
        std::uint64_t d = 1;
        // ZDITHER0 is optional and defaults to 1. The second Chyba replaces CeleAlespon's message
        // so both failures read the same.
        if (hdu.Karta("ZDITHER0") && (!CeleAlespon(hdu, "ZDITHER0", 1, d, chyba) || d > 10000))
            return Chyba(chyba, "ZDITHER0 must be 1 to 10000");
        o.rozptyl0 = static_cast<std::int64_t>(d);
    }
    return true;
}

} // namespace

// Tiles at the far edge of an axis are cut short. For example, on an axis of 100 with tiles of 32,
// the tile starting at 96 has min(32, 4) = 4 pixels there. Each pocatek[i] is expected to lie
// inside its axis. The product cannot exceed the image's pixel count, which PopisDlazdic caps at
// 2^56.
std::uint64_t DlazdicovyObraz::PixeluDlazdice(const std::array<std::uint64_t, kNejvicOs>& pocatek) const
{
    std::uint64_t pixelu = 1;
    for (unsigned i = 0; i < os; ++i) pixelu *= std::min(dlazdice[i], osy[i] - pocatek[i]);
    return pixelu;
}

std::uint64_t DlazdicovyObraz::PixeluPlneDlazdice() const
{
    // Each tile size is at most its axis, so this product is bounded by the same 2^56.
    std::uint64_t pixelu = 1;
    for (unsigned i = 0; i < os; ++i) pixelu *= dlazdice[i];
    return pixelu;
}

bool PopisDlazdic(const HduFits& hdu, std::uint64_t velikostSouboru, DlazdicovyObraz& o, std::string& chyba)
{
    // Clears every field left from earlier use and restores defaults such as a BLOCKSIZE of 32.
    o = DlazdicovyObraz{};
    o.nazevMetody = hdu.Text("ZCMPTYPE").value_or("");
    if (!Metoda(o.nazevMetody, o.metoda)) return Chyba(chyba, "compression '" + o.nazevMetody + "' is not read");
    const auto zbitpix = hdu.Cele("ZBITPIX");
    if (!zbitpix || (*zbitpix != 8 && *zbitpix != 16 && *zbitpix != 32 && *zbitpix != 64 && *zbitpix != -32 &&
                     *zbitpix != -64))
        return Chyba(chyba, "ZBITPIX must be 8, 16, 32, 64, -32 or -64");
    o.zbitpix = static_cast<int>(*zbitpix);
    std::uint64_t os = 0;
    if (!CeleAlespon(hdu, "ZNAXIS", 1, os, chyba)) return false;
    if (os > kNejvicOs) return Chyba(chyba, "ZNAXIS must be at most " + std::to_string(kNejvicOs));
    o.os = static_cast<unsigned>(os);
    // The pixels and the tiles must be countable: the sizes below may then
    // be multiplied without a check.
    std::uint64_t pixelu = 1;
    o.dlazdic = 1;
    for (unsigned i = 0; i < o.os; ++i) {
        const std::string n = std::to_string(i + 1);
        if (!CeleAlespon(hdu, "ZNAXIS" + n, 1, o.osy[i], chyba)) return false;
        // Without ZTILEn, a tile is one whole row: the first axis in full and 1 on every other
        // axis.
        o.dlazdice[i] = i == 0 ? o.osy[0] : 1;
        if (hdu.Karta("ZTILE" + n) && !CeleAlespon(hdu, "ZTILE" + n, 1, o.dlazdice[i], chyba)) return false;
        o.dlazdice[i] = std::min(o.dlazdice[i], o.osy[i]);
        // Tiles per axis, rounded up. For example, an axis of 100 with tiles of 32 gives 4.
        o.dlazdicVOse[i] = (o.osy[i] + o.dlazdice[i] - 1) / o.dlazdice[i];
        // The tile count is never above the pixel count, so its own product needs no overflow
        // check.
        if (__builtin_mul_overflow(pixelu, o.osy[i], &pixelu) || pixelu > (std::uint64_t(1) << 56))
            return Chyba(chyba, "ZNAXISn announce more pixels than 64 bits count");
        o.dlazdic *= o.dlazdicVOse[i];
    }
    if (!Parametry(hdu, o, chyba)) return false;
    // The size of the stored integers: 8 gives 1 byte, 16 gives 2, and every other ZBITPIX gives
    // 4.
    const unsigned prirozene = o.zbitpix == 8 ? 1 : o.zbitpix == 16 ? 2 : 4;
    if (o.metoda == MetodaDlazdic::Rice) {
        // BYTEPIX defaults to that size and must match it. For example, ZBITPIX 16 with BYTEPIX 4
        // is rejected.
        if (o.bajtuPixelu == 0) o.bajtuPixelu = prirozene;
        if (o.bajtuPixelu != prirozene || o.zbitpix == 64)
            return Chyba(chyba, "RICE_1 with BYTEPIX " + std::to_string(o.bajtuPixelu) + " does not fit ZBITPIX " +
                                    std::to_string(o.zbitpix));
    }
    if (o.metoda == MetodaDlazdic::Hcompress && (o.os < 2 || o.zbitpix == 64))
        return Chyba(chyba, "HCOMPRESS_1 holds two-dimensional tiles of at most 32 bits");
    // Only the first two axes may span more than one pixel per tile.
    if (o.metoda == MetodaDlazdic::Hcompress)
        for (unsigned i = 2; i < o.os; ++i)
            if (o.dlazdice[i] != 1) return Chyba(chyba, "HCOMPRESS_1 holds two-dimensional tiles");

    if (!CeleAlespon(hdu, "NAXIS1", 1, o.sirkaRadku, chyba) || !CeleAlespon(hdu, "NAXIS2", 0, o.radku, chyba))
        return false;
    // Rows wider than 1 MiB are refused before anything sized by them is allocated.
    if (o.sirkaRadku > (1u << 20)) return Chyba(chyba, "rows of " + std::to_string(o.sirkaRadku) + " bytes hold no tiles");
    std::uint64_t pcount = 0, tabulka = 0;
    if (!CeleAlespon(hdu, "PCOUNT", 0, pcount, chyba)) return false;
    // The header's data start and all NAXIS1 × NAXIS2 bytes of rows must lie inside the file.
    if (__builtin_mul_overflow(o.sirkaRadku, o.radku, &tabulka) || hdu.data > velikostSouboru ||
        tabulka > velikostSouboru - hdu.data)
        return Chyba(chyba, "the table's rows lie beyond the end of the file");
    // Each tile needs its own row; extra rows are allowed.
    if (o.dlazdic > o.radku)
        return Chyba(chyba, "ZNAXISn announce more tiles than the table's " + std::to_string(o.radku) + " rows");
    o.data = hdu.data;
    o.velikostSouboru = velikostSouboru;
    // THEAP is counted from the data start and defaults to just after the rows.
    std::uint64_t theap = tabulka;
    if (hdu.Karta("THEAP") && !CeleAlespon(hdu, "THEAP", 0, theap, chyba)) return false;
    if (theap > velikostSouboru - hdu.data) return Chyba(chyba, "THEAP lies beyond the end of the file");
    o.heap = hdu.data + theap;
    // The heap ends PCOUNT bytes after the rows, cut at the end of the file. Clamping PCOUNT to
    // the file size keeps the sum from wrapping.
    o.konecHeapu = hdu.data + std::min(velikostSouboru - hdu.data, tabulka + std::min(pcount, velikostSouboru));
    // Must come after NAXIS1 is read, since Sloupce checks the column widths against it.
    if (!Sloupce(hdu, o, chyba)) return false;
    if (o.metoda == MetodaDlazdic::Plio && o.komprimovana.typ != 'I' && o.komprimovana.typ != 'B')
        return Chyba(chyba, "PLIO_1 tiles must be held as 16-bit or byte arrays");
    if (o.zbitpix < 0 && !o.maZscale && !o.sloupecZscale.pritomen && o.metoda != MetodaDlazdic::Gzip1 &&
        o.metoda != MetodaDlazdic::Gzip2)
        return Chyba(chyba, o.nazevMetody + " holds no floats unless they are quantised (ZSCALE, ZZERO)");
    // Only an exact BZERO of 32768 on a 16-bit PLIO image sets the offset.
    if (o.metoda == MetodaDlazdic::Plio && o.zbitpix == 16 && hdu.Cislo("BZERO") == 32768.0) o.posunPlio = 32768;
    // Runs last, because it reads zbitpix and the ZSCALE/ZZERO columns found above.
    return Kvantovani_(hdu, o, chyba);
}

namespace {

// Keys that describe the table or the compression are dropped. So are keys that start with an
// indexed prefix followed only by digits: "TFORM12" is dropped, "TFORMAT" is kept.
bool VynechanyKlic(const std::string& k)
{
    static const char* const kPevne[] = {
        "XTENSION", "BITPIX",   "NAXIS",    "PCOUNT",   "GCOUNT",   "TFIELDS",  "THEAP",    "ZIMAGE",
        "ZCMPTYPE", "ZBITPIX",  "ZNAXIS",   "ZMASKCMP", "ZQUANTIZ", "ZDITHER0", "ZSIMPLE",  "ZTENSION",
        "ZEXTEND",  "ZBLOCKED", "ZPCOUNT",  "ZGCOUNT",  "ZSCALE",   "ZZERO",    "CHECKSUM", "DATASUM",
        "SIMPLE",   "EXTEND",   "END"};
    for (const char* p : kPevne)
        if (k == p) return true;
    // Indexed keywords of the table and of the compression.
    static const char* const kIndexovane[] = {"NAXIS", "TTYPE", "TFORM", "TUNIT", "TDIM",  "TSCAL", "TZERO",
                                              "TNULL", "TDISP", "ZNAXIS", "ZTILE", "ZNAME", "ZVAL"};
    for (const char* p : kIndexovane) {
        const std::string predpona = p;
        if (k.size() > predpona.size() && k.compare(0, predpona.size(), predpona) == 0 &&
            std::all_of(k.begin() + static_cast<std::ptrdiff_t>(predpona.size()), k.end(),
                        [](char z) { return std::isdigit(static_cast<unsigned char>(z)); }))
            return true;
    }
    return false;
}

void PridejKartu(std::string& bloky, const std::string& klic, const std::string& hodnota)
{
    // The key is padded to 8 columns. Value cards get "= " before the value; comment keys and END
    // do not. Text longer than kDelkaKarty is cut off.
    std::string karta = klic;
    karta.resize(8, ' ');
    karta += JeKomentarovyKlic(klic) || klic == "END" ? hodnota : "= " + hodnota;
    karta.resize(kDelkaKarty, ' ');
    bloky += karta;
}

} // namespace

std::string ObnovenaHlavicka(const HduFits& hdu, const DlazdicovyObraz& o)
{
    std::string bloky;
    // The image's own cards come first, in order, with the values from their Z counterparts.
    PridejKartu(bloky, "SIMPLE", "T");
    PridejKartu(bloky, "BITPIX", std::to_string(o.zbitpix));
    PridejKartu(bloky, "NAXIS", std::to_string(o.os));
    for (unsigned i = 0; i < o.os; ++i) PridejKartu(bloky, "NAXIS" + std::to_string(i + 1), std::to_string(o.osy[i]));
    // The table's other cards follow in their original order.
    for (const TFitHeaderLine& k : hdu.karty) {
        if (VynechanyKlic(k.Klic)) continue;
        // EXTNAME is dropped only when its value is COMPRESSED_IMAGE.
        if (k.Klic == "EXTNAME" && hdu.Text("EXTNAME") == "COMPRESSED_IMAGE") continue;
        // The table's own CHECKSUM and DATASUM were dropped above. The image's checksums are
        // restored from ZHECKSUM and ZDATASUM.
        if (k.Klic == "ZHECKSUM") PridejKartu(bloky, "CHECKSUM", k.Hodnota);
        else if (k.Klic == "ZDATASUM") PridejKartu(bloky, "DATASUM", k.Hodnota);
        else if (k.Klic == "ZBLANK") {
            // BLANK is valid only for integer images, so a float image's ZBLANK is dropped.
            if (o.zbitpix > 0) PridejKartu(bloky, "BLANK", k.Hodnota);
        } else PridejKartu(bloky, k.Klic, k.Hodnota);
    }
    PridejKartu(bloky, "END", "");
    // Pads with spaces up to the next multiple of kDelkaBloku bytes.
    bloky.resize((bloky.size() + kDelkaBloku - 1) / kDelkaBloku * kDelkaBloku, ' ');
    return bloky;
}

} // namespace kveldor

/*
 * Reads a PNG with libpng into the shared sample buffer. OtevriPng checks the signature and reads
 * the chunks before the image with the transforms set. NactiPng checks the channels and the
 * announced size, points each row into the buffer from PripravObraz, reads the image and its
 * trailing chunks, and passes it to DokonciObraz. Each libpng step sits in a small function with
 * its own setjmp, because ChybaPng leaves by longjmp.
 */
#include "NactiPng.h"

#include "CteniSouboru.h"
#include "ObrazZeVzorku.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <unistd.h>
#include <vector>

namespace kveldor {

namespace {

// Deflate packs at most 1032 bytes into one; larger claims are refused
// before any allocation.
constexpr std::uint64_t kNejvyssiPomer = 1032;

// libpng ends a failed call by longjmp: these functions keep every object
// with a destructor outside the frames it jumps over.
struct StavPng {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* soubor = nullptr;
    // Filled by ChybaPng and copied out as the reason; zero-initialised, so a failure without
    // libpng text gives an empty reason.
    char chyba[256] = {};
};

void ChybaPng(png_structp png, png_const_charp zprava)
{
    auto* stav = static_cast<StavPng*>(png_get_error_ptr(png));
    std::snprintf(stav->chyba, sizeof stav->chyba, "libpng: %s", zprava);
    // Does not return: control goes back to the setjmp of whichever reading function is running,
    // which then returns false.
    png_longjmp(png, 1);
}

// An empty handler, so libpng's warnings are reported nowhere.
void VarovaniPng(png_structp, png_const_charp) {}

// Reads the chunks before the image and sets the transforms; the
// description of what png_read_image will hand out.
bool CtiZahlavi(StavPng& s, PopisVzorku& popis, std::uint64_t& ulozeno)
{
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.soubor);
    // Accepts width and height up to 0x7fffffff each and caps the memory for a single chunk at 16
    // MiB.
    png_set_user_limits(s.png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(s.png, 16u << 20);
    png_read_info(s.png, s.info);
    const png_uint_32 sirka = png_get_image_width(s.png, s.info), vyska = png_get_image_height(s.png, s.info);
    const int hloubka = png_get_bit_depth(s.png, s.info), barvy = png_get_color_type(s.png, s.info);
    // Stored bytes: each row as stored before the transforms plus its filter byte; a 100-pixel
    // 8-bit RGB row counts as 301.
    ulozeno = (std::uint64_t(png_get_rowbytes(s.png, s.info)) + 1) * vyska;
    if (barvy == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (barvy == PNG_COLOR_TYPE_GRAY && hloubka < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (barvy & PNG_COLOR_MASK_ALPHA || png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_strip_alpha(s.png);
    // png_set_swap delivers 16-bit samples little-endian instead of in PNG's big-endian order.
    if (hloubka == 16) png_set_swap(s.png);
    png_set_interlace_handling(s.png);
    // The description below is taken after the update, so a palette image reports 3 channels of 8
    // bits.
    png_read_update_info(s.png, s.info);
    popis.sirka = sirka;
    popis.vyska = vyska;
    popis.kanalu = png_get_channels(s.png, s.info);
    popis.typ = png_get_bit_depth(s.png, s.info) == 16 ? TypVzorku::U16 : TypVzorku::U8;
    return true;
}

bool CtiObraz(StavPng& s, png_bytepp radky)
{
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_image(s.png, radky);
    return true;
}

// Text chunks after the image; a damaged end after a whole image costs only them.
void CtiKonec(StavPng& s)
{
    if (setjmp(png_jmpbuf(s.png))) return;
    png_read_end(s.png, s.info);
}

void PrevezmiTexty(const StavPng& s, TabulkaHlavicky& tabulka)
{
    png_textp texty = nullptr;
    const int pocet = png_get_text(s.png, s.info, &texty, nullptr);
    for (int i = 0; i < pocet; ++i) {
        // Key and value each pass through OrizniNa255; new lines and tabs in the value become
        // spaces.
        std::string hodnota = OrizniNa255(texty[i].text ? texty[i].text : "");
        for (char& z : hodnota)
            if (z == '\n' || z == '\r' || z == '\t') z = ' ';
        tabulka.push_back({OrizniNa255(texty[i].key ? texty[i].key : ""), hodnota});
    }
}

// Opens the file and reads the chunks before the image into `s`; false with
// the reason in `chyba`.
bool OtevriPng(const std::string& cesta, StavPng& s, PopisVzorku& popis, std::uint64_t& ulozeno,
               std::uint64_t& velikost, std::string& chyba)
{
    const int fd = OtevriBeznySoubor(cesta, velikost);
    s.soubor = ::fdopen(fd, "rb");
    if (!s.soubor) {
        ::close(fd);
        chyba = "cannot read the file";
        return false;
    }
    unsigned char podpis[8] = {};
    // A read struct is created only for eight bytes that are the PNG signature; a short read or
    // other bytes give "not a PNG file".
    s.png = std::fread(podpis, 1, 8, s.soubor) == 8 && png_sig_cmp(podpis, 0, 8) == 0
                ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, ChybaPng, VarovaniPng)
                : nullptr;
    if (!s.png) {
        chyba = "not a PNG file";
        return false;
    }
    s.info = png_create_info_struct(s.png);
    png_set_sig_bytes(s.png, 8);
    if (!s.info || !CtiZahlavi(s, popis, ulozeno)) {
        chyba = s.chyba;
        return false;
    }
    return true;
}

void ZavriPng(StavPng& s)
{
    if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
    if (s.soubor) std::fclose(s.soubor);
}

} // namespace

void NactiPng(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
              UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    vysledek.Puvod = {};
    StavPng s;
    try {
        std::uint64_t velikost = 0, ulozeno = 0;
        PopisVzorku popis;
        std::string chyba;
        std::vector<png_bytep> radky;
        if (!OtevriPng(cesta, s, popis, ulozeno, velikost, chyba)) {
            NeuspesneNacteni(vysledek, chyba);
        } else if (popis.kanalu != 1 && popis.kanalu != 3) {
            NeuspesneNacteni(vysledek, std::to_string(popis.kanalu) + " channels are not supported");
        } else if (ulozeno / kNejvyssiPomer > velikost) {
            NeuspesneNacteni(vysledek, "the file is too small for the image it announces");
        } else if (PripravObraz(vysledek, popis)) {
            radky.resize(popis.vyska);
            const std::uint64_t radek = std::uint64_t(popis.sirka) * popis.kanalu * BajtuTypu(popis.typ);
            // Rows lie back to back in the one buffer, each width × channels × bytes per sample
            // long.
            for (std::uint32_t y = 0; y < popis.vyska; ++y) radky[y] = vysledek.Data.data() + y * radek;
            if (!CtiObraz(s, radky.data())) {
                NeuspesneNacteni(vysledek, s.chyba);
            } else {
                // A failure in the trailing chunks is ignored; the image already read still loads.
                CtiKonec(s);
                if (tabulka) {
                    tabulka->clear();
                    PrevezmiTexty(s, *tabulka);
                }
                DokonciObraz(vysledek, popis, ukazatel, rozdelovac, sledovac);
            }
        }
    } catch (const std::exception& chyba) {
        NeuspesneNacteni(vysledek, chyba.what());
    }
    // Runs after the try block, whether the load succeeded, failed or threw a std::exception.
    ZavriPng(s);
}

bool NactiTextyPng(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba)
{
    StavPng s;
    bool ok = false;
    try {
        std::uint64_t velikost = 0, ulozeno = 0;
        PopisVzorku popis;
        ok = OtevriPng(cesta, s, popis, ulozeno, velikost, chyba);
        // Only the text chunks before the image are taken, since png_read_end is not called here.
        if (ok) PrevezmiTexty(s, tabulka);
    } catch (const std::exception& c) {
        chyba = c.what();
    }
    ZavriPng(s);
    return ok;
}

} // namespace kveldor

/*
 * Encodes a BGRX pixel buffer as a PNG file. KodujPng checks the size and uses Seda to test every
 * pixel, choosing grey or RGB. Filtruj writes all rows with the Sub filter into one buffer, and
 * Zabal deflates that buffer as a zlib stream straight after an IDAT header reserved in the
 * output. PridejCislo and PridejBlok add the big-endian lengths and CRCs around each chunk. Any
 * failure leaves the output empty.
 */
#include "png.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace kveldor {

namespace {

// True when every pixel's low three bytes are equal. The low 16 bits of p ^ (p >> 8) hold
// byte0^byte1 and byte1^byte2, so they are zero only then, and the fourth byte is ignored. For
// example, 0x00404040 gives 0x00400000, masked to 0.
bool Seda(const std::uint32_t* p, std::uint64_t pocet)
{
    std::uint32_t odchylka = 0;
    for (std::uint64_t i = 0; i < pocet; ++i) odchylka |= (p[i] ^ p[i] >> 8) & 0xFFFF;
    return odchylka == 0;
}

// Appends the number big-endian, the byte order PNG uses for lengths, sizes and CRCs.
void PridejCislo(std::vector<std::uint8_t>& png, std::uint32_t cislo)
{
    const std::array<std::uint8_t, 4> bajty{std::uint8_t(cislo >> 24), std::uint8_t(cislo >> 16),
                                            std::uint8_t(cislo >> 8), std::uint8_t(cislo)};
    png.insert(png.end(), bajty.begin(), bajty.end());
}

// A chunk: length, type, data, then the CRC of type and data.
void PridejBlok(std::vector<std::uint8_t>& png, const char (&typ)[5], const std::uint8_t* data, std::uint32_t delka)
{
    PridejCislo(png, delka);
    // The CRC covers the type and the data but not the length, so the count starts after the
    // length is written.
    const std::size_t zacatek = png.size();
    png.insert(png.end(), typ, typ + 4);
    png.insert(png.end(), data, data + delka);
    PridejCislo(png, crc32_gzip_refl(0, png.data() + zacatek, delka + 4));
}

// The rows with filter "Sub" (each byte less the one a pixel before it):
// smooth skies and gradients then compress to little.
void Filtruj(const std::uint32_t* pixely, std::uint32_t sirka, std::uint32_t vyska, unsigned kanalu,
             std::uint8_t* kam)
{
    // Each row starts with filter byte 1 (Sub), and `predchozi` resets to 0 per row so the first
    // pixel is stored unchanged.
    for (std::uint32_t y = 0; y < vyska; ++y, pixely += sirka) {
        *kam++ = 1;
        std::uint32_t predchozi = 0;
        for (std::uint32_t x = 0; x < sirka; ++x) {
            const std::uint32_t p = pixely[x];
            // For grey, the low byte is the blue difference, which equals all three. The uint8
            // cast keeps differences modulo 256, e.g. 10 after 250 stores 16.
            if (kanalu == 1) {
                *kam++ = std::uint8_t(p - predchozi);
            } else {
                *kam++ = std::uint8_t((p >> 16) - (predchozi >> 16));
                *kam++ = std::uint8_t((p >> 8) - (predchozi >> 8));
                *kam++ = std::uint8_t(p - predchozi);
            }
            predchozi = p;
        }
    }
}

// The zlib stream of `data`, appended to `vystup`.
bool Zabal(const std::uint8_t* data, std::uint64_t delka, std::vector<std::uint8_t>& vystup)
{
    isal_zstream proud;
    isal_deflate_init(&proud);
    // Level 1 needs a working buffer of this size, and its absence is reported as failure.
    const std::unique_ptr<std::uint8_t[]> pamet(new (std::nothrow) std::uint8_t[ISAL_DEF_LVL1_DEFAULT]);
    if (!pamet) return false;
    proud.level = 1;
    proud.level_buf = pamet.get();
    proud.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
    proud.gzip_flag = IGZIP_ZLIB;
    proud.flush = NO_FLUSH;
    const std::size_t zacatek = vystup.size();
    std::size_t zapsano = 0;
    // First guess for the output is half the input plus 1024 bytes; it grows by half whenever it
    // fills.
    vystup.resize(zacatek + delka / 2 + 1024);
    constexpr std::uint64_t kNejvicNaJednou = std::uint64_t(1) << 30; // avail_in is 32-bit
    do {
        if (proud.avail_in == 0) {
            const std::uint64_t kus = std::min(delka, kNejvicNaJednou);
            // Input is fed in pieces of at most 2^30 bytes, and end_of_stream is set with the last
            // piece.
            proud.next_in = const_cast<std::uint8_t*>(data);
            proud.avail_in = static_cast<std::uint32_t>(kus);
            data += kus;
            delka -= kus;
            proud.end_of_stream = delka == 0;
        }
        if (zapsano == vystup.size() - zacatek) vystup.resize(vystup.size() + vystup.size() / 2);
        // Set again on every pass because the resize above may move the vector's storage.
        proud.next_out = vystup.data() + zacatek + zapsano;
        proud.avail_out = static_cast<std::uint32_t>(
            std::min<std::size_t>(vystup.size() - zacatek - zapsano, std::numeric_limits<std::uint32_t>::max()));
        const std::uint32_t volno = proud.avail_out;
        if (isal_deflate(&proud) != COMP_OK) return false;
        // Bytes written this pass are what avail_out lost during the call.
        zapsano += volno - proud.avail_out;
    } while (proud.internal_state.state != ZSTATE_END);
    // Trims the spare capacity, leaving the stream exactly after `zacatek`.
    vystup.resize(zacatek + zapsano);
    return true;
}

} // namespace

bool KodujPng(const std::uint8_t* pixely, std::uint32_t sirka, std::uint32_t vyska, std::vector<std::uint8_t>& png)
{
    png.clear();
    // PNG limits width and height to 2^31 − 1.
    if (sirka == 0 || vyska == 0 || sirka > 0x7FFFFFFFu || vyska > 0x7FFFFFFFu) return false;
    const auto* p = reinterpret_cast<const std::uint32_t*>(pixely);
    const unsigned kanalu = Seda(p, std::uint64_t(sirka) * vyska) ? 1 : 3;
    // One filter byte plus the samples per row, e.g. 100×50 RGB gives (1 + 300) × 50 = 15050
    // bytes.
    const std::uint64_t delka = (1 + std::uint64_t(sirka) * kanalu) * vyska;
    try {
        const std::unique_ptr<std::uint8_t[]> filtrovane(new std::uint8_t[delka]);
        Filtruj(p, sirka, vyska, kanalu, filtrovane.get());

        static constexpr std::uint8_t kPodpis[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        png.assign(std::begin(kPodpis), std::end(kPodpis));
        std::uint8_t hlavicka[13] = {};
        for (int i = 0; i < 4; ++i) {
            hlavicka[i] = std::uint8_t(sirka >> (24 - 8 * i));
            hlavicka[4 + i] = std::uint8_t(vyska >> (24 - 8 * i));
        }
        hlavicka[8] = 8;                     // bits per sample
        hlavicka[9] = kanalu == 1 ? 0 : 2;   // grey or RGB; compression, filter, interlace 0
        PridejBlok(png, "IHDR", hlavicka, sizeof hlavicka);

        // IDAT is filled in place: length and type first, the stream after.
        const std::size_t zacatek = png.size();
        // Eight bytes reserved for the IDAT length and type; the length is patched once the
        // stream's size is known.
        png.resize(zacatek + 8);
        std::memcpy(png.data() + zacatek + 4, "IDAT", 4);
        // A chunk length may not exceed 2^31 − 1.
        if (!Zabal(filtrovane.get(), delka, png) || png.size() - zacatek - 8 > 0x7FFFFFFFu) {
            png.clear();
            return false;
        }
        const auto delkaIdat = static_cast<std::uint32_t>(png.size() - zacatek - 8);
        for (int i = 0; i < 4; ++i) png[zacatek + i] = std::uint8_t(delkaIdat >> (24 - 8 * i));
        // CRC over "IDAT" and the stream, as in PridejBlok.
        PridejCislo(png, crc32_gzip_refl(0, png.data() + zacatek + 4, delkaIdat + 4));
        PridejBlok(png, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        png.clear();
        return false;
    }
    return true;
}

} // namespace kveldor

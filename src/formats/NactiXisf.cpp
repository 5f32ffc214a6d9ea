/*
 * Loads the image of a monolithic XISF 1.0 file, or reads only its FITS keywords. XisfSoubor reads
 * the 16-byte prologue and parses the XML header in place. CtiGeometrii and CtiBlok check the
 * first Image element against the file and image sizes before anything is allocated. CtiVzorky
 * reads the block raw or inflates it subblock by subblock, then unshuffles it across the work
 * splitter. Grey samples land in the image directly, while colour planes are interleaved
 * afterwards by PrevedRoviny.
 */
#include "NactiXisf.h"

#include "CteniSouboru.h"
#include "ObrazZeVzorku.h"
#include "RozbalBlok.h"
#include "SampleBuffer.h"
#include "Stranky.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

namespace kveldor {

namespace {

constexpr std::string_view kPodpis = "XISF0100";
constexpr std::uint64_t kUvod = 16; // signature, header length, reserved
// Real headers are kilobytes; a larger one is not read into memory.
constexpr std::uint64_t kNejvetsiHlavicka = 64ull << 20;

// A failed check: the reason travels to the caller.
struct ChybaXisf {
    std::string duvod;
};

// Splits at every separator and keeps empty parts: "a::b" gives "a", "", "b", and an empty text
// gives one empty part, so the result is never empty.
std::vector<std::string_view> Rozdel(std::string_view text, char oddelovac)
{
    std::vector<std::string_view> casti;
    std::size_t od = 0;
    while (true) {
        const std::size_t do_ = text.find(oddelovac, od);
        casti.push_back(text.substr(od, do_ == std::string_view::npos ? std::string_view::npos : do_ - od));
        if (do_ == std::string_view::npos) return casti;
        od = do_ + 1;
    }
}

// The whole text must be one unsigned decimal number. Empty text, a sign, spaces, trailing
// characters and values beyond 64 bits are refused, and the message quotes at most 40 characters.
std::uint64_t Cislo(std::string_view text, const char* co)
{
    std::uint64_t hodnota = 0;
    const auto [konec, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
    if (chyba != std::errc() || konec != text.data() + text.size() || text.empty())
        throw ChybaXisf{std::string("bad number in ") + co + ": \"" + std::string(text.substr(0, 40)) + "\""};
    return hodnota;
}

struct Podblok {
    std::uint64_t komprimovano = 0;
    std::uint64_t rozbaleno = 0;
};

// pozice and delka place the block in the file, and rozbaleno is the image's byte count once
// inflated. podbloky splits the block into separately compressed pieces whose sizes must add up to
// both.
struct PopisBloku {
    std::uint64_t pozice = 0;
    std::uint64_t delka = 0;
    bool komprimovany = false;
    Kodek kodek = Kodek::Zlib;
    std::uint64_t rozbaleno = 0;
    unsigned michani = 0; // item size of the byte shuffling, 0 without
    std::vector<Podblok> podbloky;
};

TypVzorku TypPodleJmena(std::string_view jmeno)
{
    if (jmeno == "UInt8") return TypVzorku::U8;
    if (jmeno == "UInt16") return TypVzorku::U16;
    if (jmeno == "UInt32") return TypVzorku::U32;
    if (jmeno == "Float32") return TypVzorku::F32;
    if (jmeno == "Float64") return TypVzorku::F64;
    throw ChybaXisf{"sample format \"" + std::string(jmeno.substr(0, 40)) + "\" is not supported"};
}

PopisVzorku CtiGeometrii(const pugi::xml_node& obraz)
{
    const auto geometrie = Rozdel(obraz.attribute("geometry").as_string(), ':');
    // geometry is width:height:channels, such as "4096:3072:3"; a third dimension adds a part and
    // is refused.
    if (geometrie.size() != 3) throw ChybaXisf{"only two-dimensional images are supported"};
    const std::uint64_t sirka = Cislo(geometrie[0], "geometry"), vyska = Cislo(geometrie[1], "geometry"),
                        kanalu = Cislo(geometrie[2], "geometry");
    // Width and height are stored in 32 bits, hence the upper bound.
    if (sirka == 0 || vyska == 0 || sirka > UINT32_MAX || vyska > UINT32_MAX)
        throw ChybaXisf{"image dimensions out of range"};
    const std::string_view barvy = obraz.attribute("colorSpace").as_string("Gray");
    if (barvy != "Gray" && barvy != "RGB") throw ChybaXisf{"colour space \"" + std::string(barvy.substr(0, 40)) + "\" is not supported"};
    // Channels must match the colour space exactly, 1 for Gray and 3 for RGB, so an image with an
    // alpha channel is refused.
    if (kanalu != (barvy == "RGB" ? 3u : 1u))
        throw ChybaXisf{std::to_string(kanalu) + " channels in colour space " + std::string(barvy) + " are not supported"};
    const std::string_view poradi = obraz.attribute("byteOrder").as_string("little");
    if (poradi != "little") throw ChybaXisf{"byte order \"" + std::string(poradi.substr(0, 40)) + "\" is not supported"};
    PopisVzorku popis;
    popis.sirka = std::uint32_t(sirka);
    popis.vyska = std::uint32_t(vyska);
    popis.kanalu = unsigned(kanalu);
    popis.typ = TypPodleJmena(obraz.attribute("sampleFormat").as_string());
    return popis;
}

// Where the block lies and how it is packed, every size checked against the
// file and the image before anything is allocated.
PopisBloku CtiBlok(const pugi::xml_node& obraz, const PopisVzorku& popis, std::uint64_t velikostSouboru)
{
    const auto misto = Rozdel(obraz.attribute("location").as_string(), ':');
    // Only "attachment:position:length" is read; inline or embedded data is refused.
    if (misto.empty() || misto[0] != "attachment")
        throw ChybaXisf{"image data \"" + std::string(misto.empty() ? "" : misto[0].substr(0, 40)) +
                        "\" is not supported: only attached blocks"};
    if (misto.size() != 3) throw ChybaXisf{"bad location attribute"};
    PopisBloku blok;
    blok.pozice = Cislo(misto[1], "location");
    blok.delka = Cislo(misto[2], "location");
    // The check uses a subtraction so that a huge position plus length cannot wrap around and
    // pass.
    if (blok.pozice > velikostSouboru || blok.delka > velikostSouboru - blok.pozice)
        throw ChybaXisf{"the data block lies past the end of the file"};
    const std::uint64_t bajtu = popis.BajtuVzorku();
    if (bajtu == 0) throw ChybaXisf{"image dimensions out of range"};

    const std::string_view komprese = obraz.attribute("compression").as_string();
    if (komprese.empty()) {
        if (blok.delka != bajtu) throw ChybaXisf{"the data block's size does not match the image's"};
        return blok;
    }
    // compression is codec:size or, with byte shuffling, codec+sh:size:itemsize. For example,
    // "zlib+sh:24000000:2" gives codec "zlib", 24000000 bytes and items of 2 bytes.
    const auto casti = Rozdel(komprese, ':');
    std::string_view kodek = casti[0];
    if (kodek.ends_with("+sh")) {
        kodek.remove_suffix(3);
        if (casti.size() != 3) throw ChybaXisf{"byte shuffling without an item size"};
        // The item size is capped before the cast to unsigned and must then equal the sample's
        // byte size.
        blok.michani = unsigned(std::min<std::uint64_t>(Cislo(casti[2], "compression"), 1u << 16));
        if (blok.michani != BajtuTypu(popis.typ)) throw ChybaXisf{"the shuffling item size does not match the samples"};
    } else if (casti.size() != 2) {
        throw ChybaXisf{"bad compression attribute"};
    }
    if (!KodekPodleJmena(kodek, blok.kodek))
        throw ChybaXisf{"compression \"" + std::string(kodek.substr(0, 40)) + "\" is not supported"};
    blok.komprimovany = true;
    blok.rozbaleno = Cislo(casti[1], "compression");
    if (blok.rozbaleno != bajtu) throw ChybaXisf{"the uncompressed size does not match the image's"};

    const std::string_view podbloky = obraz.attribute("subblocks").as_string();
    if (podbloky.empty()) {
        blok.podbloky.push_back({blok.delka, blok.rozbaleno});
    } else {
        for (std::string_view dvojice : Rozdel(podbloky, ':')) {
            const auto cisla = Rozdel(dvojice, ',');
            if (cisla.size() != 2) throw ChybaXisf{"bad subblocks attribute"};
            blok.podbloky.push_back({Cislo(cisla[0], "subblocks"), Cislo(cisla[1], "subblocks")});
            // Caps the list at one entry per byte of the file, however long the attribute is.
            if (blok.podbloky.size() > velikostSouboru) throw ChybaXisf{"bad subblocks attribute"};
        }
    }
    std::uint64_t komprimovano = 0, rozbaleno = 0;
    for (const Podblok& p : blok.podbloky) {
        // Each subblock must fit and must be able to hold what it declares.
        if (p.komprimovano > blok.delka - komprimovano || p.rozbaleno > bajtu - rozbaleno ||
            p.rozbaleno > NejvyssiRozbaleni(blok.kodek, p.komprimovano) ||
            p.komprimovano > NejvetsiKomprimovany(blok.kodek, p.rozbaleno))
            throw ChybaXisf{"a compressed block's sizes do not match the file or the image"};
        komprimovano += p.komprimovano;
        rozbaleno += p.rozbaleno;
    }
    // The pieces must cover the block and the image exactly, with no gap left at either end.
    if (komprimovano != blok.delka || rozbaleno != bajtu)
        throw ChybaXisf{"a compressed block's sizes do not match the file or the image"};
    return blok;
}

// Byte shuffling keeps byte k of every item together; this puts each
// item's bytes back. A trailing partial item stays as it is.
template <unsigned N>
void OdmichejUsek(const std::uint8_t* zdroj, std::uint8_t* cil, std::uint64_t polozek, std::uint64_t od,
                  std::uint64_t po)
{
    // Shuffled input holds byte k of item i at k × polozek + i. With N 2 and items A, B, C, the
    // input A0 B0 C0 A1 B1 C1 becomes A0 A1 B0 B1 C0 C1.
    for (std::uint64_t i = od; i < po; ++i)
        for (unsigned k = 0; k < N; ++k) cil[i * N + k] = zdroj[k * polozek + i];
}

// `sledovac`, when given, sees each slice of items (grey pixels of `kod`).
void Odmichej(const std::uint8_t* zdroj, std::uint8_t* cil, std::uint64_t bajtu, unsigned polozka,
              RozdelovacPrace& rozdel, SledovacVzorku* sledovac, std::uint32_t kod)
{
    // rozdel splits the items into slices [od, po) that write disjoint parts of cil. The slice
    // bounds are sample indices, which is how sledovac receives them.
    const std::uint64_t polozek = bajtu / polozka;
    rozdel.Proved(polozek, [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        switch (polozka) {
        case 2: OdmichejUsek<2>(zdroj, cil, polozek, od, po); break;
        case 4: OdmichejUsek<4>(zdroj, cil, polozek, od, po); break;
        case 8: OdmichejUsek<8>(zdroj, cil, polozek, od, po); break;
        default: std::memcpy(cil + od, zdroj + od, po - od); break;
        }
        if (sledovac) sledovac->Vzorky(usek, cil, kod, od, po);
    });
    std::memcpy(cil + polozek * polozka, zdroj + polozek * polozka, bajtu - polozek * polozka);
}

class XisfSoubor {
public:
    explicit XisfSoubor(const std::string& cesta) : soubor_(cesta) {}
    std::uint64_t Velikost() const { return soubor_.Velikost(); }

    pugi::xml_node Obraz()
    {
        char uvod[kUvod];
        if (soubor_.Cti(0, uvod, kUvod) != kUvod || std::string_view(uvod, 8) != kPodpis) {
            // A file starting with '<' is taken as a detached XML header and gets its own message.
            if (soubor_.Velikost() > 0 && soubor_.Cti(0, uvod, 1) == 1 && uvod[0] == '<')
                throw ChybaXisf{"a distributed XISF header (.xish) is not supported: only monolithic files"};
            throw ChybaXisf{"no XISF 1.0 signature"};
        }
        std::uint32_t delka = 0;
        std::memcpy(&delka, uvod + 8, 4);
        // Once 16 bytes were read the file holds at least that many, so Velikost() - kUvod cannot
        // wrap. The length is copied in host order, which matches the little-endian field on a
        // little-endian host.
        if (delka == 0 || delka > soubor_.Velikost() - kUvod || delka > kNejvetsiHlavicka)
            throw ChybaXisf{"the XML header's length does not fit the file"};
        xml_.resize(delka);
        if (soubor_.Cti(kUvod, xml_.data(), delka) != delka) throw ChybaXisf{"the XML header cannot be read"};
        // load_buffer_inplace parses inside xml_, so the returned nodes point into xml_ and
        // dokument_. Both members must live as long as any node is used, which ties the nodes to
        // this object.
        const pugi::xml_parse_result vysledek = dokument_.load_buffer_inplace(xml_.data(), xml_.size());
        if (!vysledek) throw ChybaXisf{std::string("bad XML header: ") + vysledek.description()};
        const pugi::xml_node koren = dokument_.child("xisf");
        if (!koren) throw ChybaXisf{"the XML header has no xisf element"};
        if (std::string_view(koren.attribute("version").as_string()) != "1.0")
            throw ChybaXisf{"XISF version other than 1.0"};
        // Only the first Image element is read.
        const pugi::xml_node obraz = koren.child("Image");
        if (!obraz) throw ChybaXisf{"the file holds no image"};
        return obraz;
    }

    // The block's samples, in host order plane after plane, into `cil`.
    void CtiVzorky(const PopisBloku& blok, std::uint8_t* cil, RozdelovacPrace& rozdel, SledovacVzorku* sledovac,
                   std::uint32_t kod)
    {
        if (!blok.komprimovany) {
            if (soubor_.Cti(blok.pozice, cil, blok.delka) != blok.delka) throw ChybaXisf{"the data block cannot be read"};
            return;
        }
        SampleBuffer komprimovane, michane;
        // Shuffling one-byte items changes nothing, so with michani 0 or 1 the inflated data go
        // straight into cil and no shuffle buffer is reserved.
        if (!komprimovane.Reserve(blok.delka) || (blok.michani > 1 && !michane.Reserve(blok.rozbaleno)))
            throw ChybaXisf{"no memory for the data block"};
        // Fresh blocks of tens of megabytes: huge pages spare most of their page faults.
        NabidniVelkeStranky(komprimovane.data(), blok.delka);
        if (blok.michani > 1) NabidniVelkeStranky(michane.data(), blok.rozbaleno);
        if (soubor_.Cti(blok.pozice, komprimovane.data(), blok.delka) != blok.delka)
            throw ChybaXisf{"the data block cannot be read"};
        std::uint8_t* rozbalene = blok.michani > 1 ? michane.data() : cil;
        std::uint64_t zdroj = 0, kam = 0;
        std::string chyba;
        // Subblocks are inflated in order, each at offsets advanced by the sizes before it. The
        // first failure ends the load with RozbalBlok's text.
        for (const Podblok& p : blok.podbloky) {
            if (!RozbalBlok(blok.kodek, komprimovane.data() + zdroj, p.komprimovano, rozbalene + kam, p.rozbaleno, chyba))
                throw ChybaXisf{chyba};
            zdroj += p.komprimovano;
            kam += p.rozbaleno;
        }
        // The compressed copy is freed before unshuffling, so it is never held together with both
        // the shuffle buffer and cil.
        komprimovane.Release();
        if (blok.michani > 1) Odmichej(michane.data(), cil, blok.rozbaleno, blok.michani, rozdel, sledovac, kod);
    }

private:
    CteniSouboru soubor_;
    std::vector<char> xml_;
    pugi::xml_document dokument_;
};

// Each FITSKeyword becomes one appended row, with the comment following the value in FITS style.
// Value "'M31'" with comment "target" gives "'M31' / target", and an empty value gives "/ target".
void PrevezmiKlice(const pugi::xml_node& obraz, TabulkaHlavicky& tabulka)
{
    for (const pugi::xml_node klic : obraz.children("FITSKeyword")) {
        std::string hodnota = klic.attribute("value").as_string();
        const std::string_view komentar = klic.attribute("comment").as_string();
        if (!komentar.empty()) hodnota.append(hodnota.empty() ? "/ " : " / ").append(komentar);
        tabulka.push_back({OrizniNa255(klic.attribute("name").as_string()), OrizniNa255(hodnota)});
    }
}

} // namespace

void NactiXisf(TVysledekNacteni& vysledek, const std::string& cesta, TabulkaHlavicky* tabulka,
               UkazatelPrubehu* ukazatel, RozdelovacPrace* rozdelovac, SledovacVzorku* sledovac)
{
    vysledek.Puvod = {};
    // Without a given splitter the work runs on the local sequential one.
    SekvencniRozdelovac sekvencne;
    RozdelovacPrace& rozdel = rozdelovac ? *rozdelovac : sekvencne;
    try {
        XisfSoubor soubor(cesta);
        const pugi::xml_node obraz = soubor.Obraz();
        const PopisVzorku popis = CtiGeometrii(obraz);
        const PopisBloku blok = CtiBlok(obraz, popis, soubor.Velikost());
        if (!PripravObraz(vysledek, popis)) return;
        // Grey samples go straight into the image; colour planes are interleaved.
        SampleBuffer roviny;
        // Colour needs a buffer of the whole image, read plane after plane, for PrevedRoviny to
        // interleave from.
        const bool primo = popis.kanalu == 1;
        if (!primo && !roviny.Reserve(popis.BajtuVzorku()))
            throw ChybaXisf{"no memory for the image's planes"};
        // Integer grey samples unshuffled into place are seen by `sledovac` there.
        SledovacVzorku* vidiOdmichane = primo && !Popis(popis.Kod()).desetinny ? sledovac : nullptr;
        soubor.CtiVzorky(blok, primo ? vysledek.Data.data() : roviny.data(), rozdel, vidiOdmichane, popis.Kod());
        if (!primo) PrevedRoviny(roviny.data(), vysledek, popis, rozdelovac, sledovac);
        if (tabulka) {
            tabulka->clear();
            PrevezmiKlice(obraz, *tabulka);
        }
        DokonciObraz(vysledek, popis, ukazatel, rozdelovac, sledovac);
    } catch (const ChybaXisf& chyba) {
        NeuspesneNacteni(vysledek, chyba.duvod);
    } catch (const std::exception& chyba) {
        NeuspesneNacteni(vysledek, chyba.what());
    }
}

// Reads only the header, so the data block is neither checked nor read, and the rows are appended
// to tabulka.
bool NactiKliceXisf(const std::string& cesta, TabulkaHlavicky& tabulka, std::string& chyba)
{
    try {
        XisfSoubor soubor(cesta);
        PrevezmiKlice(soubor.Obraz(), tabulka);
        return true;
    } catch (const ChybaXisf& c) {
        chyba = c.duvod;
    } catch (const std::exception& c) {
        chyba = c.what();
    }
    return false;
}

} // namespace kveldor

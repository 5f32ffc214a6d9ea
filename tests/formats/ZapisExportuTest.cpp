// Exports beside the images: first free names, nothing replaced, nothing
// half-written; the coordinates file and its failures; the CLI verbs.
#include "TestSupport.h"

#include "formats/ZapisExportu.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

// Returns the folder path with a trailing slash. ZapisExport and UlozSouradnice take the folder in
// this form, and the tests append file names to it when they compare the paths those calls return.
std::string Slozka(const DocasnaSlozka& slozka) { return slozka.cesta().string() + "/"; }

// Lists the name of every entry in the folder, files and folders alike, sorted so that comparisons
// do not depend on directory order. Any leftover temporary or partial file would therefore show up
// in an equality check.
std::vector<std::string> Soubory(const DocasnaSlozka& slozka)
{
    std::vector<std::string> jmena;
    for (const auto& polozka : fs::directory_iterator(slozka.cesta())) jmena.push_back(polozka.path().filename());
    std::sort(jmena.begin(), jmena.end());
    return jmena;
}

std::string Text(const fs::path& cesta)
{
    const auto b = test::CtiSoubor(cesta);
    return std::string(b.begin(), b.end());
}

// A small fixed payload for the exports. Files written with it are compared against it byte for
// byte.
const std::vector<std::uint8_t> kObsah{0xFF, 0xD8, 1, 2, 3};

TEST(ZapisExportu, JmenaPodleSnimku)
{
    // The base name is cut at the first dot, so "M31.light.fit" gives "M31" and not "M31.light". A
    // name without a dot stays whole, and a 304-character name is cut to 255 characters.
    EXPECT_EQ(ZakladNazvuExportu("img_001.fit"), "img_001");
    EXPECT_EQ(ZakladNazvuExportu("M31.light.fit"), "M31");
    EXPECT_EQ(ZakladNazvuExportu("bez_tecky"), "bez_tecky");
    EXPECT_EQ(ZakladNazvuExportu(std::string(300, 'a') + ".fit").size(), 255u);

    DocasnaSlozka slozka;
    // A file and a folder already there keep their names and bytes.
    test::ZapisSoubor(slozka / "img_001_1.jpg", {1, 2, 3});
    fs::create_directory(slozka / "img_001_2.jpg");
    // Numbering skips every taken name, whether it belongs to a file or a folder. Here _1 is a
    // file and _2 is a folder, so the first export gets _3 and the next one gets _4.
    EXPECT_EQ(ZapisExport(Slozka(slozka), "img_001", kPriponaSnimku, kObsah).Cesta, Slozka(slozka) + "img_001_3.jpg");
    EXPECT_EQ(ZapisExport(Slozka(slozka), "img_001", kPriponaSnimku, kObsah).Cesta, Slozka(slozka) + "img_001_4.jpg");
    // The counter is kept per base and suffix, so "dark" with kPriponaSachovnice starts again at
    // _1 with "_sachovnice" in the name.
    const auto sachovnice = ZapisExport(Slozka(slozka), "dark", kPriponaSachovnice, kObsah);
    EXPECT_EQ(sachovnice.Stav, StavZapisu::Zapsano);
    EXPECT_EQ(sachovnice.Cesta, Slozka(slozka) + "dark_sachovnice_1.jpg");
    EXPECT_EQ(test::CtiSoubor(slozka / "img_001_1.jpg"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(test::CtiSoubor(slozka / "img_001_3.jpg"), kObsah);
    // The full listing shows that the exports left nothing else in the folder.
    EXPECT_EQ(Soubory(slozka), (std::vector<std::string>{"dark_sachovnice_1.jpg", "img_001_1.jpg", "img_001_2.jpg",
                                                         "img_001_3.jpg", "img_001_4.jpg"}));
}

TEST(ZapisExportu, SlozkaBezZapisuNicNenecha)
{
    // A missing folder gives NelzeVytvorit from both writers. This is checked before the superuser
    // skip because no permission is involved.
    EXPECT_EQ(ZapisExport("/nonexistent-folder/", "a", kPriponaSnimku, kObsah).Stav, StavZapisu::NelzeVytvorit);
    EXPECT_EQ(UlozSouradnice("/nonexistent-folder/", "coordinates.txt", "a.fit", 1, 2), StavZapisu::NelzeVytvorit);
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    DocasnaSlozka slozka;
    // With read and search but no write permission, creating any entry in the folder fails.
    fs::permissions(slozka.cesta(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ZapisExport(Slozka(slozka), "a", kPriponaSnimku, kObsah).Stav, StavZapisu::NelzeVytvorit);
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "coordinates.txt", "a.fit", 1, 2), StavZapisu::NelzeVytvorit);
    // Write permission is restored so the temporary folder can be removed. The listing then shows
    // that the refused writes left no file.
    fs::permissions(slozka.cesta(), fs::perms::owner_all);
    EXPECT_TRUE(Soubory(slozka).empty());
}

// A write past the file-size limit fails; the signal it raises is ignored,
// as the programs do.
class SLimitemVelikosti {
public:
    // Saves the current file-size limit and the SIGXFSZ disposition, then ignores the signal. A
    // write past the limit then returns an error instead of ending the test process. Only the soft
    // limit is lowered, so the destructor can raise it back to the saved value.
    explicit SLimitemVelikosti(rlim_t bajtu)
    {
        ::getrlimit(RLIMIT_FSIZE, &puvodni_);
        puvodniSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novy = puvodni_;
        novy.rlim_cur = bajtu;
        ::setrlimit(RLIMIT_FSIZE, &novy);
    }
    ~SLimitemVelikosti()
    {
        ::setrlimit(RLIMIT_FSIZE, &puvodni_);
        std::signal(SIGXFSZ, puvodniSignal_);
    }

private:
    rlimit puvodni_{};
    void (*puvodniSignal_)(int) = nullptr;
};

TEST(ZapisExportu, PlnyLimitNenechaPulSouboru)
{
    DocasnaSlozka slozka;
    {
        // A 3-byte limit is below the five-byte payload, so the write stops part way and reports
        // NelzeZapsat. The listing afterwards shows the partial file was not kept.
        const SLimitemVelikosti limit(3);
        EXPECT_EQ(ZapisExport(Slozka(slozka), "a", kPriponaSnimku, kObsah).Stav, StavZapisu::NelzeZapsat);
    }
    EXPECT_TRUE(Soubory(slozka).empty());

    // One line is written first so its length can be measured. The limit below is derived from
    // that length.
    ASSERT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "a.fit", 1, 2), StavZapisu::Zapsano);
    const auto delka = fs::file_size(slozka / "souradnice.txt");
    {
        // The limit allows only 5 bytes past the existing line, fewer than the new line needs. The
        // append starts but cannot finish.
        const SLimitemVelikosti limit(delka + 5);
        EXPECT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "b.fit", 1523.5f, 20.25f), StavZapisu::NelzeZapsat);
    }
    // Only the first line is present, so the failed append left no fragment. Whole numbers are
    // written as "1.0" and "2.0".
    EXPECT_EQ(Text(slozka / "souradnice.txt"), "a.fit\t1.0\t2.0\n");
}

TEST(UlozSouradnice, RadkyATeckaVeKazdemNastaveniJazyka)
{
    DocasnaSlozka slozka;
    // Under a comma locale printf would write 1523,5.
    const std::string puvodni = std::setlocale(LC_ALL, nullptr);
    // Records whether the comma locale exists. The writes run either way, and the skip comes only
    // after the output has been checked.
    const bool carka = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "M31.fit", 1523.5f, 0.0f), StavZapisu::Zapsano);
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "M31.fit", 2.25f, 7.75f), StavZapisu::Zapsano);
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "M 32.fit", 29.5f, 39.5f), StavZapisu::Zapsano);
    std::setlocale(LC_ALL, puvodni.c_str());
    // Each call appends one tab-separated line with one decimal and a dot. For example, 2.25 is
    // written as "2.2" and 7.75 as "7.8". A name with a space is kept as it is.
    EXPECT_EQ(Text(slozka / "souradnice.txt"), "M31.fit\t1523.5\t0.0\nM31.fit\t2.2\t7.8\nM 32.fit\t29.5\t39.5\n");
    if (!carka) GTEST_SKIP() << "cs_CZ.UTF-8 is not generated on this system";
}

TEST(UlozSouradnice, RouraNeboSlozkaOdmitnutaHned)
{
    DocasnaSlozka slozka;
    // A blocking open for writing on a FIFO waits for a reader, so getting NelzeOtevrit here shows
    // the call returns instead of hanging.
    ASSERT_EQ(::mkfifo((slozka / "coordinates.txt").c_str(), 0666), 0);
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "coordinates.txt", "a.fit", 1, 2), StavZapisu::NelzeOtevrit);
    fs::create_directory(slozka / "souradnice.txt");
    EXPECT_EQ(UlozSouradnice(Slozka(slozka), "souradnice.txt", "a.fit", 1, 2), StavZapisu::NelzeOtevrit);
}

// The command-line verbs beside the files.
TEST(ExportCli, JmenaKvalitaAChyby)
{
    DocasnaSlozka slozka;
    std::vector<std::int16_t> vzorky(64 * 48);
    // The sample at index i is i*7%1000-300 cut to 16 bits. Index 0 gives -300, which the pixel
    // check at (0, 0) expects.
    for (std::size_t i = 0; i < vzorky.size(); ++i) vzorky[i] = std::int16_t(i * 7 % 1000 - 300);
    test::FitsFixture::Obraz(16, 64, 48).Data(test::BigEndian(vzorky)).Zapis(slozka / "M31.light.fit");
    const std::string fit = (slozka / "M31.light.fit").string();

    const auto prvni = test::SpustCli({"export", fit, "--quality", "95"});
    ASSERT_EQ(prvni.kod, 0);
    EXPECT_EQ(prvni.vystup, Slozka(slozka) + "M31_1.jpg\n");
    // A second export without --quality gets the next free number, _2.
    EXPECT_EQ(test::SpustCli({"export", fit}).vystup, Slozka(slozka) + "M31_2.jpg\n");
    EXPECT_EQ(test::SpustCli({"export", fit, "--corners", "30", "30"}).vystup,
              Slozka(slozka) + "M31_sachovnice_1.jpg\n");
    // The same stretch and encoder as render.
    ASSERT_EQ(test::SpustCli({"render", fit, (slozka / "r.jpg").string(), "--quality", "95"}).kod, 0);
    // An export at quality 95 is byte-identical to a render at quality 95.
    EXPECT_EQ(test::CtiSoubor(slozka / "M31_1.jpg"), test::CtiSoubor(slozka / "r.jpg"));

    EXPECT_EQ(test::SpustCli({"pixel", fit, "0", "0"}).vystup, "-300\n");
    // The last pixel is index 3071: 3071*7 = 21497, 21497 % 1000 = 497, and 497 - 300 = 197.
    EXPECT_EQ(test::SpustCli({"pixel", fit, "63", "47"}).vystup,
              std::to_string(std::int16_t((64 * 48 - 1) * 7 % 1000 - 300)) + "\n");
    // A coordinate past the image exits with 1. A negative coordinate and a zero corner size exit
    // with 2.
    EXPECT_EQ(test::SpustCli({"pixel", fit, "64", "0"}).kod, 1);
    EXPECT_EQ(test::SpustCli({"pixel", fit, "-1", "0"}).kod, 2);
    EXPECT_EQ(test::SpustCli({"export", fit, "--corners", "0", "5"}).kod, 2);

    // A side JPEG cannot hold: refused, nothing left.
    DocasnaSlozka siroka;
    // JPEG stores image dimensions in 16 bits, so a width of 70000 cannot be encoded.
    test::FitsFixture::Obraz(8, 70000, 2).Data(std::vector<std::uint8_t>(140000, 9)).Zapis(siroka / "w.fit");
    // Runs through the shell with stderr merged into stdout so the error message can be searched.
    const auto odmitnuto = test::Spust(test::Uvozovky(KVELDOR_CLI) + " export " + test::Uvozovky((siroka / "w.fit").string()) + " 2>&1");
    EXPECT_EQ(odmitnuto.kod, 1);
    EXPECT_NE(odmitnuto.vystup.find("Can not write to file"), std::string::npos);
    EXPECT_EQ(Soubory(siroka), std::vector<std::string>{"w.fit"});
}

} // namespace
} // namespace kveldor

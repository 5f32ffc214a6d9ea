// Worker pools: slicing, the job protocol under many jobs, shutdown.
#include "TestSupport.h"
#include "engine/Histogram.h"
#include "engine/RozdelovacPoKusech.h"
#include "engine/Vlakna.h"
#include "formats/NacteniSouboru.h"
#include "formats/runlog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kveldor {
namespace {

// One slice handed to a worker: its slice number and the half-open element range from od up to po.
// Ordering compares the slice number alone, so a std::set holds at most one entry per slice
// number.
struct Rozsah {
    unsigned usek;
    std::uint64_t od, po;
    bool operator<(const Rozsah& r) const { return usek < r.usek; }
};

// Runs one job over pocet elements and gathers the slice each callback receives. Workers call the
// lambda at the same time, so the insert must sit under the lock. The set sorts by slice number,
// so the result does not depend on which worker finished first.
std::vector<Rozsah> Rozdel(TPoolUloh& pool, std::uint64_t pocet)
{
    std::mutex zamek;
    std::set<Rozsah> useky;
    pool.Proved(pocet, [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
        const std::lock_guard z(zamek);
        useky.insert({usek, od, po});
    });
    return {useky.begin(), useky.end()};
}

TEST(VlaknaTest, SlicesCoverEverythingOnceAndTheLastTakesTheRemainder)
{
    struct Pripad {
        unsigned vlaken;
        std::uint64_t pocet;
        std::vector<Rozsah> ocekavane; // non-empty slices only
    };
    // Each slice gets pocet / vlaken elements and the last also takes the remainder. For 10 over 3
    // that is 10 / 3 = 3, giving 0-3 and 3-6, with 6-10 for the last slice. The size check below
    // shows that no callback is made for an empty slice.
    const std::vector<Pripad> pripady{
        {1, 10, {{0, 0, 10}}},
        {2, 10, {{0, 0, 5}, {1, 5, 10}}},
        {3, 10, {{0, 0, 3}, {1, 3, 6}, {2, 6, 10}}},
        // Fewer elements than workers: every slice but the last is empty.
        {4, 3, {{3, 0, 3}}},
        {4, 0, {}},
    };
    for (const Pripad& p : pripady) {
        TPracovniVlakna vlakna;
        vlakna.VytvorVlakna(p.vlaken);
        // All three pools must slice in the same way.
        for (TPoolUloh* pool : std::initializer_list<TPoolUloh*>{&vlakna.VlaknaPrepoctu, &vlakna.VlaknaPrumerovani,
                                                                  &vlakna.VlaknaPreskakovani}) {
            ASSERT_EQ(pool->PocetUseku(), p.vlaken);
            const std::vector<Rozsah> useky = Rozdel(*pool, p.pocet);
            ASSERT_EQ(useky.size(), p.ocekavane.size()) << p.vlaken << " threads, " << p.pocet;
            for (std::size_t i = 0; i < useky.size(); ++i) {
                EXPECT_EQ(useky[i].usek, p.ocekavane[i].usek);
                EXPECT_EQ(useky[i].od, p.ocekavane[i].od);
                EXPECT_EQ(useky[i].po, p.ocekavane[i].po);
            }
        }
    }
}

// Pieces taken in turn: every element once, each piece under the number of
// the worker that took it, a worker's pieces one after another (its own
// counters need no lock), and more pieces than workers once there are enough.
TEST(VlaknaTest, PiecesTakenInTurnCoverEverythingOnceUnderTheirWorkersNumbers)
{
    for (const unsigned vlaken : {1u, 2u, 3u}) {
        TPracovniVlakna vlakna;
        vlakna.VytvorVlakna(vlaken);
        TRozdelovacPoKusech rozdelovac(vlakna.VlaknaPrepoctu);
        ASSERT_EQ(rozdelovac.PocetUseku(), vlaken);
        for (const std::uint64_t pocet : {0u, 1u, 5u, 1000u}) {
            SCOPED_TRACE(testing::Message() << vlaken << " workers, " << pocet);
            // The vectors are value-initialised, so every counter starts at zero.
            std::vector<std::atomic<int>> videno(pocet);
            std::vector<std::atomic<int>> rozpracovano(vlaken);
            std::atomic<int> kusu{0}, soubezne{0};
            rozdelovac.Proved(pocet, [&](unsigned usek, std::uint64_t od, std::uint64_t po) {
                // A fatal assertion inside the lambda only leaves this callback. The missed
                // elements then fail the coverage check below.
                ASSERT_LT(usek, vlaken);
                // This counts a second piece running under a worker number that is already busy.
                // Such overlap would break the lock-free per-worker counters.
                if (rozpracovano[usek]++ != 0) ++soubezne;
                for (std::uint64_t i = od; i < po; ++i) ++videno[i];
                ++kusu;
                --rozpracovano[usek];
            });
            for (std::uint64_t i = 0; i < pocet; ++i) ASSERT_EQ(videno[i], 1) << i;
            EXPECT_EQ(soubezne, 0);
            // With several workers and 1000 elements, the work must be cut into more pieces than
            // there are workers.
            if (vlaken > 1 && pocet == 1000) EXPECT_GT(kusu, int(vlaken));
        }
    }
}

TEST(VlaknaTest, ManyJobsInARowEachRunOncePerWorkerAndSeeTheirDescriptor)
{
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(3);
    TVlaknaPrepoctu& pool = vlakna.VlaknaPrepoctu;
    std::vector<std::int64_t> videno(3);
    for (int uloha = 1; uloha <= 500; ++uloha) {
        for (unsigned i = 0; i < 3; ++i) pool[i].Od = uloha * 10 + i;
        std::atomic<int> behu{0};
        pool.SpustAPockej([&](unsigned i) {
            videno[i] = pool[i].Od; // each worker writes only its own entry
            behu.fetch_add(1, std::memory_order_relaxed);
        });
        // Exactly three runs means each worker ran once for this job.
        ASSERT_EQ(behu.load(), 3) << "job " << uloha;
        for (unsigned i = 0; i < 3; ++i) {
            ASSERT_EQ(videno[i], uloha * 10 + i);
            // Once SpustAPockej has returned, every worker's Dokonceno and Necinne read true and
            // the pool's Udalost is no longer set.
            EXPECT_TRUE(pool[i].Dokonceno.load());
            EXPECT_TRUE(pool[i].Necinne.load());
        }
        EXPECT_FALSE(pool.Udalost.Nastavena());
    }
}

TEST(VlaknaTest, CreationNumbersEveryThreadAndNamesEveryEvent)
{
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(2);
    EXPECT_EQ(vlakna.PocetVlaken, 2u);
    EXPECT_EQ(vlakna.PocetVlakenNahledu, 2u);
    // Index 1 carries number 2, so thread numbers start at 1.
    EXPECT_EQ(vlakna.VlaknaPrepoctu[1].CisloVlakna, 2);
    EXPECT_EQ(vlakna.VlaknaPrepoctu.Udalost.Nazev(), "spust");
    EXPECT_EQ(vlakna.VlaknaPrumerovani.Udalost.Nazev(), "prumeruj");
    EXPECT_EQ(vlakna.VlaknaPreskakovani.Udalost.Nazev(), "preskakuj");
    ASSERT_EQ(vlakna.VlaknaNahledu.size(), 2u);
    EXPECT_EQ(vlakna.VlaknaNahledu[1]->CisloVlakna, 2);
}

// Reads the whole log at CestaLogu(). If the file cannot be opened, the first getline fails and
// the result is empty.
std::vector<std::string> RadkyLogu()
{
    std::ifstream soubor(CestaLogu());
    std::vector<std::string> radky;
    for (std::string radek; std::getline(soubor, radek);) radky.push_back(radek);
    return radky;
}

TEST(VlaknaTest, ShutdownWithoutAnyJobLogsEveryStepInOrder)
{
    // Only the lines written after this point are compared, so earlier tests' logging does not
    // matter.
    const std::size_t predtim = RadkyLogu().size();
    {
        TPracovniVlakna vlakna;
        vlakna.VytvorVlakna(2);
        vlakna.ZastavAUvolniVlakna();
        EXPECT_EQ(vlakna.VlaknaPrepoctu.PocetVlaken(), 0u);
        EXPECT_TRUE(vlakna.VlaknaNahledu.empty());
    }
    const std::vector<std::string> radky = RadkyLogu();
    // This guards the iterator arithmetic on the next line, where begin() + predtim must not pass
    // end().
    ASSERT_GE(radky.size(), predtim);
    std::vector<std::string> nove(radky.begin() + static_cast<std::ptrdiff_t>(predtim), radky.end());
    for (std::string& r : nove)
        if (r.rfind("Trvalo to ", 0) == 0 && r.size() > 13 && r.substr(r.size() - 3) == " ms") r = "Trvalo to";
    const std::vector<std::string> ocekavane{
        "Počet dostupných vláken: 2",
        "Zastavuji vlákna pro přepočet, průměrování a přeskakování",
        "Uvolňuji vlákna přepočtu obrazu",
        "Trvalo to",
        "Uvolňuji vlákna pro průměrování",
        "Trvalo to",
        "Uvolňuji vlákna pro přeskakování",
        "Trvalo to",
        "Zastavuji a uvolňuji vlákno ovládání náhledů",
        "Trvalo to",
        "Uvolňuji vlákna pro vytváření náhledů",
        "Trvalo to",
        "Uvolňuji pole s definicemi vláken",
        "Trvalo to",
        "Všechna vlákna jsou zastavena a uvolněna z paměti",
    };
    EXPECT_EQ(nove, ocekavane);
}

// A pool without workers (as after shutdown) refuses the job: a load through
// it fails with the pool's reason instead of reporting an unread buffer as an
// image, and the histogram refuses instead of dividing by zero workers.
TEST(VlaknaTest, APoolWithoutWorkersRefusesEveryJob)
{
    // This pool is given only a name and no workers are ever created for it.
    TVlaknaPrepoctu prazdny{"prazdny"};
    EXPECT_THROW(prazdny.Proved(10, [](unsigned, std::uint64_t, std::uint64_t) {}), TBezPracovniku);

    test::DocasnaSlozka slozka;
    // The image is 16-bit and 64 x 64, which takes 2 * 64 * 64 data bytes, all set to 7.
    test::FitsFixture::Obraz(16, 64, 64).Data(std::vector<std::uint8_t>(2 * 64 * 64, 7)).Zapis(slozka / "a.fits");
    VolbyNacteni volby;
    volby.rozdelovac = &prazdny;
    NactenySoubor soubor;
    NactiSoubor((slozka / "a.fits").string(), volby, soubor);
    // The load reports the pool's refusal as a damaged image with the pool's message, rather than
    // as an image.
    EXPECT_EQ(soubor.obraz.Stav, kPoskozeny);
    EXPECT_EQ(soubor.obraz.Chyba, "the worker pool has no threads");

    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(1);
    // The same file through a pool with one worker loads, so the earlier failure came from the
    // pool.
    volby.rozdelovac = &vlakna.VlaknaPrepoctu;
    NactiSoubor((slozka / "a.fits").string(), volby, soubor);
    ASSERT_EQ(soubor.obraz.Stav, kNacteno);
    TStavSnimku snimek;
    snimek.Prevezmi(soubor.obraz);
    THistogramSnimku histogram;
    // Even with a loaded frame, the histogram refuses to run on the workerless pool.
    EXPECT_THROW(ZjistiHistogram(prazdny, snimek, histogram, nullptr), TBezPracovniku);
}

} // namespace
} // namespace kveldor

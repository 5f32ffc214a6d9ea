// Header saves that meet another save or a signal: no edit is lost, no
// temporary file stays behind, and the ones a killed save left are cleaned.
#include "TestSupport.h"

#include "formats/BezpecnyZapis.h"
#include "formats/UlozeniHlavicek.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kveldor {
namespace {

namespace fs = std::filesystem;
using test::DocasnaSlozka;

std::vector<std::string> DocasneSoubory(const fs::path& slozka)
{
    std::vector<std::string> jmena;
    for (const auto& polozka : fs::directory_iterator(slozka))
        if (polozka.path().filename().string().rfind(kPredponaDocasneho, 0) == 0)
            jmena.push_back(polozka.path().filename().string());
    std::sort(jmena.begin(), jmena.end());
    return jmena;
}

// A 16-bit image of `sirka` x `vyska` with a header the editor writes.
fs::path Snimek(const fs::path& cesta, std::uint64_t sirka, std::uint64_t vyska)
{
    test::FitsFixture::Obraz(16, sirka, vyska)
        .Karta("OBJECT", "'M 42'")
        .Data(std::vector<std::uint8_t>(sirka * vyska * 2, 7))
        .Zapis(cesta);
    return cesta;
}

bool MaKlic(const fs::path& soubor, const std::string& klic)
{
    const TSouborEditoru s = NactiHlavickuEditoru(soubor.string());
    return std::any_of(s.Radky.begin(), s.Radky.end(), [&](const TZaznamHodnot& r) { return r.Klic == klic; });
}

pid_t SpustNaPozadi(const std::vector<std::string>& argumenty)
{
    std::vector<char*> argv;
    for (const std::string& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_addopen(&akce, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A test run in the background has SIGINT ignored; the tool gets the
    // default actions a terminal gives it.
    posix_spawnattr_t vlastnosti;
    posix_spawnattr_init(&vlastnosti);
    sigset_t vychozi, zadne;
    sigemptyset(&vychozi);
    sigemptyset(&zadne);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&vychozi, signal);
    posix_spawnattr_setsigdefault(&vlastnosti, &vychozi);
    posix_spawnattr_setsigmask(&vlastnosti, &zadne);
    posix_spawnattr_setflags(&vlastnosti, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &akce, &vlastnosti, argv.data(), environ), 0);
    posix_spawnattr_destroy(&vlastnosti);
    posix_spawn_file_actions_destroy(&akce);
    return pid;
}

int Pockej(pid_t pid)
{
    int stav = 0;
    while (::waitpid(pid, &stav, 0) < 0 && errno == EINTR) {
    }
    return stav;
}

// Starts `kveldor-cli header` on `soubor` and sends `signal` as soon as its
// temporary file is written to (inotify): amid the copy of the data. The
// process's wait status.
int PrerusUlozeni(const fs::path& soubor, int signal)
{
    const int hlidac = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(hlidac, 0);
    ::inotify_add_watch(hlidac, soubor.parent_path().c_str(), IN_MODIFY);
    const pid_t pid = SpustNaPozadi({KVELDOR_CLI, "header", soubor.string(), "--set", "KV_TEST=1"});
    alignas(inotify_event) char udalosti[4096];
    for (bool nalezen = false; !nalezen;) {
        // A save that never makes its temporary file fails the test, not hangs it.
        pollfd cekani{hlidac, POLLIN, 0};
        if (::poll(&cekani, 1, 30000) != 1) break;
        const ssize_t n = ::read(hlidac, udalosti, sizeof udalosti);
        if (n <= 0) break;
        for (char* p = udalosti; p < udalosti + n;) {
            const auto* u = reinterpret_cast<const inotify_event*>(p);
            if (u->len && std::string(u->name).rfind(kPredponaDocasneho, 0) == 0) nalezen = true;
            p += sizeof(inotify_event) + u->len;
        }
    }
    ::kill(pid, signal);
    ::close(hlidac);
    return Pockej(pid);
}

// Two saves of one file at once, each setting its own key, 50 times: a save
// that says "written" always has its key in the file; the other one was
// refused, saying why.
TEST(ZapisPriSoubehu, DvaZapisyNeztratiUpravu)
{
    DocasnaSlozka slozka;
    const std::string cli = test::Uvozovky(KVELDOR_CLI);
    int obaZapsany = 0, jedenOdmitnut = 0;
    for (int kolo = 0; kolo < 50; ++kolo) {
        SCOPED_TRACE("round " + std::to_string(kolo));
        const fs::path f = Snimek(slozka / ("kolo" + std::to_string(kolo) + ".fits"), 1000, 500);
        const std::string soubor = test::Uvozovky(f.string());
        const auto v = test::Spust("(" + cli + " header " + soubor + " --set KV_PRVNI=1 2>&1 | sed 's/^/1 /') & (" + cli +
                                   " header " + soubor + " --set KV_DRUHY=2 2>&1 | sed 's/^/2 /'); wait");
        const bool prvni = v.vystup.find("1 written: ") != std::string::npos;
        const bool druhy = v.vystup.find("2 written: ") != std::string::npos;
        ASSERT_TRUE(prvni || druhy) << v.vystup;
        EXPECT_EQ(MaKlic(f, "KV_PRVNI"), prvni) << v.vystup;
        EXPECT_EQ(MaKlic(f, "KV_DRUHY"), druhy) << v.vystup;
        if (prvni && druhy) {
            ++obaZapsany;
        } else {
            ++jedenOdmitnut;
            EXPECT_NE(v.vystup.find("changed on disk since it was read"), std::string::npos) << v.vystup;
        }
        EXPECT_TRUE(DocasneSoubory(slozka.cesta()).empty());
    }
    std::cout << "both written (one after the other): " << obaZapsany << ", one refused: " << jedenOdmitnut << "\n";
}

// A save waits while another holds the file's lock; when that one replaced
// the file meanwhile, this save refuses instead of writing over it.
TEST(ZapisPriSoubehu, UlozeniCekaNaZamekAPoznaVymenenySoubor)
{
    DocasnaSlozka slozka;
    const fs::path f = Snimek(slozka / "m42.fits", 10, 10);
    std::vector<TSouborEditoru> soubory{NactiHlavickuEditoru(f.string())};
    NastavHodnotu(soubory[0], "OBSERVER", "'ja'");

    const int zamek = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(zamek, LOCK_EX), 0);
    auto ulozeni = std::async(std::launch::async, [&] { return UlozHlavicky(soubory, {}, Jazyk::Anglictina); });
    EXPECT_EQ(ulozeni.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "waits for the lock";
    // The other save renames its new file over the name, then lets go.
    const fs::path jiny = Snimek(slozka / "jiny.fits", 10, 10);
    fs::rename(jiny, f);
    const auto novy = test::CtiSoubor(f);
    ::close(zamek);

    const VysledekUlozeni v = ulozeni.get();
    EXPECT_FALSE(v.NecoZapsano());
    EXPECT_NE(v.Zprava(Jazyk::Anglictina).find("changed on disk since it was read"), std::string::npos)
        << v.Zprava(Jazyk::Anglictina);
    EXPECT_EQ(test::CtiSoubor(f), novy);
    EXPECT_TRUE(DocasneSoubory(slozka.cesta()).empty());
}

// SIGTERM, SIGHUP and SIGINT in the middle of a save: the process ends by
// the signal, the file is as it was, no temporary file is left.
TEST(ZapisPriSoubehu, SignalBehemUlozeniNenechaDocasnySoubor)
{
    DocasnaSlozka slozka;
    const fs::path f = Snimek(slozka / "velky.fits", 4000, 6000); // 48 MB: the copy outlasts the signal's way
    const auto puvodni = test::CtiSoubor(f);
    int kol = 0;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        for (int kolo = 0; kolo < 3; ++kolo, ++kol) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", round " + std::to_string(kolo));
            const int stav = PrerusUlozeni(f, signal);
            ASSERT_TRUE(WIFSIGNALED(stav) && WTERMSIG(stav) == signal) << "status " << stav;
            EXPECT_TRUE(DocasneSoubory(slozka.cesta()).empty());
            EXPECT_EQ(fs::file_size(f), puvodni.size());
        }
    }
    EXPECT_EQ(test::CtiSoubor(f), puvodni);
    std::cout << "saves interrupted: " << kol << "\n";
}

// A save cleans the temporary files of the folder that nobody writes any
// more, and only those.
TEST(ZapisPriSoubehu, UlozeniUkliziOpusteneDocasneSoubory)
{
    DocasnaSlozka slozka;
    const fs::path velky = Snimek(slozka / "velky.fits", 4000, 6000);
    // Killed outright: its temporary file stays, until the next save.
    const int stav = PrerusUlozeni(velky, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL);
    const std::vector<std::string> poZabiti = DocasneSoubory(slozka.cesta());
    ASSERT_EQ(poZabiti.size(), 1u);

    const pid_t mrtvy = SpustNaPozadi({"/bin/true"});
    Pockej(mrtvy);
    const pid_t zivy = SpustNaPozadi({"/bin/sleep", "60"});
    const std::string predpona = kPredponaDocasneho;
    const auto vytvor = [&](const std::string& jmeno) {
        std::ofstream(slozka / jmeno) << "half a file";
        return slozka / jmeno;
    };
    const std::string zijiciProces = predpona + std::to_string(zivy) + "-aaaaaa";
    vytvor(zijiciProces);
    const std::string mrtvyProces = predpona + std::to_string(mrtvy) + "-bbbbbb";
    vytvor(mrtvyProces);
    // Locked: written by a live process this one cannot see (another pid namespace).
    const std::string zamceny = predpona + std::to_string(mrtvy) + "-cccccc";
    const int zamek = ::open(vytvor(zamceny).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(zamek, LOCK_EX), 0);
    // Names of an earlier version, with no process: by their age.
    const std::string staryBezProcesu = predpona + "dddddd";
    fs::last_write_time(vytvor(staryBezProcesu), fs::file_time_type::clock::now() - std::chrono::hours(2));
    const std::string cerstvyBezProcesu = predpona + "eeeeee";
    vytvor(cerstvyBezProcesu);
    const std::string odkaz = predpona + std::to_string(mrtvy) + "-ffffff";
    fs::create_symlink(slozka / "nikam", slozka / odkaz);

    std::vector<TSouborEditoru> soubory{NactiHlavickuEditoru(Snimek(slozka / "maly.fits", 10, 10).string())};
    NastavHodnotu(soubory[0], "OBSERVER", "'ja'");
    ASSERT_TRUE(UlozHlavicky(soubory, {}, Jazyk::Anglictina).VseZapsano());

    std::vector<std::string> ocekavane{zijiciProces, zamceny, cerstvyBezProcesu, odkaz};
    std::sort(ocekavane.begin(), ocekavane.end());
    EXPECT_EQ(DocasneSoubory(slozka.cesta()), ocekavane);
    ::close(zamek);
    ::kill(zivy, SIGKILL);
    Pockej(zivy);
}

} // namespace
} // namespace kveldor

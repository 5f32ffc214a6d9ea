#include "runlog.h"

#include "instalace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace kveldor {

namespace fs = std::filesystem;

namespace {

// kveldor.log beside kveldor, kveldor-cli.log beside kveldor-cli; never
// beside an installed program.
fs::path CestaVedleProgramu()
{
    const fs::path program = CestaProgramu();
    if (program.empty() || BeziZInstalace()) return {};
    fs::path log = program;
    log.replace_extension(".log");
    return access(program.parent_path().c_str(), W_OK) == 0 ? log : fs::path{};
}

// Each program keeps its own log name there, so the command-line tool never
// replaces the viewer's log.
fs::path CestaVeStavovemAdresari()
{
    fs::path jmeno = CestaProgramu().filename();
    if (jmeno.empty()) jmeno = "kveldor";

    fs::path zaklad;
    if (const char* stav = std::getenv("XDG_STATE_HOME"); stav && *stav)
        zaklad = stav;
    else if (const char* domov = std::getenv("HOME"); domov && *domov)
        zaklad = fs::path(domov) / ".local" / "state";
    else
        return {};
    std::error_code chyba;
    fs::create_directories(zaklad / "kveldor", chyba);
    return zaklad / "kveldor" / jmeno.replace_extension(".log");
}

class RunLog {
public:
    void Zapis(std::string_view text)
    {
        std::lock_guard zamek(mutex_);
        if (!soubor_ && !OtevriSoubor()) return;
        std::fwrite(text.data(), 1, text.size(), soubor_);
        std::fputc('\n', soubor_);
        std::fflush(soubor_);
    }

    void Otevri()
    {
        std::lock_guard zamek(mutex_);
        if (!soubor_) OtevriSoubor();
    }

    std::string Cesta()
    {
        std::lock_guard zamek(mutex_);
        if (!soubor_) OtevriSoubor();
        return soubor_ ? cesta_.string() : std::string{};
    }

private:
    // The first open of a run replaces the previous run's log.
    bool OtevriSoubor()
    {
        const char* rezim = otevrenoDrive_ ? "a" : "w";
        for (const fs::path& kandidat : {CestaVedleProgramu(), CestaVeStavovemAdresari()}) {
            if (kandidat.empty()) continue;
            if ((soubor_ = std::fopen(kandidat.c_str(), rezim))) {
                cesta_ = kandidat;
                otevrenoDrive_ = true;
                return true;
            }
        }
        return false;
    }

    std::mutex mutex_;
    std::FILE* soubor_ = nullptr;
    fs::path cesta_;
    bool otevrenoDrive_ = false;
};

// How many TTichyLog of this thread live.
thread_local int tichychLogu = 0;

// Never destroyed: threads and static destructors may still log while the
// process ends, and every line is already flushed.
RunLog& Log()
{
    static RunLog* log = new RunLog;
    return *log;
}

} // namespace

void OtevriLog() { Log().Otevri(); }

void ZapisDoLogu(std::string_view text)
{
    if (tichychLogu == 0) Log().Zapis(text);
}

void ZapisDoLoguF(const char* format, ...)
{
    if (tichychLogu != 0) return;
    char radek[1024];
    va_list argumenty;
    va_start(argumenty, format);
    std::vsnprintf(radek, sizeof radek, format, argumenty);
    va_end(argumenty);
    Log().Zapis(radek);
}

TTichyLog::TTichyLog() { ++tichychLogu; }

TTichyLog::~TTichyLog() { --tichychLogu; }

std::string CestaLogu() { return Log().Cesta(); }

} // namespace kveldor

// kveldor-cli: the command-line face of the viewer's core.
#include "Prikazy.h"

#include "formats/Stranky.h"
#include "formats/runlog.h"

#include <array>
#include <csignal>
#include <cstring>
#include <iostream>

namespace kveldor::cli {
namespace {

// One entry per verb: its name, usage, description and handler. main matches argv[1] against jmeno
// in this order, and Napoveda prints the entries in the same order, so an entry added here is both
// dispatched and documented. Continuation lines of a description start with two spaces so they
// line up under the usage.
const std::array kPrikazy{
    Prikaz{"info", "FILE [--frame N] [--raw-preview|--raw-decoded] [--order \"KEY1;KEY2\"]",
           "Loads FILE as the viewer does and prints status, message, kind, code, class,\n"
           "  width, height, 'value: A B' (a sample s in memory is the file's value A*s+B),\n"
           "  frames (SER) and one 'card: KEY = VALUE' line per header row;\n"
           "  --order puts the cards of the listed keywords first, as the viewer's preferred order does.",
           &PrikazInfo},
    Prikaz{"dump", "FILE OUT [--frame N] [--raw-preview|--raw-decoded]",
           "Writes the loaded samples to OUT exactly as held in memory.", &PrikazDump},
    Prikaz{"render",
           "FILE OUT.png|OUT.jpg [--levels L U | --auto [MIN MAX]] [--gamma G] [--invert]\n"
           "  [--bayer RGGB|GRBG|GBRG|BGGR] [--superpixel] [--rotate 90|180|270] [--flip h|v] [--quality Q]\n"
           "  [--histogram OUT.png]",
           "Stretches FILE as the viewer shows it (by default the automatic stretch, 1.0 and 99.0)\n"
           "  and writes the display bitmap; --histogram also writes the stretched histogram.", &PrikazRender},
    Prikaz{"levels", "FILE [--auto MIN MAX]",
           "Prints 'lower: L' and 'upper: U' as the automatic stretch sets the sliders.", &PrikazLevels},
    Prikaz{"time", "FILE [--auto MIN MAX]",
           "Loads FILE with the automatic stretch as the viewer does and prints each phase's\n"
           "  milliseconds (load, histogram, stretch, mapping) and the total.", &PrikazTime},
    Prikaz{"stats", "FILE [--stored] [--frame N] [--raw-preview|--raw-decoded]",
           "Prints 'R: MIN MAX MEDIAN' in the file's own values (BZERO and BSCALE applied),\n"
           "  then G and B for colour, and 'nonfinite: N', the NaN and infinite samples left out.\n"
           "  --stored: the samples as held in memory instead, one decimal at most.", &PrikazStats},
    Prikaz{"play", "VIDEO.ser [--levels L U] [--bayer RGGB|GRBG|GBRG|BGGR] [--rotate 90|180|270] | FOLDER",
           "Plays every frame of a SER video as the viewer does, with no rate limit, and prints\n"
           "  frames per second; or steps through a FOLDER as the slide show does (SER videos\n"
           "  skipped; load, histogram, mapping) and prints files per second. Levels default to\n"
           "  the data class's full range.",
           &PrikazPlay},
    Prikaz{"medians", "FILE... [--reference F [--tolerance P]] [--threads N] [--raw-preview|--raw-decoded]",
           "Measures each FILE as the bulk move does and prints its name, then 'R: MIN MAX MEDIAN'\n"
           "  (and G, B) in the file's own values; with a reference, 'keep' or 'move' at P whole\n"
           "  per cent (default 5), or why the file was not measured or compared. Moves nothing.\n"
           "  Exit status 1 when a file could not be measured.",
           &PrikazMedians},
    Prikaz{"metrics", "FILE... [--threads N] [--sigma K] [--format tsv|csv|json] [--stars OUT.tsv] [--raw-preview|--raw-decoded]",
           "Measures the stars of each FILE and prints, after a header row, one row per file in the\n"
           "  order given: name, stars (all found), fwhm, hfr and eccentricity (medians over the stars\n"
           "  fit for shape), background, noise, median (as medians gives it) and the image measured\n"
           "  (grey, mean of planes, 2x2 superpixels); or 'not measured:' and why. K (default 5) is the\n"
           "  detection threshold in sigma of the background noise. --stars writes every star of every\n"
           "  file (file, x, y, flux, peak, fwhm, hfr, eccentricity, flags). Exit status 1 when a file\n"
           "  could not be measured.",
           &PrikazMetrics},
    Prikaz{"thumbs", "OUTDIR FILE... [--individual MIN MAX | --levels L U] [--gamma G] [--workers N] [--rerun]",
           "Makes the viewer's thumbnails of the FILEs on N workers (default: one per processor) and\n"
           "  writes OUTDIR/NAME.png for each, stretched each by its own levels (by default 1.0 and\n"
           "  99.0) or all by L and U; --rerun maps the kept samples once more as after a move of the\n"
           "  level sliders (other L and U; own levels kept) and prints both runs' milliseconds.",
           &PrikazThumbs},
    Prikaz{"export", "FILE [--corners W H] [--quality Q] [the stretch options of render]",
           "Writes the stretched image (or with --corners its four corners and middle in\n"
           "  W x H) as a JPEG beside FILE under the viewer's names (M31_1.jpg, M31_sachovnice_1.jpg),\n"
           "  never replacing a file, and prints the path written. Quality 90 by default.", &PrikazExport},
    Prikaz{"pixel", "FILE X Y [--frame N] [--raw-preview|--raw-decoded]",
           "Prints the loupe's read-out of pixel (X, Y), counted from 0 as the viewer shows\n"
           "  coordinates, in the file's own values.", &PrikazPixel},
    Prikaz{"header", "FILE... (--set KEY=VALUE | --delete KEY)... [--copy-to DIR [--prefix P] [--suffix S]]",
           "Edits the primary headers as the header editor's batch edit does and writes them safely,\n"
           "  in place or as copies P_NAME_S.EXT in DIR; prints 'written', 'unchanged', 'refused',\n"
           "  'failed' or 'not attempted' per file. Nothing is written when a file is refused.", &PrikazHeader},
};

// Writes the general usage, every verb's entry and the loading options shared by the verbs; main
// sends it to stderr after a mistake and to stdout when help is asked for.
void Napoveda(std::ostream& out)
{
    out << "usage: kveldor-cli VERB ARGUMENTS\n"
           "       kveldor-cli --help | --version\n\nVerbs:\n";
    // Each verb is printed as its name and usage, then the indented description, then a blank
    // line.
    for (const Prikaz& p : kPrikazy) out << "  " << p.jmeno << " " << p.pouziti << "\n  " << p.popis << "\n\n";
    out << "Options of every verb that loads a file:\n"
           "  --frame N        SER: the 1-based frame to load (default 1)\n"
           "  --raw-preview    RAW: the camera's embedded JPEG preview (default)\n"
           "  --raw-decoded    RAW: the fully decoded sensor image\n"
           "  --               ends the options: every word after it is a file (-dash.fits)\n\n"
           "Exit status: 0 success, 1 the file could not be loaded or written, 2 usage error.\n";
}

} // namespace
} // namespace kveldor::cli

int main(int argc, char** argv)
{
    using namespace kveldor::cli;
    // Opened before any verb runs, so every handler can log.
    kveldor::OtevriLog();
    kveldor::PonechavejUvolneneBloky();
    std::signal(SIGXFSZ, SIG_IGN); // a write past the file-size limit fails instead of ending the tool
    // No arguments at all is a usage error, with the help on stderr and status 2; an explicit
    // --help or -h prints the help on stdout with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Napoveda(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    // --version is recognised only in first position, like --help.
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "kveldor-cli " << KVELDOR_VERZE << "\n";
        return 0;
    }
    // Linear search over the verb table; only an exact, case-sensitive match of argv[1] runs a
    // handler.
    for (const Prikaz& p : kPrikazy) {
        if (std::strcmp(argv[1], p.jmeno) != 0) continue;
        try {
            // The handler sees only the words after the verb.
            Argumenty argumenty(std::vector<std::string>(argv + 2, argv + argc));
            // "VERB --help" prints only that verb's entry and runs nothing; the switch is checked
            // before the handler gets the arguments.
            if (argumenty.Prepinac("help")) {
                std::cout << "usage: kveldor-cli " << p.jmeno << " " << p.pouziti << "\n  " << p.popis << "\n";
                return 0;
            }
            // The handler's return value becomes the exit status.
            return p.spust(argumenty);
        } catch (const ChybaPouziti& chyba) {
            // Usage errors thrown while the options are read end with status 2, as the help's
            // exit-status line says.
            std::cerr << "kveldor-cli " << p.jmeno << ": " << chyba.what() << "\n";
            return 2;
        } catch (const std::exception& chyba) {
            // Any other standard exception ends the verb with status 1, after its message is
            // printed with the verb's name.
            std::cerr << "kveldor-cli " << p.jmeno << ": " << chyba.what() << "\n";
            return 1;
        }
    }
    // No verb matched: the word is echoed, the full help follows on stderr, and the status is 2 as
    // for any usage error.
    std::cerr << "kveldor-cli: unknown verb '" << argv[1] << "'\n\n";
    Napoveda(std::cerr);
    return 2;
}

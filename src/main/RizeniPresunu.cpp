/*
 * Records each move into the deleted-files folder as an undo step, reports it in the status bar,
 * and lets Ctrl+Z take the newest step back. Presunuto stores the finished step in zpet_ and
 * builds one message from the moved and unmoved counts. Vrat postpones itself through the work
 * guard while work runs. Otherwise it stops the window's readers, returns the newest step through
 * zpet_, reloads the folder with the returned files selected, and names each file that stayed
 * behind with its reason. Every message checks the interface language when it is built.
 */
#include "RizeniPresunu.h"

#include "StrazPrace.h"

#include "formats/runlog.h"
#include "support/jazyk.h"

namespace kveldor {

namespace {

// Checked each time a message is built, so a change of language shows in the next message without
// any other update.
bool Cestina() { return ui::IndexJazyka == ui::kCestina; }

} // namespace

QString PocetSouboru(std::size_t pocet)
{
    // English has two forms only: 1 gives "1 file", and every other count, 0 included, gives
    // "files".
    if (!Cestina()) return QStringLiteral("%1 %2").arg(pocet).arg(QLatin1String(pocet == 1 ? "file" : "files"));
    // Czech has three forms: 1 gives "soubor", 2 to 4 give "soubory", and 0 or 5 and more give
    // "souborů". For example, 3 gives "3 soubory" and 12 gives "12 souborů".
    const char* tvar = pocet == 1 ? "soubor" : pocet >= 2 && pocet <= 4 ? "soubory" : "souborů";
    // One form contains a non-ASCII letter, so the text is read as UTF-8 rather than Latin-1.
    return QStringLiteral("%1 %2").arg(pocet).arg(QString::fromUtf8(tvar));
}

TRizeniPresunu::TRizeniPresunu(TOknoPresunu& okno, TStrazPrace& straz, QObject* rodic)
    : QObject(rodic), okno_(okno), straz_(straz)
{
}

void TRizeniPresunu::Presunuto(TKrokPresunu krok, std::size_t nepresunuto)
{
    // The count must be read before the next line moves krok into the history.
    const std::size_t presunuto = krok.obrazy.size();
    zpet_.Zaznamenej(std::move(krok));
    QString zprava;
    // Each part is optional. With presunuto 3 and nepresunuto 1 the message is "Moved to …: 3
    // files — Ctrl+Z to undo; not moved: 1 file". With only unmoved files it is just the second
    // part. With both counts zero no message is shown.
    if (presunuto)
        zprava = (Cestina() ? QStringLiteral("Přesunuto do %1: %2 — Ctrl+Z vrátí") : QStringLiteral("Moved to %1: %2 — Ctrl+Z to undo"))
                     .arg(QString::fromLatin1(kSlozkaSmazanych), PocetSouboru(presunuto));
    if (nepresunuto) {
        if (!zprava.isEmpty()) zprava += QStringLiteral("; ");
        zprava += (Cestina() ? QStringLiteral("nepřesunuto: %1") : QStringLiteral("not moved: %1")).arg(PocetSouboru(nepresunuto));
    }
    if (!zprava.isEmpty()) okno_.OznamAkci(zprava);
}

void TRizeniPresunu::Vrat()
{
    // While work runs, the undo is handed to the guard as a call back into Vrat, so all the checks
    // below run again when it fires.
    if (straz_.Bezi()) {
        straz_.Odloz(QString(), [this] { Vrat(); });
        return;
    }
    // An empty history only shows a notice; nothing is logged, stopped or reloaded.
    if (zpet_.Prazdny()) {
        okno_.OznamAkci(Cestina() ? QStringLiteral("Není co vrátit") : QStringLiteral("Nothing to undo"));
        return;
    }
    ZapisDoLogu("Vracím poslední přesun ze smazaných");
    // Stopped before VratPosledni moves any file, so no worker reads a file while it moves.
    // NactiAVyber below starts reading again.
    okno_.ZastavCteni();
    // The reasons the engine gives for files that stay come in the interface language, mapped
    // through JazykJadra.
    const TVraceni vraceni = zpet_.VratPosledni(ui::JazykJadra(ui::IndexJazyka));
    QString zprava = (Cestina() ? QStringLiteral("Vráceno z %1: %2") : QStringLiteral("Back from %1: %2"))
                         .arg(QString::fromLatin1(kSlozkaSmazanych), PocetSouboru(vraceni.obrazy.size()));
    // Each file that could not come back appends "; name stays in folder: reason" after the count
    // of those that did. For example: "Back from …: 2 files; a.fits stays in …: reason".
    for (const auto& [jmeno, duvod] : vraceni.zustaly)
        zprava += (Cestina() ? QStringLiteral("; %1 zůstal v %2: %3") : QStringLiteral("; %1 stays in %2: %3"))
                      .arg(QString::fromStdString(jmeno), QString::fromLatin1(kSlozkaSmazanych),
                           QString::fromStdString(duvod));
    okno_.NactiAVyber(vraceni.adresar.string(), vraceni.obrazy);
    okno_.OznamAkci(zprava);
}

} // namespace kveldor

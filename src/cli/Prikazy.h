// The verbs of kveldor-cli. Each lives in its own file and is listed once in
// the table of main.cpp.
#pragma once

#include "Argumenty.h"

#include "formats/NacteniSouboru.h"

namespace kveldor::cli {

struct Prikaz {
    const char* jmeno;
    const char* pouziti; // one line of usage after the verb
    const char* popis;   // what it does, for --help
    int (*spust)(Argumenty&);
};

// Options shared by every verb that loads a file (--frame, --raw-preview,
// --raw-decoded); removes them from the arguments.
VolbyNacteni CtiVolbyNacteni(Argumenty& argumenty);
// Loads as the viewer would; prints the status message to stderr on failure.
bool NactiProPrikaz(const std::string& cesta, const VolbyNacteni& volby, NactenySoubor& soubor);

// The shortest decimal text that reads back as the same double.
std::string KratkeCislo(double hodnota);

int PrikazInfo(Argumenty&);
int PrikazDump(Argumenty&);
int PrikazRender(Argumenty&);
int PrikazLevels(Argumenty&);
int PrikazTime(Argumenty&);
int PrikazStats(Argumenty&);
int PrikazPlay(Argumenty&);
int PrikazMedians(Argumenty&);
int PrikazMetrics(Argumenty&);
int PrikazThumbs(Argumenty&);
int PrikazExport(Argumenty&);
int PrikazPixel(Argumenty&);
int PrikazHeader(Argumenty&);

} // namespace kveldor::cli

// The main window's side of the header editor: opening it on the folder's
// files, and taking in what a save wrote.
#include "hlavni.h"

#include "RizeniNahledu.h"

#include "editor/okno_editor.h"
#include "formats/pripony.h"

#include <QListWidget>

#include <filesystem>

namespace kveldor {

namespace fs = std::filesystem;

void Tfrm_hlavni::OtevriEditorHlavicky()
{
    const std::vector<TSoubor>& soubory = Soubory();
    const int i = SeznamSouboru()->currentRow();
    if (soubory.empty() || i < 0 || std::size_t(i) >= soubory.size() ||
        (!JeFits(soubory[std::size_t(i)].Nazev) && !JeXisfTiffNeboPng(soubory[std::size_t(i)].Nazev)))
        return;
    prehravani_->Zastav(); // the editor's files stay as they are under it
    std::vector<std::string> jmena;
    for (const TSoubor& s : soubory) jmena.push_back(s.Nazev);
    ui::Tfrm_editor editor(this);
    // A save is work: input to the editor and to this window waits for it.
    StrazPrace().Hlidej(&editor);
    editor.NastavSpousteniPrace([this](const std::function<void()>& prace) {
        const TStrazPrace::TPrace bezi(StrazPrace());
        prace();
    });
    connect(&editor, &ui::Tfrm_editor::zapsano, this, &Tfrm_hlavni::PoZapisuHlavicek);
    editor.OtevriEditor(Adresar(), jmena, soubory[std::size_t(i)].Nazev);
}

void Tfrm_hlavni::PoZapisuHlavicek(const QStringList& cesty)
{
    if (StrazPrace().Bezi()) {
        StrazPrace().Odloz(QStringLiteral("nacteni"), [this, cesty] { PoZapisuHlavicek(cesty); });
        return;
    }
    const std::vector<TSoubor>& soubory = Soubory();
    std::error_code chyba;
    const fs::path slozka = fs::weakly_canonical(Adresar(), chyba);
    bool znovuNacist = false, novySoubor = false, zapomenuto = false;
    std::vector<std::int32_t> prepsane;
    for (const QString& text : cesty) {
        const fs::path cesta = fs::weakly_canonical(text.toStdString(), chyba);
        bool vSeznamu = false;
        for (std::size_t i = 0; i < soubory.size(); ++i) {
            if (!fs::equivalent(cesta, fs::path(Adresar()) / soubory[i].Nazev, chyba)) continue;
            vSeznamu = true;
            // Its thumbnail and statistics were made from the old header
            // (BZERO and BSCALE map the samples to the file's values).
            statistiky_->Zapomen(soubory[i].IndexStruktury);
            nahledy_->Rizeni().Zapomen(soubory[i].IndexStruktury);
            prepsane.push_back(soubory[i].IndexStruktury);
            zapomenuto = true;
            znovuNacist = znovuNacist || int(i) == ZobrazenyRadek();
        }
        novySoubor = novySoubor || (!vSeznamu && cesta.parent_path() == slozka);
    }
    metriky_->Zapomen(prepsane);
    const int i = ZobrazenyRadek();
    const std::string jmeno = i >= 0 && std::size_t(i) < soubory.size() ? soubory[std::size_t(i)].Nazev : std::string();
    if (novySoubor) {
        NactiAdresar(Adresar(), jmeno); // copies landed in the folder: list them
    } else {
        if (zapomenuto) nahledy_->ObnovNahledyVRezimu(-1);
        if (znovuNacist) seznam_->ZobrazZnovu();
    }
}

} // namespace kveldor

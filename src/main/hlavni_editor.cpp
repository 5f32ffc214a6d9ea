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
    const int i = SeznamSouboru_->currentRow();
    if (soubory_.empty() || i < 0 || std::size_t(i) >= soubory_.size() ||
        (!JeFits(soubory_[std::size_t(i)].Nazev) && !JeXisfTiffNeboPng(soubory_[std::size_t(i)].Nazev)))
        return;
    prehravani_->Zastav(); // the editor's files stay as they are under it
    std::vector<std::string> jmena;
    for (const TSoubor& s : soubory_) jmena.push_back(s.Nazev);
    ui::Tfrm_editor editor(this);
    // A save is work: input to the editor and to this window waits for it.
    StrazPrace().Hlidej(&editor);
    editor.NastavSpousteniPrace([this](const std::function<void()>& prace) {
        const TStrazPrace::TPrace bezi(StrazPrace());
        prace();
    });
    connect(&editor, &ui::Tfrm_editor::zapsano, this, &Tfrm_hlavni::PoZapisuHlavicek);
    editor.OtevriEditor(adresar_, jmena, soubory_[std::size_t(i)].Nazev);
}

void Tfrm_hlavni::PoZapisuHlavicek(const QStringList& cesty)
{
    if (StrazPrace().Bezi()) {
        StrazPrace().Odloz(QStringLiteral("nacteni"), [this, cesty] { PoZapisuHlavicek(cesty); });
        return;
    }
    std::error_code chyba;
    const fs::path slozka = fs::weakly_canonical(adresar_, chyba);
    bool znovuNacist = false, novySoubor = false, zapomenuto = false;
    std::vector<std::int32_t> prepsane;
    for (const QString& text : cesty) {
        const fs::path cesta = fs::weakly_canonical(text.toStdString(), chyba);
        bool vSeznamu = false;
        for (std::size_t i = 0; i < soubory_.size(); ++i) {
            if (!fs::equivalent(cesta, fs::path(adresar_) / soubory_[i].Nazev, chyba)) continue;
            vSeznamu = true;
            // Its thumbnail and statistics were made from the old header
            // (BZERO and BSCALE map the samples to the file's values).
            statistiky_->Zapomen(soubory_[i].IndexStruktury);
            nahledy_->Rizeni().Zapomen(soubory_[i].IndexStruktury);
            prepsane.push_back(soubory_[i].IndexStruktury);
            zapomenuto = true;
            znovuNacist = znovuNacist || int(i) == aktualniIndex_;
        }
        novySoubor = novySoubor || (!vSeznamu && cesta.parent_path() == slozka);
    }
    metriky_->Zapomen(prepsane);
    const int i = aktualniIndex_;
    const std::string jmeno = i >= 0 && std::size_t(i) < soubory_.size() ? soubory_[std::size_t(i)].Nazev : std::string();
    if (novySoubor) {
        NactiAdresar(adresar_, jmeno); // copies landed in the folder: list them
    } else {
        if (zapomenuto) nahledy_->ObnovNahledyVRezimu(-1);
        if (znovuNacist) NactiZobrazenyZnovu();
    }
}

} // namespace kveldor

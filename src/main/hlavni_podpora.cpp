// The support dialogs the main window opens: the custom sort order of the
// header table.
#include "hlavni.h"

#include "support/OknoRazeni.h"

namespace kveldor {

void Tfrm_hlavni::tl_VlastniRazeniClick()
{
    // Work lets events run; the dialog would change the table in its middle.
    if (straz_->Bezi()) return;
    if (!oknoRazeni_) oknoRazeni_ = new ui::Tfrm_razeni(this);
    std::vector<std::string> klice;
    for (const RadekTabulky& radek : ZobrazeneParametry()) klice.push_back(radek.Klic);
    oknoRazeni_->ZobrazRazeni(klice, cestaNastaveni_);
    // The order the file holds now, whether or not the user saved.
    poradiKlicu_ = oknoRazeni_->PoradiKlicu();
    VyplnTabulkuParametru();
}

} // namespace kveldor

/*
 * Builds and runs the save-options dialog of the header editor. Two radio buttons choose between
 * writing the files themselves and writing copies, and a group with prefix, suffix and folder
 * fields is enabled only while copies are chosen. ZobrazMoznostiUkladani presets the folder,
 * centres the dialog and runs it modally; once it returns, Volby reads the choice straight from
 * the widgets. The save button checks the copies folder before it accepts, and the labels are
 * translated again on every language notice.
 */
#include "okno_nastaveni_ukladani.h"

#include "Dialog.h"
#include "Popisky.h"
#include "jazyk.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace kveldor::ui {

Tfrm_nastaveni_ukladani::Tfrm_nastaveni_ukladani(QWidget* rodic) : QDialog(rodic)
{
    setModal(true);
    setMinimumSize(537, 231);
    rb_UlozDoStavajicich = new QRadioButton(this);
    rb_UlozDoStavajicich->setChecked(true);
    rb_VytvorKopie = new QRadioButton(this);
    GroupBox1 = new QGroupBox(this);
    // Disabled from the start because the in-place button is checked first; the toggled connection
    // below only follows later changes.
    GroupBox1->setEnabled(false);
    lbl_predpona = new QLabel(GroupBox1);
    lbl_pripona = new QLabel(GroupBox1);
    lbl_adresar = new QLabel(GroupBox1);
    le_predpona = new QLineEdit(GroupBox1);
    le_pripona = new QLineEdit(GroupBox1);
    le_adresar = new QLineEdit(GroupBox1);
    // With a buddy, the label's mnemonic moves the focus to its field.
    lbl_predpona->setBuddy(le_predpona);
    lbl_pripona->setBuddy(le_pripona);
    lbl_adresar->setBuddy(le_adresar);
    tl_vybrat = new QPushButton(GroupBox1);
    tl_ulozit = new QPushButton(this);
    // As the default button, Enter in any field presses save.
    tl_ulozit->setDefault(true);
    tl_zrusit = new QPushButton(this);

    // Prefix and suffix sit side by side with their labels above; the folder label and field span
    // both columns, and the choose button sits to the right of the folder field.
    auto* skupina = new QGridLayout(GroupBox1);
    skupina->addWidget(lbl_predpona, 0, 0);
    skupina->addWidget(lbl_pripona, 0, 1);
    skupina->addWidget(le_predpona, 1, 0);
    skupina->addWidget(le_pripona, 1, 1);
    skupina->addWidget(lbl_adresar, 2, 0, 1, 2);
    skupina->addWidget(le_adresar, 3, 0, 1, 2);
    skupina->addWidget(tl_vybrat, 3, 2);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(tl_ulozit);
    tlacitka->addWidget(tl_zrusit);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->addWidget(rb_UlozDoStavajicich);
    sloupec->addWidget(rb_VytvorKopie);
    sloupec->addWidget(GroupBox1);
    sloupec->addLayout(tlacitka);

    connect(rb_VytvorKopie, &QRadioButton::toggled, this, &Tfrm_nastaveni_ukladani::rb_VytvorKopieChange);
    connect(tl_vybrat, &QPushButton::clicked, this, &Tfrm_nastaveni_ukladani::tl_vybratClick);
    connect(tl_ulozit, &QPushButton::clicked, this, &Tfrm_nastaveni_ukladani::tl_ulozitClick);
    // Cancel makes exec return QDialog::Rejected.
    connect(tl_zrusit, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so the texts are present before the first language change.
    PrelozPopisky();
    connect(&OznameniJazyka(), &TOznameniJazyka::zmenen, this, &Tfrm_nastaveni_ukladani::PrelozPopisky);
}

void Tfrm_nastaveni_ukladani::PrelozPopisky()
{
    // Each widget is paired with its text key; the window and the group share kTextNastaveni.
    PouzijPopisky({{this, kTextNastaveni},
                   {rb_UlozDoStavajicich, kTextUlozitDoStavajicichSouboru},
                   {rb_VytvorKopie, kTextVytvoritKopie},
                   {GroupBox1, kTextNastaveni},
                   {lbl_predpona, kTextPredpona},
                   {lbl_pripona, kTextPripona},
                   {lbl_adresar, kTextAdresarProUlozeni},
                   {tl_vybrat, kTextVybratAdresar},
                   {tl_ulozit, kTextUlozitZmeny},
                   {tl_zrusit, kTextZrusit}});
}

int Tfrm_nastaveni_ukladani::ZobrazMoznostiUkladani(const QString& adresar)
{
    le_adresar->setText(adresar);
    // The dialog's own centre is placed on the centre of the parent's top-level window; without a
    // parent the position is left to the window system.
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    // Accepted only through tl_ulozitClick; cancel and Esc give Rejected.
    return exec();
}

VolbyUlozeni Tfrm_nastaveni_ukladani::Volby() const
{
    // The fields are read whichever mode is chosen, so the folder text goes out even for an
    // in-place save.
    return {rb_VytvorKopie->isChecked(), le_adresar->text().toStdString(), le_predpona->text().toStdString(),
            le_pripona->text().toStdString()};
}

// Unchecking the copies button also emits toggled, so the group is disabled again.
void Tfrm_nastaveni_ukladani::rb_VytvorKopieChange() { GroupBox1->setEnabled(rb_VytvorKopie->isChecked()); }

void Tfrm_nastaveni_ukladani::tl_vybratClick()
{
    // An empty result means the chooser was cancelled, and the field keeps its text.
    const QString adresar = QFileDialog::getExistingDirectory(this, Text(kTextVybratAdresar), le_adresar->text());
    if (!adresar.isEmpty()) le_adresar->setText(adresar);
}

void Tfrm_nastaveni_ukladani::tl_ulozitClick()
{
    // Only the folder of copies matters: files saved in place are checked
    // one by one by the writer.
    const QFileInfo adresar(le_adresar->text());
    // A path that does not exist or is not a folder passes here. Write access lets entries be
    // created; search access lets them be reached.
    if (rb_VytvorKopie->isChecked() && adresar.isDir() &&
        ::access(adresar.absoluteFilePath().toLocal8Bit().constData(), W_OK | X_OK) != 0) {
        // Returning without accept keeps the dialog open for another folder.
        ZobrazDialog(Text(kTextDoAdresareNelzeZapisovat), Text(kTextChyba), TypDialogu::Varovani, this);
        return;
    }
    accept();
}

} // namespace kveldor::ui

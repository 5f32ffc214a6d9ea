// Thumbnail mode: the grid in place of the image view, the runs that fill
// it, clicks in the grid kept in step with the file list's selection, and the
// grid's keys. It owns the grid, the controller of the runs, the mode button
// and the bar with the level choice and the runs' progress; what it needs of
// the window that hosts it goes through TOknoNahledu.
#pragma once

#include "engine/SeznamSouboru.h"

#include "engine/PredavaniNahledu.h"

#include <QObject>
#include <Qt>

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kveldor {

class TPanelNahledu;
class TRizeniNahledu;
namespace ui {
class TUkazatelPrubehu;
}

class TOknoNahledu {
public:
    // The folder read (ending in a separator), its files in list order and
    // how many records were made for it.
    virtual const std::string& Adresar() const = 0;
    virtual const std::vector<TSoubor>& Soubory() const = 0;
    virtual std::size_t PocetZaznamu() const = 0;
    // The line whose file is shown, -1 with none; loading line `radek`.
    virtual std::int32_t ZobrazenyRadek() const = 0;
    virtual void NactiRadek(std::int32_t radek) = 0;
    // Selects line `radek` alone and loads its file, as navigation does.
    virtual void PosunVSeznamu(int radek) = 0;
    virtual bool NavigaceDovolena() const = 0;
    virtual bool Konci() const = 0;
    // The grid covers the image view (playback stops, the SER file closes)
    // or gives it back.
    virtual void MrizkaZobrazena(bool zobrazena) = 0;
    // What a run reads of the level controls, copied now; `Individualne` is
    // the grid's own choice.
    virtual TNastaveniNahledu NastaveniNahledu() const = 0;
    virtual Qt::TransformationMode PrevzorkovaniNahledu() const = 0;

protected:
    ~TOknoNahledu() = default;
};

class TRezimNahledu : public QObject {
public:
    // `seznam`: the window's file list, whose selection the grid mirrors.
    TRezimNahledu(TOknoNahledu& okno, TPredavaniNahledu& predavani, QListWidget& seznam, QWidget* rodic);

    // The widgets the window lays out: the grid beside the image view, the
    // mode button and the bar of the mode's controls in the top bar.
    TPanelNahledu* Panel() const { return PanelNahledu_; }
    QPushButton* Tlacitko() const { return tl_Nahledy; }
    QWidget* Ovladani() const { return pnl_ovl_nah; }
    TRizeniNahledu& Rizeni() const { return *rizeniNahledu_; }
    bool RezimNahledu() const { return rezimNahledu_; }

    void PopiskyNahledu();
    // The mode button: into the grid, or out of it loading the current line.
    void tl_NahledyClick();
    void OpustRezimNahledu(bool nacist);
    // A run over every file, serving list position `pozice` first (-1: none).
    void ObnovNahledy(std::int32_t pozice);
    // The same, only while the grid is up; false otherwise (the caller then
    // redraws the single image).
    bool ObnovNahledyVRezimu(std::int32_t pozice);
    // Before the folder is read again: out of the mode, runs stopped,
    // records dropped.
    void PredNovouSlozkou();
    // The list was read, sorted or shortened: the grid's cells follow it.
    void SeznamDoNahledu();
    // The list's selection shown in the grid; `posunout`: it was made in the
    // list, so the grid scrolls to the current line.
    void VyberDoNahledu(bool posunout);
    // Up and Down move by a row of the grid; true when the key was used.
    bool KlavesaNahledu(int klavesa);

private:
    void NahledKlik(int a, Qt::KeyboardModifiers modifikatory);

    TOknoNahledu& okno_;
    QListWidget& seznam_;
    TRizeniNahledu* rizeniNahledu_ = nullptr;
    TPanelNahledu* PanelNahledu_ = nullptr;
    QPushButton* tl_Nahledy = nullptr;
    QWidget* pnl_ovl_nah = nullptr;
    QRadioButton *rb_Nahledy_spolecne = nullptr, *rb_Nahledy_individualne = nullptr;
    ui::TUkazatelPrubehu* PrubehNahledu = nullptr;
    bool rezimNahledu_ = false;
    int kotvaVyberu_ = -1; // where a run of Shift-clicks in the grid started
};

} // namespace kveldor

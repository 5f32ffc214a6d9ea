// Feedback and undo of the moves into "_smazano_": every action that moves
// listed files aside (Delete, the bulk move) hands its step here, the status
// bar says what was done, and Ctrl+Z takes the newest step back, selecting
// the files that came back.
#pragma once

#include "engine/VraceniPresunu.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace kveldor {

class TStrazPrace;

// What the controller asks of the window that hosts it.
class TOknoPresunu {
public:
    // Reads `adresar` again and selects these of its files.
    virtual void NactiAVyber(const std::string& adresar, const std::vector<std::string>& vybrat) = 0;
    // A line in the status bar about what an action did.
    virtual void OznamAkci(const QString& zprava) = 0;
    // Stops the workers that read the folder's files (thumbnails) while
    // files move; reading the folder again starts them anew.
    virtual void ZastavCteni() = 0;

protected:
    ~TOknoPresunu() = default;
};

class TRizeniPresunu : public QObject {
public:
    TRizeniPresunu(TOknoPresunu& okno, TStrazPrace& straz, QObject* rodic = nullptr);

    // A finished action: its step is kept for Ctrl+Z and it is announced
    // ("Moved to _smazano_: 3 files — Ctrl+Z to undo").
    void Presunuto(TKrokPresunu krok, std::size_t nepresunuto);
    // Ctrl+Z: the newest step's files back, never replacing a file.
    void Vrat();
    bool MuzeVratit() const { return !zpet_.Prazdny(); }

private:
    TOknoPresunu& okno_;
    TStrazPrace& straz_;
    TZpetPresunu zpet_;
};

// "1 file", "3 files" in the interface's language.
QString PocetSouboru(std::size_t pocet);

} // namespace kveldor

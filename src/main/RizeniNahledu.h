// The thumbnails of the folder's files: their records (samples and
// pictures, kept until the folder is read again), the runs that make them on
// the thumbnail workers, and the hand-over of each result to the GUI thread.
// A run works from a snapshot of the files and the settings taken when it
// is requested, so the list and the controls may change while it runs.
#pragma once

#include "engine/PredavaniNahledu.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace kveldor {

class TRizeniNahledu : public QObject {
    Q_OBJECT
public:
    TRizeniNahledu(TPredavaniNahledu& predavani, QObject* rodic = nullptr);
    ~TRizeniNahledu() override;

    // A folder was read: `zaznamu` empty records; whatever an older run
    // still delivers is dropped.
    void NovaSlozka(std::size_t zaznamu);

    struct TSoubor {
        std::int32_t Zaznam = 0;
        std::string Cesta;
    };
    // `ObnovNahledy`: a run over `soubory` (in list order) with `nastaveni`,
    // serving list position `prvni` first (-1: none). Returns at once; it
    // replaces a run still under way. Cells keep their pictures until the
    // new ones arrive.
    void ObnovNahledy(const std::vector<TSoubor>& soubory, int prvni, TNastaveniNahledu nastaveni);
    // `ZastavNahledy`: returns once the jobs given out are done.
    void ZastavNahledy();
    bool GenerujiNahledy() const { return predavani_.GenerujiNahledy(); }
    std::size_t Pocet() const { return zaznamy_.size(); }

    // The record's file was rewritten: its samples and picture are dropped,
    // and so is whatever a run already under way still delivers for it.
    void Zapomen(std::int32_t zaznam);

    // The picture of a record; null while none has been made.
    const QImage* Obrazek(std::int32_t zaznam) const;
    // The record's file gives no thumbnail (the broken-file picture).
    bool Chybny(std::int32_t zaznam) const;
    // Why, in the current language: the load's status and the reader's
    // reason, a line each; empty for a record that is not broken.
    QString PopisChyby(std::int32_t zaznam) const;

signals:
    void NahledHotov(std::int32_t zaznam);
    // Pictures of the latest run made so far, out of its files.
    void Prubeh(int hotovo, int celkem);
    // The latest run has ended (finished or stopped).
    void Konec();

private:
    class Prijem;
    struct TZaznam {
        std::shared_ptr<const TVzorkyNahledu> Vzorky;
        bool Chybny = false;
        TSelhaniNahledu Selhani;
        QImage Obrazek;
        std::uint64_t BehObrazku = 0; // the run that made the picture
        std::uint64_t PlatiOdBehu = 0; // older runs read the file before it was rewritten
    };
    struct THotovyNahled {
        std::uint64_t Beh = 0;
        std::int32_t Zaznam = 0;
        std::shared_ptr<const TVzorkyNahledu> Vzorky; // null: the file gives no thumbnail
        TSelhaniNahledu Selhani;
        QImage Obrazek;
    };
    void Prevezmi(std::uint64_t slozka, const THotovyNahled& vysledek);
    void KonecBehu(std::uint64_t beh);

    TPredavaniNahledu& predavani_;
    std::vector<TZaznam> zaznamy_;
    std::uint64_t slozka_ = 0; // counts the folders read
    std::uint64_t posledniBeh_ = 0;
    int hotovo_ = 0, celkem_ = 0;
};

} // namespace kveldor

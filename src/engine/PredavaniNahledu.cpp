/*
 * Hands thumbnail runs from the requester to the controller thread and their jobs to the workers,
 * all under one mutex with one condition variable notified on each change. The order is Spust, the
 * controller's ZacniBeh, the workers' VezmiPraci and OdevzdejPraci for each job, DokonciBeh
 * waiting until every job given out is back, and BehOhlasen clearing the run.
 */
#include "PredavaniNahledu.h"

namespace kveldor {

std::uint64_t TPredavaniNahledu::Spust(std::shared_ptr<const TBehNahledu> beh)
{
    std::lock_guard zamek(mutex_);
    pozadovany_ = std::move(beh);
    cisloPozadovaneho_ = ++posledniCislo_;
    // Only a run under way is interrupted; a request not yet taken is simply replaced in
    // pozadovany_.
    if (bezici_) prerusit_ = true;
    zmena_.notify_all();
    return cisloPozadovaneho_;
}

void TPredavaniNahledu::Zastav()
{
    std::unique_lock zamek(mutex_);
    pozadovany_.reset();
    if (bezici_) prerusit_ = true;
    zmena_.notify_all();
    // Waits for BehOhlasen to clear bezici_, which follows only after DokonciBeh saw every job
    // given out returned.
    zmena_.wait(zamek, [this] { return !bezici_ || ukoncit_; });
}

bool TPredavaniNahledu::GenerujiNahledy() const
{
    std::lock_guard zamek(mutex_);
    return pozadovany_ || bezici_;
}

void TPredavaniNahledu::Ukonci()
{
    std::lock_guard zamek(mutex_);
    ukoncit_ = true;
    pozadovany_.reset();
    zmena_.notify_all();
}

bool TPredavaniNahledu::VezmiPraci(TPrace& prace)
{
    std::unique_lock zamek(mutex_);
    zmena_.wait(zamek, [this] { return ukoncit_ || (bezici_ && !prerusit_ && dalsi_ < bezici_->Ulohy.size()); });
    if (ukoncit_) return false;
    prace.Beh = bezici_;
    prace.Cislo = cisloBeziciho_;
    prace.Index = dalsi_++;
    ++venku_;
    return true;
}

void TPredavaniNahledu::OdevzdejPraci()
{
    std::lock_guard zamek(mutex_);
    if (--venku_ == 0) zmena_.notify_all();
}

bool TPredavaniNahledu::ZacniBeh(TPrace& beh)
{
    std::unique_lock zamek(mutex_);
    zmena_.wait(zamek, [this] { return ukoncit_ || pozadovany_; });
    if (ukoncit_) return false;
    bezici_ = std::move(pozadovany_);
    cisloBeziciho_ = cisloPozadovaneho_;
    dalsi_ = venku_ = 0;
    prerusit_ = false;
    beh.Beh = bezici_;
    beh.Cislo = cisloBeziciho_;
    zmena_.notify_all();
    return true;
}

bool TPredavaniNahledu::DokonciBeh()
{
    std::unique_lock zamek(mutex_);
    zmena_.wait(zamek, [this] {
        return venku_ == 0 && (prerusit_ || ukoncit_ || dalsi_ == bezici_->Ulohy.size());
    });
    // Jobs never given out mean the run was interrupted or ended early.
    return dalsi_ < bezici_->Ulohy.size();
}

void TPredavaniNahledu::BehOhlasen()
{
    std::lock_guard zamek(mutex_);
    bezici_.reset();
    zmena_.notify_all();
}

} // namespace kveldor

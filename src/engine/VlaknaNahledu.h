// The thumbnail workers and their controller. Both take their work from the
// pool's hand-over state; a worker makes one file's thumbnail at a time and
// hands the result to the run's receiver.
#pragma once

#include "PracovniVlakno.h"
#include "PredavaniNahledu.h"

namespace kveldor {

class TVlaknoNahledu final : public PracovniVlakno {
public:
    TVlaknoNahledu(std::int32_t cislo, TPredavaniNahledu& predavani);
    ~TVlaknoNahledu() override { Pockej(); }

protected:
    void Execute() override;

private:
    TPredavaniNahledu& predavani_;
    TPametNahledu pamet_; // histogram and cumulative table of this worker
};

class TOvladaciVlaknoNahledu final : public PracovniVlakno {
public:
    explicit TOvladaciVlaknoNahledu(TPredavaniNahledu& predavani) : predavani_(predavani) {}
    ~TOvladaciVlaknoNahledu() override { Pockej(); }

protected:
    void Execute() override;

private:
    TPredavaniNahledu& predavani_;
};

// One job: the samples (read unless the job brings them), then the picture.
TVysledekNahledu ZpracujUlohuNahledu(const TUlohaNahledu& uloha, const TNastaveniNahledu& nastaveni,
                                     TPametNahledu& pamet);

} // namespace kveldor

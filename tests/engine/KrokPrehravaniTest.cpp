// The step rule of sequence playback, case by case.
#include "engine/KrokPrehravani.h"

#include <gtest/gtest.h>

#include <string>

namespace kveldor {
namespace {

TEST(KrokPrehravani, TabulkaPripadu)
{
    // `radky`: one letter a line, S a SER video, F any other file.
    struct Pripad {
        const char* popis;
        std::string radky;
        std::int32_t vybrany;
        bool vpred, opakovat;
        std::int32_t ocekavany;
    };
    const Pripad pripady[] = {
        {"forward to the next file", "FFF", 0, true, false, 1},
        {"a SER between two files is skipped", "FSF", 0, true, false, 2},
        {"several SER in a row are skipped", "FSSSF", 0, true, false, 4},
        {"backward skips a SER too", "FSF", 2, false, false, 0},
        {"only SER left forward: the last line", "FFSS", 1, true, false, 3},
        {"only SER left backward: line 0", "SSFF", 2, false, false, 0},
        {"the last line without repeat stops", "FFF", 2, true, false, kKonecPrehravani},
        {"the last line with repeat wraps to 0", "FFF", 2, true, true, 0},
        {"line 0 backward without repeat stops", "FFF", 0, false, false, kKonecPrehravani},
        {"line 0 backward with repeat wraps to the last", "FFF", 0, false, true, 2},
        {"a wrap lands on line 0 even when it is a SER", "SFF", 2, true, true, 0},
        {"empty list", "", 0, true, true, kKonecPrehravani},
        {"empty list, nothing selected", "", -1, false, false, kKonecPrehravani},
        {"one line, forward, no repeat", "F", 0, true, false, kKonecPrehravani},
        {"one line, backward, repeat", "F", 0, false, true, 0},
        {"nothing selected: the first file", "SFF", -1, true, false, 1},
        {"a selection past the end counts as the last line", "FF", 7, true, false, kKonecPrehravani},
    };
    for (const Pripad& p : pripady) {
        // Besides answering, the predicate fails the case if the step rule asks about an index
        // outside the list; `at` would also throw there.
        const auto jeSer = [&](std::int32_t i) {
            EXPECT_GE(i, 0) << p.popis;
            EXPECT_LT(i, std::int32_t(p.radky.size())) << p.popis;
            return p.radky.at(std::size_t(i)) == 'S';
        };
        EXPECT_EQ(DalsiRadekPrehravani(std::int32_t(p.radky.size()), p.vybrany, p.vpred, p.opakovat, jeSer),
                  p.ocekavany)
            << p.popis;
    }
}

} // namespace
} // namespace kveldor

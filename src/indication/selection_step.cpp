// SPDX-License-Identifier: GPL-3.0-or-later
#include "indication/selection_step.h"

#include <array>

#include "protocol/frame.h"

namespace pm48 {

namespace {
// Reads the selection code from the stored frame, finds its row in kRows and applies that row to
// the form. The three lists after the table are walked in full for a known code, so a timer or
// underline set for an earlier code is cleared without having to be remembered. A code without a
// row changes nothing.
struct Row {
    int code;
    int timer;                                // 0: none
    Label Form1::*underline;                  // nullptr: none
    std::array<Label Form1::*, 5> leftAlone;  // unused places are nullptr
};

using F = Form1;
const Row kRows[] = {
    {0, 0, nullptr, {}},
    {1, 7, nullptr, {&F::Label14, &F::Label15, &F::Label16}},
    {2, 8, nullptr, {&F::Label18}},
    {3, 9, nullptr, {&F::Label19}},
    {4, 23, nullptr, {&F::Label21}},
    {5, 10, nullptr, {&F::Label22}},
    {6, 11, nullptr, {&F::Label32, &F::Label23, &F::Label29, &F::Label30, &F::Label31}},
    {7, 13, &F::Label31, {&F::Label14, &F::Label15, &F::Label16}},
    {8, 13, &F::Label29, {&F::Label14, &F::Label15, &F::Label16}},
    {9, 13, &F::Label23, {&F::Label14, &F::Label15, &F::Label16}},
    {10, 12, nullptr, {&F::Label24, &F::Label33, &F::Label34, &F::Label35, &F::Label36}},
    {14, 14, &F::Label36, {&F::Label21, &F::Label22}},
    {18, 14, &F::Label34, {&F::Label21, &F::Label22}},
    {22, 14, &F::Label33, {&F::Label21, &F::Label22}},
};

// No row names timers 15 to 18, so a known code always turns them off.
const std::array<int, 13> kTimers = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23};
const std::array<Label Form1::*, 15> kUnderlined = {&F::Label14, &F::Label15, &F::Label16, &F::Label18, &F::Label19,
                                                    &F::Label21, &F::Label22, &F::Label23, &F::Label29, &F::Label31,
                                                    &F::Label24, &F::Label33, &F::Label34, &F::Label35, &F::Label36};
const std::array<Label Form1::*, 17> kIndicated = {
    &F::Label14, &F::Label15, &F::Label16, &F::Label18, &F::Label19, &F::Label21, &F::Label22, &F::Label32, &F::Label23,
    &F::Label29, &F::Label30, &F::Label31, &F::Label24, &F::Label33, &F::Label34, &F::Label35, &F::Label36};
}  // namespace

void selectionStep(Form1& form) {
    const std::int32_t code = protocol::read(form.state.frameHex.body(), protocol::field::select);
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (r.code == code) row = &r;
    if (!row) return;
    // Code 1 flashes the fourth figure with Timer7; its point must not stay
    // blank from a Timer3 phase while the figure blinks.
    if (code == 1) form.state.pointGlyph = ".";
    // Code 0 has timer 0, which matches none of the list and so stops all thirteen; code 7 enables
    // 13 and disables the other twelve.
    for (int t : kTimers) form.timer(t)->setEnabled(t == row->timer);
    // A null underline equals no label and clears them all; code 8 underlines Label29 alone.
    for (auto l : kUnderlined) (form.*l).setUnderline(l == row->underline);
    for (auto l : kIndicated) {
        bool alone = false;
        // Unused places are null and match no label. A label that does match keeps the visibility
        // it has now.
        for (auto a : row->leftAlone) alone = alone || (a && a == l);
        if (!alone) (form.*l).show();
    }
}

}  // namespace pm48

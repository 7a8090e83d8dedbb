// A dialog of N controls (rows of a label, an edit, a check box and a combo box, in bordered
// groups of ten rows, under a row of buttons): laid out alone (the baseline), and laid out, built
// into a window, shown until the scripted user closes it, its values saved and the window freed.
// Both grow with N; the complexity fit reports whether the growth from 50 to 500 controls is linear.
// And a label's text of one word of N characters measured in a box 380 pixels wide, as the layout
// measures it: 1.6 million characters against 160,000 (wrapping is linear: about 10 times), and
// against copying the same text.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPairs.h"

#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_LayoutObject_Win.h"
#include "forms/ScriptedUser.h"
#include "win/Desktop.h"

namespace {

void buildLayout(DWLayout& layout, int controls) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator group;
    int id = 10;
    for (int made = 0; made < controls; made += 4) {
        if (made % 40 == 0) {
            group = layout.addVBox(root, id++);
            group->addFeature(BoxBorder);
            group->mutableText() = L"Group " + std::to_wstring(made / 40 + 1);
        }
        DWLayoutIterator row = layout.addHBox(group, id++);
        layout.addLabel(row, id++, L"Field " + std::to_wstring(made / 4) + L":");
        layout.addEdit(row, id++)->mutableText() = L"value";
        layout.addCheckBox(row, id++, L"On");
        layout.addComboBox(row, id++)->mutableItems() = {L"one", L"two", L"three"};
    }
    DWLayoutIterator buttons = layout.addHBox(root, id++);
    layout.addFill(buttons, id++);
    layout.addButton(buttons, 2, L"OK")->_setFeatures(ButtonDefault | ButtonCloses);
    layout.addButton(buttons, 3, L"Cancel")->_setFeatures(ButtonCancel | ButtonCloses);
    layout.setResizableRight(true);
}

void BM_LayoutOnly(benchmark::State& state) {
    const int controls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DWLayout layout;
        buildLayout(layout, controls);
        layout.layoutWindow();
        benchmark::DoNotOptimize(layout.width());
    }
    state.SetComplexityN(state.range(0));
}

void BM_BuildShowAndClose(benchmark::State& state) {
    win::resetDesktop();
    const int controls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DWLayout layout;
        buildLayout(layout, controls);
        DynamicWindow window;
        window.setType(DWModalDialog);
        window.buildWindow(&layout);
        forms::queueUserAction(forms::dialogAction(forms::UserActionKind::DialogClick, L"2"));
        window.dwShow();
        benchmark::DoNotOptimize(layout.width());
    }
    state.SetComplexityN(state.range(0));
    win::resetDesktop();
}

// A label's text of one long word measured as the layout measures it, in a box 380 pixels wide
// (a label of maximum width 400); the page faults taken are shown beside the time.
void BM_MeasureLongWordLabel(benchmark::State& state) {
    const ucstring word(static_cast<std::size_t>(state.range(0)), L'w');
    double width = 0, height = 0, faults = 0;
    for (auto _ : state) {
        const double before = benchpairs::minorFaults();
        DWMeasureDialogText(word, 380, width, height);
        faults += benchpairs::minorFaults() - before;
    }
    if (width != 378 || height < 100) state.SkipWithError("the word was not wrapped");
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

// The baseline: copying the label's text.
void BM_CopyLongWord(benchmark::State& state) {
    const ucstring word(static_cast<std::size_t>(state.range(0)), L'w');
    for (auto _ : state) {
        ucstring copy = word;
        benchmark::DoNotOptimize(copy.data());
    }
}

}  // namespace

BENCHMARK(BM_MeasureLongWordLabel)->Arg(160000)->Arg(1600000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLongWord)->Arg(1600000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOnly)->RangeMultiplier(10)->Range(50, 500)->DenseRange(100, 400, 100)->Complexity(benchmark::oN);
BENCHMARK(BM_BuildShowAndClose)->RangeMultiplier(10)->Range(50, 500)->DenseRange(100, 400, 100)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return benchpairs::run(
        argc, argv,
        {{"500 controls built, shown and closed / laid out alone", "BM_BuildShowAndClose/500", "BM_LayoutOnly/500", 0},
         {"500 / 50 controls built, shown and closed (linear: ~10)", "BM_BuildShowAndClose/500",
          "BM_BuildShowAndClose/50", 12},
         {"label of a 1.6 M-character word / of a 160 k one (linear: ~10)", "BM_MeasureLongWordLabel/1600000",
          "BM_MeasureLongWordLabel/160000", 12},
         {"label of a 1.6 M-character word / copying the word", "BM_MeasureLongWordLabel/1600000",
          "BM_CopyLongWord/1600000", 0}});
}

// A dialog of N controls (rows of a label, an edit, a check box and a combo box, in bordered
// groups of ten rows, under a row of buttons): laid out alone (the baseline), and laid out, built
// into a window, shown until the scripted user closes it, its values saved and the window freed.
// Both grow with N; the complexity fit reports whether the growth from 50 to 500 controls is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/DW_DynamicWindow.h"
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

}  // namespace

BENCHMARK(BM_LayoutOnly)->RangeMultiplier(10)->Range(50, 500)->DenseRange(100, 400, 100)->Complexity(benchmark::oN);
BENCHMARK(BM_BuildShowAndClose)->RangeMultiplier(10)->Range(50, 500)->DenseRange(100, 400, 100)->Complexity(benchmark::oN);

BENCHMARK_MAIN();

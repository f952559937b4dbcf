// A picture's annotation with one field of many values shown in the annotation editor, as the
// note page shows it (built, laid out and painted): the goal is 100,000 values in under a second a
// load, and the same values per second (counter values_per_s) from 10,000 to 100,000 values.
#include "dovran/annotation/TextAnnotationWidget.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A free-text field of many values shows the one box its kind allows, with the first value.
void BM_AnnotationFieldOfManyValues(benchmark::State &state, int32_t checkType)
{
    Orlune::Fields field;
    field.Key = "Many";
    field.CheckType = checkType;
    for (int k = 0; k < state.range(0); ++k)
        field.Values.push_back("value " + std::to_string(k));
    if (checkType == Orlune::Fields::CheckSingle)
        field.IndexesOfChecked = {int32_t(state.range(0))};
    Orlune::AnnotationTemplateData data;
    data.Fields.push_back(field);
    Orlune::TextAnnotationWidget editor;
    editor.resize(435, 535);
    editor.show();
    for (auto _ : state) {
        editor.setTemplateData(data);
        editor.fromTemplateData();
        QCoreApplication::processEvents();
        editor.repaint();
    }
    state.counters["values_per_s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK_CAPTURE(BM_AnnotationFieldOfManyValues, single_choice, Orlune::Fields::CheckSingle)
    ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AnnotationFieldOfManyValues, free_text, Orlune::Fields::CheckCustom)
    ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// LIBS: sordane_platform
// Cost of one cooperative hand-over: a worker suspends, the GUI thread resumes
// it; and how late a worker's sleep ends (the pauses between server commands).
#include "platform/CoopThread.h"
#include "platform/TickClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

#include <algorithm>

#include <benchmark/benchmark.h>

static void BM_SuspendResumeRoundTrip(benchmark::State &state)
{
    platform::CoopThread t;
    const int rounds = 1000;
    for (auto _ : state) {
        int done = 0;
        t.setBody([&]() -> QCoro::Task<> {
            for (int i = 0; i < rounds; ++i) {
                co_await t.Suspend();
                ++done;
            }
        });
        t.Run();
        while (t.isRunning()) {
            if (t.state() == platform::CoopThread::State::Suspended)
                t.Resume();
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * rounds);
}
BENCHMARK(BM_SuspendResumeRoundTrip)->Unit(benchmark::kMillisecond);

// A worker sleeping 60 ms again and again: how long after the 60 ms it runs
// again (median and worst, in ms).
static void BM_SleepLateness(benchmark::State &state)
{
    platform::CoopThread t;
    const int rounds = 40;
    QList<double> late;
    for (auto _ : state) {
        QElapsedTimer clock;
        t.setBody([&]() -> QCoro::Task<> {
            for (int i = 0; i < rounds; ++i) {
                clock.start();
                co_await t.Sleep(60);
                late << double(clock.nsecsElapsed()) / 1e6 - 60.0;
            }
        });
        t.Run();
        while (t.isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::sort(late.begin(), late.end());
    state.counters["late_median_ms"] = late.isEmpty() ? 0 : late.at(late.size() / 2);
    state.counters["late_max_ms"] = late.isEmpty() ? 0 : late.constLast();
}
BENCHMARK(BM_SleepLateness)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_Ticks(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Ticks());
}
BENCHMARK(BM_Ticks);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// LIBS: sordane_platform
// Cost of one cooperative hand-over: a worker suspends, the GUI thread resumes it.
#include "platform/CoopThread.h"
#include "platform/TickClock.h"

#include <QCoreApplication>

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

// What a user waits for between OK in the sign-on dialog and a ready main window: the key derivation,
// the connection, the Users row, the options, the colours and the window geometry.
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/MainSettings.h"
#include "core/shell/NewUser.h"
#include "core/shell/SignOn.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tb;

namespace {

// Drops every message and answers every question with no, so no dialog can hold up a timed
// iteration.
struct SilentAsker final : Asker {
    void ok(const QString&) override {}
    bool yes(const QString&) override { return false; }
};

// Does nothing for every window call, so that tryConnect runs without any GUI.
struct NoWindows final : SignOnWindows {
    void showSignOnDialog() override {}
    void showNewUserModal() override {}
    void focusUserIdField() override {}
    void EnableMenus() override {}
    void DisableMenus() override {}
};

void BM_SignOnToReadyMainWindow(benchmark::State& st) {
    // The temporary folder and the user database made in it are deleted when the benchmark
    // function returns.
    QTemporaryDir dir;
    {
        // This setup block ends before the loop, so its state and options are gone before each
        // iteration builds fresh ones on the same folder.
        AppState state(dir.path());
        SilentAsker ask;
        SetOptions options(state);
        NewUser maker(state, ask, options);
        // Makes the user once, with the same id and password the loop signs on with. If that
        // fails, the benchmark is marked failed and never runs its loop.
        if (!maker.ok(QStringLiteral("bench"), QStringLiteral("secret"), QStringLiteral("secret")).ok) {
            st.SkipWithError("could not create the user");
            return;
        }
    }
    for (auto _ : st) {
        // A fresh state each time: nothing derived or opened before.
        AppState state(dir.path());
        SilentAsker ask;
        SetOptions options(state);
        MainSettings settings(state, ask, options);
        WinSizes sizes(state);
        NoWindows windows;
        SignOn signOn(state, ask);
        // Set here as the sign-on dialog would leave them, before tryConnect reads them.
        state.USER_ID = QStringLiteral("bench");
        state.PASSWORD = QStringLiteral("secret");
        settings.SetDefaultColors();
        // Success needs both a connection and the user's Users row. The steps below run either
        // way, so each iteration times the same work up to the ready window.
        const bool ok = signOn.tryConnect(windows) == SignOn::Attempt::Connected && signOn.hasUsersRow();
        settings.OpenControlDataBase();
        settings.OpenColorTable();
        sizes.OpenWinSizes();
        WindowGeometry g;
        sizes.restore(QStringLiteral("Main1"), g);
        if (!ok) st.SkipWithError("sign-on failed");
    }
}
// Ten iterations, measured in wall-clock milliseconds, because key derivation and file access are
// not CPU time alone.
BENCHMARK(BM_SignOnToReadyMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // The Qt application object lives for the whole run and is made before any benchmark creates
    // Qt objects.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Times "Apply patch" on a dense workload as the window runs it, through the status-bar
// progress panel on a real label, beside torvex2-cli apply on the same files.
//   torvex2-bench-window [RUNS]     RUNS per figure, 5 when not given; prints the medians.
// The workload: a 16,000,000-byte target and a patch of 8,000,000 one-byte records, one at
// every odd offset, so every other byte changes (no record can start at "EOF", an even offset).
#include "engine/ips/apply_ips.h"
#include "ui/qt/platform/status_panel_progress.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

extern char** environ;

namespace {

constexpr int kTargetSize = 16'000'000;

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray Target()
{
    QByteArray bytes(kTargetSize, '\0');
    std::minstd_rand random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

QByteArray DensePatch(const QByteArray& target)
{
    QByteArray patch("PATCH");
    patch.reserve(5 + (kTargetSize / 2) * 6 + 3);
    for (int at = 1; at < kTargetSize; at += 2) {
        const char record[] = {static_cast<char>(at >> 16), static_cast<char>(at >> 8), static_cast<char>(at), 0, 1,
                               static_cast<char>(~target[at])};
        patch.append(record, sizeof record);
    }
    return patch + "EOF";
}

// What the engine costs in this process with a panel that shows nothing: the window's floor.
class SilentPanel : public ProgressPanel {
public:
    void SetText(std::string_view) override {}
    void SetProgress(std::int64_t, std::int64_t) override {}
    void ProcessMessages() override {}
};

bool RunCli(const char* cli, const QString& target, const QString& patch)
{
    const QByteArray targetPath = target.toLocal8Bit();
    const QByteArray patchPath = patch.toLocal8Bit();
    char* arguments[] = {const_cast<char*>(cli), const_cast<char*>("apply"), const_cast<char*>(targetPath.data()),
                         const_cast<char*>(patchPath.data()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, cli, nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The median wall time of runs calls of apply, each on a fresh copy of the target.
double MedianMs(int runs, const QString& original, const QString& target, const std::function<bool()>& apply)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QFile::remove(target);
        if (!QFile::copy(original, target))
            return -1;
        const auto start = std::chrono::steady_clock::now();
        if (!apply())
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QTemporaryDir folder;
    const QString original = folder.filePath("original");
    const QString target = folder.filePath("target");
    const QString patch = folder.filePath("dense.ips");
    const QByteArray targetBytes = Target();
    if (!Write(original, targetBytes) || !Write(patch, DensePatch(targetBytes))) {
        std::fputs("cannot write the workload\n", stderr);
        return 1;
    }

    QLabel panel;
    panel.resize(150, 19);
    panel.show();
    const double window = MedianMs(runs, original, target, [&] {
        platform::StatusPanelProgress progress(&panel);
        return !ApplyIPS(fileio::PlatformFileSystem(), target.toStdString(), patch.toStdString(), false, progress,
                         Language::English);
    });
    const double silent = MedianMs(runs, original, target, [&] {
        SilentPanel progress;
        return !ApplyIPS(fileio::PlatformFileSystem(), target.toStdString(), patch.toStdString(), false, progress,
                         Language::English);
    });
    const double cli = MedianMs(runs, original, target, [&] { return RunCli(TORVEX2_CLI, target, patch); });
    if (window < 0 || silent < 0 || cli < 0) {
        std::fputs("a run failed\n", stderr);
        return 1;
    }
    std::printf("apply dense, median of %d runs\n", runs);
    std::printf("  window (status-bar panel): %8.1f ms\n", window);
    std::printf("  engine, silent panel:      %8.1f ms\n", silent);
    std::printf("  torvex2-cli apply:         %8.1f ms\n", cli);
    std::printf("  window / cli:              %8.2f\n", window / cli);
    return 0;
}

// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window offscreen: imports a link list through the import button and generates
// its list files through the generate button, timing each and reading the peak memory.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

#include "Unit1.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/PlainTextBox.h"

namespace {

long long peakRssBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QString input;
    QString out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option(argv[i]);
        if (option == "--input")
            input = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--out")
            out = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (input.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: pelloran-window-bench --input FILE --out DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const long long baseline = peakRssBytes();

    QStringList shown;
    setMessagePresenter(
        [&](MessageKind, const QString&, const QString& text) { shown.append(text); });
    const QString inputPath = QFileInfo(input).absoluteFilePath();
    TOpenDialog::setRunner([&](QWidget*, const QString&) { return std::optional(inputPath); });
    QDir().mkpath(out);
    const QString outPath = QFileInfo(out).absoluteFilePath();

    TForm1 form;
    form.show();
    const double importSeconds = secondsOf([&] { form.Button4->click(); });
    const long long importPeak = peakRssBytes();
    QDir::setCurrent(outPath);
    const double generateSeconds = secondsOf([&] { form.Button3->click(); });

    const auto files = QDir(outPath).entryList({"*.downlist"}, QDir::Files).size();
    std::printf("window_import_seconds=%.3f\n", importSeconds);
    std::printf("window_generate_seconds=%.3f\n", generateSeconds);
    std::printf("window_total_seconds=%.3f\n", importSeconds + generateSeconds);
    std::printf("window_lines=%zu\n", form.Memo1->lineCount());
    std::printf("window_files=%lld\n", static_cast<long long>(files));
    std::printf("window_baseline_rss_bytes=%lld\n", baseline);
    std::printf("window_import_peak_rss_bytes=%lld\n", importPeak);
    std::printf("window_peak_rss_bytes=%lld\n", peakRssBytes());
    std::printf("ListNumber=%s\nResumeIndex=%s\n", qPrintable(form.Edit1->text()),
                qPrintable(form.Edit2->text()));
    for (const QString& text : shown)
        std::printf("shown=%s\n", qPrintable(text));
    return shown == QStringList{QStringLiteral("生成完毕")} ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window: imports a link list through the import button and generates its list
// files through the generate button, timing each and reading the peak memory; then types at the
// end of lists of growing length, as a user adding links by hand would; last, pastes the list
// from the clipboard into a new window, generates it there, and pastes one link at a time at its
// end. With --command, it imports the list and runs one of Memo1's commands on it from the menu
// instead, timing it with the box's update and undo record, and the memory it takes beyond what
// the window held before.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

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

// 40 characters, typed one key at a time.
constexpr std::string_view typedLink = "http://example.com/typed/by-the-bench-01";

// A key goes to the window as the platform hands it over, and on to the focused box; what it
// causes, painting included, is done before the next key.
void pressKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(window, &event);
    }
    QApplication::processEvents();
}

void typeKeys(QWindow* window, std::string_view keys) {
    for (const char key : keys) {
        const QChar character = QLatin1Char(key);
        pressKey(window, character.toUpper().unicode(), Qt::NoModifier, QString(character));
    }
}

void pressCtrlEnd(QWindow* window) {
    pressKey(window, Qt::Key_End, Qt::ControlModifier, {});
}

// The first `lines` lines of `text`, with their line breaks.
std::string firstLines(std::string_view text, std::size_t lines) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < lines && end < text.size(); ++n) {
        const std::size_t lf = text.find('\n', end);
        end = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    return std::string(text.substr(0, end));
}

// The resident memory now, and the peak since it was last reset (Linux's VmRSS and VmHWM).
long long statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                       .trimmed()
                       .split(' ')[0]
                       .toLongLong() *
                   1024;
    return 0;
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

const std::map<QByteArray, textbox::MenuCommand> kCommands = {
    {"remove-duplicates", textbox::MenuCommand::RemoveDuplicateLines},
    {"remove-blanks", textbox::MenuCommand::RemoveBlankLines},
    {"extract-links", textbox::MenuCommand::ExtractLinks},
};

// Imports the list and runs the command from Memo1's menu, as a user cleaning it first.
int runCommand(const QString& inputPath, const QByteArray& name) {
    const auto command = kCommands.find(name);
    if (command == kCommands.end()) {
        std::fprintf(stderr, "no command %s\n", name.constData());
        return 2;
    }
    QStringList shown;
    setMessagePresenter(
        [&](MessageKind, const QString&, const QString& text) { shown.append(text); });
    TOpenDialog::setRunner([&](QWidget*, const QString&) { return std::optional(inputPath); });
    TForm1 form;
    form.show();
    QApplication::processEvents();
    form.Button4->click();
    QApplication::processEvents();
    const std::size_t textBytes = form.Memo1->utf8View().size();
    const long long before = statusBytes("VmRSS:");
    resetPeak();
    const double seconds = secondsOf([&] {
        form.Memo1->runMenuCommand(command->second);
        QApplication::processEvents();
    });
    const long long peak = statusBytes("VmHWM:");
    std::printf("window_command_seconds=%.3f\n", seconds);
    std::printf("window_command_text_bytes=%zu\n", textBytes);
    std::printf("window_command_result_bytes=%zu\n", form.Memo1->utf8View().size());
    std::printf("window_command_rss_before_bytes=%lld\n", before);
    std::printf("window_command_peak_rss_bytes=%lld\n", peak);
    std::printf("window_command_own_memory=%.2f\n",
                static_cast<double>(peak - before) / static_cast<double>(textBytes));
    for (const QString& text : shown)
        std::printf("shown=%s\n", qPrintable(text));
    // Ctrl+Z, as the user takes the command back.
    const double undoSeconds = secondsOf([&] {
        form.Memo1->undo();
        QApplication::processEvents();
    });
    std::printf("window_command_undo_seconds=%.3f\n", undoSeconds);
    std::printf("window_command_undo_bytes=%zu\n", form.Memo1->utf8View().size());
    // The command's notice and nothing else: the import of a readable list says nothing.
    return shown.size() == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QString input;
    QString out;
    QByteArray command;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option(argv[i]);
        if (option == "--input")
            input = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--out")
            out = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--command")
            command = argv[i + 1];
    }
    if (input.isEmpty() || (out.isEmpty() && command.isEmpty())) {
        std::fprintf(stderr, "usage: pelloran-window-bench --input FILE (--out DIR | --command "
                             "remove-duplicates|remove-blanks|extract-links)\n");
        return 2;
    }
    if (!command.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        TApplication application(argc, argv);
        return runCommand(QFileInfo(input).absoluteFilePath(), command);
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
    form.activateWindow();
    // Painting only happens once the window is on the screen.
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!form.windowHandle()->isExposed()) {
        if (std::chrono::steady_clock::now() > shownBy) {
            std::fprintf(stderr, "the window was never shown\n");
            return 1;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const double importSeconds = secondsOf([&] { form.Button4->click(); });
    const long long importPeak = peakRssBytes();
    QDir::setCurrent(outPath);
    const double generateSeconds = secondsOf([&] { form.Button3->click(); });
    const std::size_t importedLines = form.Memo1->lineCount();

    const auto files = QDir(outPath).entryList({"*.downlist"}, QDir::Files).size();
    std::printf("window_import_seconds=%.3f\n", importSeconds);
    std::printf("window_generate_seconds=%.3f\n", generateSeconds);
    std::printf("window_total_seconds=%.3f\n", importSeconds + generateSeconds);
    std::printf("window_lines=%zu\n", importedLines);
    std::printf("window_files=%lld\n", static_cast<long long>(files));
    std::printf("window_baseline_rss_bytes=%lld\n", baseline);
    std::printf("window_import_peak_rss_bytes=%lld\n", importPeak);
    std::printf("window_peak_rss_bytes=%lld\n", peakRssBytes());
    std::printf("ListNumber=%s\nResumeIndex=%s\n", qPrintable(form.Edit1->text()),
                qPrintable(form.Edit2->text()));
    for (const QString& text : shown)
        std::printf("shown=%s\n", qPrintable(text));

    // Typing: first in the empty second box, untimed, so that the first timed key does not pay
    // for fonts and glyphs; then at the end of the whole list, and of its first 100,000 and 10
    // lines.
    QWindow* window = form.windowHandle();
    form.Memo2->setFocus();
    typeKeys(window, typedLink);
    form.Memo2->setUtf8Text({});
    const std::string whole(form.Memo1->utf8View());
    std::vector<std::size_t> sizes{importedLines, 100000, 10};
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(),
                               [&](std::size_t lines) { return lines > importedLines; }),
                sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    form.Memo1->setFocus();
    for (const std::size_t lines : sizes) {
        if (lines != importedLines)
            form.Memo1->setUtf8Text(firstLines(whole, lines));
        pressCtrlEnd(window);
        const double seconds = secondsOf([&] { typeKeys(window, typedLink); });
        const std::string_view text = form.Memo1->utf8View();
        if (!text.ends_with(typedLink)) {
            std::fprintf(stderr, "typing at %zu lines did not reach the end of the list\n", lines);
            return 1;
        }
        std::printf("window_typing_%zu_keys_seconds_at_%zu_lines=%.4f\n", typedLink.size(), lines,
                    seconds);
        std::printf("window_typing_seconds_per_key_at_%zu_lines=%.5f\n", lines,
                    seconds / static_cast<double>(typedLink.size()));
    }

    // The whole list pasted into a new window's empty box, painted, then generated into the
    // emptied folder: what a user who copies the list from an editor waits for.
    QApplication::clipboard()->setText(QString::fromUtf8(whole.data(), qsizetype(whole.size())));
    QDir outDir(outPath);
    for (const QString& file : outDir.entryList({"*.downlist"}, QDir::Files))
        outDir.remove(file);
    TForm1 pasted;
    pasted.show();
    QApplication::processEvents();
    pasted.Memo1->setFocus();
    const double pasteSeconds = secondsOf([&] {
        pasted.Memo1->paste();
        QApplication::processEvents();
    });
    const std::size_t pastedLines = pasted.Memo1->lineCount();
    const double pastedGenerateSeconds = secondsOf([&] { pasted.Button3->click(); });
    std::printf("window_paste_seconds=%.3f\n", pasteSeconds);
    std::printf("window_paste_lines=%zu\n", pastedLines);
    std::printf("window_generate_after_paste_seconds=%.3f\n", pastedGenerateSeconds);
    std::printf("window_paste_files=%lld\n",
                static_cast<long long>(outDir.entryList({"*.downlist"}, QDir::Files).size()));
    std::printf("window_peak_rss_after_paste_bytes=%lld\n", peakRssBytes());

    // One link at a time at the end of the pasted list, as a user adding links one by one.
    QApplication::clipboard()->setText(QStringLiteral("http://example.com/one-more-link\r\n"));
    pasted.Memo1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    constexpr int linePastes = 20;
    const double linePasteSeconds = secondsOf([&] {
        for (int paste = 0; paste < linePastes; ++paste) {
            pasted.Memo1->paste();
            QApplication::processEvents();
        }
    });
    std::printf("window_one_line_paste_seconds=%.5f\n", linePasteSeconds / linePastes);
    return shown == QStringList{QStringLiteral("生成完毕"), QStringLiteral("生成完毕")} ? 0 : 1;
}

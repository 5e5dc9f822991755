#include "pages/QtPrintSurface.h"

#include <QPrinter>
#include <cups/cups.h>
#include <dlfcn.h>
#include <optional>
#include <stdexcept>

namespace sorivan::pages {

namespace {

// Why CUPS refused the job Qt just handed it, if it did. Qt's print plugin
// brings libcups in; the program does not link it, so the library is looked
// up only where it is already loaded, and without it there is no answer.
std::optional<QString> cupsRefusal() {
    void* const cups = dlopen("libcups.so.2", RTLD_NOLOAD | RTLD_LAZY);
    if (!cups) {
        return std::nullopt;
    }
    const auto lastError = reinterpret_cast<decltype(&cupsLastError)>(dlsym(cups, "cupsLastError"));
    const auto lastErrorString =
        reinterpret_cast<decltype(&cupsLastErrorString)>(dlsym(cups, "cupsLastErrorString"));
    std::optional<QString> refusal;
    if (lastError && lastErrorString && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        refusal = QString::fromUtf8(lastErrorString());
    }
    dlclose(cups); // drops only the reference NOLOAD took
    return refusal;
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

QtPrintSurface::QtPrintSurface(QPrinter& printer, const QFont& font)
    : PainterSurface(printer, font), printer_(printer) {}

QtPrintSurface::~QtPrintSurface() {
    abortDocument();
}

void QtPrintSurface::beginDocument(const std::string& name) {
    printer_.setDocName(QString::fromStdString(name));
    if (printer_.outputFormat() == QPrinter::NativeFormat && printer_.outputFileName().isEmpty() &&
        printer_.printerName().isEmpty()) {
        // Qt would drop such a job without a word.
        fail(QStringLiteral("印刷先のプリンタがありません"));
    }
    if (!beginPainting()) {
        fail(QStringLiteral("%1 で印刷を開始できません").arg(printerLabel()));
    }
}

void QtPrintSurface::endDocument() {
    const bool spooled =
        printer_.outputFormat() == QPrinter::NativeFormat && printer_.outputFileName().isEmpty();
    if (!painter().end() || printer_.printerState() == QPrinter::Error) {
        fail(QStringLiteral("%1 で印刷を終了できません").arg(printerLabel()));
    }
    // Qt hands a spooled job to CUPS last thing in end() and ignores the
    // answer; a refused job would otherwise vanish as if printed. CUPS keeps
    // only the last call's answer per thread, so this reads the job's own:
    // its submission (cupsPrintFile, which sets the answer on success too) is
    // Qt's last CUPS call in end(), followed only by removing its spool file,
    // and printerState() above asks the engine, not CUPS. One thread does
    // all the printing, so no other call can come between.
    if (spooled) {
        if (const std::optional<QString> refusal = cupsRefusal()) {
            fail(*refusal);
        }
    }
}

void QtPrintSurface::abortDocument() noexcept {
    if (!painter().isActive()) {
        return;
    }
    try {
        // Qt's spooling engines cannot cancel; the job is then ended with
        // what it has, which leaves the printer free for the next one.
        printer_.abort();
        painter().end();
    } catch (...) {
    }
}

void QtPrintSurface::newPage() {
    if (!printer_.newPage()) {
        fail(QStringLiteral("%1 で次のページを始められません").arg(printerLabel()));
    }
}

QString QtPrintSurface::printerLabel() const {
    if (!printer_.outputFileName().isEmpty()) {
        return printer_.outputFileName();
    }
    return printer_.printerName();
}

} // namespace sorivan::pages

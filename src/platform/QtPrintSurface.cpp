#include "platform/QtPrintSurface.h"

#include <QPrinter>
#include <cups/cups.h>
#include <stdexcept>

namespace sorivan::platform {

namespace {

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
    // answer; a refused job would otherwise vanish as if printed.
    if (spooled && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        fail(QString::fromUtf8(cupsLastErrorString()));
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

} // namespace sorivan::platform

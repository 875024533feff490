// The text of a PDF as poppler's pdftotext reads it (laid out), for tests that check what a report printed.
#pragma once

#include <QProcess>
#include <QString>

namespace tbtest {

inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tbtest

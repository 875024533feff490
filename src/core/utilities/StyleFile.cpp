/*
 * Lists the style names, finds a style's file in the style folder whatever its letter case, reads
 * the file and parses the colour comment. readStyle returns the text together with whatever
 * styleColoursOf parsed, and applyTo copies parsed colours into the state's eight colour fields.
 */
#include "core/utilities/StyleFile.h"

#include "core/shell/AppState.h"

#include <QFile>
#include <QRegularExpression>

namespace tb {

const QStringList& styleNames() {
    // Built once on the first call; the order is the order the list displays.
    static const QStringList names{
        QStringLiteral("Air"),           QStringLiteral("Amakrits"),       QStringLiteral("AquaGraphite"),
        QStringLiteral("Blend"),         QStringLiteral("Dark"),           QStringLiteral("BlackMedium"),
        QStringLiteral("BlueMedium"),    QStringLiteral("GreenMedium"),    QStringLiteral("GoldenGraphite"),
        QStringLiteral("Copper"),        QStringLiteral("MaterialOxfordBlue"), QStringLiteral("Light"),
        QStringLiteral("BeigeGreen"),    QStringLiteral("MaterialOxfordBlueSE"), QStringLiteral("Win10ModernGreen"),
        QStringLiteral("RubyGraphite"),  QStringLiteral("GrayGraphite"),   QStringLiteral("CoralCrystal"),
        QStringLiteral("CoralDark"),     QStringLiteral("EmeraldCrystal"), QStringLiteral("EmeraldDark"),
        QStringLiteral("Diamond"),       QStringLiteral("Jet"),            QStringLiteral("Radiant"),
        QStringLiteral("Sterling"),      QStringLiteral("Vapor"),          QStringLiteral("Transparent"),
        QStringLiteral("Blue"),          QStringLiteral("Gray"),           QStringLiteral("Green"),
        QStringLiteral("Purple"),        QStringLiteral("Modern"),         QStringLiteral("Calypso"),
        QStringLiteral("PuertoRico"),    QStringLiteral("Stellar"),        QStringLiteral("WedgewoodLight")};
    return names;
}

void StyleColours::applyTo(AppState& state) const {
    state.TILEFRMCLR = colours[0];
    state.TILETOCLR = colours[1];
    state.TILEFONT_COLOR = colours[2];
    state.TILESELCLR = colours[3];
    state.GRIDFRMCLR = colours[4];
    state.GRIDTOCLR = colours[5];
    state.GRIDFONT_COLOR = colours[6];
    state.GRIDSELCLR = colours[7];
}

std::optional<StyleColours> styleColoursOf(const QString& styleText) {
    static const QStringList keys{QStringLiteral("tile-from"), QStringLiteral("tile-to"),   QStringLiteral("tile-font"),
                                  QStringLiteral("tile-selection"), QStringLiteral("grid-from"), QStringLiteral("grid-to"),
                                  QStringLiteral("grid-font"), QStringLiteral("grid-selection")};
    static const QRegularExpression line(QStringLiteral("/\\*\\s*Tallybrook colours:([^*]*)\\*/"));
    const QRegularExpressionMatch m = line.match(styleText);
    if (!m.hasMatch()) return std::nullopt;
    // Each entry must be, in full, a key of lowercase letters and hyphens followed by exactly six
    // hex digits, with spaces allowed around them.
    static const QRegularExpression entry(QStringLiteral("^\\s*([a-z-]+)\\s+#([0-9a-fA-F]{6})\\s*$"));
    StyleColours out;
    std::array<bool, 8> seen{};
    // Empty parts are skipped, so a ';' after the last entry is accepted.
    for (const QString& part : m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch e = entry.match(part);
        // A single malformed or unknown entry rejects the whole colour line.
        if (!e.hasMatch()) return std::nullopt;
        const qsizetype at = keys.indexOf(e.captured(1));
        if (at < 0) return std::nullopt;
        // The alpha is forced to opaque: "#1a2b3c" gives 0xFF1A2B3C.
        out.colours[size_t(at)] = 0xFF000000u | e.captured(2).toUInt(nullptr, 16);
        // A repeated key overwrites the earlier value without error.
        seen[size_t(at)] = true;
    }
    // All eight keys must appear; if any one is missing, there are no colours.
    for (bool s : seen)
        if (!s) return std::nullopt;
    return out;
}

QString styleFileOf(const AppState& state, const QString& name) {
    // Surrounding blanks are dropped. " Air " becomes "Air.Style", and "air.style" keeps its own
    // ending because the test ignores case.
    QString file = name.trimmed();
    if (file.isEmpty()) return {};
    if (!file.endsWith(QStringLiteral(".Style"), Qt::CaseInsensitive)) file += QStringLiteral(".Style");
    // Only a plain file name of the style folder: a name is never a path.
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file.startsWith(QLatin1Char('.'))) return {};
    QString folder = state.STYLE_PATH;
    // A trailing separator is dropped before the search.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) folder.chop(1);
    return findFileIgnoringCase(folder, file);
}

std::optional<StyleSheet> readStyle(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile f(path);
    // A style sheet is a few kilobytes; anything far larger is not one.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024) return std::nullopt;
    // The file is decoded as UTF-8.
    StyleSheet s{QString::fromUtf8(f.readAll()), std::nullopt};
    // A file holding only whitespace counts as empty.
    if (s.text.trimmed().isEmpty()) return std::nullopt;
    // A sheet without a valid colour line is still returned; only its colours are left empty.
    s.colours = styleColoursOf(s.text);
    return s;
}

}  // namespace tb

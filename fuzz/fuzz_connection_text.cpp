// The host's connection text (DBSyncXE): any bytes, read as the module reads
// them, against a plain reading of the rule: lines split at CR LF, LF or CR;
// a value is what follows the first '=' of the first line whose name matches.

#include "fuzz/fuzz_support.h"
#include "library/connection_params.h"

#include <QStringList>

using namespace rastro;

namespace {

QStringList plainLines(const QString &text)
{
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            lines.append(QString());
        } else {
            lines.last() += c;
        }
    }
    return lines;
}

QString plainParam(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // DBSyncXE receives a C string: it ends at the first NUL.
    const QByteArray bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0').first();
    const QString text = QString::fromLocal8Bit(bytes);
    const library::ConnectionParams p = library::parseConnectionParams(text);
    const QStringList lines = plainLines(text);

    const struct {
        const char *name;
        const QString &value;
    } fields[] = {{"SERVER NAME", p.serverName}, {"USER NAME", p.userName}, {"PASSWORD", p.password},
                  {"DEFAULT COMPANY", p.defaultCompany}};
    for (const auto &f : fields) {
        const QString name = QString::fromLatin1(f.name);
        const QString expected = plainParam(lines, name);
        fuzz::require(f.value == expected, f.name,
                      QStringLiteral("got \"%1\", expected \"%2\" from \"%3\"")
                          .arg(fuzz::shown(f.value), fuzz::shown(expected), fuzz::shown(text)));
        fuzz::require(!f.value.contains(u'\r') && !f.value.contains(u'\n'), "a value holds no line break",
                      fuzz::shown(f.value));
        fuzz::require(library::connectionParam(text, name.toLower()) == f.value, "names match in any case",
                      fuzz::shown(text));
    }
    return 0;
}

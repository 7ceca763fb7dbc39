/*
 * Parses INI text into an ordered list of sections, lets callers look up and change entries in
 * memory, and turns the list back into text. Parsing stores entries through the same setValue that
 * callers use, so one rule governs duplicates: the first spelling and position stay, the last
 * value wins. Comments, blank lines and lines without a key are not kept, so reading a file and
 * writing it back drops them.
 */
#include "platform/serial/ini_file.h"

#include "platform/serial/serial_port.h"

#include <QFile>
#include <QSaveFile>

namespace rastro::serial {

IniFile IniFile::read(const QString &path)
{
    IniFile ini;
    QFile f(path);
    if (!f.exists()) return ini;
    if (!f.open(QIODevice::ReadOnly))
        throw SerialError(QStringLiteral("Não foi possível ler %1: %2").arg(path, f.errorString()).toStdString());
    Section *current = nullptr;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        // Trimming also takes off the CR that splitting at LF leaves on CRLF files.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section name met again continues the earlier section, so its keys merge there.
            current = ini.find(name);
            if (!current) {
                ini.sections_.append(Section{name, {}});
                current = &ini.sections_.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Entries before the first header have no section to go to. Only the first '=' splits:
        // "a=b=c" has eq 1, giving key "a" and value "b=c", while "=x" has eq 0 and is skipped.
        if (!current || eq <= 0) continue;
        ini.setValue(current->name, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        current = ini.find(current->name);   // setValue may have moved the list
    }
    return ini;
}

void IniFile::write(const QString &path) const
{
    QByteArray out;
    for (const Section &s : sections_) {
        if (!out.isEmpty()) out += "\n";
        out += '[' + s.name.toUtf8() + "]\n";
        for (const auto &[k, v] : s.entries) out += k.toUtf8() + '=' + v.toUtf8() + '\n';
    }
    // The bytes go to a temporary file until commit, so a failed open or short write leaves the
    // old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw SerialError(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()).toStdString());
}

IniFile::Section *IniFile::find(const QString &section)
{
    for (Section &s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    for (const Section &s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// A key stored as "key=" yields an empty string; nullopt means the section or key is absent.
std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    if (const Section *s = find(section))
        for (const auto &[k, v] : s->entries)
            if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = find(section);
    if (!s) {
        sections_.append(Section{section, {}});
        s = &sections_.last();
    }
    for (auto &[k, v] : s->entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    s->entries.append({key, value});
}

void IniFile::remove(const QString &section, const QString &key)
{
    // A section emptied here stays in the list and is still written as a bare header.
    if (Section *s = find(section))
        s->entries.removeIf([&](const QPair<QString, QString> &e) { return e.first.compare(key, Qt::CaseInsensitive) == 0; });
}

} // namespace rastro::serial

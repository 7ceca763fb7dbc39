#pragma once
// A small INI file: sections of key=value lines, read whole and written whole.
// Sections and keys keep their order; names compare without regard to case.

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace rastro::serial {

class IniFile {
public:
    // A missing file reads as empty; an unreadable one throws SerialError.
    static IniFile read(const QString &path);
    // Replaces the file in one step. Throws SerialError.
    void write(const QString &path) const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void remove(const QString &section, const QString &key);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section *find(const QString &section);
    const Section *find(const QString &section) const;
    QList<Section> sections_;
};

} // namespace rastro::serial

/*
 * Locates and reads the module's INI file into a ModuleSettings value, and supplies the role
 * password on demand. load picks the path and loadFrom fills the object once; later edits to the
 * file have no effect on it. The password is the exception: it is not stored, and each
 * rolePassword call reads the environment or the password file again. Empty or unusable entries
 * keep the defaults set in the class, whereas an unreadable file or a bad password raises
 * SettingsError.
 */
#include "platform/host/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>
#include <sys/stat.h>

namespace rastro::host {

namespace {
QString folderOfThisBinary()
{
    Dl_info info{};
    // Looking up the address of a function in this code gives the binary that contains it, so a
    // shared library finds its own folder and not that of the program that loaded it.
    if (dladdr(reinterpret_cast<const void *>(&folderOfThisBinary), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QHash<QString, QString> readMap(QSettings &ini, const QString &group)
{
    QHash<QString, QString> map;
    ini.beginGroup(group);
    const QStringList keys = ini.childKeys();
    // Keys are stored in upper case because the device lookups search in upper case; of two keys
    // differing only in case, the one read last stays.
    for (const QString &key : keys) map.insert(key.toUpper(), ini.value(key).toString());
    // The group has to be closed, or the next one read from the same QSettings would be looked up
    // inside it.
    ini.endGroup();
    return map;
}

bool lettersAndDigits(const QString &s)
{
    // An empty text fails, so an empty password file is refused as well. The ranges are plain
    // ASCII, so accented letters fail too.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}
} // namespace

QString ModuleSettings::defaultPath()
{
    const QString fromEnv = qEnvironmentVariable("RASTRO_SETTINGS");
    if (!fromEnv.isEmpty()) return fromEnv;
    return folderOfThisBinary() + QStringLiteral("/rastro.ini");
}

ModuleSettings ModuleSettings::load()
{
    return loadFrom(defaultPath());
}

ModuleSettings ModuleSettings::loadFrom(const QString &path)
{
    ModuleSettings s;
    s.path_ = path;
    // The path is already recorded, so path() shows where the file was expected even when there is
    // none.
    if (!QFileInfo::exists(path)) return s;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw SettingsError(QStringLiteral("Arquivo de configuração ilegível: %1").arg(path).toStdString());
    const QString driver = ini.value(QStringLiteral("database/driver")).toString().trimmed();
    if (!driver.isEmpty()) s.databaseDriver_ = driver;
    s.rolePasswordFile_ = ini.value(QStringLiteral("database/role_password_file")).toString().trimmed();
    s.soundFile_ = ini.value(QStringLiteral("sound/notice")).toString().trimmed();
    s.ecotraceCaFile_ = ini.value(QStringLiteral("ecotrace/ca_file")).toString().trimmed();
    s.serialPorts_ = readMap(ini, QStringLiteral("serial_ports"));
    s.printerPorts_ = readMap(ini, QStringLiteral("printer_ports"));
    const QString labelPort = ini.value(QStringLiteral("station/label_port")).toString().trimmed();
    if (!labelPort.isEmpty()) s.stationLabelPort_ = labelPort;
    s.stationMessageLog_ = ini.value(QStringLiteral("station/message_log")).toString().trimmed();
    const auto positiveMs = [&ini](const char *key, std::chrono::milliseconds &out) {
        bool ok = false;
        // "5s", "0" and "-1" all leave the default in out, since the whole text must be a number
        // above zero.
        const qint64 ms = ini.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
        if (ok && ms > 0) out = std::chrono::milliseconds(ms);
    };
    positiveMs("printer/write_timeout_ms", s.printerWriteTimeout_);
    positiveMs("printer/label_deadline_ms", s.printerLabelDeadline_);
    return s;
}

QString ModuleSettings::serialDevice(const QString &portName) const
{
    // The name is trimmed and upper-cased only for the search; an unmapped name is returned
    // exactly as given.
    return serialPorts_.value(portName.trimmed().toUpper(), portName);
}

QString ModuleSettings::printerDevice(const QString &portName) const
{
    return printerPorts_.value(portName.trimmed().toUpper(), portName);
}

QString ModuleSettings::rolePassword() const
{
    QString password = qEnvironmentVariable("RASTRO_ROLE_PASSWORD");
    if (password.isEmpty()) {
        if (rolePasswordFile_.isEmpty())
            throw SettingsError("Senha do papel KORVA_USER não configurada (RASTRO_ROLE_PASSWORD ou "
                                "database/role_password_file)");
        // stat needs the path in the file system's encoding, not as a QString.
        const QByteArray file = QFile::encodeName(rolePasswordFile_);
        struct stat st {};
        if (::stat(file.constData(), &st) != 0)
            throw SettingsError(QStringLiteral("Arquivo da senha do papel não encontrado: %1")
                                    .arg(rolePasswordFile_).toStdString());
        // Any permission bit for group or others is refused: mode 640 leaves 040 after the mask
        // and throws, while 600 and 400 leave zero. This is checked before the file is opened.
        if (st.st_mode & (S_IRWXG | S_IRWXO))
            throw SettingsError(QStringLiteral("Arquivo da senha do papel acessível a outros usuários "
                                               "(permissões devem ser 600): %1")
                                    .arg(rolePasswordFile_).toStdString());
        QFile f(rolePasswordFile_);
        if (!f.open(QIODevice::ReadOnly))
            throw SettingsError(QStringLiteral("Arquivo da senha do papel ilegível: %1")
                                    .arg(rolePasswordFile_).toStdString());
        // Trimming lets the file end in a newline, which the check for letters and digits would
        // otherwise refuse.
        password = QString::fromUtf8(f.readAll()).trimmed();
    }
    // It is appended to a statement: only letters and digits may pass.
    if (!lettersAndDigits(password))
        throw SettingsError("Senha do papel KORVA_USER inválida: só letras e dígitos são aceitos");
    return password;
}

} // namespace rastro::host

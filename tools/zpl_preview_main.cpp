// zpl-preview LABELS.zpl OUTDIR [--dpi N] [--graphics FILE]
// Draws each label (^XA ... ^XZ) of LABELS.zpl to OUTDIR/NN.png (01, 02, ...)
// in printer dots at N dpi (203, 300 or 600; 203 if not given). FILE holds
// graphics (~DG) the printer already stores. What is not drawn is listed on
// stderr with its label and byte; the exit status is non-zero only when the
// file cannot be read, holds no label or a picture cannot be written.

#include "tools/zpl_preview.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zpl-preview LABELS.zpl OUTDIR [--dpi 203|300|600] [--graphics FILE]\n");
    return 2;
}

bool readFile(const QString &path, QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zpl-preview: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    data = file.readAll();
    if (data.trimmed().isEmpty()) {
        std::fprintf(stderr, "zpl-preview: %s is empty\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures only: no display needed (the demo runs it on a bare machine).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    int dpi = 203;
    QString graphicsPath;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dpi") && i + 1 < args.size()) {
            dpi = args[++i].toInt();
            if (dpi != 203 && dpi != 300 && dpi != 600) {
                std::fprintf(stderr, "zpl-preview: --dpi takes 203, 300 or 600\n");
                return 2;
            }
        } else if (args[i] == QLatin1String("--graphics") && i + 1 < args.size()) {
            graphicsPath = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            paths << args[i];
        }
    }
    if (paths.size() != 2)
        return usage();

    QByteArray zpl, graphics;
    if (!readFile(paths[0], zpl) || (!graphicsPath.isEmpty() && !readFile(graphicsPath, graphics)))
        return 1;
    const rastro::tools::ZplPreview preview = rastro::tools::renderZpl(zpl, dpi, graphics);
    for (const QString &message : preview.messages)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (preview.labels.isEmpty()) {
        std::fprintf(stderr, "zpl-preview: no label (^XA ... ^XZ) in %s\n", qPrintable(paths[0]));
        return 1;
    }
    const QDir out(paths[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zpl-preview: cannot make %s\n", qPrintable(paths[1]));
        return 1;
    }
    for (qsizetype i = 0; i < preview.labels.size(); ++i) {
        const QString name = out.filePath(QStringLiteral("%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        if (!preview.labels[i].save(name, "PNG")) {
            std::fprintf(stderr, "zpl-preview: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    std::printf("%lld labels drawn to %s\n", static_cast<long long>(preview.labels.size()), qPrintable(paths[1]));
    return 0;
}

#pragma once
// Draws the labels of a ZPL stream as the printer would put them on paper,
// one 1-bit picture per ^XA ... ^XZ, in printer dots: the part of the
// language the plant's layouts use (text fields in the scalable font, field
// blocks, reverse fields, boxes, Code 128 / Code 39 / EAN-13 barcodes, text
// and barcodes turned by their orientation, and graphics downloaded with
// ~DG or given inline with ^GF in ASCII hex). Anything else is not drawn,
// and each such command comes back as a message naming the label and the
// byte where it starts (from 0), so a preview never hides what it left out.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace rastro::tools {

struct ZplPreview {
    QList<QImage> labels;   // Format_Mono, black on white, in dots
    QStringList messages;   // "label 3, byte 120: ^XYZ not drawn", in order
};

// Labels of `zpl` at `dpi` (203, 300 or 600). The dpi sets the page size of
// a label without ^PW/^LL (4 x 6 inches, said in a message) and the PNG's
// resolution; positions and sizes in the stream are dots already.
// `graphics` is ZPL read before the stream (a printer's stored ~DG images).
// Needs a QGuiApplication (fonts).
ZplPreview renderZpl(const QByteArray &zpl, int dpi = 203, const QByteArray &graphics = {});

} // namespace rastro::tools

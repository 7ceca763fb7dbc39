/*
 * Decodes the exception's text as UTF-8 and returns once the operator closes the box.
 */
#include "forms/MostraErro.h"

#include <QMessageBox>
#include <QString>

namespace rastro::forms {

void MostraErro(QWidget *parent, const std::exception &e)
{
    QMessageBox::critical(parent, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
}

} // namespace rastro::forms

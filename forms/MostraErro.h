#pragma once
// The one way a failure reaches the operator from a dialog: a critical box
// titled "Erro" with the failure's own text.

#include <exception>

class QWidget;

namespace rastro::forms {

void MostraErro(QWidget *parent, const std::exception &e);

} // namespace rastro::forms

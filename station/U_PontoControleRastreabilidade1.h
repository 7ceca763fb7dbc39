#pragma once
// The station screen of the first traceability control point.

#include "forms/C_Single_Form.h"

namespace rastro::station {

class TF_PontoControleRastreabilidade1 : public forms::TCF_Single_Form7 {
    Q_OBJECT

public:
    explicit TF_PontoControleRastreabilidade1(QWidget *parent = nullptr);
};

} // namespace rastro::station

#pragma once
// The station screen of the first traceability control point.

#include <QDialog>

namespace rastro::station {

class TF_PontoControleRastreabilidade1 : public QDialog {
    Q_OBJECT

public:
    explicit TF_PontoControleRastreabilidade1(QWidget *parent = nullptr);
};

} // namespace rastro::station

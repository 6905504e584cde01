#pragma once
// The entity search: every accounting entity by name, to choose one for the
// generation screen and the registries.

#include "app/dialogos.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace sicom {

class TDM;
class TabelaConsulta;

class TFrmLocalizaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocalizaEmpresa(TDM& dm, QWidget* parent = nullptr);

    // Lists the entities and positions on `atual` (an entity number), else on
    // the entity of the client record, else on the first. False, after the
    // error box, when the query fails.
    bool carrega(const QString& atual = {});

    // The entity of the current row; nothing when the list is empty.
    std::optional<EntidadeEscolhida> escolhida() const;

    QTableView* grade() const { return GridEmpresas; }

public slots:
    void BtnConfirmaClick();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    // Moves to the first row, in the order shown, whose name begins with the character.
    void vaiParaInicial(QChar c);
    void posiciona(int linhaOrigem);

    TDM& dm_;
    TabelaConsulta* tabela_ = nullptr;
    QSortFilterProxyModel* ordem_ = nullptr;
    QLabel* LbTitulo = nullptr;
    QTableView* GridEmpresas = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnCancela = nullptr;
};

} // namespace sicom

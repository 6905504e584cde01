#pragma once
// The registries kept in a grid (TelaGrade): the court's code of each bank
// account, the inclusion and change dates of each supplier and the
// descriptions of the catalogue items.

class QWidget;

namespace sicom {

class TDM;

// " Relacionamento das Contas Bancárias": "Cod. TCE" of DESCON.
QWidget* criaTelaContaBancaria(TDM& dm, QWidget* pai = nullptr);
// " Informações dos Fornecedores  (Ordenação por Nome)": DT_INSERIR and DT_ALTERAR of DESFOR.
QWidget* criaTelaFornecedores(TDM& dm, QWidget* pai = nullptr);
// " Informações dos Itens": DISC1 of CADEST.
QWidget* criaTelaItens(TDM& dm, QWidget* pai = nullptr);

} // namespace sicom

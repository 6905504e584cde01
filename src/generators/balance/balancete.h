#pragma once
// Generators of the trial balance ("BALANCETE CONTÁBIL") and the snapshot of
// its balances, whose closings of one month are the openings of the next.

#include "data/fb.h"
#include "format/decimal.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace sicom {

class MotorGeracao;

void Balancete_IDE(MotorGeracao& e);
void Balancete_CONTABIL(MotorGeracao& e);
void Balancete_CONSID(MotorGeracao& e);

// The balance lines of one entity, year and month (SICOM_MG_SALDOS), held
// in memory by key until they are stored. The previous month's closings are
// read once, when the object is made.
class SaldosMes {
public:
    struct Linha {
        QString tipo;                        // CONTACORRENTE: "00" or "11" to "22"
        QString conta;                       // CONTACONTABIL
        QString detalhe;                     // DETALHE
        std::optional<Decimal> saldoInicial; // absent: no opening (a January breakdown)
        Decimal debito, credito;
        Decimal saldoFinal() const { return saldoInicial.value_or(Decimal()) + debito - credito; }
    };

    // `leitura` reads the previous month; month 1 has none.
    SaldosMes(db::Connection& leitura, int empresa, int exercicio, int mes);

    int mes() const { return mes_; }
    // The closing stored for the line in the previous month, or `saldoInicial`.
    Decimal SALDO_ANTERIOR_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const Decimal& saldoInicial) const;
    // Adds a line or accumulates it in the line of the same key; an absent
    // opening leaves the stored one unchanged.
    void Gravar_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const QString& conta,
                                const std::optional<Decimal>& saldoInicial, const Decimal& debito, const Decimal& credito);
    // One movement line of a breakdown: an opening entry of the year (IE 0 or
    // 1 of the month's movement) sets the opening; any other line moves the
    // balance, opening with the previous month's closing (none in January).
    void GERAR_SICOM_MG_SALDOS(const QString& tipo, const QString& conta, const QString& detalhe, const QString& ie,
                               const QString& tipoLcto, const Decimal& saldoInicial, const Decimal& debito, const Decimal& credito);
    // Replaces the month's stored lines with these, in one transaction: a
    // failure leaves the month as it was.
    void grava(db::Connection& conexao) const;

    const std::vector<Linha>& linhas() const { return linhas_; }

private:
    int empresa_, exercicio_, mes_;
    QHash<QString, Decimal> anteriores_;   // tipo + detalhe -> closing of the previous month
    QHash<QString, qsizetype> indice_;     // tipo + conta + detalhe -> line
    std::vector<Linha> linhas_;
};

} // namespace sicom

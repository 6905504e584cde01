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

// Months 02 to 13 open with the balances stored for the month before: the
// refusal's text when the entity has no stored line of that month.
std::optional<QString> Balancete_verificaMes(db::Connection& conexao, int entidade, int exercicio, int mes);

// The balance lines of one entity, year and month (SICOM_MG_SALDOS), held
// in memory by key until they are stored. Every breakdown of the month
// before (none for January) is carried, opening with its closing and without
// movement: a balance that does not move this month is still reported. The
// accounts' own lines come from the month's totals, opening with the
// closing stored for the month before.
class SaldosMes {
public:
    struct Linha {
        QString tipo;                        // CONTACORRENTE: "00" or "11" to "22"
        QString conta;                       // CONTACONTABIL
        QString detalhe;                     // DETALHE
        std::optional<Decimal> saldoInicial; // absent: no opening (a January breakdown without one)
        Decimal debito, credito;
        Decimal saldoFinal() const { return saldoInicial.value_or(Decimal()) + debito - credito; }
    };

    // `leitura` reads the month before; month 1 has none.
    SaldosMes(db::Connection& leitura, int empresa, int exercicio, int mes);

    int mes() const { return mes_; }
    // The closing stored for an account's line in the month before, or `saldoInicial`.
    Decimal SALDO_ANTERIOR_SICOM_MG_SALDOS(const QString& detalhe, const Decimal& saldoInicial) const;
    // Adds the movement to the line of the key; a new line opens with
    // `saldoInicial`, a line carried from the month before keeps its opening.
    void Gravar_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const QString& conta,
                                const std::optional<Decimal>& saldoInicial, const Decimal& debito, const Decimal& credito);
    // One journal group of a breakdown: an opening entry of the year (IE 0 or
    // 1) adds its debit minus its credit to the line's opening; any other
    // line moves it.
    void GERAR_SICOM_MG_SALDOS(const QString& tipo, const QString& conta, const QString& detalhe, int ie, const Decimal& debito,
                               const Decimal& credito);
    // Replaces the month's stored lines with these, in one transaction: a
    // failure leaves the month as it was.
    void grava(db::Connection& conexao) const;

    const std::vector<Linha>& linhas() const { return linhas_; }

private:
    Linha& linha(const QString& tipo, const QString& conta, const QString& detalhe, const std::optional<Decimal>& saldoInicial);

    int empresa_, exercicio_, mes_;
    QHash<QString, Decimal> anteriores_;   // DETALHE of an account's line -> closing of the month before
    QHash<QString, qsizetype> indice_;     // tipo + conta + detalhe -> line
    std::vector<Linha> linhas_;
};

} // namespace sicom

#pragma once
// Expense authorisers by period (table ORDENPER): who authorised a
// commitment, a liquidation or a payment on a given date.
//
// Load once per file, then ask by date in memory:
//
//     const OrdenadorPorPeriodo ordenador(e, OperacaoOrdenador::Liquidacao);
//     ...
//     const QString cpf = ordenador.cpf(linha["DATAE"].toDate());   // "" when no period covers the date
//     if (cpf.isEmpty()) e.RegistraErro(...);
//
// The periods are those of the run's entity (sessao().CodEntidade) and of one
// operation. When several periods of the operation cover the date, the one
// that starts first wins (ties: the lowest CODPER), so overlapping registers
// always give the same answer. The CPF is the digits of the period's CPF; a
// covering period with an empty CPF gives "" like a date that no period covers.

#include <QDate>
#include <QString>

#include <vector>

namespace sicom {

class MotorGeracao;

// ORDENPER.TIPO_OPERACAO.
enum class OperacaoOrdenador { Empenho = 1, Liquidacao = 2, Pagamento = 3 };

class OrdenadorPorPeriodo {
public:
    // Reads the entity's periods of the operation (one query).
    OrdenadorPorPeriodo(MotorGeracao& e, OperacaoOrdenador operacao);

    // Digits of the authoriser's CPF on that date; "" when no period covers it
    // or the date is null.
    QString cpf(const QDate& data) const;

private:
    struct Periodo {
        QDate inicio, fim;
        QString cpf;
    };
    std::vector<Periodo> periodos_;   // by start, then CODPER
};

} // namespace sicom

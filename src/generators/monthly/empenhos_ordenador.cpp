// Expense authorisers by period, read once per file and answered by date.

#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "format/helpers.h"

namespace sicom {

// Loads every period of the entity for the operation, ordered by start date, with the CPF kept as
// digits only.
OrdenadorPorPeriodo::OrdenadorPorPeriodo(MotorGeracao& e, OperacaoOrdenador operacao)
{
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select PERINICI, PERFINAL, CPF from ORDENPER "
                       " where EMPRESA = ? and TIPO_OPERACAO = ? "
                       " order by PERINICI, CODPER"),
        {e.sessao().CodEntidade, QString::number(int(operacao))});
    while (rs.next())
        periodos_.push_back({rs["PERINICI"].toDate(), rs["PERFINAL"].toDate(), SoNumeros(rs["CPF"].toText())});
}

// Returns the CPF of the first period, in start order, whose valid bounds contain the date, both
// ends inclusive. It returns empty for an invalid date or when no period matches.
QString OrdenadorPorPeriodo::cpf(const QDate& data) const
{
    if (!data.isValid())
        return {};
    for (const Periodo& p : periodos_)
        if (p.inicio.isValid() && p.fim.isValid() && p.inicio <= data && data <= p.fim)
            return p.cpf;
    return {};
}

} // namespace sicom

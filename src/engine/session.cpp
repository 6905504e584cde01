/*
 * Derives the run values of RemittanceSession: the month's first and last dates from month and
 * year, two-digit entity codes, the generation date as DDMMYYYY, and the organ-type code with the
 * log entry used when it is missing.
 */
#include "engine/session.h"

#include "format/helpers.h"

namespace sicom {

void RemittanceSession::defineMesReferencia(const QString& mes)
{
    // AnoExercicio is read as it stands, so it must be set before this call or the dates get an
    // empty year.
    MesReferencia = mes;
    const DatasMes datas = datasDoMes(mes, AnoExercicio);
    DataInicialMes = datas.DataInicialMes;
    DataFinalMes = datas.DataFinalMes;
}

QString CodigoDoisDigitos(const QString& texto)
{
    return ZerosEsquerda(RemoveEspacos(texto), 2);
}

DatasMes datasDoMes(const QString& mes, const QString& ano)
{
    // The "/MM/YYYY" suffix is built once and shared by both dates. Example: "02", "2016" gives
    // "01/02/2016" and "29/02/2016".
    const QString sufixo = QStringLiteral("/") + mes + QStringLiteral("/") + ano;
    DatasMes datas;
    datas.DataInicialMes = QStringLiteral("01") + sufixo;
    datas.DataFinalMes = IntZeros(UltimoDiaMes(datas.DataInicialMes), 2) + sufixo;
    return datas;
}

QString DataGeracaoDe(const QDateTime& momento)
{
    const QDate dia = momento.date();
    // Built from the QDate's numbers rather than a locale format, so the workstation's date
    // notation cannot change it: 5 March 2015 gives "05032015".
    return IntZeros(dia.day(), 2) + IntZeros(dia.month(), 2) + IntZeros(dia.year(), 4);
}

QString CodigoTipoOrgao(int tipo, bool* informado)
{
    static const char* const codigos[] = {"02", "01", "02", "04", "03", "04", "08", "05", "09", "07"};
    // The range check comes before indexing, so 0, negatives and values above 10 never reach the
    // table and give "00".
    const bool conhecido = tipo >= 1 && tipo <= 10;
    if (informado)
        *informado = conhecido;
    return conhecido ? QString::fromLatin1(codigos[tipo - 1]) : QStringLiteral("00");
}

TextosErro erroTipoOrgao(const QString& nomeEntidade)
{
    return {QStringLiteral("TIPO DO ORGÃO"), QStringLiteral("NÃO INFORMADO."),
            QStringLiteral("INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA "
                           "ENTIDADE. ENTIDADE:  ")
                + nomeEntidade};
}

} // namespace sicom

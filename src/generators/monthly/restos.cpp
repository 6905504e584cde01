// RSP: the commitments carried over from earlier years. In January the
// inventory (each commitment with its committed value and balances, per
// source of funds and, for commitments before 2013, its creditor); in every
// month the reductions of the month with their source.

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kRsp10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoRSP", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5, 8},
    {"codUnidadeSubOrig", "TF", 5, 8},
    {"nroEmpenho", "ST", 22},
    {"exercicioEmpenho", "ST", 4},
    {"dtEmpenho", "DS", 8},
    {"dotOrig", "ST", 21},
    {"vlOriginal", "VL", 14},
    {"vlSaldoAntProce", "VL", 14},
    {"vlSaldoAntNaoProc", "VL", 14},
}};

const LayoutRegistro kRsp11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoRSP", "ST", 15},
    {"codFontRecursos", "TF", 3},
    {"vlOriginalFonte", "VL", 14},
    {"vlSaldoAntProceFonte", "VL", 14},
    {"vlSaldoAntNaoProcFonte", "VL", 14},
}};

const LayoutRegistro kRsp12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoRSP", "ST", 15},
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
}};

const LayoutRegistro kRsp20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoMov", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5, 8},
    {"codUnidadeSubOrig", "TF", 5, 8},
    {"nroEmpenho", "ST", 22},
    {"exercicioEmpenho", "ST", 4},
    {"dtEmpenho", "ST", 8},
    {"tipoRestosPagar", "TF", 1},
    {"tipoMovimento", "TF", 1},
    {"dtMovimentacao", "ST", 8},
    {"dotOrig", "ST", 21},
    {"vlMovimentacao", "VL", 14},
    {"codOrgaoEncampAtribuic", "TF", 2},
    {"codUnidadeSubEncampAtribuic", "TF", 5},
    {"justificativa", "ST", 500},
    {"atoCancelamento", "ST", 20},
    {"dataAtoCancelamento", "DS", 8},
}};

const LayoutRegistro kRsp21{"21", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoMov", "ST", 15},
    {"codFontRecursos", "TF", 3},
    {"vlMovimentacaoFonte", "VL", 14},
}};

// A commitment of an earlier year is known by its number and its year: two
// years may have used the same number.
QString chaveEmpenho(const QString& numero, const QString& ano)
{
    return numero + QLatin1Char('/') + ano;
}

// The classification of that year: function, sub-function, programme and
// action of "04.122.0002.2002" without their dots, then the digits of the
// nature of expense.
QString dotacaoAnterior(const QString& cfpro, const QString& catec)
{
    return cfpro.mid(0, 2) + cfpro.mid(3, 3) + cfpro.mid(7, 4) + cfpro.mid(12, 4) + SoNumeros(catec);
}

// Organ, "0" and unit of a unit code of that year ("020500" gives "02005"),
// followed by "0" and the sub-unit unless it is "00".
QString unidadeComSubunidade(const QString& codlo)
{
    const QString sub = codlo.mid(4, 2);
    const QString unidade = codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(2, 2);
    return sub != QLatin1String("00") ? unidade + QLatin1Char('0') + sub : unidade;
}

// The committed value and the processed and unprocessed balances of the
// carried-over commitments of the entity (bound as the only parameter).
const char* const kSaldosInscritos =
    "       sum(d.VADEM) as VLORIGINAL, "
    "       sum(case when dd.RPROC = 'S' then d.VADEM else 0 end) as VLSALDOANTPROCE, "
    "       sum(case when dd.RPROC = 'N' then d.VADEM else 0 end) as VLSALDOANTNAOPROC "
    "  from DESPES d "
    "  join DESDIS dd on dd.FICHA = d.FICHA "
    "  join DESFOR df on df.CODIF = d.CODIF "
    " where dd.BALCO like '3211%' and dd.EMPRESA = ? and d.VADEM > 0 ";

struct Fonte {
    QString codigo, original, processado, naoProcessado;
};

const DeclaraLayouts kLayoutsRsp{"AcompMens_RSP", {&kRsp10, &kRsp11, &kRsp12, &kRsp20, &kRsp21}};

struct Movimento {
    QString codigo, dotacao, fonte, numero, ano, dtEmpenho, tipo, data, valor;
    bool gravado = false;
};

} // namespace

void AcompMens_RSP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.26 RSP - Restos a Pagar de Exercícios Anteriores")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    const bool janeiro = s.MesReferencia == QLatin1String("01");

    // The carried-over commitments with their committed value and balances.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select d.ANO_RESTO as EXERCICIOEMPENHO, d.NEMPG as NROEMPENHO, d.DATAE as DTEMPENHO, "
        "       d.CODLO_ANT, d.CFPRO_ANT, d.CATEC_ANT, "
        "       case df.CODTIP when '02' then '1' when '01' then '2' else '3' end as TIPODOCUMENTOCREDOR, "
        "       case when df.CODTIP in ('01', '02') then df.INSMF else df.CODIF end as NRODOCUMENTOCREDOR, ") +
            QLatin1String(kSaldosInscritos) + QLatin1String(" group by 1, 2, 3, 4, 5, 6, 7, 8 order by 1, 2"),
        {s.CodEntidade});
    const auto [exercicio, numero, dtempenho, codlo, cfpro, catec, tipodoc, nrodoc, original, processado, naoprocessado] =
        q.indices("EXERCICIOEMPENHO", "NROEMPENHO", "DTEMPENHO", "CODLO_ANT", "CFPRO_ANT", "CATEC_ANT", "TIPODOCUMENTOCREDOR",
                  "NRODOCUMENTOCREDOR", "VLORIGINAL", "VLSALDOANTPROCE", "VLSALDOANTNAOPROC");

    // The same balances per source of funds, by commitment (January only).
    QHash<QString, std::vector<Fonte>> fontes;
    if (janeiro) {
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select d.ANO_RESTO as EXERCICIOEMPENHO, d.NEMPG as NROEMPENHO, "
                           "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, ") +
                QLatin1String(kSaldosInscritos) + QLatin1String(" group by 1, 2, 3 order by 1, 2, 3"),
            {s.CodEntidade});
        const auto [ano, nro, fonte, vo, vp, vn] = rs.columnIndexes("EXERCICIOEMPENHO", "NROEMPENHO", "CODFONTERECURSOS",
                                                                    "VLORIGINAL", "VLSALDOANTPROCE", "VLSALDOANTNAOPROC");
        while (rs.next())
            fontes[chaveEmpenho(chave(rs[nro]), chave(rs[ano]))].push_back(
                {rs[fonte].toText(), FormataNumero(2, valorDe(rs[vo])), FormataNumero(2, valorDe(rs[vp])),
                 FormataNumero(2, valorDe(rs[vn]))});
    }

    // The month's reductions, by the commitment they reduce.
    QHash<QString, std::vector<Movimento>> movimentos;
    std::vector<QString> ordemMovimentos;   // commitments in the order of their first reduction
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
            "select d.PKEMP as CODREDUZIDO2, d.CFPRO_ANT, d.CATEC_ANT, "
            "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS2, "
            "       r.NEMPG as NROEMPENHO2, r.DATAE as DTEMPENHO2, d.ANO_RESTO as EXERCICIOEMPENHO2, "
            "       case when dd.RPROC = 'S' then 1 else 2 end as TIPORESTOSPAGAR, "
            "       d.DATAE as DTMOVIMENTACAO, d.VADEM as VLMOVIMENTACAO "
            "  from DESPES d "
            "  left join DESDIS dd on dd.FICHA = d.FICHA "
            "  left join DESPES r on r.PKEMP = d.PKEMPA "
            " where dd.BALCO like '3211%' and d.VADEM < 0 "
            "   and d.DATAE >= ? and d.DATAE < ? "
            "   and dd.EMPRESA = ? "
            " order by 1"),
            {mes.inicio, mes.fim, s.CodEntidade});
        const auto [codigo, pro, tec, fonte, nro, dtemp, ano, tipo, data, valor] =
            rs.columnIndexes("CODREDUZIDO2", "CFPRO_ANT", "CATEC_ANT", "CODFONTERECURSOS2", "NROEMPENHO2",
                             "DTEMPENHO2", "EXERCICIOEMPENHO2", "TIPORESTOSPAGAR", "DTMOVIMENTACAO", "VLMOVIMENTACAO");
        while (rs.next()) {
            Movimento m{rs[codigo].toText(),
                        dotacaoAnterior(rs[pro].toText(), rs[tec].toText()),
                        rs[fonte].toText(),
                        chave(rs[nro]),
                        chave(rs[ano]),
                        dataSemBarras(rs[dtemp]),
                        rs[tipo].toText(),
                        dataSemBarras(rs[data]),
                        FormataNumero(2, -valorDe(rs[valor]))};
            const QString k = chaveEmpenho(m.numero, m.ano);
            std::vector<Movimento>& lista = movimentos[k];
            if (lista.empty())
                ordemMovimentos.push_back(k);
            lista.push_back(std::move(m));
        }
    }

    // The source of funds is required in records 11 and 21: one written
    // blank is logged.
    auto semFonte = [&](const QString& empenho) {
        e.RegistraErro(QStringLiteral("A FONTE DE RECURSO DO EMPENHO: ") + empenho, QStringLiteral("NÃO INFORMADO."),
                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - DESPESA - EMPENHOS - LOCALIZE O EMPENHO E "
                                      "ALTERE INFORMANDO-O."));
    };
    const bool vazio = janeiro ? q.Eof() : movimentos.isEmpty();
    const QString nada;
    while (!vazio && !q.Eof()) {
        const QString ano = chave(q[exercicio]);
        const QString k = chaveEmpenho(chave(q[numero]), ano);
        const auto m = movimentos.find(k);
        if (!janeiro && m == movimentos.end()) {   // after January only the month's reductions are written
            e.ProximoRegistro();
            continue;
        }
        // One unit per commitment: the movements carry the unit of the
        // commitment's record 10, sub-unit included.
        const QString unidade = unidadeComSubunidade(q.texto(codlo));
        if (janeiro) {
            const QString codReduzido = ano + QStringLiteral("%1").arg(q[numero].toInt(), 6, 10, QLatin1Char('0'));
            // The former classification goes for commitments of 2002 to 2012.
            const QString dotacao = ano >= QLatin1String("2002") && ano <= QLatin1String("2012")
                                        ? dotacaoAnterior(q.texto(cfpro), q.texto(catec)) : nada;
            e.GravaRegistro(kRsp10, {QStringLiteral("10"), codReduzido, s.CodOrgao, unidade, unidade, q.texto(numero), ano,
                                     q.texto(dtempenho), dotacao, FormataNumero(2, valorDe(q[original])),
                                     FormataNumero(2, valorDe(q[processado])), FormataNumero(2, valorDe(q[naoprocessado]))});
            const auto f = fontes.constFind(k);
            if (f != fontes.cend())
                for (const Fonte& r : *f) {
                    if (EstaVazio(r.codigo))
                        semFonte(q.texto(numero));
                    e.GravaRegistro(kRsp11,
                                    {QStringLiteral("11"), codReduzido, r.codigo, r.original, r.processado, r.naoProcessado});
                }
            if (ano < QLatin1String("2013"))
                e.GravaRegistro(kRsp12, {QStringLiteral("12"), codReduzido, q.texto(tipodoc), SoNumeros(q.texto(nrodoc))});
        }
        if (m != movimentos.end()) {
            for (Movimento& r : *m) {
                if (r.gravado)
                    continue;
                r.gravado = true;
                if (EstaVazio(r.fonte))
                    semFonte(r.numero);
                e.GravaRegistro(kRsp20, {QStringLiteral("20"), r.codigo, s.CodOrgao, unidade, unidade, r.numero, r.ano,
                                         r.dtEmpenho, r.tipo, QStringLiteral("1"), r.data, r.dotacao, r.valor, nada, nada,
                                         nada, nada, nada});
                e.GravaRegistro(kRsp21, {QStringLiteral("21"), r.codigo, r.fonte, r.valor});
            }
        }
        e.ProximoRegistro();
    }

    // A reduction of a commitment that is not in the inventory has nowhere
    // to go in the file: it is left out, but not in silence.
    for (const QString& k : ordemMovimentos)
        for (const Movimento& r : movimentos[k])
            if (!r.gravado)
                e.RegistraErro(QStringLiteral("RESTOS A PAGAR: EMPENHO ") + r.numero + QStringLiteral(" DE ") + r.ano,
                               QStringLiteral("MOVIMENTO ") + r.codigo + QStringLiteral(" DE ") + r.valor +
                                   QStringLiteral(" SEM O EMPENHO INSCRITO; NÃO FOI ENVIADO."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHOS O EMPENHO INSCRITO EM "
                                              "RESTOS A PAGAR, SEU CREDOR E SUA FICHA."));
    if (vazio)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom

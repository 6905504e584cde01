// EMP and ANL: the commitments of the month with their budget
// classification, creditor, contract, procurement link, authoriser and
// reinforcements; and the annulments of commitments made in the month.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/ordenador.h"

#include <QHash>

#include <vector>

namespace sicom {
namespace {

// The fields of record 10 in output order, each with a type code and a width. The GravaRegistro
// call for kEmp10 in AcompMens_EMP passes its values in this same order, so a field added or moved
// here needs its value moved in that call too.
const LayoutRegistro kEmp10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},
    {"codPrograma", "TF", 4},
    {"idAcao", "TF", 4},
    {"idSubAcao", "ST", 4},
    {"naturezaDespesa", "TF", 6},
    {"subElemento", "TF", 2},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"modalidadeEmpenho", "TF", 1},
    {"tpEmpenho", "TF", 2},
    {"vlBruto", "VL", 14},
    {"especificacaoEmpenho", "ST", 200},
    {"despDecContrato", "TF", 1},
    {"codOrgaoRespContrato", "ST", 2},
    {"codUnidadeSubRespContrato", "ST", 5},
    {"nroContrato", "ST", 14},
    {"dtAssinaturaContrato", "ST", 8},
    {"nroSequencialTermoAditivo", "ST", 2},
    {"despDecConvenio", "TF", 1},
    {"nroConvenio", "ST", 30},
    {"dataAssinaturaConvenio", "ST", 8},
    {"despDecLicitacao", "ST", 1},
    {"codOrgaoRespLicit", "ST", 2},
    {"codUnidadeSubRespLicit", "ST", 5},
    {"nroProcessoLicitatorio", "ST", 12},
    {"exercicioProcessoLicitatorio", "ST", 4},
    {"tipoProcesso", "ST", 1},
    {"cpfOrdenador", "TF", 11},
}};

// Record 11 is written once per commitment. It carries the same formatted gross value as record
// 10, under the single source of the commitment's record.
const LayoutRegistro kEmp11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"nroEmpenho", "ST", 22},
    {"codFonteRecursos", "TF", 3},
    {"valorFonte", "VL", 14},
}};

// Record 12 holds the creditor's document type and number, taken from the Credor looked up for the
// commitment.
const LayoutRegistro kEmp12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"nroEmpenho", "ST", 22},
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
}};

// Record 20 is written once per reinforcement of the commitment. Its values come from a Reforco,
// apart from the organ code, which comes from orgaoDaEntidade.
const LayoutRegistro kEmp20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "DS", 8},
    {"nroReforco", "ST", 22},
    {"dtReforco", "DS", 8},
    {"codFonteRecursos", "TF", 3},
    {"vlReforco", "VL", 14},
}};

// Record 10 of the annulment file, written once per annulment row read by AcompMens_ANL, in this
// field order.
const LayoutRegistro kAnl10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"dtAnulacao", "ST", 8},
    {"nroAnulacao", "ST", 22},
    {"tipoAnulacao", "TF", 1},
    {"especAnulacaoEmpenho", "ST", 200},
    {"vlAnulacao", "VL", 14},
}};

// Record 11 of the annulment file repeats the full annulled value under the one source of the
// annulment's record.
const LayoutRegistro kAnl11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"nroEmpenho", "ST", 22},
    {"nroAnulacao", "ST", 22},
    {"codFonteRecursos", "ST", 3},
    {"vlAnulacaoFonte", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsEmp{"AcompMens_EMP", {&kEmp10, &kEmp11, &kEmp12, &kEmp20}};
const DeclaraLayouts kLayoutsAnl{"AcompMens_ANL", {&kAnl10, &kAnl11}};

// Every amount of both files goes through this, so the value text of record 10 and record 11 of
// the same commitment is always identical.
QString duasCasas(const Decimal& d)
{
    return FormataNumero(2, d);
}

// ---- EMP look-ups, each read once per file

// A procurement process of a dispensation or unenforceability modality, by NLICITACAO.
struct ProcessoSemDisputa {
    QString execucaoObra;   // digits; "2" when not informed
    QString licit;
};

// Each NLICITACAO key gets the first row the ordered query returns for it, so of several processes
// under one key, the lowest NUMLIC in database order wins. Only the three LICIT texts in the
// filter are loaded. In AcompMens_EMP, a process number found here decides whether the indicator
// stays "2"/"3" or becomes "1".
QHash<QString, ProcessoSemDisputa> carregaProcessos(MotorGeracao& e)
{
    QHash<QString, ProcessoSemDisputa> h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
        "select CADLICITACAO.NLICITACAO, CADLIC.EXECUCAO_OBRA, CADLIC.LICIT "
        "  from CADLICITACAO "
        " inner join CADLIC on CADLIC.NUMLIC = CADLICITACAO.NUMLIC "
        " where CADLIC.LICIT in ('INEXIGIBILIDADE', 'DISPENSA', 'OBRA DISPENSA') "
        " order by CADLICITACAO.NLICITACAO, CADLIC.NUMLIC"));
    while (rs.next()) {
        const QString k = chave(rs["NLICITACAO"]);
        // Later rows of the same key are ignored, keeping the first by NUMLIC order.
        if (h.contains(k))
            continue;
        const QString obra = rs["EXECUCAO_OBRA"].toText().trimmed();
        // An empty execution field becomes "2", which AcompMens_EMP treats as "no works
        // execution". Any other text keeps only its digits, so " 1 " becomes "1".
        h.insert(k, {obra.isEmpty() ? QStringLiteral("2") : SoNumeros(obra), chave(rs["LICIT"])});
    }
    return h;
}

struct Contrato {
    QString numero;         // the first four characters of the code
    QString assinatura;     // DD/MM/YYYY or empty
};

// Keyed by chave(CODIGO). A repeated code keeps its first row. The stored number is the first four
// characters of the raw code text, and the signature date is kept as read.
QHash<QString, Contrato> carregaContratos(MotorGeracao& e)
{
    QHash<QString, Contrato> h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select CODIGO, DTASSI from CONTRATOS order by CODIGO"));
    while (rs.next()) {
        const QString k = chave(rs["CODIGO"]);
        if (!h.contains(k))
            h.insert(k, {rs["CODIGO"].toText().left(4), rs["DTASSI"].toText()});
    }
    return h;
}

// The first amendment term of each contract.
QHash<QString, QString> carregaTermos(MotorGeracao& e)
{
    // Ordering by CONTRATO then TERMO and keeping the first row per contract leaves the lowest
    // term in database order for each contract.
    QHash<QString, QString> h;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select CONTRATO, TERMO from CONTRATOSADITAMENTO order by CONTRATO, TERMO"));
    while (rs.next()) {
        const QString k = chave(rs["CONTRATO"]);
        if (!h.contains(k))
            h.insert(k, rs["TERMO"].toText());
    }
    return h;
}

// A default Credor has a blank document type and an empty number. AcompMens_EMP uses this for a
// creditor not found, and the blank type triggers the "NÃO INFORMADO" log.
struct Credor {
    QString tipoDocumento = QStringLiteral(" ");   // "1" CPF, "2" CNPJ, a blank otherwise
    QString numero;                                // digits of the CPF or CNPJ
};

// Only CODTIP "02" and "01", after trimming, produce a document. "02" maps to type "1" and "01" to
// type "2", and the number keeps only the digits of INSMF. Any other CODTIP leaves the blank type
// and the empty number. For example, " 01 " trims to "01" and gives type "2". The first row per
// CODIF wins.
QHash<QString, Credor> carregaCredores(MotorGeracao& e)
{
    QHash<QString, Credor> h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select CODIF, CODTIP, INSMF from DESFOR order by CODIF"));
    while (rs.next()) {
        const QString k = chave(rs["CODIF"]);
        if (h.contains(k))
            continue;
        const QString tipo = rs["CODTIP"].toText().trimmed();
        Credor c;
        if (tipo == QLatin1String("02") || tipo == QLatin1String("01")) {
            c.tipoDocumento = tipo == QLatin1String("02") ? QStringLiteral("1") : QStringLiteral("2");
            c.numero = SoNumeros(rs["INSMF"].toText());
        }
        h.insert(k, c);
    }
    return h;
}

struct Reforco {
    QString unidade, nroEmpenho, data, numero, fonte;
    Decimal valor;
};

// The month's reinforcements of the entity, by the key of the reinforced
// commitment, in date and number order.
QHash<QString, std::vector<Reforco>> carregaReforcos(MotorGeracao& e, const PeriodoMes& mes)
{
    // The reinforcements of the month and entity, with the number of the reinforced commitment
    // joined through PKEMPA. The date range is the same half-open [inicio, fim) the commitments
    // query uses.
    QHash<QString, std::vector<Reforco>> h;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select dp.PKEMPA, "
                       "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE3, "
                       "       emp.NEMPG as NROEMPENHO3, "
                       "       dp.DATAE as DTREFORCO, "
                       "       dp.NEMPG as NROREFORCO, "
                       "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
                       "       dp.VADEM as VLREFORCO "
                       "  from DESPES dp "
                       "  left join DESDIS dd on dd.FICHA = dp.FICHA "
                       "  left join DESPES emp on emp.PKEMP = dp.PKEMPA "
                       " where dp.REFORCO = 'S' "
                       "   and dp.DATAE >= ? and dp.DATAE < ? "
                       "   and dd.EMPRESA = ? "
                       " order by dp.PKEMPA, dp.DATAE, dp.NEMPG, dp.PKEMP"),
        {mes.inicio, mes.fim, e.sessao().CodEntidade});
    // Column positions are resolved once, so the loop reads by index instead of looking up names
    // on every row.
    const auto [pkempa, unidade, empenho, data, numero, fonte, valor] =
        rs.columnIndexes("PKEMPA", "CODUNIDADE3", "NROEMPENHO3", "DTREFORCO", "NROREFORCO", "CODFONTERECURSOS", "VLREFORCO");
    while (rs.next()) {
        // A reinforcement with no PKEMPA cannot be attached to any commitment, so it is dropped.
        if (rs[pkempa].isNull())
            continue;
        // Rows are appended in query order, which sorts by PKEMPA, DATAE and NEMPG. Each vector is
        // therefore already in date and number order when record 20 is written.
        h[chave(rs[pkempa])].push_back({rs[unidade].toText(), rs[empenho].toText(), rs[data].toText(), rs[numero].toText(),
                                        rs[fonte].toText(), valorDe(rs[valor])});
    }
    return h;
}

// The organ code of record 20: the entity's court code as a two-digit number.
struct OrgaoReforco {
    QString codigo;         // "00" when the code is missing or not a number
    QString problema;       // empty when the code is fine
    QString nomeEntidade;
};

// Reads the entity's name and CODAUDESP, trimmed. A text of digits only is padded to at least two
// digits, so "7" becomes "07", while "123" stays "123". A missing row or empty text gives "00"
// with "NÃO INFORMADO". A text with other characters, such as "7A", gives "00" with "\"7A\" NÃO É
// UM NÚMERO".
OrgaoReforco orgaoDaEntidade(MotorGeracao& e)
{
    OrgaoReforco o;
    QString texto;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select NOME, CODAUDESP from TABEMPRESA where EMPRESA = ?"),
                                         {e.sessao().CodEntidade});
    if (rs.next()) {
        o.nomeEntidade = rs["NOME"].toText();
        texto = rs["CODAUDESP"].toText().trimmed();
    }
    bool numero = !texto.isEmpty() && SoNumeros(texto) == texto;
    if (numero) {
        // Even an all-digit text can fail here when it is too long for qlonglong. The flag then
        // turns false, and the "00" branch below handles it.
        const qlonglong n = texto.toLongLong(&numero);
        if (numero)
            o.codigo = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    if (!numero) {
        o.codigo = QStringLiteral("00");
        o.problema = texto.isEmpty() ? QStringLiteral("NÃO INFORMADO")
                                     : QStringLiteral("\"") + texto + QStringLiteral("\" NÃO É UM NÚMERO");
    }
    return o;
}

// OR and AD map to "1", ES to "2" and GL to "3". The commitments query admits only these four TPEM
// codes, so the empty result comes only from text that differs after trimming.
QString modalidadeEmpenho(const QString& tpem)
{
    if (tpem == QLatin1String("OR") || tpem == QLatin1String("AD"))
        return QStringLiteral("1");
    if (tpem == QLatin1String("ES"))
        return QStringLiteral("2");
    if (tpem == QLatin1String("GL"))
        return QStringLiteral("3");
    return {};
}

// Element 71 (principal of the debt) is commitment type "02"; any other,
// and an element that is no number, "01".
QString tipoEmpenho(const QString& elemento)
{
    const QString t = elemento.trimmed();
    bool numero = false;
    // toInt ignores leading zeros, so "071" and " 71 " both give 71 and type "02". "7A" fails the
    // conversion and gives "01".
    const int n = t.toInt(&numero);
    return numero && n == 71 ? QStringLiteral("02") : QStringLiteral("01");
}

// The legal basis is matched by exact text. Dispensation and article 25 unenforceability give "3",
// LICITAÇÃO gives "2", and anything else, including empty, gives "1". AcompMens_EMP may then
// override this from the linked process.
QString despesaDeLicitacao(const QString& fundLegal)
{
    if (fundLegal == QLatin1String("DISPENSA") || fundLegal == QLatin1String("INEXIGIBILIDADE (ART. 25)"))
        return QStringLiteral("3");
    if (fundLegal == QStringLiteral("LICITAÇÃO"))
        return QStringLiteral("2");
    return QStringLiteral("1");
}

QString tipoProcesso(const QString& licit)
{
    // INEXIGIBILIDADE is tested before DISPENSA, so a text containing both gives "2". "OBRA
    // DISPENSA" contains DISPENSA and gives "1". Any other text gives empty.
    if (licit.contains(QLatin1String("INEXIGIBILIDADE")))
        return QStringLiteral("2");
    if (licit.contains(QLatin1String("DISPENSA")))
        return QStringLiteral("1");
    return {};
}

} // namespace

void AcompMens_EMP(MotorGeracao& e)
{
    // When the engine declines to open the file, nothing is written and FinalizaArquivo is not
    // called.
    if (!e.IniciaArquivo(QStringLiteral("4.24 EMP - Detalhamento dos Empenhos do Mês")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    Consulta& q = e.AbreConsulta(
        QStringLiteral("select d.PKEMP, d.NEMPG, d.DATAE, d.TPEM, d.VADEM, d.ELEMENTO, d.DESDOBRO, d.CODIF, "
                       "       d.CONTRATO, d.FUNDLEGAL, d.LICIT, d.PROCLIC, d.NUMLIC, "
                       "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, "
                       "       dd.FUNCAO, dd.SUBFUNCAO, dd.PROGRAMA, dd.PROJATIV, "
                       "       d.CATEGORIA || d.GRUPO || d.MODALIDADE || d.ELEMENTO as ELEMENTODESPESA, "
                       "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
                       "       cast(substring(trim(d.PRODU) from 1 for 255) as varchar(255)) as ESPECIFICACAOEMPENHO, "
                       "       tc.TIPO_CAT "
                       "  from DESPES d "
                       "  left join DESDIS dd on dd.FICHA = d.FICHA "
                       "  left join TABCATEC tc on tc.CATEGORIA = d.CATEGORIA and tc.GRUPO = d.GRUPO "
                       "        and tc.MODALIDADE = d.MODALIDADE and tc.ELEMENTO = d.ELEMENTO and tc.DESDOBRO = d.DESDOBRO "
                       " where dd.EXTRA = 'N' and d.TPEM in ('OR', 'GL', 'ES', 'AD') "
                       "   and d.DATAE >= ? and d.DATAE < ? "
                       "   and dd.EMPRESA = ? "
                       " order by dd.FONGRUPO || dd.FONCODIGO, d.NEMPG, d.PKEMP"),
        {mes.inicio, mes.fim, s.CodEntidade});
    // Indexes are bound once, and the structured binding order must match the name list one to
    // one.
    const auto [pkemp, nempg, datae, tpem, vadem, elemento, desdobro, codif, contrato, fundlegal, licit, proclic, numlic,
                codunidade, funcao, subfuncao, programa, projativ, elementoDespesa, fonte, especificacao, tipoCat] =
        q.indices("PKEMP", "NEMPG", "DATAE", "TPEM", "VADEM", "ELEMENTO", "DESDOBRO", "CODIF", "CONTRATO", "FUNDLEGAL", "LICIT",
                  "PROCLIC", "NUMLIC", "CODUNIDADE", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV", "ELEMENTODESPESA",
                  "CODFONTERECURSOS", "ESPECIFICACAOEMPENHO", "TIPO_CAT");

    // Every look-up is loaded once before the row loop, so each commitment costs only hash
    // look-ups. Only the reinforcements are limited to the month.
    const OrdenadorPorPeriodo ordenador(e, OperacaoOrdenador::Empenho);
    const QHash<QString, ProcessoSemDisputa> processos = carregaProcessos(e);
    const QHash<QString, Contrato> contratos = carregaContratos(e);
    const QHash<QString, QString> termos = carregaTermos(e);
    const QHash<QString, Credor> credores = carregaCredores(e);
    const QHash<QString, std::vector<Reforco>> reforcos = carregaReforcos(e, mes);
    const OrgaoReforco orgao = orgaoDaEntidade(e);
    const Credor semCredor;
    const QString vazio;

    while (!q.Eof()) {
        // Only the digits of the commitment number are kept. This number labels records 10, 11 and
        // 12 and every error logged for the row.
        const QString numero = SoNumeros(q.texto(nempg));
        const QString unidade = q.texto(codunidade);
        const QString valor = duasCasas(valorDe(q[vadem]));

        // Authoriser of the commitment date.
        const QString cpf = ordenador.cpf(q[datae].toDate());
        // A missing authoriser CPF is logged, but record 10 is still written with an empty
        // cpfOrdenador.
        if (cpf.isEmpty())
            e.RegistraErro(QStringLiteral("CPF do Ordenador da Despesa"),
                           QStringLiteral("Não informado para o empenho: ") + numero,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Empenho ) "));

        // Procurement indicator: a linked process that is no dispensation or
        // unenforceability (or a works execution) makes the expense "1".
        QString indicador = despesaDeLicitacao(chave(q[fundlegal]));
        // Trace: FUNDLEGAL "LICITAÇÃO" gives "2". If NUMLIC is found in processos with
        // execucaoObra "2" and licit "DISPENSA", it becomes "3". If NUMLIC is not found, or
        // execucaoObra is not "2", it becomes "1". With an empty NUMLIC the FUNDLEGAL result
        // stands.
        const QString numLic = q.texto(numlic).trimmed();
        if (!numLic.isEmpty()) {
            const auto p = processos.constFind(numLic);
            if (p == processos.cend() || p->execucaoObra != QLatin1String("2"))
                indicador = QStringLiteral("1");
            else if (indicador == QLatin1String("2") &&
                     (p->licit == QLatin1String("DISPENSA") || p->licit == QLatin1String("INEXIGIBILIDADE")))
                indicador = QStringLiteral("3");
        }
        // The process type is sent only for indicator "3" and is taken from the commitment's own
        // LICIT, not from the process looked up.
        const QString tipoProc = indicador == QLatin1String("3") ? tipoProcesso(q.texto(licit)) : vazio;

        // Contract, its signature and first amendment.
        QString despContrato = QStringLiteral("2"), nroContrato, assinatura, termo;
        // A null contract gives despDecContrato "2" and empty contract fields. A contract code
        // that is absent from CONTRATOS still gives "1", but with an empty number and signature.
        // Its amendment term may still be found.
        if (!q[contrato].isNull()) {
            despContrato = QStringLiteral("1");
            const QString k = chave(q[contrato]);
            const auto c = contratos.constFind(k);
            if (c != contratos.cend()) {
                nroContrato = c->numero;
                assinatura = c->assinatura;
            }
            termo = termos.value(k);
        }

        // Procurement process number and year.
        QString nroProcesso, anoProcesso;
        // Example: PROCLIC "000123/24" gives the number "000123" and the year "2024". The seventh
        // character is skipped as a separator. A text too short to have a year leaves anoProcesso
        // empty. Nothing is filled while ChLicitacao is set or the indicator is "1".
        if (!s.ChLicitacao && (indicador == QLatin1String("2") || indicador == QLatin1String("3"))) {
            const QString proc = q.texto(proclic);
            nroProcesso = proc.left(6);
            const QString ano = proc.mid(7, 2);
            if (!EstaVazio(ano))
                anoProcesso = QStringLiteral("20") + ano;
            // Only an indicator "3" with no process number is logged. The record is still written.
            if (EstaVazio(nroProcesso) && indicador == QLatin1String("3"))
                e.RegistraErro(QStringLiteral("INEXIGIBILIDADE - Nº DO PROCESSO LICITATORIO"),
                               QStringLiteral("NO EMPENHO:") + numero + QStringLiteral(" NÃO FOI LOCALIZADO."),
                               QStringLiteral("INFORMAR NO EMPENHO, TIPO: LICITAÇÃO, E ESCOLHER PROCESSO COM MODALIDADE INEXIGIBILIDADE"));
        }

        // A synthetic element cannot be committed.
        const QString natureza = q.texto(elementoDespesa);
        const QString subElemento = q.texto(desdobro);
        // Example: natureza "339030" and subElemento "01" are shown as "3.3.90.30.01". The error
        // is only logged, and the commitment is still written with this element.
        if (q.texto(tipoCat).trimmed() == QLatin1String("S")) {
            const QString elemento = QStringList{natureza.mid(0, 1), natureza.mid(1, 1), natureza.mid(2, 2),
                                                 natureza.mid(4, 2), subElemento}
                                         .join(QLatin1Char('.'));
            e.RegistraErro(QStringLiteral("EMPENHO: ") + numero + QStringLiteral(" ELEMENTO DE DESPESA \"") + elemento +
                               QStringLiteral("\" "),
                           QStringLiteral("É DO TIPO SINTÉTICO. NÃO PODE SER UTILIZADO"),
                           QStringLiteral("VERIFIQUE EM: MÓDULO TCE > CONFIGURAÇÕES > ELEMENTO DE DESPESA. "));
        }

        const auto credor = credores.constFind(chave(q[codif]));
        // A creditor missing from DESFOR falls back to semCredor, so record 12 goes out blank and
        // the error below fires.
        const Credor& c = credor == credores.cend() ? semCredor : *credor;

        // The values follow kEmp10's field order. The signature is DD/MM/YYYY and goes out as its
        // digits only, in DDMMYYYY order. The agreement indicator is always "2" with empty
        // agreement fields.
        e.GravaRegistro(kEmp10, {
            QStringLiteral("10"), s.CodOrgao, unidade, q.texto(funcao), q.texto(subfuncao), q.texto(programa),
            q.texto(projativ), vazio, natureza, subElemento, numero, dataSemBarras(q[datae]),
            modalidadeEmpenho(q.texto(tpem).trimmed()), tipoEmpenho(q.texto(elemento)), valor,
            textoLivre(q.texto(especificacao), 200), despContrato, vazio, vazio, nroContrato, SoNumeros(assinatura), termo,
            QStringLiteral("2"), vazio, vazio, indicador, vazio, vazio, nroProcesso, anoProcesso, tipoProc, cpf,
        });
        e.GravaRegistro(kEmp11, {QStringLiteral("11"), unidade, numero, q.texto(fonte), valor});
        // The creditor's document type is required: a creditor without CPF or
        // CNPJ goes out blank, and is logged.
        if (EstaVazio(c.tipoDocumento))
            e.RegistraErro(QStringLiteral("TIPO DE DOCUMENTO DO CREDOR DO EMPENHO: ") + numero, QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS - FORNECEDORES - LOCALIZE O CREDOR E "
                                          "INFORME O CPF OU O CNPJ."));
        // Record 12 is written even when the document type is blank, after the error above.
        e.GravaRegistro(kEmp12, {QStringLiteral("12"), unidade, numero, c.tipoDocumento, c.numero});

        // Reinforcements are found by the commitment's PKEMP under the same chave form used for
        // PKEMPA in carregaReforcos.
        const auto r = reforcos.constFind(chave(q[pkemp]));
        if (r != reforcos.cend()) {
            for (const Reforco& rf : *r) {
                // The organ problem is logged once per reinforcement, naming it, and the record
                // still goes out with "00".
                if (!orgao.problema.isEmpty())
                    e.RegistraErro(QStringLiteral("CÓDIGO DO ÓRGÃO DO REFORÇO DE EMPENHO"),
                                   QStringLiteral("REFORÇO Nº: ") + rf.numero + QStringLiteral(" DO EMPENHO Nº: ") + rf.nroEmpenho +
                                       QStringLiteral(" – CÓDIGO DO ÓRGÃO DA ENTIDADE ") + orgao.problema +
                                       QStringLiteral(". GRAVADO COMO 00."),
                                   QStringLiteral("INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                                                  "ENTIDADE:  ") + orgao.nomeEntidade);
                // A zero reinforcement is logged but still written.
                if (rf.valor.isZero())
                    e.RegistraErro(QStringLiteral("EMPENHO Nº: ") + rf.nroEmpenho, QStringLiteral("COM VALOR ZERO."),
                                   QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."));
                e.GravaRegistro(kEmp20, {QStringLiteral("20"), orgao.codigo, rf.unidade, rf.nroEmpenho, rf.data, rf.numero,
                                         rf.data, rf.fonte, duasCasas(rf.valor)});
            }
        }
        // Without this advance, Eof never turns true and the loop never ends.
        e.ProximoRegistro();
    }
    // When no line was written in the month, record 99 is written before closing.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

void AcompMens_ANL(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.25 ANL - Empenhos Anulados no mês")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    // The annulled commitment is read through its key (PKEMP is unique).
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select d.PKEMP, "
                       "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, "
                       "       emp.NEMPG as NROEMPENHO, "
                       "       emp.DATAE as DTEMPENHO, "
                       "       d.DATAE as DTANULACAO, "
                       "       d.NEMPG as NROANULACAO, "
                       "       cast(substring(trim(d.PRODU) from 1 for 200) as varchar(200)) as ESPECANULACAOEMPENHO, "
                       "       d.VADEM as VLANULACAOFONTE, "
                       "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS "
                       "  from DESPES d "
                       "  left join DESDIS dd on dd.FICHA = d.FICHA "
                       "  left join DESPES emp on emp.PKEMP = d.PKEMPA "
                       " where d.TPEM in ('AN', 'DA') and d.VADEM < 0 and dd.EXTRA = 'N' "
                       "   and d.DATAE >= ? and d.DATAE < ? "
                       "   and dd.EMPRESA = ? "
                       " order by emp.NEMPG, d.NEMPG, d.PKEMP"),
        {mes.inicio, mes.fim, s.CodEntidade});
    // Indexes are bound once, in the same order as the names.
    const auto [codunidade, nroempenho, dtempenho, dtanulacao, nroanulacao, especificacao, vlanulacao, fonte] =
        q.indices("CODUNIDADE", "NROEMPENHO", "DTEMPENHO", "DTANULACAO", "NROANULACAO", "ESPECANULACAOEMPENHO",
                  "VLANULACAOFONTE", "CODFONTERECURSOS");

    while (!q.Eof()) {
        const QString unidade = q.texto(codunidade);
        const QString empenho = SoNumeros(q.texto(nroempenho));
        const QString anulacao = SoNumeros(q.texto(nroanulacao));
        // Stored negative, reported as the positive amount annulled.
        const QString valor = duasCasas(-valorDe(q[vlanulacao]));
        // tipoAnulacao is always "1". The history was cut to 200 characters in SQL and goes
        // through textoLivre at 200 again.
        e.GravaRegistro(kAnl10, {QStringLiteral("10"), s.CodOrgao, unidade, empenho, dataSemBarras(q[dtempenho]),
                                 dataSemBarras(q[dtanulacao]), anulacao, QStringLiteral("1"),
                                 textoLivre(q.texto(especificacao), 200), valor});
        // Record 11 repeats record 10's amount under the single source of the annulment's record.
        e.GravaRegistro(kAnl11, {QStringLiteral("11"), unidade, empenho, anulacao, q.texto(fonte), valor});
        e.ProximoRegistro();
    }
    // A month with no annulments writes record 99 instead.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom

// OPS: the payment orders of budget expense paid in the month, with the
// commitments and liquidations each one pays (record 11), the financial
// documents and bank accounts that carry it (record 12) and the amounts
// withheld from it (record 13).
//
// One record 10 per payment order and payment date. The month's parts of the
// orders (RATEIO_PAGAMENTO) are read once, with everything the four records
// need joined to them, and grouped by order and date in memory: no sorting
// nor grouping is left to the database, whose rows come in any order.

#include "generators/monthly/acomp_mens.h"
#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kOps10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroOP", "ST", 22},
    {"dtPagamento", "ST", 8},
    {"vlOP", "VL", 14},
    {"especificacaoOP", "ST", 200},
    {"cpfResp", "ST", 11},
}};

const LayoutRegistro kOps11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"codUnidadeSub", "ST", 5},
    {"nroOP", "ST", 22},
    {"dtPagamento", "ST", 8},
    {"tipoPagamento", "ST", 1},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"nroLiquidacao", "ST", 22},
    {"dtLiquidacao", "ST", 8},
    {"codFontRecursos", "ST", 3},
    {"valorFonte", "VL", 14},
    {"tipoDocumentoCredor", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"codOrgaoEmpOP", "ST", 2},
    {"codUnidadeEmpOP", "ST", 5},
}};

const LayoutRegistro kOps12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"tipoDocumentoOP", "ST", 2},
    {"nroDocumento", "ST", 15},
    {"codCtb", "ST", 20},
    {"codFonteCtb", "ST", 3},
    {"desctipoDocumentoOP", "ST", 50},
    {"dtEmissao", "ST", 8},
    {"vlDocumento", "ST", 14},
}};

// Record 13 is written by hand (see below); its fields, for the check of the
// packed file.
const LayoutRegistro kOps13{"13", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"tipoRetencao", "TF", 4},
    {"descricaoRetencao", "ST", 50},
    {"vlRetencao", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsOps{"AcompMens_OPS", {&kOps10, &kOps11, &kOps12, &kOps13}};

// The entity's parts of payment orders dated in the month, paid from
// accounts that are not cash: positive parts, and the withholding parts
// ("DESCONTO") of any value. Each row brings the order, the commitment and its
// expense record, the sub-payment with its liquidation and creditor, the
// account and, for a withholding part, each withheld amount of the
// sub-payment (DESCSUB) with its extra-budget type; a part with several
// withheld amounts comes once for each. The account is a left join that the
// filter on its BALCO makes inner: so the month's parts drive the reading (an
// inner join lets the optimizer start from the accounts and read, for each,
// its parts of the whole year).
const char* const kSqlPartes =
    "select rp.CODIGO, rp.ORDPG, rp.DTLAN, rp.NEMPG, rp.PKEMP, rp.NUMSUB, rp.VALOR, rp.CHEQN, "
    "       case rp.TIPODOCFINAN when 2 then '01' when 6 then '02' when 5 then '03' else '99' end as TIPODOCUMENTOOP, "
    "       coalesce(dc.CODIGO_TCE, cast(dc.CONTA as varchar(20))) as CONTA, "
    "       dc.FONGRUPO || dc.FONCODIGO as FONTECONTA, "
    "       op.COMP, cast(substring(op.PRODU from 1 for 200) as varchar(200)) as PRODU_OP, "
    "       dp.PKEMP as DESPESA, dp.DATAE as DTEMPENHO, dp.FICHA, "
    "       cast(substring(dp.PRODU from 1 for 200) as varchar(200)) as PRODU_EMP, "
    "       dp.CATEGORIA || dp.GRUPO || dp.MODALIDADE || dp.ELEMENTO as ELEMENTODESPESA, "
    "       dd.EXTRA, dd.PODER || '0' || dd.UNIDADE as CODUNIDADESUB, "
    "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
    "       case when dp.ELEMENTO = '71' then '2' "
    "            when dp.TPEM = 'EX' and dd.BALCO not like '3211%' then '3' "
    "            when dd.BALCO like '3211%' and dd.RPROC = 'S' then '4' "
    "            when dd.BALCO like '3211%' and dd.RPROC = 'N' then '5' "
    "            else '1' end as TIPOOP, "
    "       ds.VAPAG, v.NUMSUB as NROLIQUIDACAO, v.DATAE as DTLIQUIDACAO, "
    "       df.CODIF as CREDOR, df.NOME as NOMECREDOR, df.INSMF as NRODOCUMENTO, "
    "       case df.CODTIP when '01' then '2' when '02' then '1' else ' ' end as TIPODOCUMENTOCREDOR, "
    "       so.ORDPG as SUBORDEM, dr.FICHA as FICHARETIDA, dr.VALOR as VALORRETIDO, ddr.FICHA as DESTINORETIDO, "
    "       te.DESCR_SUBTIPO, te.CODSUBTIPO "
    "  from RATEIO_PAGAMENTO rp "
    "  left join DESCON dc on dc.CONTA = rp.CONTA "
    "  left join ORDPAG op on op.ORDPG = rp.ORDPG "
    "  left join DESPES dp on dp.PKEMP = rp.PKEMP and dp.NEMPG = rp.NEMPG "
    "  left join DESDIS dd on dd.FICHA = dp.FICHA "
    "  left join DESSUB ds on ds.PKEMP = rp.PKEMP and ds.NUMSUB = rp.NUMSUB "
    "  left join VIEWLIQ v on v.PKEMP = ds.PKEMP and v.NUMSUB = ds.NUMLIQ "
    "  left join DESFOR df on df.CODIF = dp.CODIF "
    "  left join SUBORD so on rp.CHEQN = 'DESCONTO' and so.ORDPG = rp.ORDPG and so.PKEMP = rp.PKEMP "
    "        and so.NUMSUB = rp.NUMSUB "
    "  left join DESCSUB dr on so.ORDPG is not null and dr.PKEMP = rp.PKEMP and dr.NUMSUB = rp.NUMSUB "
    "        and dr.VALOR > 0 and dr.COMP = 'S' "
    "  left join DESDIS ddr on ddr.FICHA = dr.FICHA "
    "  left join EXTRA f on f.EXTRA = ddr.FICHA_EXTRA "
    "  left join TIPO_EXTRA te on te.CODIGO = f.COD_TIPOEXTRA "
    " where rp.EMPRESA = ? "
    "   and dc.BALCO not like '3111%' "
    "   and rp.DTLAN >= ? and rp.DTLAN < ? "
    "   and (rp.VALOR > 0 or rp.CHEQN = 'DESCONTO') ";

QString semBrancosFinais(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return texto.left(n);
}

// The withholding type of the court from the description of the
// extra-budget type, or its own sub-type code.
QString tipoRetencao(const QString& descricao, const db::Value& codSubTipo)
{
    const QString d = semBrancosFinais(descricao);
    if (d == QLatin1String("INSS"))
        return QStringLiteral("0001");
    if (d == QLatin1String("RPPS"))
        return QStringLiteral("0002");
    if (d == QLatin1String("IRRF"))
        return QStringLiteral("0003");
    if (d == QLatin1String("ISS") || d == QLatin1String("ISSQN"))
        return QStringLiteral("0004");
    if (d.isEmpty())
        return QStringLiteral("9999");
    const qint64 codigo = codSubTipo.isNull() ? 0 : codSubTipo.toInt();
    return codigo < 0 ? QStringLiteral("-") + QString::number(-codigo).rightJustified(4, QLatin1Char('0'))
                      : QString::number(codigo).rightJustified(4, QLatin1Char('0'));
}

// The month's texts that repeat from part to part (units, sources, kinds,
// accounts, creditors' documents, descriptions), each kept once: a part is
// held as numbers and refers to its texts by position, so that a month of
// payment parts does not keep a string per field.
class Textos {
public:
    using Id = quint32;
    static constexpr Id kNulo = ~Id(0);   // a NULL column, apart from every text

    Id guarda(const QString& texto)
    {
        const auto it = ids_.constFind(texto);
        if (it != ids_.constEnd())
            return *it;
        const Id id = Id(textos_.size());
        textos_.push_back(texto);
        ids_.insert(texto, id);
        return id;
    }
    Id guarda(const db::Value& v) { return v.isNull() ? kNulo : guarda(v.toText()); }
    const QString& operator[](Id id) const { return id == kNulo ? vazio_ : textos_[id]; }
    // The group key of a column kept with guarda(db::Value).
    TextoChave chave(Id id) const { return {id == kNulo, (*this)[id]}; }

private:
    QHash<QString, Id> ids_;
    std::vector<QString> textos_;
    QString vazio_;
};

// A sub-payment an order pays (record 11 before two of one liquidation are
// added up), with its sort key: commitment number and date, liquidation
// number and date, commitment and sub-payment keys.
struct Subpagamento {
    qint64 nempg = 0;
    QDate dtEmpenho;
    qint64 nroLiquidacao = 0;
    QDate dtLiquidacao;
    qint64 pkemp = 0, numsub = 0;
    Textos::Id unidade = 0, fonte = 0, tipoOp = 0, tipoDocumentoCredor = 0, nroDocumento = 0;
    Textos::Id nomeCredor = Textos::kNulo;   // only when a check of the record names it
    bool semDocumento = false; // the creditor must have a CPF or CNPJ and has none
    bool semFonteFicha = false;// no source of funds on a budget expense record
    Decimal valor;

    auto chave() const { return std::tie(nempg, dtEmpenho, nroLiquidacao, dtLiquidacao, pkemp, numsub); }
};

// A financial document of an order: its kind, number, account and source
// (group keys, see Textos::chave), with the sum of the parts it carries.
struct Documento {
    Textos::Id tipo = 0, numero = 0, conta = 0, fonte = 0;
    Decimal valor;
};

// One record 10 and what it carries.
struct Ordem {
    bool temEmpenho = false;
    qint64 primeiroNempg = 0, primeiroPkemp = 0;   // the first commitment (by number, then key)
    Textos::Id unidade = 0, especificacao = 0;      // from the first commitment
    Decimal valor;
    std::vector<Subpagamento> subpagamentos;
    std::vector<Documento> documentos;
    std::map<std::pair<QString, QString>, Decimal> retencoes;   // (type, description) -> amount
};

// Four numbers that make one key.
using Chave4 = std::pair<std::pair<qint64, qint64>, std::pair<qint64, qint64>>;

// A withheld amount of one sub-payment paid by one order: counted once, under
// the first date of the order's withholding parts of that sub-payment.
struct Retencao {
    qint64 jd = 0;   // date of the withholding part, as a Julian day
    Textos::Id tipo = 0, descricao = 0;
    Decimal valor;
};

} // namespace

void AcompMens_OPS(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.31 OPS - Pagamentos das Despesas (exceto Extra Orçamentária)")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlPartes), {s.CodEntidade, mes.inicio, mes.fim});
    const auto [codigo, ordpg, dtlan, nempg, pkemp, numsub, valor, cheqn, tipoDocumento, conta, fonteConta, comp, produOp,
                despesa, dtEmpenho, ficha, produEmp, elemento, extra, unidade, fonte, tipoOp, vapag, nroLiquidacao,
                dtLiquidacao, credor, nomeCredor, nroDocumento, tipoDocumentoCredor, subordem, fichaRetida, valorRetido,
                destinoRetido, descrSubtipo, codSubtipo] =
        q.indices("CODIGO", "ORDPG", "DTLAN", "NEMPG", "PKEMP", "NUMSUB", "VALOR", "CHEQN", "TIPODOCUMENTOOP", "CONTA",
                  "FONTECONTA", "COMP", "PRODU_OP", "DESPESA", "DTEMPENHO", "FICHA", "PRODU_EMP", "ELEMENTODESPESA", "EXTRA",
                  "CODUNIDADESUB", "CODFONTERECURSOS", "TIPOOP", "VAPAG", "NROLIQUIDACAO", "DTLIQUIDACAO", "CREDOR",
                  "NOMECREDOR", "NRODOCUMENTO", "TIPODOCUMENTOCREDOR", "SUBORDEM", "FICHARETIDA", "VALORRETIDO",
                  "DESTINORETIDO", "DESCR_SUBTIPO", "CODSUBTIPO");

    // Orders by number and payment date, as they are written.
    std::map<std::pair<qint64, qint64>, Ordem> ordens;
    QSet<qint64> partesVistas;                                    // a part counts once in sums
    QSet<Chave4> subpagamentosVistos;        // order, date, commitment, sub-payment
    QHash<Chave4, Retencao> retidas;         // order, commitment, sub-payment, extra-budget record
    Textos textos;
    const QString desconto = QStringLiteral("DESCONTO");

    while (!q.Eof()) {
        const qint64 ordem = q[ordpg].toInt();
        const qint64 dia = q[dtlan].toDate().toJulianDay();
        const bool parteDesconto = !q[cheqn].isNull() && chave(q[cheqn]) == desconto;
        const bool temDespesa = !q[despesa].isNull();

        // A withheld amount of a withholding part whose order covers the sub-payment.
        if (parteDesconto && temDespesa && !q[subordem].isNull() && !q[fichaRetida].isNull() && !q[destinoRetido].isNull()) {
            const Chave4 k{{ordem, q[pkemp].toInt()}, {q[numsub].toInt(), q[fichaRetida].toInt()}};
            auto r = retidas.find(k);
            if (r == retidas.end()) {
                const QString descricao = q.texto(descrSubtipo);
                const QString tipo = tipoRetencao(descricao, q[codSubtipo]);
                const bool semDescricao = tipo == QLatin1String("0001") || tipo == QLatin1String("0002") ||
                                          tipo == QLatin1String("0003") || tipo == QLatin1String("0004");
                retidas.insert(k, {dia, textos.guarda(tipo), textos.guarda(semDescricao ? QString() : textoLivre(descricao, 50)),
                                   valorDe(q[valorRetido])});
            } else if (dia < r->jd) {
                r->jd = dia;
            }
        }

        // Budget expense of a completed order, positive parts.
        const Decimal valorParte = valorDe(q[valor]);
        if (!temDespesa || chave(q[extra]) != QLatin1String("N") || chave(q[comp]) != QLatin1String("S") ||
            valorParte.sign() <= 0 || partesVistas.contains(q[codigo].toInt())) {
            e.ProximoRegistro();
            continue;
        }
        partesVistas.insert(q[codigo].toInt());
        Ordem& o = ordens[{ordem, dia}];
        o.valor += valorParte;
        const qint64 n = q[nempg].toInt(), k = q[pkemp].toInt();
        if (!o.temEmpenho || std::tie(n, k) < std::tie(o.primeiroNempg, o.primeiroPkemp)) {
            o.temEmpenho = true;
            o.primeiroNempg = n;
            o.primeiroPkemp = k;
            o.unidade = textos.guarda(q.texto(unidade));
            o.especificacao = textos.guarda(q[produOp].isNull() ? q.texto(produEmp) : q.texto(produOp));
        }
        if (parteDesconto) {
            e.ProximoRegistro();
            continue;
        }

        // The financial document that carries the part.
        Documento d{textos.guarda(q[tipoDocumento]), textos.guarda(q[cheqn]), textos.guarda(q[conta]),
                    textos.guarda(q[fonteConta]), valorParte};
        const auto mesmaChave = [&](Textos::Id a, Textos::Id b) { return a == b || textos.chave(a) == textos.chave(b); };
        const auto doc = std::find_if(o.documentos.begin(), o.documentos.end(), [&](const Documento& x) {
            return mesmaChave(x.tipo, d.tipo) && mesmaChave(x.numero, d.numero) && mesmaChave(x.conta, d.conta) &&
                   mesmaChave(x.fonte, d.fonte);
        });
        if (doc == o.documentos.end())
            o.documentos.push_back(std::move(d));
        else
            doc->valor += valorParte;

        // The sub-payment it pays, once however many documents carry it.
        if (!q[vapag].isNull() && !q[nroLiquidacao].isNull() && !q[credor].isNull() &&
            !subpagamentosVistos.contains({{ordem, dia}, {k, q[numsub].toInt()}})) {
            subpagamentosVistos.insert({{ordem, dia}, {k, q[numsub].toInt()}});
            Subpagamento p;
            p.nempg = n;
            p.dtEmpenho = q[dtEmpenho].toDate();
            p.nroLiquidacao = q[nroLiquidacao].toInt();
            p.dtLiquidacao = q[dtLiquidacao].toDate();
            p.pkemp = k;
            p.numsub = q[numsub].toInt();
            const QString textoFonte = q.texto(fonte), textoTipoOp = q.texto(tipoOp);
            const QString documentoCredor = SoNumeros(q.texto(nroDocumento));
            p.unidade = textos.guarda(q.texto(unidade));
            p.fonte = textos.guarda(textoFonte);
            p.tipoOp = textos.guarda(textoTipoOp);
            p.tipoDocumentoCredor = textos.guarda(q.texto(tipoDocumentoCredor));
            p.nroDocumento = textos.guarda(documentoCredor);
            const QString fichaTexto = q.texto(ficha);
            const QChar f = fichaTexto.isEmpty() ? QChar() : fichaTexto.at(0);
            p.semDocumento = (textoTipoOp == QLatin1String("1") || textoTipoOp == QLatin1String("2")) && documentoCredor.isEmpty() &&
                             !q.texto(elemento).startsWith(QLatin1String("31"));
            p.semFonteFicha = textoFonte.isEmpty() && f != QLatin1Char('7') && f != QLatin1Char('8') && f != QLatin1Char('9');
            if (p.semDocumento || p.semFonteFicha)
                p.nomeCredor = textos.guarda(q.texto(nomeCredor));
            p.valor = valorDe(q[vapag]);
            o.subpagamentos.push_back(std::move(p));
        }
        e.ProximoRegistro();
    }

    // Withholdings by order and date, summed per type and description.
    for (auto r = retidas.cbegin(); r != retidas.cend(); ++r) {
        const auto o = ordens.find({r.key().first.first, r->jd});
        if (o != ordens.end())
            o->second.retencoes[{textos[r->tipo], textos[r->descricao]}] += r->valor;
    }

    const OrdenadorPorPeriodo pagador(e, OperacaoOrdenador::Pagamento);
    const QString delim = e.dm().Delimitador;

    for (auto& [chaveOrdem, o] : ordens) {
        const QString nroOp = QString::number(chaveOrdem.first);
        const QDate data = QDate::fromJulianDay(chaveOrdem.second);
        const QString dataOp = EscreveData(data);

        const QString empenho = QString::number(o.primeiroNempg);
        const QString& unidadeOp = textos[o.unidade];
        const QString cpf = pagador.cpf(data);
        if (cpf.isEmpty())
            e.RegistraErro(QStringLiteral("CPF do Pagador da Despesa"), QStringLiteral("Não informado para o empenho: ") + empenho,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Pagamento ) "));
        e.GravaRegistro(kOps10, {QStringLiteral("10"), s.CodOrgao, unidadeOp, nroOp, dataOp, FormataNumero(2, o.valor),
                                 textoLivre(textos[o.especificacao], 200), cpf});

        // Record 11: one per commitment and liquidation; two sub-payments of
        // the same liquidation add up.
        std::sort(o.subpagamentos.begin(), o.subpagamentos.end(),
                  [](const Subpagamento& a, const Subpagamento& b) { return a.chave() < b.chave(); });
        std::vector<Subpagamento*> detalhes;
        for (Subpagamento& p : o.subpagamentos) {
            const auto igual = std::find_if(detalhes.begin(), detalhes.end(), [&](const Subpagamento* d) {
                return d->pkemp == p.pkemp && d->nroLiquidacao == p.nroLiquidacao;
            });
            if (igual == detalhes.end())
                detalhes.push_back(&p);
            else
                (*igual)->valor += p.valor;
        }
        // The commitment named by the document check: the last one detailed,
        // or the order's own when it has no detail.
        QString ultimoEmpenho = empenho;
        for (const Subpagamento* d : detalhes) {
            const QString nroEmpenho = QString::number(d->nempg);
            ultimoEmpenho = nroEmpenho;
            if (d->semDocumento)
                e.RegistraErro(QStringLiteral("FORNECEDOR: ") + textos[d->nomeCredor] + QStringLiteral(" DO EMPENHO: ") + nroEmpenho +
                                   QStringLiteral(" DE ") + EscreveData(d->dtEmpenho, u'/'),
                               QStringLiteral("NÃO ESTÁ DEFINIDO COM CPF OU CNPJ."),
                               QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."));
            if (d->semFonteFicha)
                e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + nroEmpenho + QStringLiteral(" DO FORNECEDOR: ") +
                                   textos[d->nomeCredor].left(120),
                               QStringLiteral("NÃO INFORMADO."),
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES  - FONTE DE RECURSOS OU VERIFIQUE SE A FICHA ESTA COM A FONTE DE RECURSO INFORMADA"));
            const QString& fonteDetalhe = textos[d->fonte];
            const QString& unidadeDetalhe = textos[d->unidade];
            if (EstaVazio(fonteDetalhe))
                e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO EMPENHO : ") + nroEmpenho, QStringLiteral("NÃO INFORMADO."),
                               QStringLiteral("INFORMAR EM CONFIGURAÇÕES  - FONTE DE RECURSOS OU VERIFIQUE NO CONTAS SE A FICHA "
                                              "UTILIZADA NO EMPENHO ESTA COM A FONTE DE RECURSO INFORMADA."));
            const QString& tipoOpDetalhe = textos[d->tipoOp];
            const bool rpNaoProcessado = tipoOpDetalhe == QLatin1String("5");
            e.GravaRegistro(kOps11, {QStringLiteral("11"), nroOp, unidadeDetalhe, nroOp, dataOp, tipoOpDetalhe, nroEmpenho,
                                     EscreveData(d->dtEmpenho), QString::number(d->nroLiquidacao), EscreveData(d->dtLiquidacao),
                                     fonteDetalhe, FormataNumero(2, d->valor), textos[d->tipoDocumentoCredor],
                                     textos[d->nroDocumento], rpNaoProcessado ? s.CodOrgao : QString(),
                                     rpNaoProcessado ? unidadeDetalhe : QString()});
        }

        // Record 12: by value, then kind, number, account and source.
        std::sort(o.documentos.begin(), o.documentos.end(), [&](const Documento& a, const Documento& b) {
            if (a.valor != b.valor)
                return a.valor < b.valor;
            for (const auto& [x, y] : {std::pair{a.tipo, b.tipo}, std::pair{a.numero, b.numero}, std::pair{a.conta, b.conta},
                                       std::pair{a.fonte, b.fonte}})
                if (const int c = x == y ? 0 : textos.chave(x).compara(textos.chave(y)))
                    return c < 0;
            return false;
        });
        for (const Documento& d : o.documentos) {
            const QString &tipoDoc = textos[d.tipo], &numeroDoc = textos[d.numero];
            const bool outros = tipoDoc == QLatin1String("99");
            if (!outros && numeroDoc.trimmed().isEmpty())
                e.RegistraErro(QStringLiteral("Nº DE DOCUMENTO DA OP: ") + nroOp + QStringLiteral(" DO EMPENHO: ") + ultimoEmpenho,
                               QStringLiteral("NÃO INFORMADO."), QStringLiteral("INFORMAR EM: MÓDULO CONTAS - ORDEM DE PAGAMENTO"));
            e.GravaRegistro(kOps12, {QStringLiteral("12"), nroOp, tipoDoc, numeroDoc, textos[d.conta], textos[d.fonte],
                                     outros ? QStringLiteral("OUTROS") : QString(), dataOp, FormataNumero(2, d.valor)});
        }

        // Record 13 is written as bare values joined by the separator, and
        // like every other line it ends with the separator after the last.
        for (const auto& [tipoDescricao, valorRetido] : o.retencoes)
            e.GravaLinha(QStringList{QStringLiteral("13"), nroOp, tipoDescricao.first, tipoDescricao.second,
                                     FormataNumero(2, valorRetido)}
                             .join(delim) + delim);
    }
    // A month without payments gives an empty file: OPS writes no "99" line.
    e.FinalizaArquivo();
}

} // namespace sicom

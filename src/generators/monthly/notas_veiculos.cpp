// NTF and CVC: the suppliers' paper invoices of the month's liquidations,
// each with the liquidations it supports; and the fleet: vehicles and
// equipment acquired in the month, their use and expenses, their trips and
// their write-offs.

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kNtf10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codNotaFiscal", "ST", 15},
    {"codOrgao", "ST", 2},
    {"nfNumero", "ST", 20},
    {"nfSerie", "ST", 8},
    {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"nroInscEstadual", "ST", 30},
    {"nroInscMunicipal", "ST", 30},
    {"nomeMunicipio", "ST", 120},
    {"cepMunicipio", "ST", 8},
    {"ufCredor", "ST", 2},
    {"notaFiscalEletronica", "ST", 1},
    {"chaveAcesso", "ST", 44},
    {"chaveAcessoMunicipal", "ST", 60},
    {"nfAIDF", "ST", 15},
    {"dtEmissaoNF", "DS", 8},
    {"dtVencimentoNF", "DS", 8},
    {"nfValorTotal", "VL", 14},
    {"nfValorDesconto", "VL", 14},
    {"nfValorLiquido", "VL", 14},
}};

const LayoutRegistro kNtf20{"20", {
    {"tipoRegistro", "IN", 2},
    {"nfNumero", "ST", 20},
    {"nfSerie", "ST", 8},
    {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"chaveAcesso", "ST", 44},
    {"dtEmissaoNF", "DS", 8},
    {"codUnidadeSub", "ST", 5},
    {"dtEmpenho", "DS", 8},
    {"nroEmpenho", "ST", 22},
    {"dtLiquidacao", "DS", 8},
    {"nroLiquidacao", "ST", 22},
}};

const LayoutRegistro kCvc10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"codVeiculo", "ST", 10},
    {"tpVeiculo", "ST", 2},
    {"subTipoVeiculo", "ST", 2},
    {"descVeiculo", "ST", 100},
    {"marca", "ST", 50},
    {"modelo", "ST", 50},
    {"ano", "ST", 4},
    {"placa", "ST", 8},
    {"chassi", "ST", 30},
    {"numeroRenavam", "ST", 14},
    {"nroSerie", "ST", 20},
    {"situacao", "ST", 2},
    {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"tpDeslocamento", "ST", 2},
}};

const LayoutRegistro kCvc20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"codVeiculo", "ST", 10},
    {"origemGasto", "ST", 1},
    {"codUnidadeSubEmpenho", "ST", 5},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"marcacaoInicial", "ST", 6},
    {"marcacaoFinal", "ST", 6},
    {"tipoGasto", "ST", 2},
    {"qtdeUtilizada", "VL4", 14},
    {"vlGasto", "VL", 14},
    {"dscPecasServicos", "ST", 50},
    {"atestadoControle", "ST", 1},
}};

const LayoutRegistro kCvc30{"30", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"codVeiculo", "ST", 10},
    {"nomeEstabelecimento", "SE", 250},
    {"localidade", "SE", 250},
    {"qtdeDiasRodados", "ST", 2},
    {"distanciaEstabelecimento", "ST", 11},
    {"numeroPassageiros", "ST", 5},
    {"turnos", "ST", 2},
}};

const LayoutRegistro kCvc40{"40", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"codVeiculo", "ST", 10},
    {"tipoBaixa", "ST", 2},
    {"descBaixa", "ST", 50},
    {"dtBaixa", "ST", 8},
}};

// The invoices of the month's liquidations of the entity, one row per
// invoice and liquidation, with the creditor, in the order of the invoice's
// fields: the rows of an invoice come together, and so do those of one
// number, series and creditor document. An invoice is electronic ("1") when
// it has both its access key and its authorisation.
const char* const kSqlNotas =
    "select n.NOTA, n.SERIE, "
    "       case df.CODTIP when '01' then '2' when '02' then '1' else '' end as TIPODOCUMENTO, "
    "       df.INSMF, df.INEST, df.INSCIM, df.CEPCI, df.CEP, df.UF, "
    "       case when n.NFE_CHAVE_ACESSO <> '' and n.NFE_AUTORIZACAO <> '' then '1' else '2' end as ELETRONICA, "
    "       n.NFE_CHAVE_ACESSO, n.NFE_AUTORIZACAO, n.DTLAN, n.DTVENC, n.VALOR, "
    "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, dp.DATAE as DTEMPENHO, dp.NEMPG, "
    "       v.DATAE as DTLIQUIDACAO, v.NUMSUB "
    "  from VIEWLIQ v "
    "  join NOTA n on n.PKEMP = v.PKEMP and n.NUMSUB = v.NUMSUB "
    "  join DESPES dp on dp.PKEMP = v.PKEMP "
    "  join DESDIS dd on dd.FICHA = dp.FICHA "
    "  left join DESFOR df on df.CODIF = dp.CODIF "
    " where v.DATAE >= ? and v.DATAE < ? and dd.EMPRESA = ? "
    " order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 ";

// A liquidation an invoice supports.
struct Liquidacao {
    QString unidade, dtEmpenho, nroEmpenho, dtLiquidacao, nroLiquidacao;
    qint64 empenho = 0, liquidacao = 0;
};

const DeclaraLayouts kLayoutsNtf{"AcompMens_NTF", {&kNtf10, &kNtf20}};
const DeclaraLayouts kLayoutsCvc{"AcompMens_CVC", {&kCvc10, &kCvc20, &kCvc30, &kCvc40}};

// One invoice with its creditor: the rows that share these fields.
struct Nota {
    TextoChave campos[14];   // number, series, creditor type and document, registrations, city,
                             // postal code, state, flag, key, authorisation, issue and due dates
    Decimal valor;
};
enum CampoNota { Numero, Serie, TipoDoc, Documento, InscEstadual, InscMunicipal, Cidade, Cep, Uf, Eletronica, Chave,
                 Autorizacao, Emissao, Vencimento };

// The rows of one invoice number, series and creditor document: its
// invoices (they differ in another field) and the liquidations of them all.
struct GrupoNotas {
    QString numero, serie, tipoDoc, documento;   // as the database compares them
    std::vector<Nota> notas;
    std::vector<Liquidacao> liquidacoes;
};

// The unit of the generation screen, where a vehicle has none of its own.
QString unidadeDaTela(const RemittanceSession& s)
{
    return s.EdtOrgao + QLatin1Char('0') + s.EdtUnidade;
}

// The fleet's kind of vehicle: type and sub-type of the court.
std::pair<QString, QString> tipoVeiculo(qint64 codigo)
{
    switch (codigo) {
    case 1: return {QStringLiteral("03"), QStringLiteral("99")};
    case 2: return {QStringLiteral("03"), QStringLiteral("06")};
    case 3: return {QStringLiteral("02"), QStringLiteral("02")};
    case 4: return {QStringLiteral("03"), QStringLiteral("07")};
    case 5: return {QStringLiteral("03"), QStringLiteral("05")};
    case 6: return {QStringLiteral("03"), QStringLiteral("99")};
    case 7: return {QStringLiteral("04"), QStringLiteral("10")};
    case 8: return {QStringLiteral("05"), QStringLiteral("24")};
    default: return {QStringLiteral("99"), QStringLiteral("99")};
    }
}

QString tipoBaixa(const QString& codigo)
{
    if (codigo == QLatin1String("1"))
        return QStringLiteral("01");
    if (codigo == QLatin1String("2"))
        return QStringLiteral("02");
    if (codigo == QLatin1String("3"))
        return QStringLiteral("03");
    if (codigo == QLatin1String("4"))
        return QStringLiteral("07");
    if (codigo == QLatin1String("5") || codigo == QLatin1String("6") || codigo == QLatin1String("7"))
        return QStringLiteral("04");
    if (codigo == QLatin1String("8") || codigo == QLatin1String("9"))
        return QStringLiteral("05");
    return QStringLiteral("99");
}

// The vehicles of the entity, those a cost centre of the entity names by
// plate, each with its unit: that of the first of these cost centres by
// code that has one (empty when none has).
QHash<QString, QString> veiculosDaEntidade(MotorGeracao& e)
{
    QHash<QString, QString> h;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
        "select PLACA, PODER || '0' || UNIDADE as UNIDADE from CENTROCUSTO "
        " where PLACA is not null and EMPRESA = ? order by CODCCUSTO"), {e.sessao().CodEntidade});
    const auto [placa, unidade] = rs.columnIndexes("PLACA", "UNIDADE");
    while (rs.next()) {
        const QString u = rs[unidade].toText();
        QString& atual = h[chave(rs[placa])];
        if (atual.isEmpty() && !EstaVazio(u))
            atual = u;
    }
    return h;
}

// The condition that keeps the vehicles of the entity, on a column holding
// the plate: those a cost centre of the entity names; a vehicle that no
// cost centre names at all is the municipality's, so that it is sent once
// and by one entity. Bound: the entity, and 1 for the municipality.
QString daEntidade(const char* colunaPlaca)
{
    return QStringLiteral(" and (exists (select 1 from CENTROCUSTO cv where cv.PLACA = %1 and cv.EMPRESA = ?) "
                          "      or (? = 1 and not exists (select 1 from CENTROCUSTO cv where cv.PLACA = %1))) ")
        .arg(QString::fromLatin1(colunaPlaca));
}

} // namespace

void AcompMens_NTF(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.35 NTF - Notas Fiscais")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlNotas), {mes.inicio, mes.fim, s.CodEntidade});
    const auto [nota, serie, tipoDoc, insmf, inest, inscim, cepci, cep, uf, eletronica, chaveAcesso, autorizacao, dtlan,
                dtvenc, valor, unidade, dtEmpenho, nempg, dtLiquidacao, numsub] =
        q.indices("NOTA", "SERIE", "TIPODOCUMENTO", "INSMF", "INEST", "INSCIM", "CEPCI", "CEP", "UF", "ELETRONICA",
                  "NFE_CHAVE_ACESSO", "NFE_AUTORIZACAO", "DTLAN", "DTVENC", "VALOR", "CODUNIDADE", "DTEMPENHO", "NEMPG",
                  "DTLIQUIDACAO", "NUMSUB");

    const int colunas[14] = {nota, serie, tipoDoc, insmf, inest, inscim, cepci, cep, uf, eletronica, chaveAcesso,
                             autorizacao, dtlan, dtvenc};
    const QString resolveFornecedor = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTRO AUXILIARES - FORNECEDORES.");
    const QString naoInformado = QStringLiteral("NÃO INFORMADO.");
    const QString vazio;
    qint64 codigo = 0;

    // Writes the paper invoices of a group, each followed by the group's
    // liquidations.
    auto grava = [&](GrupoNotas& g) {
        std::stable_sort(g.liquidacoes.begin(), g.liquidacoes.end(), [](const Liquidacao& a, const Liquidacao& b) {
            return std::tie(a.empenho, a.liquidacao) < std::tie(b.empenho, b.liquidacao);
        });
        for (const Nota& n : g.notas) {
            ++codigo;   // every invoice counts, the electronic ones too
            if (n.campos[Eletronica].texto != QLatin1String("2"))
                continue;
            const QString& numero = n.campos[Numero].texto;
            const QString documento = SoNumeros(n.campos[Documento].texto);
            const QString credor = documento + QStringLiteral(" - NF ") + numero;
            if (n.campos[Cidade].texto.trimmed().isEmpty())
                e.RegistraErro(QStringLiteral("NOME DA CIDADE DO FORNEC: ") + credor, naoInformado, resolveFornecedor);
            if (SoNumeros(n.campos[Cep].texto).isEmpty())
                e.RegistraErro(QStringLiteral("CEP FORNEC: ") + credor, naoInformado, resolveFornecedor);
            if (n.campos[Uf].texto.trimmed().isEmpty())
                e.RegistraErro(QStringLiteral("UF FORNEC: ") + credor, naoInformado, resolveFornecedor);
            const QString& chaveMunicipal = n.campos[Chave].texto;
            e.GravaRegistro(kNtf10, {
                QStringLiteral("10"), QString::number(codigo), s.CodOrgao, numero, n.campos[Serie].texto,
                n.campos[TipoDoc].texto, documento, SoNumeros(n.campos[InscEstadual].texto),
                SoNumeros(n.campos[InscMunicipal].texto), RemoveQuebrasLinha(n.campos[Cidade].texto),
                SoNumeros(n.campos[Cep].texto), n.campos[Uf].texto, n.campos[Eletronica].texto, vazio, chaveMunicipal,
                n.campos[Autorizacao].texto, n.campos[Emissao].texto, n.campos[Vencimento].texto, FormataNumero(2, n.valor),
                QStringLiteral("0"), FormataNumero(2, n.valor),
            });
            bool chaveVerificada = false;
            for (const Liquidacao& l : g.liquidacoes) {
                const QString resolveLiquidacao = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - LIQUIDAÇÃO DO EMPENHO ") + l.nroEmpenho;
                if (!chaveVerificada && chaveMunicipal.trimmed().isEmpty())
                    e.RegistraErro(QStringLiteral("CHAVE DE ACESSO MUNICIPAL"), naoInformado, resolveLiquidacao);
                chaveVerificada = true;
                if (n.campos[Serie].texto.trimmed().isEmpty())
                    e.RegistraErro(QStringLiteral("SERIE DA NOTA FISCAL"), naoInformado, resolveLiquidacao);
                e.GravaRegistro(kNtf20, {QStringLiteral("20"), numero, n.campos[Serie].texto, n.campos[TipoDoc].texto,
                                         documento, vazio, n.campos[Emissao].texto, l.unidade, l.dtEmpenho, l.nroEmpenho,
                                         l.dtLiquidacao, l.nroLiquidacao});
            }
        }
        g.notas.clear();
        g.liquidacoes.clear();
    };

    // Rows of one number, series and creditor document come together; within
    // them, the rows of one invoice.
    GrupoNotas g;
    bool vazia = true;
    while (!q.Eof()) {
        QString k[4] = {chave(q[nota]), chave(q[serie]), chave(q[tipoDoc]), chave(q[insmf])};
        if (vazia || k[0] != g.numero || k[1] != g.serie || k[2] != g.tipoDoc || k[3] != g.documento) {
            if (!vazia)
                grava(g);
            vazia = false;
            g.numero = std::move(k[0]);
            g.serie = std::move(k[1]);
            g.tipoDoc = std::move(k[2]);
            g.documento = std::move(k[3]);
        }
        bool mesma = !g.notas.empty();
        for (int i = 4; mesma && i < 14; ++i)
            mesma = g.notas.back().campos[i] == TextoChave::de(q[colunas[i]]);
        if (!mesma) {
            Nota& n = g.notas.emplace_back();
            for (int i = 0; i < 14; ++i)
                n.campos[i] = TextoChave::de(q[colunas[i]]);
        }
        g.notas.back().valor += valorDe(q[valor]);
        g.liquidacoes.push_back({q.texto(unidade), q.texto(dtEmpenho), q.texto(nempg), q.texto(dtLiquidacao), q.texto(numsub),
                                 q[nempg].toInt(), q[numsub].toInt()});
        e.ProximoRegistro();
    }
    if (vazia)
        e.GravaRegistro99();
    else
        grava(g);
    e.FinalizaArquivo();
}

void AcompMens_CVC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.36 CVC - Cadastro de Veículos ou Equipamentos")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    const QString tela = unidadeDaTela(s);
    // Every section sends the entity's own vehicles only, as the
    // requisitions go by the entity of their cost centre: another entity's
    // fleet is its own remittance's.
    const int municipio = s.EntidadeTipoUm ? 1 : 0;
    const QHash<QString, QString> unidades = veiculosDaEntidade(e);
    auto unidadeDe = [&](const db::Value& placa) {
        const QString u = unidades.value(chave(placa));
        return u.isEmpty() ? tela : u;
    };
    const QString vazio;

    // Vehicles and equipment acquired in the month.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select v.PLACA, v.CODIGO_TIPO_VEI, v.MODELO, v.ANO, v.CHASSI, v.RENAVAM, m.DESCRICAO_MAR "
        "  from VEICULO v "
        "  left join VEICULO_MARCA m on m.CODIGO_MAR = v.CODIGO_MARCA_VEI "
        " where v.AQUISICAO >= ? and v.AQUISICAO < ? ") + daEntidade("v.PLACA") + QStringLiteral(
        " order by v.PLACA"),
        {mes.inicio, mes.fim, s.CodEntidade, municipio});
    const auto [placa, tipo, modelo, ano, chassi, renavam, marca] =
        q.indices("PLACA", "CODIGO_TIPO_VEI", "MODELO", "ANO", "CHASSI", "RENAVAM", "DESCRICAO_MAR");
    while (!q.Eof()) {
        const QString codigo = q.texto(placa);
        if (q.texto(marca).trimmed().isEmpty())
            e.RegistraErro(QStringLiteral("Marca sem informação!"), QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("Informar para veiculo ") + codigo + QStringLiteral(" EM: Compras > Frotas > Cad.Veiculo. "));
        const auto [tp, subtipo] = tipoVeiculo(q[tipo].isNull() ? 0 : q[tipo].toInt());
        // A road vehicle goes by plate, chassis and registration; the rest by serial number.
        const bool rodoviario = tp == QLatin1String("03");
        const QString descricao = textoLivre(q.texto(modelo), 100);
        e.GravaRegistro(kCvc10, {
            QStringLiteral("10"), s.CodOrgao, unidadeDe(q[placa]), codigo, tp, subtipo, descricao,
            textoLivre(q.texto(marca), 50), textoLivre(q.texto(modelo), 50), q.texto(ano), rodoviario ? codigo : vazio,
            rodoviario ? textoLivre(q.texto(chassi), 30) : vazio, rodoviario ? q.texto(renavam) : vazio,
            rodoviario ? vazio : textoLivre(q.texto(chassi), 20), QStringLiteral("01"), vazio, vazio, QStringLiteral("01"),
        });
        e.ProximoRegistro();
    }

    // Use and expenses: the entity's requisitions paid in the month, by
    // vehicle, commitment, kind of expense and product.
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
            "select ic.PLACA, cc.PODER || '0' || cc.UNIDADE as UNIDADE, dd.PODER || '0' || dd.UNIDADE as UNIDADEEMPENHO, "
            "       r.NEMPG_REQUI, dp.DATAE as DTEMPENHO, v.KMINICIAL, "
            "       case when ce.TIPOPRO in ('P', 'E') then '08' "
            "            when ce.TIPOPRO = 'C' and ce.TIPOCOMB = 'A' then '01' "
            "            when ce.TIPOPRO = 'C' and ce.TIPOCOMB = 'G' then '02' "
            "            when ce.TIPOPRO = 'C' and ce.TIPOCOMB = 'D' then '04' "
            "            when ce.TIPOPRO = 'L' then '06' "
            "            when ce.TIPOPRO = 'S' then '09' "
            "            else '99' end as TIPOGASTO, "
            "       cast(substring(ce.DISC1 from 1 for 200) as varchar(200)) as DISC1, "
            "       sum(ic.QUAN2) as QUANTIDADE, sum(ic.VATO2) as VALOR, min(ic.KM) as KMANT, max(ic.KM) as KMATUAL "
            "  from REQUI r "
            "  join ICADREQ ic on ic.REQUI = r.REQUI "
            "  join CADEST ce on ce.CADPRO = ic.CADPRO "
            "  left join VEICULO v on v.PLACA = ic.PLACA "
            "  left join DESPES dp on dp.PKEMP = r.PKEMP_REQUI "
            "  left join DESDIS dd on dd.FICHA = dp.FICHA "
            "  left join CENTROCUSTO cc on cc.CODCCUSTO = ic.CODCCUSTO "
            " where r.DTPAG >= ? and r.DTPAG < ? and cc.EMPRESA = ? and v.PLACA is not null "
            " group by 1, 2, 3, 4, 5, 6, 7, 8 "
            " order by 1, 5, 4, 7, 8"),
            {mes.inicio, mes.fim, s.CodEntidade});
        const auto [placa2, unidade, unidadeEmpenho, nempg, dtEmpenho, kmInicial, tipoGasto, disc1, quantidade, valor, kmAnt,
                    kmAtual] = rs.columnIndexes("PLACA", "UNIDADE", "UNIDADEEMPENHO", "NEMPG_REQUI", "DTEMPENHO", "KMINICIAL",
                                                "TIPOGASTO", "DISC1", "QUANTIDADE", "VALOR", "KMANT", "KMATUAL");
        const bool janeiro = mes.primeiroDia.isValid() && mes.primeiroDia.month() == 1;
        while (rs.next()) {
            const QString u = rs[unidade].toText();
            e.GravaRegistro(kCvc20, {
                QStringLiteral("20"), s.CodOrgao, EstaVazio(u) ? tela : u, rs[placa2].toText(), QStringLiteral("2"),
                rs[unidadeEmpenho].toText(), rs[nempg].toText(), dataSemBarras(rs[dtEmpenho]),
                SoNumeros(rs[janeiro ? kmInicial : kmAnt].toText()), SoNumeros(rs[kmAtual].toText()), rs[tipoGasto].toText(),
                FormataNumero(4, valorDe(rs[quantidade])), FormataNumero(2, valorDe(rs[valor])),
                textoLivre(rs[disc1].toText(), 50), QStringLiteral("1"),
            });
        }
    }

    // Trips that left or came back in the month, of a vehicle, with a
    // driver whose licence category is known.
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
            "select p.PLACA, p.LOCAL, m.CREDTPA "
            "  from PORTARIA p "
            "  join MOTOR m on m.COD = p.CODMOTOR "
            " where ((p.SAIDA >= ? and p.SAIDA < ?) or (p.ENTRADA >= ? and p.ENTRADA < ?)) "
            "   and p.PLACA is not null ") + daEntidade("p.PLACA") + QStringLiteral(
            " order by coalesce(p.SAIDA, p.ENTRADA), p.CODIGO"),
            {mes.inicio, mes.fim, mes.inicio, mes.fim, s.CodEntidade, municipio});
        const auto [placa3, local, categoria] = rs.columnIndexes("PLACA", "LOCAL", "CREDTPA");
        while (rs.next()) {
            if (rs[categoria].toText().trimmed().isEmpty())
                continue;
            const QString lugar = RemoveQuebrasLinha(rs[local].toText());
            e.GravaRegistro(kCvc30, {QStringLiteral("30"), s.CodOrgao, unidadeDe(rs[placa3]), rs[placa3].toText(), lugar, lugar,
                                     QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("07")});
        }
    }

    // Write-offs of the month.
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
            "select PLACA, TPBAIXA, NOTAEXPBAIXA from VEICULO "
            " where DTBAIXA >= ? and DTBAIXA < ? and BAIXADO = 'S' and PLACA is not null ") + daEntidade("VEICULO.PLACA") +
            QStringLiteral(" order by PLACA"),
            {mes.inicio, mes.fim, s.CodEntidade, municipio});
        const auto [placa4, tpBaixa, motivo] = rs.columnIndexes("PLACA", "TPBAIXA", "NOTAEXPBAIXA");
        while (rs.next())
            e.GravaRegistro(kCvc40, {QStringLiteral("40"), s.CodOrgao, unidadeDe(rs[placa4]), rs[placa4].toText(),
                                     tipoBaixa(chave(rs[tpBaixa])), textoLivre(rs[motivo].toText(), 50), vazio});
    }

    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom

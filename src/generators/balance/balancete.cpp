// IDE, BALANCETE and CONSID: the month's balances of every analytic account
// of the court's chart and of its current-account breakdowns.
//
// BALANCETE first computes every line of the month into SICOM_MG_SALDOS and
// then writes the file from the stored lines. The account totals come from
// CONPLA_TCE_MES; the breakdowns are those stored for the month before,
// carried with their closings, plus the month's journal CONDIA_TCE: one
// query per current-account type, its rows dispatched to the month's
// accounts by BALCO. A month therefore needs the one before it.

#include "generators/balance/balancete.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/acomp_mens.h"
#include "pcasp/tpcasp.h"
#include "pcasp/tpcasp_data_kepl.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sicom {

namespace {

const LayoutRegistro kConta10{"10", {
    {"tipoRegistro", "TF", 2},
    {"contaContabil", "TF", 9},
    {"saldoInicial", "VL", 14},
    {"naturezaSaldoInicial", "TF", 1},
    {"totalDebitos", "VL", 14},
    {"totalCreditos", "VL", 14},
    {"saldoFinal", "VL", 14},
    {"naturezaSaldoFinal", "TF", 1},
}};

// A breakdown record is its type, the detail fields as stored (already
// separated by ";") and these amounts.
const LayoutRegistro kTipoDetalhe{"", {{"tipoRegistro", "TF", 2}}};
const LayoutRegistro kValoresDetalhe{"", {
    {"saldoInicial", "VL", 14},
    {"naturezaSaldoInicial", "TF", 1},
    {"totalDebitos", "VL", 14},
    {"totalCreditos", "VL", 14},
    {"saldoFinal", "VL", 14},
    {"naturezaSaldoFinal", "TF", 1},
}};

// The whole record of each breakdown type as the court reads it: the type,
// the account and the type's detail fields (those detalheDaLinha builds, in
// its order), then the amounts above. The line itself is written from the
// stored detail, which is already separated; these tables tell the check
// of the packed archive what each field is.
LayoutRegistro registroDetalhe(const char* tipo, std::initializer_list<CampoLayout> detalhe)
{
    LayoutRegistro l{tipo, {{"tipoRegistro", "TF", 2}, {"contaContabil", "TF", 9}}};
    l.campos.insert(l.campos.end(), detalhe.begin(), detalhe.end());
    l.campos.insert(l.campos.end(), kValoresDetalhe.campos.begin(), kValoresDetalhe.campos.end());
    return l;
}

const CampoLayout kOrgaoDetalhe{"codOrgao", "TF", 2};
const CampoLayout kUnidadeDetalhe{"codUnidadeSub", "TF", 5};
const CampoLayout kFuncaoDetalhe{"codFuncao", "TF", 2};
const CampoLayout kSubFuncaoDetalhe{"codSubFuncao", "TF", 3};
const CampoLayout kProgramaDetalhe{"codPrograma", "TF", 4};
const CampoLayout kAcaoDetalhe{"idAcao", "TF", 4};
const CampoLayout kSubAcaoDetalhe{"idSubAcao", "ST", 4};
const CampoLayout kNaturezaDetalhe{"naturezaDespesa", "TF", 6};
const CampoLayout kSubElementoDetalhe{"subElemento", "TF", 2};
const CampoLayout kFonteDetalhe{"codFontRecursos", "TF", 3};
const CampoLayout kAtributoDetalhe{"atributoSF", "ST", 1};
const CampoLayout kCtbDetalhe{"codCTB", "ST", 20};
const CampoLayout kCredorDetalhe{"nroDocumento", "ST", 14};

const LayoutRegistro kDetalhe11 = registroDetalhe("11", {kOrgaoDetalhe, kUnidadeDetalhe, kFuncaoDetalhe, kSubFuncaoDetalhe,
                                                        kProgramaDetalhe, kAcaoDetalhe, kSubAcaoDetalhe, kNaturezaDetalhe,
                                                        kSubElementoDetalhe, kFonteDetalhe});
const LayoutRegistro kDetalhe12 = registroDetalhe("12", {{"naturezaReceita", "TF", 8}, kFonteDetalhe});
const LayoutRegistro kDetalhe13 = registroDetalhe("13", {kProgramaDetalhe, kAcaoDetalhe, kSubAcaoDetalhe});
const LayoutRegistro kDetalhe14 = registroDetalhe("14", {kOrgaoDetalhe, {"codUnidadeOrcamentaria", "TF", 5}, kUnidadeDetalhe,
                                                        kFuncaoDetalhe, kSubFuncaoDetalhe, kProgramaDetalhe, kAcaoDetalhe,
                                                        kSubAcaoDetalhe, kNaturezaDetalhe, kSubElementoDetalhe, kFonteDetalhe,
                                                        {"nroEmpenho", "ST", 22}, {"anoInscricao", "TF", 4}});
const LayoutRegistro kDetalhe15 = registroDetalhe("15", {kAtributoDetalhe});
const LayoutRegistro kDetalhe16 = registroDetalhe("16", {kAtributoDetalhe, kFonteDetalhe});
const LayoutRegistro kDetalhe17 = registroDetalhe("17", {kAtributoDetalhe, kCtbDetalhe, kFonteDetalhe});
const LayoutRegistro kDetalhe18 = registroDetalhe("18", {kFonteDetalhe});
const LayoutRegistro kDetalhe19 = registroDetalhe("19", {kCredorDetalhe});
const LayoutRegistro kDetalhe20 = registroDetalhe("20", {kCredorDetalhe, {"tipoRecurso", "TF", 5}, kFuncaoDetalhe, kSubFuncaoDetalhe,
                                                        kNaturezaDetalhe, kSubElementoDetalhe, kFonteDetalhe});
const LayoutRegistro kDetalhe21 = registroDetalhe("21", {kCredorDetalhe, kFonteDetalhe});
const LayoutRegistro kDetalhe22 = registroDetalhe("22", {kAtributoDetalhe, kCtbDetalhe});

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsBalancete{"Balancete_CONTABIL", {&kConta10, &kDetalhe11, &kDetalhe12, &kDetalhe13, &kDetalhe14, &kDetalhe15,
                                                              &kDetalhe16, &kDetalhe17, &kDetalhe18, &kDetalhe19, &kDetalhe20,
                                                              &kDetalhe21, &kDetalhe22}};
const DeclaraLayouts kLayoutsConsid{"Balancete_CONSID", {&kRegistro99}};

const QString kSemAbertura = QStringLiteral("00");

QString chaveLinha(const QString& tipo, const QString& conta, const QString& detalhe)
{
    return tipo + QChar(u'\x1f') + conta + QChar(u'\x1f') + detalhe;
}

db::Param comoParametro(const Decimal& v)
{
    return db::Scaled{v.units(), -v.scale()};
}

// The current-account type of an account: characters 2 and 3 of ESPECIFIC,
// "(14)" gives "14"; none gives "00".
QString tipoDaConta(const QString& especific)
{
    const QString t = especific.mid(1, 2).trimmed();
    return t.isEmpty() ? kSemAbertura : t;
}

bool tipoComDetalhe(const QString& tipo)
{
    bool ok = false;
    const int n = tipo.toInt(&ok);
    return ok && tipo.size() == 2 && n >= 11 && n <= 22;
}

// Movement columns, joins and group suffix of a type's journal query. Every
// type reads the line's indicator: the year's opening entries (IE 0 and 1)
// set a breakdown's opening instead of moving it.
struct FormaTipo {
    const char* colunas;
    const char* juncoes;
    const char* sufixo;
};

const char* const kJuncaoConpla = "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ";

// A bank account as CTB names it: its court code, or its number.
#define SICOM_CONTA_BANCARIA "COALESCE(DESCON.CODIGO_TCE, CAST(CONDIA_TCE.CONTA AS VARCHAR(20)))"

FormaTipo formaDoTipo(int tipo)
{
    static const char* const unidade = "left join tabunidade on tabunidade.codlo = condia_tce.codlo "
                                       "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ";
    static const char* const conta = "LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
                                     "LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA ";
    switch (tipo) {
    case 11: case 12: case 13: case 14:
        return {",TabUnidade.CodLo, CONDIA_TCE.ie, ", unidade, ",TabUnidade.CodLo,CONDIA_TCE.ie "};
    case 17: case 22:
        return {", " SICOM_CONTA_BANCARIA " AS CODIGO_TCE, CONDIA_TCE.ie, ", conta, ", " SICOM_CONTA_BANCARIA ", CONDIA_TCE.ie "};
    case 15:   // its lists read the indicator already
        return {", ", kJuncaoConpla, ""};
    default:   // 16 and 18 to 21
        return {", CONDIA_TCE.ie, ", kJuncaoConpla, ", CONDIA_TCE.ie "};
    }
}

#undef SICOM_CONTA_BANCARIA

// The journal query of one type for every account of the entity, over the
// month's lines that `filtroIe` admits.
QString consultaDoTipo(int tipo, const QString& select, const QString& grupo, const QString& filtroIe)
{
    const FormaTipo f = formaDoTipo(tipo);
    return QStringLiteral("SELECT ") + select + QString::fromLatin1(f.colunas) +
           QStringLiteral("sum(condia_tce.debit) as debit, sum(condia_tce.credi) as credi FROM CONDIA_TCE ") +
           QString::fromLatin1(f.juncoes) +
           QStringLiteral("where CONDIA_TCE.DATAE >= ? AND CONDIA_TCE.DATAE < ? "
                          "AND CONDIA_TCE.UG = ? AND CONPLA_TCE.ESPECIFIC LIKE ? ") +
           filtroIe + QStringLiteral("group by ") + grupo + QString::fromLatin1(f.sufixo);
}

// The database refuses to group by an expression that holds a sub-query
// (the year of origin of type 20 compares ANO_RESTO with the fiscal year of
// CADCLI): the group list names ANO_RESTO itself, which the expression
// depends on alone, and the rows of one year of origin still add up in one
// snapshot line.
QString semSubconsulta(QString grupo)
{
    const qsizetype inicio = grupo.indexOf(QStringLiteral("CASE WHEN CONDIA_TCE.ANO_RESTO"));
    if (inicio < 0)
        return grupo;
    const qsizetype fim = grupo.indexOf(QStringLiteral(" END"), inicio);
    if (fim < 0)
        return grupo;
    return grupo.replace(inicio, fim + 4 - inicio, QStringLiteral("CONDIA_TCE.ANO_RESTO"));
}

// A detail field as it enters DETALHE: ";" would open a field and a line
// break end the line.
QString campoDetalhe(const QString& texto)
{
    return textoLivre(texto, int(texto.size()));
}

// The journal row's fields by name; an absent column reads empty.
class LinhaDiario {
public:
    explicit LinhaDiario(const db::ResultSet& rs) : rs_(rs)
    {
        for (int i = 0; i < rs.columnCount(); ++i) {
            const QString nome = rs.columnName(i).toUpper();
            if (!colunas_.contains(nome))
                colunas_.insert(nome, i);   // the first of two CODLO columns
        }
    }
    QString operator()(const char* nome) const
    {
        const auto it = colunas_.constFind(QLatin1String(nome));
        return it == colunas_.constEnd() ? QString() : chave(rs_[*it]);
    }
    Decimal valor(const char* nome) const
    {
        const auto it = colunas_.constFind(QLatin1String(nome));
        return it == colunas_.constEnd() ? Decimal() : valorDe(rs_[*it]);
    }
private:
    const db::ResultSet& rs_;
    QHash<QString, int> colunas_;
};

// The detail key of a journal row of type `tipo`; `naturezaReceita` is the
// revenue field of type 12.
QString detalheDaLinha(int tipo, const LinhaDiario& l, const QString& codOrgao, const QString& naturezaReceita)
{
    const QString catec = l("CDCATEC");
    const QString natureza = catec.mid(0, 1) + catec.mid(2, 1) + catec.mid(4, 2) + catec.mid(7, 2);
    const QString subelemento = catec.mid(10, 2);
    const QString fonte = l("FONGRUPO") + l("FONCODIGO");
    const QString codlo = l("CODLO");
    const QString fornecedor = ApenasDigitos(l("FORN_IDENT"));
    QStringList campos = {l("BALCO")};
    switch (tipo) {
    case 11:
        campos << codOrgao << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(4, 2) << l("CDFUNCAO") << l("CDSUBFUNCAO")
               << l("CDPROGRAMA") << l("CDPROJATIV") << QStringLiteral(" ") << natureza << subelemento << fonte;
        break;
    case 12: campos << naturezaReceita << fonte; break;
    case 13: campos << l("CDPROGRAMA") << l("CDPROJATIV") << QStringLiteral(" "); break;
    case 14: {
        const QString projativ = l("CDPROJATIV");
        campos << codOrgao << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(2, 2) << codlo.mid(0, 2) + QLatin1Char('0') + codlo.mid(4, 2)
               << l("CDFUNCAO") << l("CDSUBFUNCAO") << l("CDPROGRAMA") << (projativ.isEmpty() ? QStringLiteral("0000") : projativ)
               << QStringLiteral(" ") << natureza << subelemento << fonte << l("NDOC") << l("ANO_DOC");
        break;
    }
    case 15: campos << l("ISF"); break;
    case 16: campos << l("ISF") << fonte; break;
    case 17: campos << l("ISF") << l("CODIGO_TCE") << fonte; break;
    case 18: campos << fonte; break;
    case 19: campos << fornecedor; break;
    case 20:
        campos << fornecedor << l("TIPORECURSO") << l("CDFUNCAO") << l("CDSUBFUNCAO") << natureza << subelemento << fonte;
        break;
    case 21: campos << fornecedor << fonte; break;
    case 22: campos << l("ISF") << l("CODIGO_TCE"); break;
    }
    QString detalhe;
    for (const QString& c : campos)
        detalhe += campoDetalhe(c) + QLatin1Char(';');
    return detalhe;
}

// The nature of each revenue code of the entity (CONDIA_TCE.CODRE), from its
// records' court code, as REC writes it; the first record of a code decides.
QHash<QString, QString> naturezasDasReceitas(MotorGeracao& e, int empresa)
{
    QHash<QString, QString> naturezas;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("SELECT CODRE, COD_TCE FROM RECDIS WHERE EMPRESA = ? AND COD_TCE IS NOT NULL "
                                                        " ORDER BY FICHA"),
                                         {empresa});
    const auto [codre, codTce] = rs.columnIndexes("CODRE", "COD_TCE");
    while (rs.next()) {
        const QString natureza = naturezaReceitaTce(rs[codTce].toText());
        if (!natureza.isEmpty() && !naturezas.contains(chave(rs[codre])))
            naturezas.insert(chave(rs[codre]), natureza);
    }
    return naturezas;
}

} // namespace

// ---------------------------------------------------------------- snapshot

SaldosMes::SaldosMes(db::Connection& leitura, int empresa, int exercicio, int mes)
    : empresa_(empresa), exercicio_(exercicio), mes_(mes)
{
    if (mes <= 1)
        return;
    db::ResultSet rs = leitura.query(QStringLiteral("SELECT CONTACORRENTE, CONTACONTABIL, DETALHE, SALDOFINAL FROM SICOM_MG_SALDOS "
                                                    " WHERE EXERCICIO = ? AND MES = ? AND EMPRESA = ?"),
                                     {exercicio, mes - 1, empresa});
    const auto [tipo, conta, detalhe, saldo] = rs.columnIndexes("CONTACORRENTE", "CONTACONTABIL", "DETALHE", "SALDOFINAL");
    while (rs.next()) {
        const QString t = chave(rs[tipo]);
        if (t == kSemAbertura)
            anteriores_.insert(chave(rs[detalhe]), valorDe(rs[saldo]));
        else
            linha(t, chave(rs[conta]), chave(rs[detalhe]), valorDe(rs[saldo]));
    }
}

Decimal SaldosMes::SALDO_ANTERIOR_SICOM_MG_SALDOS(const QString& detalhe, const Decimal& saldoInicial) const
{
    const auto it = anteriores_.constFind(detalhe);
    return it == anteriores_.constEnd() ? saldoInicial : *it;
}

SaldosMes::Linha& SaldosMes::linha(const QString& tipo, const QString& conta, const QString& detalhe,
                                   const std::optional<Decimal>& saldoInicial)
{
    const QString k = chaveLinha(tipo, conta, detalhe);
    const auto it = indice_.constFind(k);
    if (it != indice_.constEnd())
        return linhas_[std::size_t(*it)];
    indice_.insert(k, qsizetype(linhas_.size()));
    linhas_.push_back({tipo, conta, detalhe, saldoInicial, Decimal(), Decimal()});
    return linhas_.back();
}

void SaldosMes::Gravar_SICOM_MG_SALDOS(const QString& tipo, const QString& detalhe, const QString& conta,
                                       const std::optional<Decimal>& saldoInicial, const Decimal& debito, const Decimal& credito)
{
    Linha& l = linha(tipo, conta, detalhe, saldoInicial);
    l.debito += debito;
    l.credito += credito;
}

void SaldosMes::GERAR_SICOM_MG_SALDOS(const QString& tipo, const QString& conta, const QString& detalhe, int ie,
                                      const Decimal& debito, const Decimal& credito)
{
    if (ie == 0 || ie == 1) {
        Linha& l = linha(tipo, conta, detalhe, std::nullopt);
        l.saldoInicial = l.saldoInicial.value_or(Decimal()) + debito - credito;
        return;
    }
    Gravar_SICOM_MG_SALDOS(tipo, detalhe, conta, std::nullopt, debito, credito);
}

void SaldosMes::grava(db::Connection& conexao) const
{
    db::Transaction tx = conexao.begin();
    tx.execute(QStringLiteral("DELETE FROM SICOM_MG_SALDOS WHERE EMPRESA = ? AND EXERCICIO = ? AND MES = ?"),
               {empresa_, exercicio_, mes_});
    db::Statement insere = tx.prepare(QStringLiteral(
        "INSERT INTO SICOM_MG_SALDOS (CODIGO, EMPRESA, MES, EXERCICIO, CONTACONTABIL, CONTACORRENTE, DETALHE, "
        "SALDOINICIAL, DEBIT, CREDIT, SALDOFINAL) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Linha& l : linhas_)
        insere.execute({empresa_, mes_, exercicio_, l.conta, l.tipo, l.detalhe,
                        l.saldoInicial ? comoParametro(*l.saldoInicial) : db::Param(), comoParametro(l.debito),
                        comoParametro(l.credito), comoParametro(l.saldoFinal())});
    tx.commit();
}

std::optional<QString> Balancete_verificaMes(db::Connection& conexao, int entidade, int exercicio, int mes)
{
    if (mes < 2)
        return std::nullopt;
    db::ResultSet rs = conexao.query(QStringLiteral("SELECT FIRST 1 1 FROM SICOM_MG_SALDOS WHERE EMPRESA = ? AND EXERCICIO = ? AND MES = ?"),
                                     {entidade, exercicio, mes - 1});
    if (rs.next())
        return std::nullopt;
    return QStringLiteral("O mês %1/%2 ainda não foi gerado para esta entidade; gere os meses em ordem.")
        .arg(mes - 1, 2, 10, QLatin1Char('0'))
        .arg(exercicio);
}

// ---------------------------------------------------------------- files

void Balancete_IDE(MotorGeracao& e)
{
    // The same identification as the monthly remittance's, under the same
    // checklist text.
    AcompMens_IDE(e);
}

void Balancete_CONSID(MotorGeracao& e)
{
    gravaArquivoSo99(e, QStringLiteral("4.03 CONSID – Considerações"), QStringLiteral("select * from TabEmpresa Where Empresa = ?"), {0});
}

void Balancete_CONTABIL(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.02 BALANCETE – Balancete Contábil")))
        return;
    const RemittanceSession& s = e.sessao();
    const int empresa = s.CodEntidade;
    const int ano = s.AnoExercicio.toInt();
    const int mes = s.MesReferencia.toInt();
    const bool encerramento = mes > 12;
    const int mesDiario = encerramento ? 12 : mes;

    const pcasp::IPCASPPtr classificador =
        pcasp::TPCASP::Create(QStringLiteral("MG"), s.AnoExercicio, std::make_shared<pcasp::TPCASPDataKEPL>(e.dm()));
    SaldosMes saldos(e.conexao(), empresa, ano, mes);

    // The month's totals per account. January adds the year's opening
    // (MES '00') only to its closing, which is recomputed here; the closing
    // month opens with December's closing and moves by the periods 13 and 14.
    // An account stored for the month before opens with its closing there.
    const QString mm = s.MesReferencia;
    const QString abertura = encerramento ? QStringLiteral("12") : mm;
    const QString mov1 = encerramento ? QStringLiteral("13") : mm, mov2 = encerramento ? QStringLiteral("14") : mm;
    const QString lido = mes == 1 ? QStringLiteral("00") : encerramento ? QStringLiteral("12") : mm;
    db::ResultSet contas = e.AbreConsultaAux(
        QStringLiteral("SELECT m.BALCO AS CONTACONTABIL, t.ESPECIFIC, "
                       "       SUM(CASE WHEN m.MES = ? THEN m.%1 ELSE 0 END) AS SALDOINICIAL, "
                       "       SUM(CASE WHEN m.MES IN (?, ?) THEN m.DEBIT ELSE 0 END) AS TOTALDEBITOS, "
                       "       SUM(CASE WHEN m.MES IN (?, ?) THEN m.CREDI ELSE 0 END) AS TOTALCREDITOS "
                       "  FROM CONPLA_TCE_MES m JOIN CONPLA_TCE t ON t.BALCO = m.BALCO "
                       " WHERE m.UG = ? AND t.TIPO = 'A' AND m.MES IN (?, ?, ?, ?) "
                       " GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(encerramento ? QStringLiteral("SALDO_FINAL") : QStringLiteral("SALDO_INICIAL")),
        {abertura, mov1, mov2, mov1, mov2, empresa, lido, abertura, mov1, mov2});

    // Accounts of each breakdown type, and the type of each account.
    std::map<int, QSet<QString>> contasPorTipo;
    QHash<QString, QString> tipoDe;
    {
        const auto [cConta, cEspecific, cInicial, cDebito, cCredito] =
            contas.columnIndexes("CONTACONTABIL", "ESPECIFIC", "SALDOINICIAL", "TOTALDEBITOS", "TOTALCREDITOS");
        while (contas.next()) {
            const QString conta = chave(contas[cConta]);
            const QString tipo = tipoDaConta(contas[cEspecific].toText());
            const QString detalhe = conta + QLatin1Char(';');
            saldos.Gravar_SICOM_MG_SALDOS(kSemAbertura, detalhe, conta,
                                          saldos.SALDO_ANTERIOR_SICOM_MG_SALDOS(detalhe, valorDe(contas[cInicial])),
                                          valorDe(contas[cDebito]), valorDe(contas[cCredito]));
            if (tipoComDetalhe(tipo)) {
                contasPorTipo[tipo.toInt()].insert(conta);
                tipoDe.insert(conta, tipo);
            }
        }
    }

    // The breakdowns: one journal query per type, of the chosen entity only,
    // added to the lines carried from the month before. January admits the
    // year's opening entries, which set the openings; the closing month
    // reads December's closing entries alone.
    const QString filtroIe = encerramento ? QStringLiteral("AND CONDIA_TCE.IE >= 30 ")
                           : mes == 1     ? QStringLiteral("AND CONDIA_TCE.IE < 30 ")
                                          : QStringLiteral("AND CONDIA_TCE.IE >= 2 AND CONDIA_TCE.IE < 30 ");
    const QDate inicioDiario(ano, mesDiario, 1);
    QHash<QString, QSet<QString>> receitasSemNatureza;   // detail key of type 12 -> revenue codes without court code
    for (const auto& [tipo, contasDoTipo] : contasPorTipo) {
        QString select, grupo;
        if (tipo == 22) {
            // The chart has no lists of its own for this type: the indicator
            // list of type 0, grouped without its alias.
            select = classificador->CamposContaCorrente(0, QStringLiteral("S")).toString();
            grupo = QString(select).replace(QStringLiteral(" AS ISF"), QString());
        } else {
            select = classificador->CamposContaCorrente(tipo, QStringLiteral("TCES")).toString();
            grupo = classificador->CamposContaCorrente(tipo, QStringLiteral("TCEG")).toString();
            grupo = semSubconsulta(grupo);
        }
        if (select.isEmpty() || grupo.isEmpty()) {
            QStringList nomes(contasDoTipo.cbegin(), contasDoTipo.cend());
            std::sort(nomes.begin(), nomes.end());
            throw std::runtime_error(QStringLiteral("O plano de contas do estado %1 não define as colunas da conta corrente %2 "
                                                    "(conta contábil %3). O BALANCETE não foi gerado.")
                                         .arg(classificador->UFPlano())
                                         .arg(tipo)
                                         .arg(nomes.first())
                                         .toStdString());
        }
        const QHash<QString, QString> naturezas = tipo == 12 ? naturezasDasReceitas(e, empresa) : QHash<QString, QString>();
        const QString especific = QStringLiteral("%(") + QString::number(tipo) + QStringLiteral(")%");
        db::ResultSet rs = e.AbreConsultaAux(consultaDoTipo(tipo, select, grupo, filtroIe),
                                             {inicioDiario, inicioDiario.addMonths(1), empresa, especific});
        const LinhaDiario l(rs);
        const QString tipoTexto = QString::number(tipo);
        while (rs.next()) {
            const QString conta = l("BALCO");
            if (!contasDoTipo.contains(conta))
                continue;   // an account without a row of the month
            const QString natureza = tipo == 12 ? naturezas.value(l("CODRE")) : QString();
            const QString detalhe = detalheDaLinha(tipo, l, s.CodOrgao, natureza);
            if (tipo == 12 && natureza.isEmpty())
                receitasSemNatureza[detalhe].insert(l("CODRE"));
            saldos.GERAR_SICOM_MG_SALDOS(tipoTexto, conta, detalhe, l("IE").toInt(), l.valor("DEBIT"), l.valor("CREDI"));
        }
    }

    saldos.grava(e.conexao());

    // What the court refuses, found before the file is written and logged at
    // the line it concerns: an account whose breakdowns do not add up to it.
    struct Totais {
        Decimal inicial, debito, credito, final;
        bool operator==(const Totais&) const = default;
    };
    std::map<QString, std::pair<Totais, Totais>> somas;   // account with a breakdown -> (account, sum of its breakdowns)
    for (const SaldosMes::Linha& l : saldos.linhas())
        if (l.tipo != kSemAbertura)
            tipoDe.insert(l.conta, l.tipo);
    for (const SaldosMes::Linha& l : saldos.linhas()) {
        if (!tipoDe.contains(l.conta))
            continue;
        Totais& t = l.tipo == kSemAbertura ? somas[l.conta].first : somas[l.conta].second;
        t.inicial += l.saldoInicial.value_or(Decimal());
        t.debito += l.debito;
        t.credito += l.credito;
        t.final += l.saldoFinal();
    }
    QSet<QString> divergentes;
    for (const auto& [conta, par] : somas)
        if (!(par.first == par.second))
            divergentes.insert(conta);
    auto registraDivergencia = [&](const QString& conta) {
        const auto& [daConta, dosDetalhes] = somas.at(conta);
        QStringList partes;
        auto compara = [&](const char* nome, const Decimal& a, const Decimal& b, bool saldo) {
            if (a == b)
                return;
            auto texto = [&](const Decimal& v) {
                return saldo ? FormataNumero(2, MotorGeracao::ValorAbsoluto(v)) + QLatin1Char(' ') + MotorGeracao::NaturezaSaldo(conta, v)
                             : FormataNumero(2, v);
            };
            partes << QStringLiteral("%1 DA CONTA: %2; SOMA DAS CONTAS CORRENTES: %3").arg(QString::fromUtf8(nome), texto(a), texto(b));
        };
        compara("SALDO INICIAL", daConta.inicial, dosDetalhes.inicial, true);
        compara("DÉBITOS", daConta.debito, dosDetalhes.debito, false);
        compara("CRÉDITOS", daConta.credito, dosDetalhes.credito, false);
        compara("SALDO FINAL", daConta.final, dosDetalhes.final, true);
        e.RegistraErro(QStringLiteral("CONTA %1 CONTA CORRENTE %2").arg(conta, tipoDe.value(conta)),
                       QStringLiteral("SALDO DAS CONTAS CORRENTES DIFERE DO SALDO DA CONTA"),
                       partes.join(QStringLiteral(". ")) + QStringLiteral(". CONFIRA OS LANÇAMENTOS DA CONTA NO DIÁRIO."));
    };

    // The file, from the stored lines.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("SELECT CONTACONTABIL, CONTACORRENTE, DETALHE, SALDOINICIAL, DEBIT, CREDIT, SALDOFINAL "
                       "  FROM SICOM_MG_SALDOS WHERE EMPRESA = ? AND MES = ? AND EXERCICIO = ? "
                       " ORDER BY CONTACONTABIL, CONTACORRENTE, DETALHE"),
        {empresa, mes, ano});
    const auto [cConta, cTipo, cDetalhe, cInicial, cDebito, cCredito, cFinal] =
        q.indices("CONTACONTABIL", "CONTACORRENTE", "DETALHE", "SALDOINICIAL", "DEBIT", "CREDIT", "SALDOFINAL");
    const QString delimitador = e.dm().Delimitador;
    while (!q.Eof()) {
        const QString conta = chave(q[cConta]);
        const QString tipo = chave(q[cTipo]);
        const QString detalhe = chave(q[cDetalhe]);
        const Decimal inicial = valorDe(q[cInicial]), debito = valorDe(q[cDebito]), credito = valorDe(q[cCredito]),
                      final = valorDe(q[cFinal]);
        const QString textoInicial = FormataNumero(2, MotorGeracao::ValorAbsoluto(inicial));
        const QString textoFinal = FormataNumero(2, MotorGeracao::ValorAbsoluto(final));
        const bool semNada = textoInicial == QLatin1String("0,00") && textoFinal == QLatin1String("0,00") && debito.isZero() &&
                             credito.isZero();
        if (!semNada) {
            // The account's first written line takes its finding.
            if (divergentes.remove(conta))
                registraDivergencia(conta);
            const auto semNatureza = receitasSemNatureza.constFind(detalhe);
            if (tipo == QLatin1String("12") && semNatureza != receitasSemNatureza.constEnd()) {
                QStringList codigos(semNatureza->cbegin(), semNatureza->cend());
                std::sort(codigos.begin(), codigos.end());
                e.RegistraErro(QStringLiteral("CONTA %1 CONTA CORRENTE 12").arg(conta), QStringLiteral("NATUREZA DA RECEITA NÃO INFORMADA"),
                               QStringLiteral("INFORMAR O CÓDIGO DO TCE DA RECEITA %1 EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS.")
                                   .arg(codigos.join(QStringLiteral(", "))));
            }
            const QString valores[] = {textoInicial, MotorGeracao::NaturezaSaldo(conta, inicial), FormataNumero(2, debito),
                                       FormataNumero(2, credito), textoFinal, MotorGeracao::NaturezaSaldo(conta, final)};
            if (tipo == kSemAbertura) {
                e.GravaRegistro(kConta10, {QStringLiteral("10"), conta, valores[0], valores[1], valores[2], valores[3], valores[4],
                                           valores[5]});
            } else {
                e.GravaLinha(montaLinha(kTipoDetalhe, {tipo}, delimitador) + detalhe +
                             montaLinha(kValoresDetalhe, valores, delimitador));
            }
        }
        e.ProximoRegistro();
    }
    // An account none of whose lines is written (all of them zero) can still
    // differ from its breakdowns only by amounts that round to nothing: it
    // is reported after the last line.
    QStringList restantes(divergentes.cbegin(), divergentes.cend());
    std::sort(restantes.begin(), restantes.end());
    for (const QString& conta : restantes)
        registraDivergencia(conta);

    // Later months opened with this month's former closings.
    db::ResultSet seguintes = e.AbreConsultaAux(QStringLiteral("SELECT MIN(MES), MAX(MES) FROM SICOM_MG_SALDOS "
                                                               " WHERE EMPRESA = ? AND EXERCICIO = ? AND MES > ?"),
                                                {empresa, ano, mes});
    if (seguintes.next() && !seguintes[0].isNull()) {
        const QString de = QStringLiteral("%1").arg(seguintes[0].toInt(), 2, 10, QLatin1Char('0'));
        const QString ate = QStringLiteral("%1").arg(seguintes[1].toInt(), 2, 10, QLatin1Char('0'));
        e.RegistrarComoAdvertencia();
        e.log().RegistraErro(QStringLiteral("MESES SEGUINTES"),
                             QStringLiteral("Os meses %1 a %2 foram gerados com os saldos anteriores e devem ser gerados novamente.").arg(de, ate),
                             QStringLiteral("GERE NOVAMENTE, EM ORDEM, OS MESES %1 A %2 DESTA ENTIDADE.").arg(de, ate), 0);
    }
    e.FinalizaArquivo();
}

} // namespace sicom

// DSP and REC: the approved budget. DSP lists every expense line of the
// budget with its appropriation and its split by source of funds; REC every
// budgeted revenue with its forecast and its split by source, named after the
// court's revenue table.
//
// Before writing, each file numbers its lines in RELACIONAMENTO_TCE_I (one
// small code per distinct expense key, one per court revenue code) and
// stamps the codes on DESORC and RECORC. The numbering is one transaction: a
// failure leaves the database as it was and ends the run with the database's
// error, so the file never goes out with codes that do not match the budget.

#include "generators/planning/instr_plan.h"

#include "config/config.h"
#include "data/traduz_erro.h"
#include "engine/motor.h"
#include "generators/registry.h"
#include "format/cp1252.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <map>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kDsp10{"10", {
    {"tipoRegistro", "IN", 2},
    {"codDespesa", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "TF", 5},
    {"codFuncao", "TF", 2},
    {"codSubFuncao", "TF", 3},
    {"codPrograma", "TF", 4},
    {"idAcao", "TF", 4},
    {"idSubAcao", "ST", 4},
    {"naturezaDespesa", "TF", 6},
    {"vlTotalRecurso", "VL", 14},
}};

const LayoutRegistro kDsp11{"11", {
    {"tipoRegistro", "IN", 2},
    {"codDespesa", "ST", 15},
    {"codFonteRecursos", "IN", 3},
    {"valorFonte", "VL", 14},
}};

const LayoutRegistro kRec10{"10", {
    {"tipoRegistro", "IN", 2},
    {"codReceita", "IN", 15},
    {"codOrgao", "TF", 2},
    {"deducaoReceita", "ST", 1},
    {"identificadorDeducao", "ST", 2},
    {"naturezaReceita", "TF", 8},
    {"especificacao", "ST", 100},
    {"vlPrevisto", "VL2", 14},
}};

const LayoutRegistro kRec11{"11", {
    {"tipoRegistro", "IN", 2},
    {"codReceita", "IN", 15},
    {"codFonteRecursos", "TF", 3},
    {"valorFonte", "VL2", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsDsp{"InstrPlan_DSP", {&kDsp10, &kDsp11}};
const DeclaraLayouts kLayoutsRec{"InstrPlan_REC", {&kRec10, &kRec11}};

// The expense key of a DESORC row (DS) joined to its nature (TC): unit,
// functional classification and the six digits of the nature.
const char* const kChaveDespesa =
    "DS.PODER || DS.ORGAO || DS.UNIDADE || DS.FUNCAO || DS.SUBFUNCAO || DS.PROGRAMA || DS.PROJATIV || "
    "substring(TC.CATEC from 1 for 1) || substring(TC.CATEC from 3 for 1) || substring(TC.CATEC from 5 for 2) || "
    "substring(TC.CATEC from 8 for 2)";

const char* const kNaturezaDespesa =
    "substring(TC.CATEC from 1 for 1) || substring(TC.CATEC from 3 for 1) || substring(TC.CATEC from 5 for 2) || "
    "substring(TC.CATEC from 8 for 2)";

const char* const kJuntaNatureza =
    " left join TABCATEC TC on TC.CATEGORIA = DS.CATEGORIA and TC.GRUPO = DS.GRUPO and TC.MODALIDADE = DS.MODALIDADE "
    "       and TC.ELEMENTO = DS.ELEMENTO and TC.DESDOBRO = DS.DESDOBRO ";

// One source of funds of a budget line.
struct Fonte {
    QString codigo;   // group followed by code, three characters
    Decimal valor;
};

// The sources of every budget line, read once: the last two columns of `sql`
// are the source and its amount; `chaveDe` gives the line's key from the
// columns before them.
template <class ChaveDe>
QHash<QString, std::vector<Fonte>> carregaFontes(MotorGeracao& e, const QString& sql, ChaveDe chaveDe)
{
    QHash<QString, std::vector<Fonte>> fontes;
    db::ResultSet rs = e.AbreConsultaAux(sql);
    const int fonte = rs.columnCount() - 2;
    while (rs.next())
        fontes[chaveDe(rs)].push_back({rs[fonte].toText(), valorDe(rs[fonte + 1])});
    return fontes;
}

// ---------------------------------------------------------------- numbering
//
// A numbering writes only what differs from what the database holds: a
// second run on the same budget reads the codes and changes nothing, so it
// neither waits on nor holds the accounting product's rows.

// Runs `escreve`, one write of `sql`: a row another user holds past the
// configured wait ends the run with an error naming the table.
template <class Escreve>
void esperaBloqueio(const QString& sql, Escreve escreve)
{
    try {
        escreve();
    } catch (const db::DbError& erro) {
        if (db::isLockConflict(erro))
            throw ErroRegistroBloqueado(sql);
        throw;
    }
}

// The relation rows of one kind (`coluna`: DESPESA or RECEITA) made equal to
// `codigos` (the text of each row -> its code).
void gravaRelacao(db::Transaction& tx, const char* coluna, const std::map<QString, int>& codigos)
{
    std::map<QString, int> atuais;
    bool repetida = false;
    db::ResultSet rs = tx.query(QStringLiteral("select COD, %1 from RELACIONAMENTO_TCE_I where %1 is not null").arg(QLatin1String(coluna)));
    while (rs.next())
        repetida |= !atuais.emplace(chave(rs[1]), int(rs[0].toInt())).second;
    if (!repetida && atuais == codigos)
        return;
    const QString apaga = QStringLiteral("delete from RELACIONAMENTO_TCE_I where %1 is not null").arg(QLatin1String(coluna));
    const QString insercao = QStringLiteral("insert into RELACIONAMENTO_TCE_I (COD, %1) values (?, ?)").arg(QLatin1String(coluna));
    esperaBloqueio(apaga, [&] { tx.execute(apaga); });
    db::Statement insere = tx.prepare(insercao);
    for (const auto& par : codigos)
        esperaBloqueio(insercao, [&] { insere.execute({par.second, par.first}); });
}

// The codes of a budget table's rows (`tabela`: DESORC or RECORC) made equal
// to `codigos` (FICHA -> code); a row without a code there gets none.
void marcaCodigos(db::Transaction& tx, const char* tabela, const std::map<int, int>& codigos)
{
    std::vector<std::pair<db::Param, db::Param>> mudam;   // (code, ficha)
    db::ResultSet rs = tx.query(QStringLiteral("select FICHA, COD_RELACIONAMENTO_TCE from %1").arg(QLatin1String(tabela)));
    while (rs.next()) {
        const int ficha = int(rs[0].toInt());
        const auto c = codigos.find(ficha);
        const int codigo = c == codigos.end() ? 0 : c->second;
        if (rs[1].isNull() ? codigo != 0 : rs[1].toInt() != codigo)
            mudam.emplace_back(codigo ? db::Param(codigo) : db::Param(), db::Param(ficha));
    }
    if (mudam.empty())
        return;
    const QString atualiza = QStringLiteral("update %1 set COD_RELACIONAMENTO_TCE = ? where FICHA = ?").arg(QLatin1String(tabela));
    db::Statement marca = tx.prepare(atualiza);
    for (const auto& par : mudam)   // (code, ficha)
        esperaBloqueio(atualiza, [&] { marca.execute({par.first, par.second}); });
}

// Expense codes 1, 2, 3 ... in ascending order of the expense key; the
// expense records that share a key share its code. A record whose key is
// incomplete (no nature, say) gets no code.
void numeraDespesas(MotorGeracao& e)
{
    db::Transaction tx = e.conexao().begin();
    db::ResultSet rs = tx.query(QStringLiteral("select distinct %1 as CHAVE, DS.FICHA from DESORC DS %2 order by 1, 2")
                                    .arg(QLatin1String(kChaveDespesa), QLatin1String(kJuntaNatureza)));
    std::map<QString, int> codigos;
    std::map<int, int> fichas;
    while (rs.next()) {
        if (rs[0].isNull())
            continue;
        const auto c = codigos.emplace(chave(rs[0]), int(codigos.size()) + 1).first;
        fichas[int(rs[1].toInt())] = c->second;
    }
    gravaRelacao(tx, "DESPESA", codigos);
    marcaCodigos(tx, "DESORC", fichas);
    tx.commit();
}

// Revenue codes 1, 2, 3 ... in ascending order of the court's revenue code,
// codes with the same digits ("1112.02.00", "11120200") counting as one.
// Each budgeted revenue takes the lowest code of the court codes its revenue
// records are reported under.
void numeraReceitas(MotorGeracao& e)
{
    db::Transaction tx = e.conexao().begin();
    db::ResultSet rs = tx.query(QStringLiteral(
        "select distinct RT.CODRE_ORIGEM as RECEITA, RC.FICHA "
        "  from RECORC RC "
        " inner join RECTAB RT on RT.CODRE = RC.CODRE "
        "  left join RECDIS RD on RD.FICHA = RC.FICHA "
        " order by 1, 2"));
    QHash<QString, int> porDigitos;
    std::map<QString, int> codigos;   // the first code text of each digits -> its number
    while (rs.next()) {
        if (rs[0].isNull())
            continue;
        const QString digitos = SoNumeros(rs[0].toText());
        if (porDigitos.contains(digitos))
            continue;
        const int codigo = int(porDigitos.size()) + 1;
        porDigitos.insert(digitos, codigo);
        codigos.emplace(chave(rs[0]), codigo);
    }
    gravaRelacao(tx, "RECEITA", codigos);

    std::map<QString, int> porReceita;   // the entity's revenue code -> its lowest relation code
    db::ResultSet dis = tx.query(QStringLiteral("select CODRE, COD_TCE from RECDIS where CODRE is not null and COD_TCE is not null"));
    while (dis.next()) {
        const auto c = porDigitos.constFind(SoNumeros(dis[1].toText()));
        if (c == porDigitos.cend())
            continue;
        const auto [r, novo] = porReceita.emplace(chave(dis[0]), *c);
        if (!novo && *c < r->second)
            r->second = *c;
    }
    std::map<int, int> fichas;
    db::ResultSet orc = tx.query(QStringLiteral("select FICHA, CODRE from RECORC where CODRE is not null"));
    while (orc.next()) {
        const auto r = porReceita.find(chave(orc[1]));
        if (r != porReceita.end())
            fichas[int(orc[0].toInt())] = r->second;
    }
    marcaCodigos(tx, "RECORC", fichas);
    tx.commit();
}

// ---------------------------------------------------------- revenue table

// The XML declaration's encoding, lower case; empty when none is declared.
QString codificacaoDeclarada(const QByteArray& bytes)
{
    static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    return declaracao.match(QString::fromLatin1(bytes.left(200))).captured(1).toLower();
}

bool ehUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString texto = utf8.decode(bytes);
    return !utf8.hasError();
}

// The court's revenue table ("MG_Receita.xml" of the table-definition
// folder): the ROW elements, each with the attributes "codigo" (the dotted
// code "1112.02.00") and "descricao". A file that declares no encoding and
// is not UTF-8 is read as Windows-1252, as the court's tools write it.
// A missing or unreadable file stops the run, naming the path.
QHash<QString, QString> leTabelaReceitas(MotorGeracao& e)
{
    const QString pasta = config::ResolvePasta(e.dm().context(), QStringLiteral("TD"));
    const QString nome = QStringLiteral("MG_Receita.xml");
    QString caminho = config::findFileNoCase(pasta, nome);
    if (caminho.isEmpty())
        caminho = pasta + nome;
    QFile f(caminho);
    if (!f.exists())
        throw std::runtime_error(
            QStringLiteral("Tabela de receitas do TCE-MG não encontrada: %1. Copie o arquivo MG_Receita.xml para a pasta %2 "
                           "e gere a remessa novamente.").arg(caminho, pasta).toStdString());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler a tabela de receitas do TCE-MG %1: %2").arg(caminho, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();

    QXmlStreamReader xml;
    const QString declarada = codificacaoDeclarada(bytes);
    const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (declarada == QLatin1String("windows-1252") || declarada == QLatin1String("cp1252") ||
        (declarada.isEmpty() && !bom && !ehUtf8(bytes)))
        xml.addData(fromCp1252(bytes));
    else
        xml.addData(bytes);

    QHash<QString, QString> tabela;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name().compare(QLatin1String("ROW"), Qt::CaseInsensitive) != 0)
            continue;
        QString codigo, descricao;
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            if (a.name().compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0)
                codigo = a.value().toString().trimmed();
            else if (a.name().compare(QLatin1String("descricao"), Qt::CaseInsensitive) == 0)
                descricao = a.value().toString();
        }
        if (!codigo.isEmpty() && !tabela.contains(codigo))
            tabela.insert(codigo, descricao);
    }
    if (xml.hasError())
        throw std::runtime_error(QStringLiteral("Não foi possível ler a tabela de receitas do TCE-MG %1 (linha %2): %3")
                                     .arg(caminho)
                                     .arg(xml.lineNumber())
                                     .arg(xml.errorString())
                                     .toStdString());
    return tabela;
}

// The deduction identifier of a revenue by the first two characters of its
// code; 97 is reported as 95.
QString identificadorDeducao(const char* coluna)
{
    return QStringLiteral("case substring(%1 from 1 for 2) when '91' then '91' when '92' then '92' when '93' then '93' "
                          "when '95' then '95' when '96' then '96' when '97' then '95' when '98' then '98' "
                          "when '99' then '99' else '00' end")
        .arg(QLatin1String(coluna));
}

} // namespace

void InstrPlan_DSP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.09 DSP - Despesas do Orçamento")))
        return;
    const RemittanceSession& s = e.sessao();
    numeraDespesas(e);

    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select DS.COD_RELACIONAMENTO_TCE as CODDESPESA, TE.CODAUDESP as CODIGOORGAO, DS.PODER || '0' || DS.ORGAO as CODUNIDADE, "
        "       DS.FUNCAO as CODFUNCAO, DS.SUBFUNCAO as CODSUBFUNCAO, DS.PROGRAMA as CODPROGRAMA, DS.PROJATIV as IDACAO, "
        "       %1 as NATUREZADESPESA, cast(coalesce(sum(DS.DOTAC), 0) as numeric(14, 2)) as VLTOTALRECURSO "
        "  from DESORC DS %2 "
        "  left join TABEMPRESA TE on TE.EMPRESA = DS.EMPRESA "
        " group by 1, 2, 3, 4, 5, 6, 7, 8 "
        " order by 1, 2, 3, 4, 5, 6, 7, 8").arg(QLatin1String(kNaturezaDespesa), QLatin1String(kJuntaNatureza)));

    const QHash<QString, std::vector<Fonte>> fontes = carregaFontes(
        e,
        QStringLiteral("select DS.COD_RELACIONAMENTO_TCE as CODDESPESA1, DS.FONGRUPO || DS.FONCODIGO as CODFONTERECURSOS, "
                       "       coalesce(sum(DS.DOTAC), 0) as VALORFONTE "
                       "  from DESORC DS where DS.COD_RELACIONAMENTO_TCE is not null "
                       " group by 1, 2 order by 1, 2"),
        [](db::ResultSet& rs) { return rs[0].toText(); });

    // The expense records whose nature is not in the nature table: their
    // lines go without a nature nor an expense code, and each is logged.
    QStringList semNatureza;
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select DS.FICHA from DESORC DS %1 where TC.CATEC is null order by 1")
                                                 .arg(QLatin1String(kJuntaNatureza)));
        while (rs.next())
            semNatureza << rs[0].toText();
    }

    const auto [cDespesa, unidade, funcao, subfuncao, programa, acao, natureza, total] =
        q.indices("CODDESPESA", "CODUNIDADE", "CODFUNCAO", "CODSUBFUNCAO", "CODPROGRAMA", "IDACAO", "NATUREZADESPESA", "VLTOTALRECURSO");
    while (!q.Eof()) {
        const QString codigo = q.texto(cDespesa);
        e.GravaRegistro(kDsp10, {QStringLiteral("10"), codigo, s.CodOrgao, q.texto(unidade), q.texto(funcao), q.texto(subfuncao),
                                 q.texto(programa), q.texto(acao), QStringLiteral(" "), q.texto(natureza),
                                 FormataNumero(2, valorDe(q[total]))});
        const auto f = q[cDespesa].isNull() ? fontes.cend() : fontes.constFind(codigo);
        if (f != fontes.cend()) {
            for (const Fonte& fonte : *f) {
                if (fonte.codigo.size() < 3)
                    e.RegistraErro(QStringLiteral("FONTE DE RECURSO"), QStringLiteral("O CODIGO INFORMADO É INVÁLIDO."),
                                   QStringLiteral("INFORMAR EM: CONFIGURAÇÕES - FONTE DE RECURSOS."));
                e.GravaRegistro(kDsp11, {QStringLiteral("11"), codigo, fonte.codigo, FormataNumero(2, fonte.valor)});
            }
        }
        e.ProximoRegistro();
    }
    for (const QString& ficha : semNatureza)
        e.RegistraErro(QStringLiteral("NATUREZA DA DESPESA"),
                       QStringLiteral("NÃO ENCONTRADA NA TABELA DE NATUREZAS DA DESPESA. FICHA: ") + ficha,
                       QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - FICHAS DA DESPESA."));
    // The unit of a line is its record's organ and unit as kept in PODER and
    // ORGAO: each must be a unit UOC writes.
    std::map<QString, QStringList> unidades;   // unit sent -> its records
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select distinct DS.PODER || '0' || DS.ORGAO, DS.FICHA from DESORC DS order by 1, 2"));
        while (rs.next())
            unidades[rs[0].toText()] << rs[1].toText();
    }
    verificaUnidadesNaUoc(e, unidades, QStringLiteral("FICHA"), QStringLiteral("DO ARQUIVO UOC"));
    e.FinalizaArquivo();
}

void InstrPlan_REC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.10 REC - Receita Orçamentária dos Órgãos")))
        return;
    const RemittanceSession& s = e.sessao();
    // The court's table first: without it nothing is numbered or written.
    const QHash<QString, QString> nomes = leTabelaReceitas(e);
    numeraReceitas(e);

    // A deduction's rubric is its court code after the two digits of its
    // kind, whole: "951721.01.02" gives "1721.01.02", "9517210102" gives
    // "17210102". The entities' budgets are added up: the file is the
    // remittance's organ's, one record 10 per court code.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select RT.CODRE_ORIGEM as CODRECEITA, "
        "       case when RT.CODRE_ORIGEM starting with '9' then substring(RT.CODRE_ORIGEM from 3) "
        "            else RT.CODRE_ORIGEM end as RUBRICA, "
        "       %1 as IDENTIFICADORDEDUCAO, coalesce(sum(RC.TOTOR), 0) as VLPREVISTO "
        "  from RECORC RC "
        "  left join TABEMPRESA TE on TE.EMPRESA = RC.EMPRESA "
        "  left join RECTAB RT on RT.CODRE = RC.CODRE "
        "  left join RECDIS RD on RD.FICHA = RC.FICHA "
        " group by 1, 2, 3 "
        " order by 1, 2, 3").arg(identificadorDeducao("RC.CODRE")));

    // The sources per court code, by its digits (the key of the record 10),
    // the amounts of every entity and of every spelling of the code added up.
    QHash<QString, std::map<QString, Decimal>> fontes;
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
            "select RT.CODRE_ORIGEM as CODRECEITA, RC.FONGRUPO || RC.FONCODIGO as CODFONTE, coalesce(sum(RC.TOTOR), 0) as VALORFONTE "
            "  from RECORC RC inner join RECTAB RT on RT.CODRE = RC.CODRE "
            " group by 1, 2 order by 1, 2"));
        while (rs.next())
            fontes[SoNumeros(rs[0].toText())][rs[1].toText()] += valorDe(rs[2]);
    }

    // One record 10 per court code, in the order of the codes, its forecast
    // the sum of its rows.
    struct Receita {
        QString codigo, rubrica, identificador;
        Decimal previsto;
    };
    std::vector<Receita> receitas;
    QHash<QString, size_t> porDigitos;
    const auto [cReceita, cRubrica, cIdentificador, previsto] = q.indices("CODRECEITA", "RUBRICA", "IDENTIFICADORDEDUCAO", "VLPREVISTO");
    while (!q.Eof()) {
        const QString digitos = SoNumeros(q.texto(cReceita));
        auto i = porDigitos.constFind(digitos);
        if (i == porDigitos.cend()) {
            i = porDigitos.insert(digitos, receitas.size());
            receitas.push_back({q.texto(cReceita), q.texto(cRubrica), q.texto(cIdentificador), {}});
        }
        receitas[*i].previsto += valorDe(q[previsto]);
        e.ProximoRegistro();
    }

    const QString orgao = s.VbGerarEmAmbienteTeste ? s.VsCodOrgao1ParaTeste : s.CodOrgao;
    for (const Receita& r : receitas) {
        // The court's table is looked up by the rubric's digits, so that a
        // code kept without points ("17210102") finds "1721.01.00" too.
        const QString digitos = SoNumeros(r.rubrica);
        const QString nome = textoLivre(nomes.value(digitos.left(4) + QLatin1Char('.') + digitos.mid(4, 2) + QStringLiteral(".00")), 100);
        const bool deducao = r.identificador != QLatin1String("00");
        if (EstaVazio(r.rubrica))
            e.RegistraErro(QStringLiteral("CÓDIGO DA RECEITA"),
                           QStringLiteral("NÃO RELACIONADA COM O CÓDIGO DA RECEITA DO TCE-MG. FICHA:  ") + r.codigo,
                           QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS. "));
        if (EstaVazio(nome))
            e.RegistraErro(QStringLiteral("NOME DA RECEITA "), QStringLiteral("NÃO INFORMADO."),
                           QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - RECEITA - TABELA."));
        e.GravaRegistro(kRec10, {QStringLiteral("10"), r.codigo, orgao, deducao ? QStringLiteral("1") : QStringLiteral("2"),
                                 deducao ? r.identificador : QString(), r.rubrica, nome, FormataNumero(2, r.previsto.abs())});

        const auto f = fontes.constFind(SoNumeros(r.codigo));
        if (f != fontes.cend()) {
            for (const auto& [fonte, valor] : *f) {
                if (fonte.size() != 3)
                    e.RegistraErro(QStringLiteral("FONTE DE RECURSO"), QStringLiteral("INFORMADO É INVALIDO."),
                                   QStringLiteral("INFORMAR EM CONFIGURAÇÕES - FONTE DE RECURSOS "));
                e.GravaRegistro(kRec11, {QStringLiteral("11"), SoNumeros(r.codigo), fonte, FormataNumero(2, valor.abs())});
            }
        }
    }
    e.FinalizaArquivo();
}

} // namespace sicom

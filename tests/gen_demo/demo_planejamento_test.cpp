// The planning instruments and the programme inclusion on the demo
// installation: every file is written, every line has its layout's field
// count, and the log holds only the demo's deliberate problems.

#include "demo/demo.h"
#include "engine/motor.h"
#include "format/cp1252.h"
#include "format/decimal.h"
#include "format/helpers.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace sicom;

namespace {

// Fields per record type of each file ("" for the files without one).
using Campos = std::map<QString, std::map<QString, qsizetype>>;

const Campos kInstrumentos = {
    {"IDE", {{"", 10}}},       {"ORGAO", {{"", 3}}},           {"LPP", {{"", 6}}},
    {"LOA", {{"10", 5}, {"11", 3}}},                           {"LDO", {{"", 6}}},
    {"UOC", {{"", 5}}},        {"PRO", {{"", 7}}},             {"AMP", {{"10", 7}, {"12", 16}}},
    {"DSP", {{"10", 11}, {"11", 4}}},                          {"REC", {{"10", 8}, {"11", 4}}},
    {"MTFIS", {{"", 25}}},     {"RFIS", {{"10", 7}, {"11", 5}}},
    {"MTBIARREC", {{"", 6}}},  {"PERC", {{"", 2}}},
};

const Campos kInclusao = {
    {"IDE", {{"", 8}}},
    {"INCPRO", {{"", 10}}},
    {"INCAMP", {{"10", 7}, {"12", 16}}},
    {"IUOC", {{"", 5}}},
};

class DemoPlanejamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo::DemoOptions o;
        o.dir = tmp_.file("demo");
        demo::buildDemo(o);
        ctx_.programDir = o.dir + QLatin1Char('/');
        ctx_.appData = QString();
        saida_ = tmp_.file("saida");
        QDir().mkpath(saida_);
    }

    ResultadoExecucao gera(int tipo, int mes, const QStringList& arquivos = {})
    {
        TDM dm(ctx_);
        MotorGeracao motor(dm);
        ParametrosExecucao p;
        p.tipo = TipoGeracao(tipo);
        p.municipio = 1338;
        p.entidade = 1;
        p.mesReferencia = mes;
        p.tipoLrf = 1;
        p.pasta = saida_;
        p.zipar = false;
        p.salvaParametros = false;
        p.arquivos = arquivos;
        ResultadoExecucao r = motor.executa(p);
        log_ = motor.log().entradas();
        return r;
    }

    QByteArray arquivo(const QString& pasta, const QString& nome) const
    {
        QFile f(saida_ + QLatin1Char('/') + pasta + QLatin1Char('/') + nome + QStringLiteral(".CSV"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file of the kind written, each line with its layout's fields.
    void confereCampos(const QString& pasta, const Campos& campos, const ResultadoExecucao& r)
    {
        ASSERT_EQ(r.arquivos.size(), campos.size());
        for (const LinhaArquivo& l : r.arquivos)
            EXPECT_NE(l.imagem, LinhaArquivo::Indisponivel) << l.arquivo.toStdString();
        for (const auto& [nome, tipos] : campos) {
            const QByteArray bytes = arquivo(pasta, nome);
            ASSERT_TRUE(bytes.endsWith("\r\n")) << nome.toStdString();
            for (const QString& linha : fromCp1252(bytes.left(bytes.size() - 2)).split(QStringLiteral("\r\n"))) {
                EXPECT_FALSE(linha.contains(QLatin1Char('\n')) || linha.contains(QLatin1Char('\r'))) << nome.toStdString();
                EXPECT_FALSE(linha.contains(QStringLiteral(";;"))) << nome.toStdString();
                const QString tipo = tipos.contains(QString()) ? QString() : linha.section(QLatin1Char(';'), 0, 0);
                const auto esperado = tipos.find(tipo);
                ASSERT_NE(esperado, tipos.end()) << nome.toStdString() << ": " << linha.toStdString();
                EXPECT_EQ(linha.count(QLatin1Char(';')), esperado->second) << nome.toStdString() << ": " << linha.toStdString();
            }
        }
    }

    test::TempDir tmp_;
    config::ConfigContext ctx_;
    QString saida_;
    std::vector<LogEntry> log_;
};

TEST_F(DemoPlanejamento, PlanningInstrumentsAndProgrammeInclusion)
{
    const ResultadoExecucao ip = gera(InstrumentosPlanejamento, 0);
    ASSERT_EQ(ip.estado, ResultadoExecucao::ComErros) << ip.mensagem.text.toStdString();
    confereCampos(QStringLiteral("INSTR_PLAN"), kInstrumentos, ip);
    // The deliberate problems: the budget record without a source, the
    // rubric missing from the court's table.
    std::vector<std::string> log;
    for (const LogEntry& e : log_)
        log.push_back((e.ARQUIVO + QStringLiteral(": ") + e.TIPOARQUIVO).toStdString());
    EXPECT_EQ(log, (std::vector<std::string>{"DSP: FONTE DE RECURSO", "REC: NOME DA RECEITA"}));
    // Every budget line has its nature; the fund units their kinds.
    const QString dsp = fromCp1252(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("DSP")));
    EXPECT_FALSE(dsp.contains(QStringLiteral("; ;000000;")));
    const QString uoc = fromCp1252(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("UOC")));
    for (const char* tipo : {";01;", ";02;", ";03;", ";04;", ";99;"})
        EXPECT_TRUE(uoc.contains(QLatin1String(tipo))) << tipo;

    // The plan adds up: the budget balances (the expense appropriated is the
    // net revenue forecast, deductions subtracted), the fiscal targets of the
    // year are the budget's, as amounts and as real percentages.
    const QStringList linhasDsp = dsp.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    Decimal despesa;
    for (const QString& l : linhasDsp)
        if (l.startsWith(QLatin1String("10;")))
            despesa += *Decimal::tryParse(l.section(QLatin1Char(';'), 10, 10).replace(QLatin1Char(','), QLatin1Char('.')));
    Decimal receita;
    QSet<QString> chavesRec;
    for (const QString& l : fromCp1252(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("REC"))).split(QStringLiteral("\r\n"))) {
        if (!l.startsWith(QLatin1String("10;")))
            continue;
        // One record 10 per revenue code.
        EXPECT_FALSE(chavesRec.contains(l.section(QLatin1Char(';'), 1, 1))) << l.toStdString();
        chavesRec.insert(l.section(QLatin1Char(';'), 1, 1));
        const Decimal v = *Decimal::tryParse(l.section(QLatin1Char(';'), 7, 7).replace(QLatin1Char(','), QLatin1Char('.')));
        receita += l.section(QLatin1Char(';'), 3, 3) == QLatin1String("1") ? -v : v;
    }
    EXPECT_EQ(despesa.toString(2), receita.toString(2));
    const QStringList metas = fromCp1252(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("MTFIS"))).split(QStringLiteral("\r\n"));
    const QString receitaTotal = metas.value(0).section(QLatin1Char(';'), 1, 1);
    EXPECT_EQ(receitaTotal, FormataNumero(2, receita));
    EXPECT_EQ(metas.value(0).section(QLatin1Char(';'), 3, 3), FormataNumero(2, despesa));
    const Decimal pib = *Decimal::tryParse(metas.value(0).section(QLatin1Char(';'), 17, 17).replace(QLatin1Char(','), QLatin1Char('.')));
    EXPECT_GT(pib, *Decimal::tryParse(QStringLiteral("0.5"))) << metas.value(0).toStdString();
    EXPECT_LT(pib, *Decimal::tryParse(QStringLiteral("100"))) << metas.value(0).toStdString();

    // The units AMP sends are among UOC's.
    QSet<QString> unidadesUoc;
    for (const QString& l : uoc.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        unidadesUoc.insert(l.section(QLatin1Char(';'), 1, 1));
    for (const QString& l : fromCp1252(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("AMP"))).split(QStringLiteral("\r\n")))
        if (l.startsWith(QLatin1String("12;"))) {
            EXPECT_TRUE(unidadesUoc.contains(l.section(QLatin1Char(';'), 2, 2))) << l.toStdString();
        }

    // A second run numbers the expense lines alike.
    const QByteArray primeiro = arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("DSP"));
    gera(InstrumentosPlanejamento, 0, {QStringLiteral("DSP")});
    EXPECT_EQ(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("DSP")), primeiro);

    const ResultadoExecucao aip = gera(InclusaoProgramas, 2);
    ASSERT_EQ(aip.estado, ResultadoExecucao::Sucesso) << aip.mensagem.text.toStdString();
    confereCampos(QStringLiteral("INCL_PROG"), kInclusao, aip);
    for (const char* nome : {"INCPRO", "INCAMP", "IUOC"})
        EXPECT_FALSE(arquivo(QStringLiteral("INCL_PROG"), QString::fromLatin1(nome)).isEmpty()) << nome;
    // The new units with their own fund kinds, as UOC sends them; the
    // included actions in UOC's units.
    std::map<QString, QString> tipoUoc;
    for (const QString& l : uoc.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        tipoUoc[l.section(QLatin1Char(';'), 1, 1)] = l.section(QLatin1Char(';'), 2, 2);
    for (const QString& l : fromCp1252(arquivo(QStringLiteral("INCL_PROG"), QStringLiteral("IUOC"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_EQ(tipoUoc[l.section(QLatin1Char(';'), 1, 1)], l.section(QLatin1Char(';'), 2, 2)) << l.toStdString();
    for (const QString& l : fromCp1252(arquivo(QStringLiteral("INCL_PROG"), QStringLiteral("INCAMP"))).split(QStringLiteral("\r\n")))
        if (l.startsWith(QLatin1String("12;"))) {
            EXPECT_TRUE(tipoUoc.contains(l.section(QLatin1Char(';'), 2, 2))) << l.toStdString();
        }

    // Without the court's revenue table the run stops, naming it, and
    // leaves the folder as the last complete run left it.
    const QByteArray recAnterior = arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("REC"));
    const QString tabela = tmp_.file("demo") + QStringLiteral("/TABDEF/MG_Receita.xml");
    ASSERT_TRUE(QFile::remove(tabela));
    const ResultadoExecucao semTabela = gera(InstrumentosPlanejamento, 0, {QStringLiteral("REC")});
    EXPECT_EQ(semTabela.estado, ResultadoExecucao::Falhou);
    EXPECT_TRUE(semTabela.mensagem.text.contains(tabela)) << semTabela.mensagem.text.toStdString();
    EXPECT_EQ(arquivo(QStringLiteral("INSTR_PLAN"), QStringLiteral("REC")), recAnterior);
}

} // namespace

// The command line end to end: the demo installation, info and generate,
// with their exit codes and what they print.

#include "engine/kinds.h"
#include "engine/log_erros.h"
#include "generators/registry.h"
#include "support/support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using namespace sicom;

namespace {

// Result of one run: `codigo` holds the exit code only when the process ended normally and stays
// -1 otherwise; both streams are decoded as UTF-8.
struct Saida {
    int codigo = -1;
    QString out, err;
};

// Runs the `sicomgen` binary found in SICOM_BUILD_DIR with `args` and waits at most 120 seconds.
// Both streams are read only after the wait, so each call sees the whole output of one run.
Saida sicomgen(const QStringList& args)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("SICOM_BUILD_DIR") + QStringLiteral("/sicomgen"));
    p.setArguments(args);
    p.start();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Cli, ArgumentsAreCheckedBeforeAnythingRuns)
{
    // Each case pairs arguments with the expected exit code and a text. The text is looked for in
    // stdout and stderr together, so a case does not depend on which stream prints it: 0 for
    // version and help, 2 for every usage error.
    struct Case { QStringList args; int codigo; const char* texto; } cases[] = {
        {{"--version"}, 0, "sicomgen "},
        {{"--help"}, 0, "sicomgen generate"},
        {{"nada"}, 2, "Comando desconhecido: nada"},
        {{"generate", "--tipo", "XX"}, 2, "Tipo desconhecido: XX"},
        {{"generate", "--mes", "14"}, 2, "Mês inválido: 14"},
        {{"generate", "--municipio", "abc"}, 2, "Município inválido: abc"},
        {{"info", "--config"}, 2, "A opção --config precisa de um valor."},
        {{"demo"}, 2, "Uso: sicomgen demo"},
    };
    for (const auto& c : cases) {
        const Saida s = sicomgen(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.args.join(' ').toStdString();
        EXPECT_TRUE((s.out + s.err).contains(QString::fromUtf8(c.texto))) << (s.out + s.err).toStdString();
    }
}

TEST(Cli, DemoInstallationInfoAndAMonthlyRemittance)
{
    test::TempDir tmp;
    const QString dir = tmp.file("demo");
    // The first `demo` builds the installation that the rest of this test reads. The second `demo`
    // on the same folder must end with 3 and leave the first one in place.
    ASSERT_EQ(sicomgen({"demo", "--dir", dir}).codigo, 0);
    EXPECT_EQ(sicomgen({"demo", "--dir", dir}).codigo, 3);   // never over an existing installation

    const Saida info = sicomgen({"info", "--config", dir});
    EXPECT_EQ(info.codigo, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Nome (CLNT1): PREFEITURA MUNICIPAL DE ABADIA DOS DOURADOS"))) << info.out.toStdString();

    // A refused check gives its own text and exit code 2; the choices are remembered all the same.
    const Saida semPasta = sicomgen({"generate", "--config", dir, "--tipo", "AM", "--municipio", "1338", "--entidade", "1", "--mes", "01",
                                     "--saida", dir + "/nao_existe"});
    // The output folder does not exist, so the run is refused with 2. TCEMGPARAM.ini is still
    // expected under ARQ2015, which shows the chosen options were saved before the refusal.
    EXPECT_EQ(semPasta.codigo, 2);
    EXPECT_TRUE(semPasta.err.contains(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"))) << semPasta.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/ARQ2015/TCEMGPARAM.ini")));

    QDir().mkpath(dir + QStringLiteral("/saida"));
    const Saida gera = sicomgen({"generate", "--config", dir, "--tipo", "AM", "--municipio", "1338", "--entidade", "1", "--mes", "01",
                                 "--saida", dir + "/saida", "--arquivos", "IDE"});
    // Both 0 and 1 pass, because ticking IDE alone can leave findings for the unticked files while
    // the archive is still written.
    EXPECT_LE(gera.codigo, 1) << gera.err.toStdString();
    EXPECT_TRUE(gera.out.contains(QStringLiteral("IDE.CSV"))) << gera.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/saida/ACOMP_MENS/AM_01338_02_01_2015.ZIP"))) << gera.out.toStdString();
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/saida/ACOMP_MENS/IDE.CSV")));   // zipped, then removed
}

TEST(Cli, RefusedMonthsAndRunsThatWriteNothingEndWithExit2)
{
    test::TempDir tmp;
    const test::Instalacao inst(tmp.path());
    const QString saida = tmp.file("saida");
    QDir().mkpath(saida);
    // Arguments shared by every case below. Each case appends only its kind, month and file
    // choices, and all cases write into the same `saida`.
    const QStringList base = {"generate", "--config", inst.root, "--municipio", "1338", "--entidade", "1", "--saida", saida, "--lrf", "1"};

    // A kind none of whose generators is built yet (the trial balance takes month 13).
    const RemittanceKind* semGeradores = nullptr;
    // Keeps the last kind in `tiposGeracao()` for which `buscaGerador` finds none of its
    // generators. When every kind has at least one generator, that case is simply not added.
    for (const RemittanceKind& k : tiposGeracao())
        if (std::none_of(k.geradores.begin(), k.geradores.end(), [](const QString& g) { return buscaGerador(g) != nullptr; }))
            semGeradores = &k;
    struct Caso {
        QStringList args;
        const char* texto;      // on the error output
        QStringList linhas;     // rows of the summary
    } casos[] = {
        {{"--tipo", "AM", "--mes", "13"}, "O Mês 13 (encerramento do exercício) é gerado somente no BALANCETE CONTÁBIL!", {}},
        {{"--tipo", "AM", "--mes", "01", "--arquivos", "XYZ"}, "Nenhum Arquivo Gerado!", {}},
        // The trial balance opens with the month before's closings.
        {{"--tipo", "BALANCETE", "--mes", "03"}, "O mês 02/2015 ainda não foi gerado para esta entidade; gere os meses em ordem.", {}},
    };
    std::vector<Caso> todos(std::begin(casos), std::end(casos));
    if (semGeradores) {
        QStringList naoDisponiveis;
        // Takes the text between the first and second spaces of each item as the file's base name
        // and expects that file listed as not available in the summary.
        for (const QString& item : semGeradores->itens)
            naoDisponiveis << item.section(QLatin1Char(' '), 1, 1) + QStringLiteral(".CSV");
        todos.push_back({{"--tipo", semGeradores->codigo, "--mes", "13"}, "Nenhum Arquivo Gerado!", naoDisponiveis});
    }
    for (const Caso& c : todos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Saida s = sicomgen(base + c.args);
        EXPECT_EQ(s.codigo, 2) << s.out.toStdString() << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.texto))) << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("Sucesso"))) << s.out.toStdString();
        // Runs of spaces are collapsed to one, so the column padding of the summary does not break
        // the search for "NAME.CSV NÃO DISPONÍVEL".
        const QString resumo = QString(s.out).replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
        for (const QString& arquivo : c.linhas)
            EXPECT_TRUE(resumo.contains(arquivo + QStringLiteral(" NÃO DISPONÍVEL"))) << s.out.toStdString();
        // `saida` is shared by all cases, so this recursive search also proves that no earlier
        // case left an archive behind.
        EXPECT_FALSE(QDirIterator(saida, {QStringLiteral("*.ZIP")}, QDir::Files, QDirIterator::Subdirectories).hasNext());
    }
}

TEST(Cli, UnreachableDatabaseIsOneClearFailure)
{
    test::TempDir tmp;
    // A kepl.ini with CRLF lines, year 2015, and a database path pointing at the empty temporary
    // folder. The expected error names the database file built from both values:
    // tmp/ARQ2015/KEPL2015.FDB.
    QFile ini(tmp.file("kepl.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=%1/\r\n").arg(tmp.path()).toUtf8());
    ini.close();
    const Saida s = sicomgen({"info", "--config", tmp.path()});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(tmp.path() + QStringLiteral("/ARQ2015/KEPL2015.FDB"))) << s.err.toStdString();
}

TEST(Cli, LogPrintsTheLastValidationLogToPdf)
{
    // Looks for the `log` command in the help text and skips the test when the build does not
    // offer it.
    if (!sicomgen({"--help"}).out.contains(QStringLiteral("sicomgen log")))
        GTEST_SKIP() << "built without the desktop program's report";
    test::TempDir tmp;
    const test::Instalacao inst(tmp.path());
    const QString pdf = tmp.file("log.pdf");
    const QStringList args = {"log", "--config", inst.root, "--pdf", pdf};

    // With no LOG_ERROS.XML yet, `log` must end with 3 and create no PDF.
    const Saida semLog = sicomgen(args);
    EXPECT_EQ(semLog.codigo, 3);
    EXPECT_TRUE(semLog.err.contains(QStringLiteral("Arquivo de Log não Econtrado!"))) << semLog.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    LogEntry e;
    e.STATUS = kStatusErro;
    e.ARQUIVO = QStringLiteral("EMP");
    e.TIPOARQUIVO = QStringLiteral("CPF");
    e.REGISTRO = 4;
    e.DESCRICAO = QStringLiteral("CPF INVÁLIDO.");
    e.RESOLVER = QStringLiteral("CORRIGIR.");
    e.DATA = QDate(2015, 2, 5);
    e.HORA = QTime(10, 30);
    // Three identical entries are expected to fit on one page, and the count printed must match
    // the three saved.
    ASSERT_TRUE(salvaXml(inst.root + QStringLiteral("ARQ2015/LOG_ERROS.XML"), {e, e, e}));
    const Saida gera = sicomgen(args);
    EXPECT_EQ(gera.codigo, 0) << gera.err.toStdString();
    EXPECT_TRUE(gera.out.contains(QStringLiteral("(1 página, 3 entradas)"))) << gera.out.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-"));

    // `log` without `--pdf` is a usage error and ends with 2.
    EXPECT_EQ(sicomgen({"log", "--config", inst.root}).codigo, 2);
}

TEST(Cli, SeveralEntitiesAndMonthsRunMonthByMonthWithASummaryAndTheWorstExit)
{
    test::TempDir tmp;
    const test::Instalacao inst(tmp.path());
    // Registers a second entity, 2, so the batch list "1,2" refers to two entities that both
    // exist.
    inst.conecta().execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CODIGO_ORG, COD_UNID) "
                                          "VALUES (2, 'CAMARA MUNICIPAL', 2, '18.301.002/0001-86', '1', '01', '1')"));
    const QString saida = tmp.file("saida");
    QDir().mkpath(saida);
    const QStringList base = {"generate", "--config", inst.root, "--tipo", "AM", "--municipio", "1338", "--saida", saida, "--arquivos", "IDE"};

    // Each run ticks IDE alone in an empty folder: the files left unticked
    // are errors of its archive, so every run, and the batch, ends with 1.
    const Saida lote = sicomgen(base + QStringList{"--entidade", "1,2", "--mes", "01-02"});
    EXPECT_EQ(lote.codigo, 1) << lote.out.toStdString() << lote.err.toStdString();
    // One archive per run, the summary in the order they ran.
    const QStringList esperadas{"AM_01338_02_01_2015.ZIP", "AM_01338_01_01_2015.ZIP", "AM_01338_02_02_2015.ZIP", "AM_01338_01_02_2015.ZIP"};
    // The search starts at the summary header and each archive must appear after the one before
    // it. `std::max` keeps `depois` from moving back when `indexOf` returns -1, though that case
    // already fails the check above.
    qsizetype depois = lote.out.indexOf(QStringLiteral("ARQUIVO COMPACTADO"));
    ASSERT_GE(depois, 0) << lote.out.toStdString();
    for (const QString& zip : esperadas) {
        EXPECT_TRUE(QFile::exists(saida + QStringLiteral("/ACOMP_MENS/") + zip)) << zip.toStdString();
        const qsizetype pos = lote.out.indexOf(zip, depois);
        EXPECT_GT(pos, depois) << zip.toStdString() << "\n" << lote.out.toStdString();
        depois = std::max(depois, pos);
    }
    EXPECT_EQ(lote.out.count(QStringLiteral("==== Entidade")), 4);

    // A month the kind refuses refuses the whole list before its first run.
    const Saida pior = sicomgen(base + QStringList{"--entidade", "1", "--mes", "12-13"});
    EXPECT_EQ(pior.codigo, 2) << pior.out.toStdString() << pior.err.toStdString();
    EXPECT_FALSE(QFile::exists(saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_12_2015.ZIP")));

    // The lists are checked before anything runs.
    for (const char* mes : {"03-01", "1,x", "00"})
        EXPECT_EQ(sicomgen(base + QStringList{"--entidade", "1", "--mes", mes}).codigo, 2) << mes;
    EXPECT_EQ(sicomgen(base + QStringList{"--entidade", "1-a", "--mes", "01"}).codigo, 2);

    // verifica and compara on what was written: an archive with IDE alone
    // lacks the other files; two months differ in IDE.
    const QString jan = saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_01_2015.ZIP");
    const QString fev = saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_02_2015.ZIP");
    // `fev` holds IDE alone. The run reads January's archive from the same folder as the earlier
    // remittance and reports EMP.CSV as missing, which gives 1.
    const Saida v = sicomgen({"verifica", fev});
    EXPECT_EQ(v.codigo, 1) << v.out.toStdString() << v.err.toStdString();
    EXPECT_TRUE(v.out.contains(QStringLiteral("Remessas anteriores lidas: 01/2015"))) << v.out.toStdString();
    EXPECT_TRUE(v.out.contains(QStringLiteral("O arquivo EMP.CSV não está na remessa."))) << v.out.toStdString();
    // The output folder itself finds the archives its kind folder holds.
    const QString copia = tmp.file(QStringLiteral("AM_01338_02_02_2015.ZIP"));
    ASSERT_TRUE(QFile::copy(fev, copia));
    const Saida naSaida = sicomgen({"verifica", copia, "--anteriores", saida});
    EXPECT_TRUE(naSaida.out.contains(QStringLiteral("Remessas anteriores lidas: 01/2015"))) << naSaida.out.toStdString();
    // kepl.ini is not an archive, so it is a failure with 3 rather than a finding.
    EXPECT_EQ(sicomgen({"verifica", inst.root + QStringLiteral("kepl.ini")}).codigo, 3);
    // January against February differs in one IDE row, which gives 1. An archive compared with
    // itself gives 0.
    const Saida c = sicomgen({"compara", jan, fev});
    EXPECT_EQ(c.codigo, 1) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("IDE: 0 incluído(s), 0 excluído(s), 1 alterado(s)"))) << c.out.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("mesReferencia: 01 -> 02"))) << c.out.toStdString();
    EXPECT_EQ(sicomgen({"compara", fev, fev}).codigo, 0);
}

} // namespace

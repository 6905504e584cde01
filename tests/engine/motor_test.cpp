// The generation run on a small real installation, with generators of the
// test's own that exercise the engine's file protocol.

#include "engine/motor.h"
#include "engine/arquivo_zip.h"
#include "engine/parametros.h"
#include "format/cp1252.h"
#include "generators/registry.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

using namespace sicom;

namespace {

// Reads a whole file as raw bytes so the tests can compare exact encodings and line endings. A
// file that cannot be opened yields an empty array, so a missing output fails the comparison
// instead of throwing.
QByteArray lerArquivo(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists the entry names of a zip archive through libzip, sorted so the assertions do not depend on
// packing order. An archive that cannot be opened, including an empty path, gives an empty list.
QStringList nomesNoZip(const QString& path)
{
    QStringList out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return out;
    // Entry names are read exactly as stored. The expected lists hold bare names like "IDE.CSV",
    // which is how the tests check that archives are packed flat, with no folder prefix.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    // zip_discard closes a read-only handle without writing anything back to the archive.
    zip_discard(z);
    out.sort();
    return out;
}

// Record "10" with a fixed code of width 2, a string of width 50 and an amount of width 14. The
// tests show how amounts render: "1234,5" becomes "1234,50" and "-3" becomes "-3,00". A ";" inside
// a string field is dropped, so "A;B" is written as "AB".
const LayoutRegistro kLayout10{"10", {{"tipoRegistro", "TF", 2}, {"nome", "ST", 50}, {"valor", "VL", 14}}};

// Generators of the test: each is a function pointer, so what they do is
// steered through this table, keyed by generator name.
struct Comportamento {
    // Passed to IniciaArquivo. The engine takes the file name and its number from this text, as
    // the nomeDaDescricao cases show: "4.01 IDE - ..." gives IDE and 4.01. A description that is
    // not in the kind's list gets an "Arquivo não Listado" message and writes nothing.
    const char* descricao;
    // Runs between IniciaArquivo and FinalizaArquivo and writes the file's lines. Tests replace it
    // per case to inject errors, warnings, cancellation or failing queries.
    std::function<void(MotorGeracao&)> corpo;
};
// A function-local static, so every trampoline reads one shared map that outlives each run. SetUp
// clears it, so behaviours never leak from one test into the next.
std::map<QString, Comportamento>& comportamentos()
{
    static std::map<QString, Comportamento> m;
    return m;
}

template <int N>
void geradorDeTeste(MotorGeracao& e);

// The engine calls generators by name; the table maps each name the test
// uses to one of a few trampolines.
const char* const kNomes[] = {"AcompMens_IDE", "AcompMens_PESSOA", "AcompMens_ORGAO", "AcompMens_EMP"};

// Trampoline for the name at index N. With no behaviour registered, it returns without starting a
// file; a later test relies on this to stop IDE being written. When IniciaArquivo refuses the
// description, the body is skipped. If the body throws, as the failing-query test does,
// FinalizaArquivo is never reached.
template <int N>
void geradorDeTeste(MotorGeracao& e)
{
    auto it = comportamentos().find(QLatin1String(kNomes[N]));
    if (it == comportamentos().end())
        return;
    if (!e.IniciaArquivo(QString::fromUtf8(it->second.descricao)))
        return;
    it->second.corpo(e);
    e.FinalizaArquivo();
}

Gerador buscaDeTeste(const QString& nome)
{
    // The template argument of each pointer must match the index of its name in kNomes. The loop
    // bound 4 is the number of names in that table.
    static const Gerador g[] = {&geradorDeTeste<0>, &geradorDeTeste<1>, &geradorDeTeste<2>, &geradorDeTeste<3>};
    for (int i = 0; i < 4; ++i)
        if (nome == QLatin1String(kNomes[i]))
            return g[i];
    // Any other generator name counts as not built. The REC cases show that such a ticked file is
    // listed as "NÃO DISPONÍVEL" and is never written.
    return nullptr;
}

// Writes one record per row of a query over the entities, or "99" without rows.
void escreveEntidades(MotorGeracao& e)
{
    // The query is bound to the session's entity code. In the test installation it returns one
    // row, the municipality's name, which is why IDE.CSV holds exactly one line.
    Consulta& q = e.AbreConsulta(QStringLiteral("SELECT NOME, PERC_MG FROM TABEMPRESA WHERE EMPRESA = ?"), {e.sessao().CodEntidade});
    while (!q.Eof()) {
        e.GravaRegistro(kLayout10, {QStringLiteral("10"), q.texto("NOME"), QStringLiteral("1234,5")});
        e.ProximoRegistro();
    }
    // linhasGravadas counts the lines of the current file. The "99" no-data record is written only
    // when the loop wrote nothing, so a file never ends up empty.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
}

// Opens a main query that cannot match any row, then writes "99". The first test expects the
// SemDados icon for this file, so the engine judges "no data" from the opened query and not from
// the line count alone.
void nadaAInformar(MotorGeracao& e)
{
    e.AbreConsulta(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = -1"));
    e.GravaRegistro99();
}

// Collects every callback into string lists for the assertions. It is shared by all runs of a
// fixture, so its lists build up across calls to roda.
class Observador : public GeracaoObserver {
public:
    void arquivoIniciado(const LinhaArquivo& l) override { eventos << QStringLiteral("inicio ") + l.arquivo; }
    void arquivoFinalizado(const LinhaArquivo& l) override { eventos << QStringLiteral("fim ") + l.arquivo; }
    void mensagem(const UserMessage& m) override { mensagens << m.text; }
    // Gets the running label sent with each log entry. The log test shows it counting errors only:
    // "1 Erro", then "2 Erros", and still "2 Erros" after a warning.
    void entradaLog(const LogEntry&, const QString& rotulo) override { rotulos << rotulo; }
    QStringList eventos, mensagens, rotulos;
};

class MotorTest : public ::testing::Test {
protected:
    // Sets up a baseline that passes every check: the monthly kind, municipality 1338, entity 1,
    // month 1, a folder that exists, and no zipping. The refusal test copies this baseline and
    // breaks one or two fields per case.
    void SetUp() override
    {
        comportamentos().clear();
        saida = tmp.path() + QStringLiteral("/saida");
        QDir().mkpath(saida);
        p.tipo = AcompanhamentoMensal;
        p.municipio = 1338;
        p.entidade = 1;
        p.mesReferencia = 1;
        p.pasta = saida;
        p.zipar = false;
        // The tests tick a few files: the remittance's check (where
        // every unticked file without a copy is an error) is for its own tests.
        p.verificaRemessa = false;
    }
    // Builds a fresh engine for each run, so nothing carries over between runs except files, the
    // database and the observer. The fixed clock keeps any date the engine stamps the same from
    // run to run.
    ResultadoExecucao roda()
    {
        MotorGeracao motor(dm, &obs);
        motor.defineGeradores(&buscaDeTeste);
        motor.defineRelogio([] { return QDateTime(QDate(2015, 2, 5), QTime(10, 30)); });
        return motor.executa(p);
    }
    // The monthly kind's files, archive and manifest are written in ACOMP_MENS under the chosen
    // folder.
    QString pastaAM() const { return saida + QStringLiteral("/ACOMP_MENS/"); }
    // Every row of the tables the run's preparation may write, as text.
    QStringList linhasPreparadas() const
    {
        QStringList linhas;
        db::Connection c = inst.conecta();
        for (const char* sql : {"SELECT 'CADEST', CADPRO, DISC1, UNID1 FROM CADEST ORDER BY CADPRO",
                                "SELECT 'DESFORCRC_PADRAO', CODIGO, DESCR, '' FROM DESFORCRC_PADRAO ORDER BY CODIGO"}) {
            db::ResultSet rs = c.query(QString::fromLatin1(sql));
            while (rs.next())
                linhas << QStringList{rs[0].toText(), rs[1].toText(), rs[2].toText(), rs[3].isNull() ? QStringLiteral("<null>") : rs[3].toText()}.join(u'|');
        }
        return linhas;
    }

    // Members are built in declaration order. The installation uses the temporary folder's path,
    // and the session uses the installation's context, so these three lines must stay in this
    // order.
    test::TempDir tmp;
    test::Instalacao inst{tmp.path()};
    TDM dm{inst.ctx};
    Observador obs;
    ParametrosExecucao p;
    QString saida;
};

// The ticked files are chosen by name ("IDE", "PESSOA") and by number ("4.24" for EMP). ORGAO has
// a behaviour but is not ticked, so it must not run. The events show each file is finished before
// the next one starts.
TEST_F(MotorTest, WritesTheTickedFilesInOrderAndPacksThemFlat)
{
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    comportamentos()[QStringLiteral("AcompMens_PESSOA")] = {"4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)", nadaAInformar};
    comportamentos()[QStringLiteral("AcompMens_ORGAO")] = {"4.03 ORGAO - Órgão", escreveEntidades};
    comportamentos()[QStringLiteral("AcompMens_EMP")] = {"4.24 EMP - Detalhamento dos Empenhos do Mês", escreveEntidades};
    p.arquivos = {QStringLiteral("IDE"), QStringLiteral("PESSOA"), QStringLiteral("4.24")};

    const ResultadoExecucao r = roda();
    ASSERT_EQ(r.estado, ResultadoExecucao::Sucesso) << r.mensagem.text.toStdString();
    EXPECT_EQ(r.mensagem.text, QStringLiteral("Arquivos Gerados com Sucesso!"));
    EXPECT_EQ(obs.eventos, (QStringList{"inicio IDE.CSV", "fim IDE.CSV", "inicio PESSOA.CSV", "fim PESSOA.CSV", "inicio EMP.CSV", "fim EMP.CSV"}));

    // The entity row, rendered by its layout, in Windows-1252 with CRLF.
    const QByteArray ide = lerArquivo(pastaAM() + QStringLiteral("IDE.CSV"));
    // The name's "Ã" is the single Windows-1252 byte C3. The amount "1234,5" gains a second
    // decimal place. Every field, including the last, ends with ";".
    EXPECT_EQ(ide, QByteArray("10;PREFEITURA MUNICIPAL DE S\xC3O JO\xC3O;1234,50;\r\n"));
    EXPECT_EQ(lerArquivo(pastaAM() + QStringLiteral("PESSOA.CSV")), QByteArray("99;\r\n"));
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("ORGAO.CSV")));   // not ticked

    ASSERT_EQ(r.arquivos.size(), 3u);
    EXPECT_EQ(r.arquivos[0].linhas, 1);
    EXPECT_EQ(r.arquivos[0].imagem, LinhaArquivo::Sucesso);
    EXPECT_EQ(r.arquivos[0].tipoArquivo, QStringLiteral("AM_01338_02_01_2015"));
    EXPECT_EQ(r.arquivos[1].imagem, LinhaArquivo::SemDados);                  // the main query had no rows
    // 46 bytes is "10;" (3), the 32-character name, ";" (1), "1234,50" (7), ";" (1) and CRLF (2).
    // The size label is 46/1024 ≈ 0.0449, shown as "0,045 Kb" with three decimals and a comma.
    EXPECT_EQ(r.arquivos[2].bytes, 46);
    EXPECT_EQ(r.arquivos[2].tamanho, QStringLiteral("0,045 Kb"));

    // An archive path is reported and the archive is built even though zipar is false. The tests
    // with zipar true show that zipar only decides whether the packed CSVs are then removed.
    EXPECT_EQ(r.arquivoZip, pastaAM() + QStringLiteral("AM_01338_02_01_2015.ZIP"));
    EXPECT_EQ(nomesNoZip(r.arquivoZip), (QStringList{"EMP.CSV", "IDE.CSV", "PESSOA.CSV"}));
    EXPECT_TRUE(QFile::exists(pastaAM() + QStringLiteral("IDE.CSV")));        // kept: zipping not chosen

    // The choices are remembered for the screen.
    ParametrosTCEMG ini;
    // The run saves its choices to the file at ParametrosTCEMG::caminho. The lock test shows this
    // file is not written when a run is refused.
    ASSERT_TRUE(ini.load(ParametrosTCEMG::caminho(inst.ctx)));
    EXPECT_EQ(ini.Caminho, saida);
    EXPECT_EQ(ini.TipoDoc, 2);
    EXPECT_EQ(ini.Mes, 0);
}

TEST_F(MotorTest, ZippingRemovesOnlyThisRunsFilesAndPacksOlderOnesOfTheSameRemittanceWithAWarning)
{
    // The folder exists before the run so that files of earlier runs can be planted in it.
    QDir().mkpath(pastaAM());
    // CTB.CSV of this same remittance, from an earlier run (the manifest
    // says so); EMP.CSV of another month and ALQ.CSV of nobody's: never packed.
    for (const char* nome : {"CTB.CSV", "EMP.CSV", "ALQ.CSV"}) {
        QFile velho(pastaAM() + QLatin1String(nome));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("99;\r\n");
        velho.flush();
        // The modification time is set on purpose, because the warning for an older packed file
        // quotes it as "10/12/2014 08:15".
        ASSERT_TRUE(velho.setFileTime(QDateTime(QDate(2014, 12, 10), QTime(8, 15)), QFileDevice::FileModificationTime));
    }
    {
        QFile manifesto(pastaAM() + QStringLiteral(".sicomgen-remessa"));
        ASSERT_TRUE(manifesto.open(QIODevice::WriteOnly));
        // Each manifest line ties a file name to the fields of a remittance. CTB's line matches
        // this run's archive name AM_F0043_01_01_2015. EMP's line differs in one field, and ALQ
        // has no line at all.
        manifesto.write("CTB.CSV;AM;F0043;1;01;2015\nEMP.CSV;AM;F0043;1;02;2015\n");
    }
    // A link is never packed, whatever it points at; a killed run's hidden
    // temporary archive is cleared.
    ASSERT_TRUE(QFile::link(inst.root + QStringLiteral("kepl.ini"), pastaAM() + QStringLiteral("SEGREDO.CSV")));
    // A hidden file named after this run's archive plus a random suffix, as a killed run would
    // leave it. The run must delete it.
    const QString temporario = pastaAM() + QStringLiteral(".AM_F0043_01_01_2015.ZIP.aB3xY9");
    ASSERT_TRUE(QFile(temporario).open(QIODevice::WriteOnly));
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    p.arquivos = {QStringLiteral("IDE")};
    p.zipar = true;
    p.ambienteTeste = true;

    const ResultadoExecucao r = roda();
    // The only cause of the warning state is CTB.CSV being packed from an earlier run. The single
    // log entry checked below carries that warning.
    ASSERT_EQ(r.estado, ResultadoExecucao::ComAdvertencias) << r.mensagem.text.toStdString();
    EXPECT_EQ(r.arquivoZip, pastaAM() + QStringLiteral("AM_F0043_01_01_2015.ZIP"));
    EXPECT_EQ(nomesNoZip(r.arquivoZip), (QStringList{"CTB.CSV", "IDE.CSV"}));
    // With zipping chosen, this run's own IDE.CSV is removed once it is packed. The packed CTB.CSV
    // stays, because it is not this run's file.
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("IDE.CSV")));
    EXPECT_TRUE(QFile::exists(pastaAM() + QStringLiteral("CTB.CSV")));
    EXPECT_FALSE(QFile::exists(temporario));

    const std::vector<LogEntry> log = carregaXml(r.arquivoLog);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].STATUS, kStatusAdvertencia);
    EXPECT_EQ(log[0].ARQUIVO, QStringLiteral("CTB"));
    EXPECT_EQ(log[0].TIPOARQUIVO, QStringLiteral("ARQUIVO NÃO GERADO NESTA EXECUÇÃO"));
    EXPECT_TRUE(log[0].DESCRICAO.contains(QStringLiteral("CTB.CSV, de 10/12/2014 08:15,"))) << log[0].DESCRICAO.toStdString();
}

TEST_F(MotorTest, AnUntickedFileIsPackedOnlyFromACopyOfThisRemittanceAndIsAnErrorWithout)
{
    // The run ticks IDE only, as the desktop's checklist or --arquivos does;
    // the folder holds PESSOA.CSV of this remittance and ORGAO.CSV of the
    // month before, and no EMP.CSV at all.
    QDir().mkpath(pastaAM());
    // No modification time is set here: this test checks what is packed and what is logged, not
    // the wording of the warning.
    for (const char* nome : {"PESSOA.CSV", "ORGAO.CSV"}) {
        QFile velho(pastaAM() + QLatin1String(nome));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("99;\r\n");
    }
    {
        QFile manifesto(pastaAM() + QStringLiteral(".sicomgen-remessa"));
        ASSERT_TRUE(manifesto.open(QIODevice::WriteOnly));
        // PESSOA's line matches the remittance in "4.01" with ambienteTeste. ORGAO's line names a
        // different month and year, so it does not count as a copy.
        manifesto.write("PESSOA.CSV;AM;F0043;1;01;2015\nORGAO.CSV;AM;F0043;1;12;2014\n");
    }
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    p.arquivos = {QStringLiteral("4.01")};
    p.ambienteTeste = true;
    // The check is turned on only here. It is what turns each unticked file that has no copy into
    // an error entry.
    p.verificaRemessa = true;

    const ResultadoExecucao r = roda();
    ASSERT_EQ(r.estado, ResultadoExecucao::ComErros) << r.mensagem.text.toStdString();
    const QStringList noZip = nomesNoZip(r.arquivoZip);
    const std::vector<LogEntry> log = carregaXml(r.arquivoLog);
    struct Caso {
        const char* arquivo;
        bool empacotado;
        // Compared by address later on, so only the error cases get their exact description
        // checked.
        const QString* status;      // of the file's one log entry; none without entry
        const char* tipo;
    } casos[] = {
        {"PESSOA", true, &kStatusAdvertencia, "ARQUIVO NÃO GERADO NESTA EXECUÇÃO"},
        {"ORGAO", false, &kStatusErro, "ARQUIVO NÃO GERADO"},
        {"EMP", false, &kStatusErro, "ARQUIVO NÃO GERADO"},
        {"IDE", true, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EXPECT_EQ(noZip.contains(QLatin1String(c.arquivo) + QStringLiteral(".CSV")), c.empacotado) << noZip.join(' ').toStdString();
        std::vector<LogEntry> doArquivo;
        // Keeps this file's entries only, so a file with no expected entry can be asserted to have
        // none at all.
        std::copy_if(log.begin(), log.end(), std::back_inserter(doArquivo), [&](const LogEntry& e) { return e.ARQUIVO == QLatin1String(c.arquivo); });
        if (!c.status) {
            EXPECT_TRUE(doArquivo.empty());
            continue;
        }
        ASSERT_EQ(doArquivo.size(), 1u);
        EXPECT_EQ(doArquivo[0].STATUS, *c.status);
        EXPECT_EQ(doArquivo[0].TIPOARQUIVO, QString::fromUtf8(c.tipo));
        if (c.status == &kStatusErro) {
            EXPECT_EQ(doArquivo[0].DESCRICAO,
                      QStringLiteral("ARQUIVO NÃO GERADO: desmarcado e sem versão desta remessa na pasta (%1.CSV).").arg(QLatin1String(c.arquivo)));
        }
    }
    // Every other file of the kind was left unticked without a copy: one error each.
    EXPECT_EQ(r.totalErros, int(tipoGeracao(AcompanhamentoMensal)->itens.size()) - 2);
    EXPECT_EQ(noZip, (QStringList{"IDE.CSV", "PESSOA.CSV"}));
}

TEST_F(MotorTest, LogEntriesMarkTheFileAndTheRun)
{
    // Two errors in one file. The file's status below counts them: "2 REGISTROS COM ERROS!".
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", [](MotorGeracao& e) {
        escreveEntidades(e);
        e.RegistraErro(QStringLiteral("CPF"), QStringLiteral("INVÁLIDO."), QStringLiteral("CORRIGIR."));
        e.RegistraErro(QStringLiteral("CNPJ"), QStringLiteral("INVÁLIDO."), QStringLiteral("CORRIGIR."));
    }};
    comportamentos()[QStringLiteral("AcompMens_ORGAO")] = {"4.03 ORGAO - Órgão", [](MotorGeracao& e) {
        escreveEntidades(e);
        // After this call, the next RegistraErro is logged as a warning. ORGAO's status becomes
        // "COM ADVERTÊNCIA!" and the run's error total stays at 2.
        e.RegistrarComoAdvertencia();
        e.RegistraErro(QStringLiteral("NOME"), QStringLiteral("LONGO."), QStringLiteral("ABREVIAR."));
    }};
    p.arquivos = {QStringLiteral("IDE"), QStringLiteral("ORGAO")};
    const ResultadoExecucao r = roda();
    EXPECT_EQ(r.estado, ResultadoExecucao::ComErros);
    EXPECT_EQ(r.mensagem.caption, QStringLiteral("ERRO"));
    EXPECT_EQ(r.mensagem.text, QStringLiteral("Existem Arquivos Gerados com Erro!"));
    EXPECT_EQ(r.totalErros, 2);
    ASSERT_EQ(r.arquivos.size(), 2u);
    EXPECT_EQ(r.arquivos[0].status, QStringLiteral("2 REGISTROS COM ERROS!"));
    EXPECT_EQ(r.arquivos[0].imagem, LinhaArquivo::Erros);
    EXPECT_EQ(r.arquivos[1].status, QStringLiteral("COM ADVERTÊNCIA!"));
    EXPECT_EQ(r.arquivos[1].imagem, LinhaArquivo::Advertencia);
    EXPECT_EQ(obs.rotulos, (QStringList{"1 Erro Encontrado.", "2 Erros Encontrados.", "2 Erros Encontrados."}));

    const std::vector<LogEntry> salvo = carregaXml(r.arquivoLog);
    ASSERT_EQ(salvo.size(), 3u);
    EXPECT_EQ(salvo[0].ARQUIVO, QStringLiteral("IDE"));
    EXPECT_EQ(salvo[0].REGISTRO, 2);   // the line being built after the one written
    EXPECT_EQ(salvo[2].STATUS, QStringLiteral("ADVERTENCIA"));

    // Warnings alone give their own report. The first run's IDE, written
    // by a stand-in no layout describes, is not packed again.
    comportamentos().erase(QStringLiteral("AcompMens_IDE"));
    ASSERT_TRUE(QFile::remove(pastaAM() + QStringLiteral("IDE.CSV")));
    // The ORGAO behaviour is still registered and logs only a warning, so the run's result is
    // warnings only.
    const ResultadoExecucao soAdvertencias = roda();
    EXPECT_EQ(soAdvertencias.estado, ResultadoExecucao::ComAdvertencias);
    EXPECT_EQ(soAdvertencias.mensagem.text, QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"));
}

TEST_F(MotorTest, CancelLetsTheCurrentFileFinishAndSkipsTheRest)
{
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", [](MotorGeracao& e) {
        // Cancelling inside the first generator shows that the flag is only checked between files.
        // This file's body still runs to the end.
        e.cancela();   // as the Cancel button does from the screen's thread
        escreveEntidades(e);
    }};
    comportamentos()[QStringLiteral("AcompMens_ORGAO")] = {"4.03 ORGAO - Órgão", escreveEntidades};
    const ResultadoExecucao r = roda();
    EXPECT_EQ(r.estado, ResultadoExecucao::Cancelado);
    EXPECT_EQ(r.mensagem.text, QStringLiteral("Processo Cancelado!"));
    // The file begun was finished and reported, but a cancelled run is no
    // remittance: none of its files reaches the output folder.
    ASSERT_EQ(r.arquivos.size(), 1u);
    // The one reported file kept its line count even though the run was cancelled. ORGAO was never
    // started, which is why only one row is reported.
    EXPECT_EQ(r.arquivos[0].linhas, 1);
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("IDE.CSV")));
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("ORGAO.CSV")));
    EXPECT_TRUE(r.arquivoZip.isEmpty());
    EXPECT_TRUE(QDir(pastaAM()).entryList({QStringLiteral("*.ZIP")}, QDir::Files).isEmpty());
}

TEST_F(MotorTest, AFailingGeneratorEndsTheRunWithoutHalfWrittenFiles)
{
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    comportamentos()[QStringLiteral("AcompMens_EMP")] = {"4.24 EMP - Detalhamento dos Empenhos do Mês", [](MotorGeracao& e) {
        // A partial line and a logged error come before the failure. The test checks that neither
        // the line nor the file survives it.
        e.GravaLinha(QStringLiteral("10;metade;"));
        e.RegistraErro(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"));
        // A column that does not exist makes the database raise an error, and the generator never
        // returns normally. The result marks it as a database error and quotes the column's name.
        e.AbreConsulta(QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE FROM TABEMPRESA"));
    }};
    const ResultadoExecucao r = roda();
    EXPECT_EQ(r.estado, ResultadoExecucao::Falhou);
    EXPECT_TRUE(r.erroBanco);
    EXPECT_TRUE(r.mensagem.text.contains(QStringLiteral("COLUNA_QUE_NAO_EXISTE"))) << r.mensagem.text.toStdString();
    // Not even IDE, finished before the failure: a failed run leaves nothing
    // in the output folder (no EMP, no staging folder, no archive).
    const QStringList restos = QDir(pastaAM()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(restos, QStringList{});
    EXPECT_EQ(carregaXml(r.arquivoLog).size(), 1u);                         // the log is still saved
}

TEST_F(MotorTest, RefusedChecksComeInOrderWithTheirTexts)
{
    struct Case {
        std::function<void(ParametrosExecucao&)> muda;
        const char* texto;
        const char* controle;
    } cases[] = {
        {[](ParametrosExecucao& q) { q.tipo.reset(); q.municipio = 0; }, "Selecione pelo menos um Tipo de Geração.", "tipo"},
        {[](ParametrosExecucao& q) { q.municipio = 0; q.pasta.clear(); }, "Escolha o Município!", "municipio"},
        {[](ParametrosExecucao& q) { q.pasta = QStringLiteral("  "); q.entidade.reset(); }, "Escolha o local onde será gravados os arquivos!", "pasta"},
        {[](ParametrosExecucao& q) { q.pasta += QStringLiteral("/nao_existe"); }, "Local onde o Arquivo será gerado Inexistente!", "pasta"},
        {[](ParametrosExecucao& q) { q.entidade.reset(); }, "Escolha uma Entidade Contábil!", "entidade"},
        {[](ParametrosExecucao& q) { q.mesReferencia = 0; }, "Escolha o Mês de Referência!", "mes"},
        // Month 13 closes the year in the trial balance; the monthly kind has no such month.
        {[](ParametrosExecucao& q) { q.mesReferencia = 13; }, "O Mês 13 (encerramento do exercício) é gerado somente no BALANCETE CONTÁBIL!", "mes"},
        {[](ParametrosExecucao& q) { q.tipo = InstrumentosPlanejamento; q.mesReferencia = 0; }, "Selecione o Relatório LRF", "lrf"},
    };
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    // Each case starts again from this copy of the valid parameters.
    const ParametrosExecucao base = p;
    // Rows the preparation would change: no certificate kinds yet, and items
    // that share a description.
    inst.conecta().execute(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('001', 'PAPEL A4', 'RESMA')"));
    inst.conecta().execute(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('002', 'PAPEL A4', 'RESMA')"));
    const QStringList antes = linhasPreparadas();
    for (const auto& c : cases) {
        p = base;
        c.muda(p);
        const ResultadoExecucao r = roda();
        EXPECT_EQ(r.estado, ResultadoExecucao::Recusado) << c.texto;
        EXPECT_EQ(r.mensagem.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(r.mensagem.text, QString::fromUtf8(c.texto));
        // controle names the field the front end should focus for this message.
        EXPECT_EQ(r.controle, QLatin1String(c.controle)) << c.texto;
    }
    EXPECT_FALSE(QDir(pastaAM()).exists());   // nothing was generated
    EXPECT_EQ(linhasPreparadas(), antes);      // and the accounting data were left alone

    // The trial balance takes month 13 (its generators are not built: nothing to write).
    p = base;
    p.tipo = BalanceteContabil;
    p.mesReferencia = 13;
    // Month 13 passes the checks for this kind. With no generator built for it, nothing is
    // written, so the result is NadaGerado rather than Sucesso.
    EXPECT_EQ(roda().estado, ResultadoExecucao::NadaGerado);

    // Planning instruments need the population first.
    inst.conecta().execute(QStringLiteral("UPDATE CADCLI SET HABITANTES = 0"));
    p = base;
    p.tipo = InstrumentosPlanejamento;
    EXPECT_EQ(roda().mensagem.text, QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"));
}

TEST_F(MotorTest, RunsThatWriteNothingOrSkipUnbuiltFilesNeverEndInSuccess)
{
    // REC has no generator yet; IDE is built (by the test).
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    struct Caso {
        QStringList arquivos;
        bool erro;                       // IDE logs an error
        ResultadoExecucao::Estado estado;
        const char* texto;
        QStringList linhas;              // the rows of the file list, with their status
        bool arquivoZip;
    } casos[] = {
        {{"0.00"}, false, ResultadoExecucao::NadaGerado, "Nenhum Arquivo Gerado!", {}, false},
        {{"REC"}, false, ResultadoExecucao::NadaGerado, "Nenhum Arquivo Gerado!", {"REC.CSV NÃO DISPONÍVEL"}, false},
        {{"REC", "IDE"}, false, ResultadoExecucao::ComAdvertencias,
         "Concluido com Advertências: 1 arquivo marcado NÃO DISPONÍVEL nesta versão!", {"IDE.CSV ", "REC.CSV NÃO DISPONÍVEL"}, true},
        {{"REC", "IDE", "ARC"}, true, ResultadoExecucao::ComErros, "Existem Arquivos Gerados com Erro!",
         {"IDE.CSV 1 REGISTROS COM ERROS!", "REC.CSV NÃO DISPONÍVEL", "ARC.CSV NÃO DISPONÍVEL"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivos.join(QLatin1Char(',')).toStdString());
        // The folder is rebuilt for each case, so the count of ZIP files below only sees this
        // case's archive.
        QDir(pastaAM()).removeRecursively();
        QDir().mkpath(pastaAM());
        // A file of an earlier run: a run that writes nothing must not pack it as a remittance.
        QFile velho(pastaAM() + QStringLiteral("CTB.CSV"));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("99;\r\n");
        velho.close();
        const bool erro = c.erro;
        // Only the body is replaced, so IDE keeps its description. erro is captured by value
        // because the lambda outlives this loop pass.
        comportamentos()[QStringLiteral("AcompMens_IDE")].corpo = [erro](MotorGeracao& e) {
            escreveEntidades(e);
            if (erro)
                e.RegistraErro(QStringLiteral("CPF"), QStringLiteral("INVÁLIDO."), QStringLiteral("CORRIGIR."));
        };
        p.arquivos = c.arquivos;
        const ResultadoExecucao r = roda();
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.mensagem.text, QString::fromUtf8(c.texto));
        // None of these outcomes counts as plain success, so the message icon must never be the
        // information one.
        EXPECT_NE(r.mensagem.icon, UserMessage::Icon::Information);
        QStringList linhas;
        for (const LinhaArquivo& l : r.arquivos)
            linhas << l.arquivo + QLatin1Char(' ') + l.status;
        EXPECT_EQ(linhas, c.linhas);
        EXPECT_EQ(!r.arquivoZip.isEmpty(), c.arquivoZip);
        EXPECT_EQ(QDir(pastaAM()).entryList({QStringLiteral("*.ZIP")}, QDir::Files).size(), c.arquivoZip ? 1 : 0);
        EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("REC.CSV")));
    }
    // The front ends get the rows that are not available as they get the files written.
    EXPECT_EQ(obs.eventos.filter(QStringLiteral("fim ")).size(), 1 + 2 + 3);
}

TEST_F(MotorTest, PreparationAddsCertificateKindsAndItemDescriptionsAreMadeUniqueInTheFilesOnly)
{
    db::Connection c = inst.conecta();
    c.execute(QStringLiteral("INSERT INTO DESFORCRC_PADRAO (CODIGO, DESCR) VALUES (7, 'CERTIDÃO DO FGTS (FGTS)')"));
    // "CADEIRA " is 8 characters, so 40 repeats give 320. AZUL and VERDE only differ after
    // character 250.
    const QString longa = QStringLiteral("CADEIRA ").repeated(40);   // 320 characters
    const struct { const char* codigo; QString descricao; const char* unidade; } itens[] = {
        {"001", QStringLiteral("PAPEL A4"), "RESMA"},
        {"002", QStringLiteral("PAPEL A4"), "RESMA"},
        {"003", QStringLiteral("PAPEL A4"), "CAIXA"},            // another unit: its own description
        {"004", longa + QStringLiteral("AZUL"), "UN"},          // the first 250 characters decide
        {"005", longa + QStringLiteral("VERDE"), "UN"},
        {"006", QStringLiteral("CANETA"), nullptr},             // no unit, twice
        {"007", QStringLiteral("CANETA"), nullptr},
    };
    for (const auto& i : itens)
        c.execute(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(i.codigo), i.descricao, i.unidade ? db::Param(QString::fromLatin1(i.unidade)) : db::Param()});
    const QStringList guardadas = linhasPreparadas();

    // A generator of items writes each description as the court must receive it.
    static const LayoutRegistro kItem{"10", {{"tipoRegistro", "TF", 2}, {"dscItem", "ST", 1000}}};
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", [](MotorGeracao& e) {
        Consulta& q = e.AbreConsulta(QStringLiteral("SELECT CADPRO, DISC1 FROM CADEST ORDER BY CADPRO"));
        while (!q.Eof()) {
            e.GravaRegistro(kItem, {QStringLiteral("10"), e.DescricaoItem(q.texto("CADPRO"), q.texto("DISC1"))});
            e.ProximoRegistro();
        }
    }};
    p.arquivos = {QStringLiteral("IDE")};
    // The first run's result is not checked. It only lets the preparation run once before the run
    // that is asserted.
    roda();
    ASSERT_EQ(roda().estado, ResultadoExecucao::Sucesso);   // a second run adds nothing more

    const QString corte = (longa + QStringLiteral("AZUL")).left(250);
    // Equal descriptions with the same unit get " - code" appended. A null unit counts as equal to
    // another null. The CAIXA item keeps its plain text, since its unit differs. Long descriptions
    // are cut to 250 characters before the suffix. The final empty item comes from the CRLF after
    // the last line.
    EXPECT_EQ(fromCp1252(lerArquivo(pastaAM() + QStringLiteral("IDE.CSV"))).split(QStringLiteral("\r\n")),
              (QStringList{"10;PAPEL A4 - 001;", "10;PAPEL A4 - 002;", "10;PAPEL A4;", "10;" + corte + " - 004;",
                           "10;" + corte + " - 005;", "10;CANETA - 006;", "10;CANETA - 007;", ""}));
    db::ResultSet cert = c.query(QStringLiteral("SELECT CODIGO, DESCR FROM DESFORCRC_PADRAO ORDER BY CODIGO"));
    QStringList certidoes;
    while (cert.next())
        certidoes << cert[0].toText() + QLatin1Char(' ') + cert[1].toText();
    // The preparation added kinds 8 to 10 after the existing 7. The second run added none, since
    // the list holds exactly four.
    EXPECT_EQ(certidoes, (QStringList{"7 CERTIDÃO DO FGTS (FGTS)", "8 CERTIDÃO NEGATIVA DE DÉBITOS TRABALHISTAS (CNDT)",
                                      "9 COMISSÃO DE VALORES MOBILIÁRIOS (CVM)", "10 CERTIDÃO DE REGULARIDADE DO INSS (INSS)"}));
    // The accounting product's items keep their whole descriptions.
    const QStringList agora = linhasPreparadas();
    EXPECT_EQ(agora.filter(QStringLiteral("CADEST")), guardadas.filter(QStringLiteral("CADEST")));
}

TEST_F(MotorTest, OneRunAtATimePerDataFolder)
{
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    p.arquivos = {QStringLiteral("IDE")};
    // The lock lives in the installation's data folder, not in the output folder. This is why the
    // test calls it one run per data folder.
    const QString arquivoTrava = inst.root + QStringLiteral("ARQ2015/.sicomgen-geracao.lock");
    {
        QLockFile outraGeracao(arquivoTrava);
        // tryLock(0) takes the lock at once, with no waiting. The run inside this scope finds it
        // held by "another" run.
        ASSERT_TRUE(outraGeracao.tryLock(0));
        const ResultadoExecucao r = roda();
        EXPECT_EQ(r.estado, ResultadoExecucao::Recusado);
        // The refusal names the lock's owner and this machine, so the user can see who holds the
        // lock.
        EXPECT_EQ(r.mensagem.text, QStringLiteral("Já existe uma geração em andamento: %1@%2")
                                       .arg(QFileInfo(arquivoTrava).owner(), QSysInfo::machineHostName()));
        EXPECT_FALSE(QFile::exists(ParametrosTCEMG::caminho(inst.ctx)));   // the other run's choices stay
        EXPECT_FALSE(QDir(pastaAM()).exists());
    }
    // The lock is released when the block above ends, so the same parameters now succeed.
    EXPECT_EQ(roda().estado, ResultadoExecucao::Sucesso);
    EXPECT_FALSE(QFile::exists(arquivoTrava));   // released at the end of the run
}

TEST_F(MotorTest, AnArchiveOrLogThatCannotBeWrittenIsAFailureNamingPathAndReason)
{
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    p.zipar = true;
    const struct { const char* caso; QString ocupado; } casos[] = {
        {"archive", pastaAM() + QStringLiteral("AM_01338_02_01_2015.ZIP")},
        {"log", inst.root + QStringLiteral("ARQ2015/LOG_ERROS.XML")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the file that an earlier case's run may have written at this path, such as the
        // log left by the archive case.
        QFile::remove(c.ocupado);
        // The inner folder keeps the occupying folder from being empty. The engine must report it
        // by path, with the reason "Existe uma pasta com este nome".
        ASSERT_TRUE(QDir().mkpath(c.ocupado + QStringLiteral("/dentro")));   // a folder in the file's place
        const ResultadoExecucao r = roda();
        EXPECT_EQ(r.estado, ResultadoExecucao::Falhou);
        EXPECT_TRUE(r.mensagem.text.contains(c.ocupado + QStringLiteral(": Existe uma pasta com este nome"))) << r.mensagem.text.toStdString();
        EXPECT_NE(r.mensagem.text, QStringLiteral("Arquivos Gerados com Sucesso!"));
        EXPECT_TRUE(r.arquivoZip.isEmpty());
        ASSERT_TRUE(QDir(c.ocupado).removeRecursively());
    }
    EXPECT_TRUE(QFile::exists(pastaAM() + QStringLiteral("IDE.CSV")));   // kept, since it is in no archive
    EXPECT_TRUE(obs.mensagens.isEmpty());                                 // no second box about zipping by hand
}

TEST_F(MotorTest, NumbersThatDoNotFitAndDatesOutOfRangeAreWrittenWholeAndLogged)
{
    // A unit may carry its sub-unit: eight characters in a field of five.
    static const LayoutRegistro kValores{"10", {{"tipoRegistro", "TF", 2}, {"codigo", "TF", 2}, {"vlBruto", "VL", 14},
                                                {"dtEmissao", "DS", 8}, {"dtPagamento", "DS", 8},
                                                {"codUnidadeSub", "TF", 5, 8}}};
    comportamentos()[QStringLiteral("AcompMens_EMP")] = {"4.24 EMP - Detalhamento dos Empenhos do Mês", [](MotorGeracao& e) {
        Consulta& q = e.AbreConsulta(QStringLiteral(
            "SELECT CAST('1850-03-01' AS DATE) AS DTEMISSAO, CAST('2101-01-02 10:00' AS TIMESTAMP) AS DTPAGAMENTO FROM RDB$DATABASE"));
        e.GravaRegistro(kValores, {QStringLiteral("10"), QStringLiteral("123"), QStringLiteral("123456789012.34"),
                                   q.texto("DTEMISSAO"), QStringLiteral("02/01/2101"), QStringLiteral("02005")});
        e.GravaRegistro(kValores, {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("-1234567890,12"),
                                   QStringLiteral("31/12/2100"), QStringLiteral("01/01/1900"), QStringLiteral("02005001")});
        e.GravaRegistro(kValores, {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("31/12/1899"),
                                   QString(), QStringLiteral("020050011")});
        e.ProximoRegistro();
    }};
    const ResultadoExecucao r = roda();
    EXPECT_EQ(r.estado, ResultadoExecucao::ComErros);
    EXPECT_EQ(lerArquivo(pastaAM() + QStringLiteral("EMP.CSV")),
              QByteArray("10;123;123456789012,34;01031850;02012101;02005;\r\n10;12;-1234567890,12;31122100;01011900;02005001;\r\n"
                         "10;12;1,00;31121899; ;020050011;\r\n"));
    QStringList entradas;
    for (const LogEntry& l : carregaXml(r.arquivoLog))
        entradas << QStringLiteral("%1 %2 %3: %4").arg(l.ARQUIVO).arg(l.REGISTRO).arg(l.TIPOARQUIVO, l.DESCRICAO);
    EXPECT_EQ(entradas, (QStringList{
        // the main query's row: each date once, though the first is written too
        "EMP 1 DTEMISSAO: A data 01/03/1850 da coluna DTEMISSAO, lida para o arquivo EMP, está fora do intervalo aceito (1900 a 2100).",
        "EMP 1 DTPAGAMENTO: A data 02/01/2101 da coluna DTPAGAMENTO, lida para o arquivo EMP, está fora do intervalo aceito (1900 a 2100).",
        "EMP 1 codigo: O valor 123 do campo codigo do registro 10 do arquivo EMP tem 3 caracteres e não cabe no tamanho 2 do layout; "
        "foi gravado inteiro.",
        "EMP 1 vlBruto: O valor 123456789012,34 do campo vlBruto do registro 10 do arquivo EMP tem 15 caracteres e não cabe no "
        "tamanho 14 do layout; foi gravado inteiro.",
        "EMP 3 dtEmissao: A data 31/12/1899 do campo dtEmissao do registro 10 do arquivo EMP está fora do intervalo aceito (1900 a 2100).",
        "EMP 3 codUnidadeSub: O valor 020050011 do campo codUnidadeSub do registro 10 do arquivo EMP tem 9 caracteres e não cabe no "
        "tamanho 8 do layout; foi gravado inteiro.",
    }));
}

TEST_F(MotorTest, ARowHeldByAnotherUserEndsTheRunOnceTheWaitIsOver)
{
    QFile ini(inst.root + QStringLiteral("sicomgen.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Sets a short lock wait, so the blocked update fails quickly instead of hanging the test.
    ini.write("[SICOMGEN]\r\nTempoEsperaBloqueio=1\r\n");
    ini.close();
    db::Connection c = inst.conecta();
    c.execute(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('001', 'PAPEL A4', 'RESMA')"));
    // Another user is editing the item and has not saved yet.
    db::Transaction outro = c.begin();
    outro.execute(QStringLiteral("UPDATE CADEST SET UNID1 = 'CAIXA' WHERE CADPRO = '001'"));

    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", escreveEntidades};
    comportamentos()[QStringLiteral("AcompMens_EMP")] = {"4.24 EMP - Detalhamento dos Empenhos do Mês", [](MotorGeracao& e) {
        e.ExecutaComando(QStringLiteral("UPDATE CADEST SET DTAALT = CURRENT_DATE WHERE CADPRO = ?"), {QStringLiteral("001")});
        e.GravaRegistro99();
    }};
    // A new session is needed because the fixture's session was built before sicomgen.ini existed.
    // No clock is set on this engine, and none of the assertions depend on one.
    TDM sessao(inst.ctx);   // reads the wait of sicomgen.ini
    MotorGeracao motor(sessao, &obs);
    motor.defineGeradores(&buscaDeTeste);
    const ResultadoExecucao r = motor.executa(p);
    EXPECT_EQ(r.estado, ResultadoExecucao::Falhou);
    // A lock conflict is reported on its own terms: the result is a failure, but not marked as a
    // database error, with a message naming the table.
    EXPECT_FALSE(r.erroBanco);
    EXPECT_EQ(r.mensagem.text, QStringLiteral("Registro bloqueado por outro usuário em CADEST; tente novamente"));
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("IDE.CSV")));   // a failed run publishes nothing
    EXPECT_FALSE(QFile::exists(pastaAM() + QStringLiteral("EMP.CSV")));
    outro.rollback();
}

TEST_F(MotorTest, UnlistedFileIsReportedAndWritesNothing)
{
    // The trampoline reaches IniciaArquivo with a description the kind does not list. The message
    // quotes the name and number taken from it.
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.99 XYZ - Não existe", escreveEntidades};
    p.arquivos = {QStringLiteral("IDE")};
    const ResultadoExecucao r = roda();
    EXPECT_EQ(obs.mensagens, QStringList{"Arquivo não Listado. Nome: XYZ (4.99)"});
    EXPECT_TRUE(r.arquivos.empty());
}

TEST(Motor, FileNameComesFromTheDescription)
{
    // The name is the word after the leading number. It ends at a space, a hyphen or an en dash,
    // as "IDE-Identificação" shows. The optional second argument receives the number.
    struct Case { const char* descricao; const char* nome; const char* primeira; } cases[] = {
        {"4.06 REC - Detalhamento das Receitas do Mês", "REC", "4.06"},
        {"4.02 PESSOA – Pessoas Físicas e Jurídicas (Novo)", "PESSOA", "4.02"},
        {"4.14 PERC – Percentual para aquisição", "PERC", "4.14"},
        {"4.29 EXT – Receitas e Despesas", "EXT", "4.29"},
        {"4.01 IDE-Identificação", "IDE", "4.01"},
    };
    for (const auto& c : cases) {
        QString primeira;
        EXPECT_EQ(MotorGeracao::nomeDaDescricao(QString::fromUtf8(c.descricao), &primeira), QLatin1String(c.nome)) << c.descricao;
        EXPECT_EQ(primeira, QLatin1String(c.primeira));
    }
}

TEST(Motor, BalanceNatureAndAbsoluteValue)
{
    struct Case { const char* conta; const char* valor; const char* natureza; } cases[] = {
        {"211110000", "-0,01", "C"}, {"211110000", "5", "D"}, {"111110000", "0", "D"}, {"211110000", "0", "C"},
        {"311110000", "0", "D"}, {"411110000", "0", "C"}, {"722000000", "0,00", "D"}, {"821000000", "0", "C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MotorGeracao::NaturezaSaldo(QLatin1String(c.conta), Decimal::parse(QString::fromLatin1(c.valor))), QLatin1String(c.natureza))
            << c.conta << " " << c.valor;
    // -12,345678 becomes 12,3457: the sign is dropped and four decimal places are kept.
    EXPECT_EQ(MotorGeracao::ValorAbsoluto(Decimal::parse(u"-12,345678")).toString(), QStringLiteral("12,3457"));
}

TEST(Motor, LinesNeverHoldTwoSeparatorsInARow)
{
    // Each empty field between two separators becomes one space. The final ";" is followed by
    // nothing and is left alone, and CRLF is appended.
    EXPECT_EQ(bytesDaLinha(QStringLiteral("10;;;")), QByteArray("10; ; ;\r\n"));
    EXPECT_EQ(bytesDaLinha(QStringLiteral("99;")), QByteArray("99;\r\n"));
    // Text is encoded as Windows-1252: "ç" becomes the byte E7 and "ã" becomes E3.
    EXPECT_EQ(bytesDaLinha(QStringLiteral("10;Ação;;x;")), QByteArray("10;A\xE7\xE3o; ;x;\r\n"));
    // A character that Windows-1252 cannot hold raises Cp1252Error instead of being replaced.
    EXPECT_THROW(bytesDaLinha(QStringLiteral("10;\u4E2D;")), Cp1252Error);
}

TEST(Motor, RecordValuesMustMatchTheLayout)
{
    EXPECT_EQ(montaLinha(kLayout10, {QStringLiteral("10"), QStringLiteral("A;B"), QStringLiteral("-3")}, QStringLiteral(";")),
              QStringLiteral("10;AB;-3,00;"));
    // Fewer values than the layout has fields raises ErroRegistro.
    EXPECT_THROW(montaLinha(kLayout10, {QStringLiteral("10")}, QStringLiteral(";")), ErroRegistro);
    try {
        // The optional fifth argument names the file. A non-numeric amount makes the error name
        // that file, the field and the bad value.
        montaLinha(kLayout10, {QStringLiteral("10"), QStringLiteral("x"), QStringLiteral("abc")}, QStringLiteral(";"), QStringLiteral("EMP"));
        FAIL() << "bad amount accepted";
    } catch (const ErroRegistro& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("EMP"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("valor"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("abc"))) << e.message().toStdString();
    }
}

TEST(Motor, EveryGeneratorOfEveryKindIsInTheRegistry)
{
    // A name missing from the registry would make its file silently absent.
    // The generators come in the order of the checklist, one per item: a
    // ticked item without a built generator is reported by its position.
    for (const RemittanceKind& k : tiposGeracao()) {
        // Generators and checklist items are matched by position, so the two lists must have the
        // same length.
        ASSERT_EQ(k.geradores.size(), k.itens.size()) << k.codigo.toStdString();
        for (qsizetype i = 0; i < k.geradores.size(); ++i) {
            const QString& nome = k.geradores[i];
            EXPECT_TRUE(registroConhece(nome)) << nome.toStdString();
            // Each generator's name must end with "_" followed by the file name taken from its
            // item's description.
            const QString arquivo = MotorGeracao::nomeDaDescricao(k.itens[i]);
            // The trial balance's accounts file is written by Balancete_CONTABIL.
            EXPECT_TRUE(nome.endsWith(QLatin1Char('_') + arquivo) || nome == QLatin1String("Balancete_CONTABIL"))
                << nome.toStdString() << " / " << k.itens[i].toStdString();
        }
    }
}

TEST_F(MotorTest, ThePackedArchiveIsCheckedAndItsFindingsJoinTheLog)
{
    // A line written by hand that its record's layout does not fit; the
    // layout is the one the file was written with.
    comportamentos()[QStringLiteral("AcompMens_IDE")] = {"4.01 IDE - Identificação da Remessa", [](MotorGeracao& e) {
        escreveEntidades(e);
        e.GravaLinha(QStringLiteral("10;SEM VALOR;"));
    }};
    p.arquivos = {QStringLiteral("IDE")};
    struct Caso {
        bool verifica;
        ResultadoExecucao::Estado estado;
        int entradas;
    } casos[] = {{true, ResultadoExecucao::ComErros, 1}, {false, ResultadoExecucao::Sucesso, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.verifica);
        p.verificaRemessa = c.verifica;
        const ResultadoExecucao r = roda();
        EXPECT_EQ(r.estado, c.estado) << r.mensagem.text.toStdString();
        // The unticked files' own errors aside (a test of their own).
        std::vector<LogEntry> log = carregaXml(r.arquivoLog);
        // The check also logs unticked files that have no copy, so those entries are dropped
        // before counting.
        std::erase_if(log, [](const LogEntry& e) { return e.TIPOARQUIVO == QStringLiteral("ARQUIVO NÃO GERADO"); });
        ASSERT_EQ(log.size(), size_t(c.entradas));
        if (c.entradas == 0)
            continue;
        EXPECT_EQ(log[0].STATUS, kStatusErro);
        EXPECT_EQ(log[0].ARQUIVO, QStringLiteral("IDE"));
        EXPECT_EQ(log[0].REGISTRO, 2);
        EXPECT_EQ(log[0].TIPOARQUIVO, QStringLiteral("VERIFICAÇÃO: REGISTRO 10"));
        EXPECT_EQ(log[0].DESCRICAO, QStringLiteral("A linha tem 2 campos; o registro 10 tem 3."));
    }
}

} // namespace

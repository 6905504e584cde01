// The check of a packed remittance and the comparison of two, on small
// archives written by the test: each fault of a line, each fault across the
// files with and without the earlier month's archive, an archive of another
// kind, and what changed between two sends.

#include "engine/arquivo_zip.h"
#include "engine/kinds.h"
#include "engine/verificacao.h"
#include "format/cp1252.h"
#include "generators/registry.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

using namespace sicom;

namespace {

// Small layouts with the field names the checks read.
const LayoutRegistro kEmp10{"10", {{"tipoRegistro", "TF", 2}, {"codUnidadeSub", "TF", 5}, {"nroEmpenho", "ST", 22},
                                   {"dtEmpenho", "DS", 8}, {"vlBruto", "VL", 14}}};
const LayoutRegistro kEmp11{"11", {{"tipoRegistro", "TF", 2}, {"codUnidadeSub", "TF", 5}, {"nroEmpenho", "ST", 22},
                                   {"codFonteRecursos", "TF", 3}, {"valorFonte", "VL", 14}}};
// Record 12 carries the supplier's tipoDocumento and nroDocumento. The cross-file cases look this
// pair up in PESSOA, in January's PESSOA, or in the set of earlier persons.
const LayoutRegistro kEmp12{"12", {{"tipoRegistro", "TF", 2}, {"codUnidadeSub", "TF", 5}, {"nroEmpenho", "ST", 22},
                                   {"tipoDocumento", "TF", 1}, {"nroDocumento", "ST", 14}}};
// nomeRazaoSocial is 20 wide, so "JOSE DA SILVA SAURO JUNIOR" (26 characters) overflows it in the
// width case.
const LayoutRegistro kPessoa10{"10", {{"tipoRegistro", "TF", 2}, {"tipoDocumento", "TF", 1}, {"nroDocumento", "ST", 14},
                                      {"nomeRazaoSocial", "ST", 20}}};
// nroEmpenho and dtEmpenho together name the commitment a liquidation cites. The cases rewrite
// "0001;7;05022015;" to point at January's commitment, at a missing one, or at one of an earlier
// year.
const LayoutRegistro kLqd10{"10", {{"tipoRegistro", "TF", 2}, {"codReduzido", "ST", 15}, {"nroEmpenho", "ST", 22},
                                   {"dtEmpenho", "DS", 8}, {"nroLiquidacao", "ST", 22}, {"vlLiquidado", "VL", 14}}};
// Record 11 of LQD repeats only codReduzido. Its valorFonte is 100,00 in February, matching
// vlLiquidado.
const LayoutRegistro kLqd11{"11", {{"tipoRegistro", "TF", 2}, {"codReduzido", "ST", 15}, {"valorFonte", "VL", 14}}};

// Passed as OpcoesVerificacao::layouts, so the check reads layouts by generator name from here.
// Any other generator, ANL's among them, gets an empty list. A file of that generator holding real
// lines is then reported as having no layout.
std::vector<const LayoutRegistro*> layoutsDeTeste(const QString& gerador)
{
    // Keys are "AcompMens_" followed by the file's name inside the archive.
    if (gerador == QLatin1String("AcompMens_EMP"))
        return {&kEmp10, &kEmp11, &kEmp12};
    if (gerador == QLatin1String("AcompMens_PESSOA"))
        return {&kPessoa10};
    if (gerador == QLatin1String("AcompMens_LQD"))
        return {&kLqd10, &kLqd11};
    return {};
}

using Arquivos = std::map<QString, QByteArray>;

// February: a person, a commitment split in two sources, its liquidation.
Arquivos fevereiro()
{
    // February is the archive under check. Commitment 7 is 100,00, split 60,00 + 40,00 over
    // sources 100 and 101, and cites supplier 12345678909 with document type 1, which PESSOA
    // holds. Liquidation 0001 of commitment 7, dated 05022015, covers the full 100,00. The cases
    // edit these exact substrings, so changing this text silently changes what they test.
    return {
        {"PESSOA", "10;1;12345678909;JOSE;\r\n"},
        {"EMP", "10;02001;7;05022015;100,00;\r\n11;02001;7;100;60,00;\r\n11;02001;7;101;40,00;\r\n12;02001;7;1;12345678909;\r\n"},
        {"LQD", "10;0001;7;05022015;1;100,00;\r\n11;0001;100,00;\r\n"},
    };
}

// January: another person and commitment, which February may cite.
Arquivos janeiro()
{
    // January holds another person (type 2, document 11222333000181) and commitment 3, dated
    // 10012015. Its LQD holds only "99;", a file with no lines to check.
    return {
        {"PESSOA", "10;2;11222333000181;ACME;\r\n"},
        {"EMP", "10;02001;3;10012015;50,00;\r\n11;02001;3;100;50,00;\r\n12;02001;3;2;11222333000181;\r\n"},
        {"LQD", "99;\r\n"},
    };
}

// Packs the files as an archive of the given name in `pasta`.
QString empacota(const QString& pasta, const QString& nome, const Arquivos& arquivos)
{
    // The CSVs are written to a hidden folder named after the archive inside pasta. Two archives
    // can then be packed into the same folder, as January and February are, without their sources
    // mixing.
    const QString fontes = pasta + QStringLiteral("/.fontes_") + nome;
    // Cleared first so the archive holds exactly the files given and nothing left by an earlier
    // packing under the same name.
    QDir(fontes).removeRecursively();
    QDir().mkpath(fontes);
    for (const auto& [arquivo, bytes] : arquivos) {
        QFile f(fontes + QLatin1Char('/') + arquivo + QStringLiteral(".CSV"));
        // EXPECT rather than ASSERT: gtest's ASSERT macros only compile in functions returning
        // void, and this one returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The archive's name matters. The check derives the remittance's kind, municipality, entity,
    // month and year from a name such as AM_01338_02_02_2015.ZIP, and REMESSA.ZIP is expected to
    // be unreadable.
    const ResultadoZip z = compactaArquivosCsv(fontes, pasta + QLatin1Char('/') + nome);
    EXPECT_TRUE(z.ok) << z.erro.toStdString();
    // Only the ZIP stays in pasta, where the check looks for the earlier months' archives.
    QDir(fontes).removeRecursively();
    return z.caminho;
}

// One expected finding. linha 0 marks a finding about a whole file, and an empty arquivo marks one
// about the whole remittance, as with semJaneiro.
struct Esperado {
    const char* arquivo;
    int linha;
    const char* campo;
    bool erro;
};

// The findings as "ERRO EMP 3 campo" texts, to compare as lists.
QStringList resumo(const std::vector<Achado>& achados)
{
    // Findings keep the order the check reports them. Comparing these lists with EXPECT_EQ
    // therefore checks order as well as content, so each case must list its findings in that
    // order.
    QStringList r;
    for (const Achado& a : achados)
        r << QStringLiteral("%1 %2 %3 %4").arg(a.erro ? "ERRO" : "ADVERTENCIA", a.arquivo).arg(a.linha).arg(a.campo);
    return r;
}

// Same text for expected findings. fromUtf8 is needed because field names such as "CODIFICAÇÃO"
// are non-ASCII in this UTF-8 source.
QStringList resumo(std::initializer_list<Esperado> esperados)
{
    QStringList r;
    for (const Esperado& e : esperados)
        r << QStringLiteral("%1 %2 %3 %4").arg(e.erro ? "ERRO" : "ADVERTENCIA", QLatin1String(e.arquivo)).arg(e.linha).arg(QString::fromUtf8(e.campo));
    return r;
}

// With exigeTodosOsArquivos false, the three-file February yields no finding for the many monthly
// files it lacks; the sound cases expect an empty list. With default options, as in
// AnArchiveOfAnotherKindOrUnreadable, a missing LOA is an error.
OpcoesVerificacao opcoesDeTeste()
{
    OpcoesVerificacao o;
    o.exigeTodosOsArquivos = false;
    o.layouts = layoutsDeTeste;
    return o;
}

// One temporary folder per test. verificaFevereiro rebuilds its subfolder on every call, so the
// cases of a loop never see each other's archives.
class Verificacao : public ::testing::Test {
protected:
    // Checks February as changed by `muda`, with or without January beside it.
    ResultadoVerificacao verificaFevereiro(const std::function<void(Arquivos&)>& muda, bool comJaneiro,
                                           const OpcoesVerificacao& opcoes = opcoesDeTeste())
    {
        // "com" and "sem" are separate folders. A case without January is therefore never handed
        // the January a previous case packed.
        const QString pasta = tmp.file(comJaneiro ? "com" : "sem");
        // Removing and recreating the folder drops the previous case's February and January before
        // this case packs its own.
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        // January goes beside February under month 01's name. That is where the check finds it,
        // and mesesAnteriores then lists "01/2015".
        if (comJaneiro)
            empacota(pasta, QStringLiteral("AM_01338_02_01_2015.ZIP"), janeiro());
        Arquivos a = fevereiro();
        // muda is null for the sound cases, and an empty std::function tests false.
        if (muda)
            muda(a);
        // The name gives municipality 01338, entity 02, month 02 and year 2015. This is the
        // archive whose earlier month is 01.
        return verificaRemessa(empacota(pasta, QStringLiteral("AM_01338_02_02_2015.ZIP"), a), opcoes);
    }
    test::TempDir tmp;
};

// Each case changes one substring of February and expects exactly its listed findings, in order,
// with January present so the cross-file checks stay silent.
TEST_F(Verificacao, EachFaultOfALineIsNamedWithItsFileLineAndField)
{
    // nome labels the trace, muda edits February's files, and achados lists the expected findings.
    // An empty list means the change must pass unreported.
    struct Caso {
        const char* nome;
        std::function<void(Arquivos&)> muda;
        std::initializer_list<Esperado> achados;
    } casos[] = {
        {"sound", nullptr, {}},
        {"a field removed",
         [](Arquivos& a) { a["EMP"].replace("12;02001;7;1;12345678909;", "12;02001;7;12345678909;"); },
         {{"EMP", 4, "REGISTRO 12", true}}},
        {"a digits field left empty (one blank)", [](Arquivos& a) { a["EMP"].replace("11;02001;7;101;", "11;02001;7; ;"); }, {}},
        {"a blank inside digits", [](Arquivos& a) { a["EMP"].replace("11;02001;7;101;", "11;02001;7;1 1;"); },
         {{"EMP", 3, "codFonteRecursos", true}}},
        {"letters in a digits field", [](Arquivos& a) { a["EMP"].replace("11;02001;7;101;", "11;02001;7;1O1;"); },
         {{"EMP", 3, "codFonteRecursos", true}}},
        {"an amount with one place", [](Arquivos& a) { a["EMP"].replace("05022015;100,00;", "05022015;100,0;"); },
         {{"EMP", 1, "vlBruto", true}}},
        {"an amount with a decimal point", [](Arquivos& a) { a["EMP"].replace("05022015;100,00;", "05022015;100.00;"); },
         {{"EMP", 1, "vlBruto", true}}},
        {"a date of another form", [](Arquivos& a) { a["EMP"].replace("10;02001;7;05022015;", "10;02001;7;2015-02-05;"); },
         {{"EMP", 1, "dtEmpenho", true}}},
        {"a date that does not exist", [](Arquivos& a) { a["EMP"].replace("10;02001;7;05022015;", "10;02001;7;30022015;"); },
         {{"EMP", 1, "dtEmpenho", true}}},
        {"a text wider than its field", [](Arquivos& a) { a["PESSOA"].replace("JOSE", "JOSE DA SILVA SAURO JUNIOR"); },
         {{"PESSOA", 1, "nomeRazaoSocial", true}}},
        {"two separators in a row", [](Arquivos& a) { a["PESSOA"].replace("JOSE;", ";"); }, {{"PESSOA", 1, "SEPARADOR", true}}},
        {"lines ended by LF only", [](Arquivos& a) { a["EMP"].replace("\r\n", "\n"); }, {{"EMP", 1, "FIM DE LINHA", true}}},
        {"the last line without its end", [](Arquivos& a) { a["PESSOA"].chop(2); }, {{"PESSOA", 1, "FIM DE LINHA", true}}},
        {"a byte Windows-1252 lacks", [](Arquivos& a) { a["PESSOA"].replace("JOSE", "JOS\x81"); }, {{"PESSOA", 0, "CODIFICAÇÃO", true}}},
        {"text written in UTF-8", [](Arquivos& a) { a["PESSOA"].replace("JOSE", "JOS\xC3\x89"); }, {{"PESSOA", 0, "CODIFICAÇÃO", true}}},
        {"a record type without layout", [](Arquivos& a) { a["EMP"].append("15;02001;7;\r\n"); },
         {{"EMP", 5, "TIPO DE REGISTRO", false}}},
        {"a file that is not of the kind", [](Arquivos& a) { a["LPP"] = "99;\r\n"; }, {{"LPP", 0, "ARQUIVO", true}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // January is always present here, so a citation of its commitment or person raises nothing
        // and only the line fault shows.
        const ResultadoVerificacao r = verificaFevereiro(c.muda, true);
        // ASSERT ends the loop on an unreadable archive, since its findings would mean nothing.
        ASSERT_TRUE(r.legivel) << r.erroLeitura.toStdString();
        // On a mismatch, the streamed message prints the actual findings one per line next to the
        // two lists gtest shows.
        EXPECT_EQ(resumo(r.achados), resumo(c.achados)) << resumo(r.achados).join(u'\n').toStdString();
    }
}

// Each case pairs a change with or without January and with the default or the person-aware
// options. It also checks which earlier months were read.
TEST_F(Verificacao, FaultsAcrossTheFilesWithAndWithoutTheEarlierMonth)
{
    // The remittance-wide warning expected whenever no earlier month's archive is found beside
    // February.
    const Esperado semJaneiro{"", 0, "REMESSAS ANTERIORES", false};
    OpcoesVerificacao comCadastro = opcoesDeTeste();
    // An empty but set pessoasAnteriores tells the check the database's earlier persons are known
    // and there are none. "A person never sent" is then an error with it and only a warning
    // without it, as the last two cases expect.
    comCadastro.pessoasAnteriores = QSet<QString>{};
    struct Caso {
        const char* nome;
        std::function<void(Arquivos&)> muda;
        // comJaneiro decides both whether January is packed and whether semJaneiro belongs in the
        // expected findings.
        bool comJaneiro;
        OpcoesVerificacao opcoes;
        std::initializer_list<Esperado> achados;
    } casos[] = {
        {"sound, January read", nullptr, true, opcoesDeTeste(), {}},
        {"sound, January missing", nullptr, false, opcoesDeTeste(), {semJaneiro}},
        {"sources that do not add up", [](Arquivos& a) { a["EMP"].replace("7;101;40,00", "7;101;30,00"); }, true, opcoesDeTeste(),
         {{"EMP", 1, "vlBruto", true}}},
        {"a commitment written twice",
         [](Arquivos& a) { a["EMP"].append("10;02001;7;05022015;10,00;\r\n11;02001;7;100;10,00;\r\n"); }, true, opcoesDeTeste(),
         {{"EMP", 5, "REGISTRO 10", true}}},
        {"a liquidation of January's commitment", [](Arquivos& a) { a["LQD"].replace("0001;7;05022015;", "0001;3;10012015;"); }, true,
         opcoesDeTeste(), {}},
        // January may have sent it: counted, never an error.
        {"the same without January", [](Arquivos& a) { a["LQD"].replace("0001;7;05022015;", "0001;3;10012015;"); }, false,
         opcoesDeTeste(), {semJaneiro, {"LQD", 0, "REMESSAS ANTERIORES", false}}},
        {"a liquidation of a commitment never sent", [](Arquivos& a) { a["LQD"].replace("0001;7;05022015;", "0001;9;10022015;"); }, true,
         opcoesDeTeste(), {{"LQD", 1, "REGISTRO 10", true}}},
        {"a commitment of an earlier year", [](Arquivos& a) { a["LQD"].replace("0001;7;05022015;", "0001;55;10122014;"); }, false,
         opcoesDeTeste(), {semJaneiro}},
        {"a person January sent", [](Arquivos& a) { a["EMP"].replace("7;1;12345678909", "7;2;11222333000181"); }, true, comCadastro, {}},
        // January may have sent the person: counted, once per file.
        {"the same without January", [](Arquivos& a) { a["EMP"].replace("7;1;12345678909", "7;2;11222333000181"); }, false, comCadastro,
         {semJaneiro, {"EMP", 0, "REMESSAS ANTERIORES", false}}},
        // Every month read and the database's earlier persons known: the
        // person was sent nowhere.
        {"a person never sent", [](Arquivos& a) { a["PESSOA"] = "10;1;98765432100;MARIA;\r\n"; }, true, comCadastro,
         {{"EMP", 4, "nroDocumento", true}}},
        // Without the database an earlier year may have sent it.
        {"the same without the database", [](Arquivos& a) { a["PESSOA"] = "10;1;98765432100;MARIA;\r\n"; }, true, opcoesDeTeste(),
         {{"EMP", 4, "nroDocumento", false}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.comJaneiro ? " (with January)" : " (without January)"));
        const ResultadoVerificacao r = verificaFevereiro(c.muda, c.comJaneiro, c.opcoes);
        ASSERT_TRUE(r.legivel) << r.erroLeitura.toStdString();
        EXPECT_EQ(resumo(r.achados), resumo(c.achados)) << resumo(r.achados).join(u'\n').toStdString();
        // mesesAnteriores lists the months read beside the archive, as MM/YYYY.
        EXPECT_EQ(r.mesesAnteriores, c.comJaneiro ? QStringList{"01/2015"} : QStringList{});
    }
    // The court's words for a person it does not know.
    const ResultadoVerificacao r = verificaFevereiro([](Arquivos& a) { a["PESSOA"] = "99;\r\n"; }, true, comCadastro);
    // With PESSOA holding only "99;", no person exists, so the single finding concerns EMP's
    // record 12. Its text names document 12345678909 as a CPF, matching document type 1.
    ASSERT_EQ(r.achados.size(), 1u);
    EXPECT_TRUE(r.achados[0].problema.startsWith(QStringLiteral("A pessoa informada no documento 12345678909 (CPF) não foi localizada")))
        << r.achados[0].problema.toStdString();
}

// February checked without January's archive: a commitment January may hold
// is looked up in the database, or counted once per file without it.
TEST_F(Verificacao, ACitationOfAMonthWhoseArchiveIsMissingIsNeverAFalseError)
{
    // A database in its own folder, made by test::Instalacao. The rows below are added to it
    // before the cases run.
    QDir().mkpath(tmp.file("instalacao"));
    const test::Instalacao inst(tmp.file("instalacao"));
    db::Connection base = inst.conecta();
    // DESDIS maps FICHA 1 to entity 1 and FICHA 2 to entity 2. Commitment 3 (2015-01-10) and
    // commitment 9 (2015-03-05) are on FICHA 1; commitment 4 is on FICHA 2. The cases then cite
    // them from February's LQD.
    for (const char* sql : {
             "insert into TABEMPRESA (EMPRESA, CODAUDESP) values (2, '03')",
             "insert into DESDIS (FICHA, EMPRESA) values (1, 1)",
             "insert into DESDIS (FICHA, EMPRESA) values (2, 2)",
             // January's commitment, one of March, one of another entity.
             "insert into DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) values (1, 3, 1, '2015-01-10', 'OR', 50)",
             "insert into DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) values (2, 9, 1, '2015-03-05', 'OR', 50)",
             "insert into DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) values (3, 4, 2, '2015-01-12', 'OR', 50)",
         })
        base.execute(QLatin1String(sql));
    // base points at this connection, which the check may query for commitments of months whose
    // archive is missing. The connection must outlive every call made with comBase.
    OpcoesVerificacao comBase = opcoesDeTeste();
    comBase.base = &base;

    const Esperado semJaneiro{"", 0, "REMESSAS ANTERIORES", false};
    const Esperado contadas{"LQD", 0, "REMESSAS ANTERIORES", false};
    // erro marks LQD's first line, where the changed liquidation cites a commitment the check
    // rejects.
    const Esperado erro{"LQD", 1, "REGISTRO 10", true};
    // Returns a change pointing LQD's first record at another commitment and date. [=] copies the
    // pointer to the string literal, so the returned function stays usable after cita returns.
    auto cita = [](const char* empenhoEData) {
        return [=](Arquivos& a) { a["LQD"].replace("0001;7;05022015;", QByteArray("0001;") + empenhoEData + ';'); };
    };
    struct Caso {
        const char* nome;
        std::function<void(Arquivos&)> muda;
        // semBase lists the findings without the database, comBase those with it. The same change
        // is checked both ways.
        std::initializer_list<Esperado> semBase, comBase;
    } casos[] = {
        {"January's commitment", cita("3;10012015"), {semJaneiro, contadas}, {semJaneiro}},
        {"a commitment the database dates after the month", cita("9;10012015"), {semJaneiro, contadas}, {semJaneiro, erro}},
        {"a commitment that exists nowhere", cita("55;10012015"), {semJaneiro, contadas}, {semJaneiro, erro}},
        {"a commitment of another entity", cita("4;12012015"), {semJaneiro, contadas}, {semJaneiro, erro}},
        // Dated in February, whose archive this is: it should be in EMP.
        {"a commitment of this month not sent", cita("8;10022015"), {semJaneiro, erro}, {semJaneiro, erro}},
    };
    // Without the database, every citation dated before February is only counted. With it,
    // commitment 3 matches January and passes. Commitment 9 is dated 2015-03-05 in DESPES but
    // cited as 10012015, commitment 55 is absent, and commitment 4 belongs to entity 2; each is an
    // error. Commitment 8, dated 10022015, is February's own month, so it is an error in both
    // runs.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoVerificacao sem = verificaFevereiro(c.muda, false);
        EXPECT_EQ(resumo(sem.achados), resumo(c.semBase)) << resumo(sem.achados).join(u'\n').toStdString();
        const ResultadoVerificacao com = verificaFevereiro(c.muda, false, comBase);
        EXPECT_EQ(resumo(com.achados), resumo(c.comBase)) << resumo(com.achados).join(u'\n').toStdString();
    }

    // Many citations: one warning with their count and the folder looked
    // in; with the database, one query for all, and only the faulty ones.
    auto tres = [](Arquivos& a) {
        a["LQD"] = "10;0001;3;10012015;1;10,00;\r\n11;0001;10,00;\r\n10;0002;55;10012015;1;10,00;\r\n11;0002;10,00;\r\n"
                   "10;0003;3;10012015;2;10,00;\r\n11;0003;10,00;\r\n";
    };
    // Without the database, all three citations are counted in one warning rather than three.
    const ResultadoVerificacao sem = verificaFevereiro(tres, false);
    ASSERT_EQ(resumo(sem.achados), resumo({semJaneiro, contadas}));
    // The text carries the count 3, the missing month 01/2015 and the folder searched. That folder
    // is "sem" in native separators, because verificaFevereiro without January packs there.
    EXPECT_TRUE(sem.achados[1].problema.startsWith(
        QStringLiteral("3 referências a empenhos de meses anteriores não verificadas: a remessa de 01/2015 não foi encontrada em %1")
            .arg(QDir::toNativeSeparators(tmp.file("sem")))))
        << sem.achados[1].problema.toStdString();
    // From here the connection keeps the SQL it runs; takeRecorded returns it below.
    base.setRecording(true);
    const ResultadoVerificacao com = verificaFevereiro(tres, false, comBase);
    EXPECT_EQ(resumo(com.achados), resumo({semJaneiro, {"LQD", 3, "REGISTRO 10", true}}));
    // Counting the statements that mention DESPES shows that the three citations were looked up
    // together, one query for all, not once each.
    int consultas = 0;
    for (const db::RecordedQuery& q : base.takeRecorded())
        consultas += q.sql.contains(QLatin1String("DESPES"));
    EXPECT_EQ(consultas, 1);
}

// A run writes each archive in the folder of its kind under the output
// folder: that output folder, given or holding the archive checked, is
// where the earlier months are found.
TEST_F(Verificacao, TheEarlierArchivesAreFoundInTheFolderAndInItsKindFolder)
{
    // ACOMP_MENS under the output folder is where January is placed. "outra" is an unrelated
    // folder holding one February.
    const QString saida = tmp.file("saida");
    const QString mensal = saida + QStringLiteral("/ACOMP_MENS");
    const QString outra = tmp.file("outra");
    for (const QString& p : {mensal, outra})
        QDir().mkpath(p);
    // January exists only in the kind folder, never directly in saida.
    empacota(mensal, QStringLiteral("AM_01338_02_01_2015.ZIP"), janeiro());
    Arquivos fev = fevereiro();
    // February's liquidation cites January's commitment 3 dated 10012015. A result with no
    // findings therefore requires January to have been found and read.
    fev["LQD"].replace("0001;7;05022015;", "0001;3;10012015;");
    // This February can only reach January through pastaAnteriores, since nothing sits beside it
    // in "outra".
    const QString fevereiroFora = empacota(outra, QStringLiteral("AM_01338_02_02_2015.ZIP"), fev);
    // This February lies in the output folder itself, so the check must descend into ACOMP_MENS
    // without being told.
    const QString fevereiroNaSaida = empacota(saida, QStringLiteral("AM_01338_02_02_2015.ZIP"), fev);
    OpcoesVerificacao naSaida = opcoesDeTeste();
    // Given the output folder, the check is expected to find January in its ACOMP_MENS subfolder.
    naSaida.pastaAnteriores = saida;
    OpcoesVerificacao naPastaDoTipo = opcoesDeTeste();
    naPastaDoTipo.pastaAnteriores = mensal;
    const struct {
        const char* nome;
        QString arquivo;
        OpcoesVerificacao opcoes;
    } casos[] = {
        {"the output folder given", fevereiroFora, naSaida},
        {"its kind folder given", fevereiroFora, naPastaDoTipo},
        {"the archive checked in the output folder", fevereiroNaSaida, opcoesDeTeste()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoVerificacao r = verificaRemessa(c.arquivo, c.opcoes);
        // Each way of locating January must read month 01/2015 and leave no finding at all.
        EXPECT_EQ(r.mesesAnteriores, QStringList{"01/2015"});
        EXPECT_EQ(resumo(r.achados), QStringList{}) << resumo(r.achados).join(u'\n').toStdString();
    }
}

// Layouts with the field names the cross-checks read, by generator.
std::vector<const LayoutRegistro*> layoutsCruzados(const QString& gerador)
{
    // Static so the returned pointers stay valid after the function returns. Layouts with an empty
    // record type, such as uoc, pro and ide, describe files whose lines have no leading record
    // type, like UOC's "02;02001;".
    static const LayoutRegistro ext21{"21", {{"tipoRegistro", "TF", 2}, {"codReduzidoMov", "ST", 15}, {"categoria", "TF", 1},
                                             {"vlLancamento", "VL", 14}}};
    static const LayoutRegistro ext22{"22", {{"tipoRegistro", "TF", 2}, {"codReduzidoMov", "ST", 15}, {"codReduzidoOP", "ST", 15},
                                             {"vlOP", "VL", 14}}};
    static const LayoutRegistro ext23{"23", {{"tipoRegistro", "TF", 2}, {"codReduzidoOP", "ST", 15}, {"vlDocumento", "VL", 14}}};
    static const LayoutRegistro aoc11{"11", {{"tipoRegistro", "TF", 2}, {"codReduzidoDecreto", "ST", 15}, {"valorAberto", "VL", 14}}};
    static const LayoutRegistro aoc13{"13", {{"tipoRegistro", "TF", 2}, {"codReduzidoDecreto", "ST", 15}, {"valorAbertoOrigem", "VL", 14}}};
    static const LayoutRegistro ctb20{"20", {{"tipoRegistro", "TF", 2}, {"codCTB", "ST", 20}, {"codFontRecursos", "TF", 3},
                                             {"vlSaldoInicialFonte", "VL", 14}, {"vlSaldoFinalFonte", "VL", 14}}};
    static const LayoutRegistro ctb21{"21", {{"tipoRegistro", "TF", 2}, {"codCTB", "ST", 20}, {"codFontRecursos", "TF", 3},
                                             {"tipoMovimentacao", "TF", 1}, {"valorEntrSaida", "VL", 14}}};
    static const LayoutRegistro caixa11{"11", {{"tipoRegistro", "TF", 2}, {"codFonteCaixa", "TF", 3}, {"vlSaldoInicialFonte", "VL", 14},
                                               {"vlSaldoFinalFonte", "VL", 14}}};
    static const LayoutRegistro caixa12{"12", {{"tipoRegistro", "TF", 2}, {"codFonteCaixa", "TF", 3}, {"tipoMovimentacao", "TF", 1},
                                               {"valorEntrSaida", "VL", 14}}};
    static const LayoutRegistro contratos10{"10", {{"tipoRegistro", "TF", 2}, {"codContrato", "ST", 15}}};
    static const LayoutRegistro contratos13{"13", {{"tipoRegistro", "TF", 2}, {"codContrato", "ST", 15}, {"tipoDocumento", "ST", 1},
                                                   {"nroDocumento", "ST", 14}, {"cpfRepresentanteLegal", "ST", 11}}};
    static const LayoutRegistro contratos20{"20", {{"tipoRegistro", "TF", 2}, {"codAditivo", "ST", 15}, {"codContrato", "ST", 15}}};
    static const LayoutRegistro parec10{"10", {{"tipoRegistro", "TF", 2}, {"codReduzido", "ST", 15}, {"eDeducaoDeReceita", "TF", 1},
                                               {"identificadorDeducao", "TF", 2}, {"naturezaReceita", "ST", 8},
                                               {"vlAcrescidoReduzido", "VL", 14}}};
    static const LayoutRegistro parec11{"11", {{"tipoRegistro", "TF", 2}, {"codReduzido", "ST", 15}, {"vlFonte", "VL", 14}}};
    static const LayoutRegistro rec10{"10", {{"tipoRegistro", "TF", 2}, {"codReceita", "ST", 15}, {"eDeducaoDeReceita", "TF", 1},
                                             {"identificadorDeducao", "TF", 2}, {"naturezaReceita", "ST", 8}, {"vlArrecadado", "VL", 14}}};
    static const LayoutRegistro rec11{"11", {{"tipoRegistro", "TF", 2}, {"codReceita", "ST", 15}, {"vlArrecadadoFonte", "VL", 14}}};
    static const LayoutRegistro uoc{"", {{"codOrgao", "TF", 2}, {"codUnidadeSub", "TF", 5}}};
    static const LayoutRegistro pro{"", {{"codPrograma", "TF", 4}}};
    static const LayoutRegistro amp10{"10", {{"tipoRegistro", "TF", 2}, {"idAcao", "TF", 4}}};
    static const LayoutRegistro amp12{"12", {{"tipoRegistro", "TF", 2}, {"codOrgao", "TF", 2}, {"codUnidadeSub", "TF", 5},
                                             {"codPrograma", "TF", 4}, {"idAcao", "TF", 4}}};
    static const LayoutRegistro dsp10{"10", {{"tipoRegistro", "TF", 2}, {"codDespesa", "ST", 15}, {"codOrgao", "TF", 2},
                                             {"codUnidadeSub", "TF", 5}}};
    static const LayoutRegistro recIp10{"10", {{"tipoRegistro", "TF", 2}, {"codReceita", "TF", 15}}};
    static const LayoutRegistro aberlic10{"10", {{"tipoRegistro", "TF", 2}, {"exercicioLicitacao", "ST", 4},
                                                 {"nroProcessoLicitatorio", "ST", 12}}};
    static const LayoutRegistro hablic10{"10", {{"tipoRegistro", "TF", 2}, {"exercicioLicitacao", "ST", 4},
                                                {"nroProcessoLicitatorio", "ST", 12}, {"tipoDocumento", "TF", 1}, {"nroDocumento", "ST", 14}}};
    static const LayoutRegistro resplic10{"10", {{"tipoRegistro", "TF", 2}, {"exercicioLicitacao", "ST", 4},
                                                 {"nroProcessoLicitatorio", "ST", 12}, {"nroCPFResp", "ST", 11}}};
// The six balance fields shared by records 10, 11 and 17, undefined right after use.
#define VALORES_BALANCETE                                                                                       \
    {"saldoInicial", "VL", 14}, {"naturezaSaldoInicial", "TF", 1}, {"totalDebitos", "VL", 14}, {"totalCreditos", "VL", 14}, \
        {"saldoFinal", "VL", 14}, {"naturezaSaldoFinal", "TF", 1}
    static const LayoutRegistro balancete10{"10", {{"tipoRegistro", "TF", 2}, {"contaContabil", "TF", 9}, VALORES_BALANCETE}};
    static const LayoutRegistro balancete11{"11", {{"tipoRegistro", "TF", 2}, {"contaContabil", "TF", 9}, {"codUnidadeSub", "TF", 5},
                                                   VALORES_BALANCETE}};
    static const LayoutRegistro balancete17{"17", {{"tipoRegistro", "TF", 2}, {"contaContabil", "TF", 9}, {"codCTB", "ST", 20},
                                                   VALORES_BALANCETE}};
#undef VALORES_BALANCETE
    static const LayoutRegistro ctb10{"10", {{"tipoRegistro", "TF", 2}, {"codCTB", "ST", 20}}};
    static const LayoutRegistro ide{"", {{"codMunicipio", "TF", 5}, {"cnpjMunicipio", "SP", 14}, {"codOrgao", "TF", 2},
                                         {"exercicioReferencia", "IN", 4}, {"mesReferencia", "IN", 2}}};
    // Keyed by generator name. The programme inclusion's INCAMP, IUOC and INCPRO reuse the
    // planning layouts amp, uoc and pro.
    static const std::map<QString, std::vector<const LayoutRegistro*>> porGerador{
        {"AcompMens_IDE", {&ide}},
        {"AcompMens_ABERLIC", {&aberlic10}},           {"AcompMens_HABLIC", {&hablic10}},
        {"AcompMens_RESPLIC", {&resplic10}},           {"Balancete_CONTABIL", {&balancete10, &balancete11, &balancete17}},
        {"AcompMens_EXT", {&ext21, &ext22, &ext23}},   {"AcompMens_AOC", {&aoc11, &aoc13}},
        {"AcompMens_CTB", {&ctb10, &ctb20, &ctb21}},           {"AcompMens_CAIXA", {&caixa11, &caixa12}},
        {"AcompMens_CONTRATOS", {&contratos10, &contratos13, &contratos20}},
        {"AcompMens_PAREC", {&parec10, &parec11}},     {"AcompMens_REC", {&rec10, &rec11}},
        {"InstrPlan_UOC", {&uoc}},                     {"InstrPlan_PRO", {&pro}},
        {"InstrPlan_AMP", {&amp10, &amp12}},           {"InstrPlan_DSP", {&dsp10}},
        {"InstrPlan_REC", {&recIp10}},                 {"IncluProg_INCAMP", {&amp10, &amp12}},
        {"IncluProg_IUOC", {&uoc}},                    {"IncluProg_INCPRO", {&pro}},
    };
    const auto it = porGerador.find(gerador);
    // Unknown generators get an empty list.
    return it == porGerador.end() ? std::vector<const LayoutRegistro*>{} : it->second;
}

// Every sum agrees. EXT's payment entry of 30,00 equals order 5, whose documents are 10 + 20.
// AOC's decree 7 of 100 equals origins 60 + 40. CTB gives 1000 + 300 in − 200 out = 1100, and
// CAIXA gives 50 − 10 out = 40. The contract is 12015 with its term 1201501. PAREC and REC both
// carry deduction identifier 01. HABLIC and RESPLIC cite process 2015/000001, which ABERLIC opens.
// IDE says month 01, as the name given each case does.
Arquivos mensalCruzado()
{
    return {
        {"IDE", "01338;11222333000181;02;2015;01;\r\n"},
        // A receipt entry, without orders; a payment entry of one order in two documents.
        {"EXT", "21;1;1;100,00;\r\n21;2;2;30,00;\r\n22;2;5;30,00;\r\n23;5;10,00;\r\n23;5;20,00;\r\n"},
        {"AOC", "11;7;100,00;\r\n13;7;60,00;\r\n13;7;40,00;\r\n"},
        {"CTB", "20;101;100;1000,00;1100,00;\r\n21;101;100;1;300,00;\r\n21;101;100;2;200,00;\r\n"},
        {"CAIXA", "11;100;50,00;40,00;\r\n12;100;2;10,00;\r\n"},
        {"CONTRATOS", "10;12015;\r\n13;12015;2;11222333000181;12345678909;\r\n20;1201501;12015;\r\n"},
        {"PAREC", "10;1;1;01;11120100;10,00;\r\n11;1;10,00;\r\n"},
        {"REC", "10;9;1;01;11120100;20,00;\r\n11;9;20,00;\r\n"},
        // A process opened this month, and one of an earlier year.
        {"ABERLIC", "10;2015;000001;\r\n"},
        {"HABLIC", "10;2015;000001;2;11222333000181;\r\n10;2014;000009;2;11222333000181;\r\n"},
        {"RESPLIC", "10;2015;000001;12345678909;\r\n"},
    };
}

// An account of debit nature in two units, one of credit nature in one.
Arquivos balanceteCruzado()
{
    // Account 111110100 (nature D) gives initial 100 = 60 + 40, debits 50 = 20 + 30, credits 30 =
    // 10 + 20, final 120 = 70 + 50 = 100 + 50 − 30. Account 211110100 (nature C) gives 100 − 10
    // debits + 0 credits = 90, in its one breakdown too. A breakdown turned to C gives 60 − 40 =
    // 20 ≠ 100, hence saldoInicial.
    return {{"BALANCETE", "10;111110100;100,00;D;50,00;30,00;120,00;D;\r\n"
                          "11;111110100;02001;60,00;D;20,00;10,00;70,00;D;\r\n"
                          "11;111110100;02002;40,00;D;30,00;20,00;50,00;D;\r\n"
                          "10;211110100;100,00;C;10,00;0,00;90,00;C;\r\n"
                          "11;211110100;02001;100,00;C;10,00;0,00;90,00;C;\r\n"}};
}

Arquivos planejamentoCruzado()
{
    return {
        {"UOC", "02;02001;\r\n"},
        {"PRO", "0001;\r\n"},
        {"AMP", "10;1001;\r\n12;02;02001;0001;1001;\r\n"},
        {"DSP", "10;1;02;02001;\r\n"},
        {"REC", "10;1;\r\n10;2;\r\n"},
    };
}

// Each cross-check on a small remittance of its kind: the sound one passes,
// each fault is named at its file, line and field.
TEST_F(Verificacao, TheCrossChecksNameEachFaultWithItsFileAndKey)
{
    // Cross-check layouts replace the small EMP/PESSOA/LQD ones for every case of this test.
    OpcoesVerificacao opcoes = opcoesDeTeste();
    opcoes.layouts = layoutsCruzados;
    // Asserting the substring first means a case whose text no longer appears in the sound file
    // fails. Otherwise it would silently check the sound file and expect a finding that never
    // comes.
    auto troca = [](const char* arquivo, const char* de, const char* para) {
        return [=](Arquivos& a) {
            ASSERT_TRUE(a[arquivo].contains(de)) << arquivo << " " << de;
            a[arquivo].replace(de, para);
        };
    };
    // junta appends a whole line, CRLF included, to one file.
    auto junta = [](const char* arquivo, const char* linha) { return [=](Arquivos& a) { a[arquivo].append(linha); }; };
    struct Caso {
        const char* nome;
        TipoGeracao tipo;
        std::function<void(Arquivos&)> muda;
        std::initializer_list<Esperado> achados;
    } casos[] = {
        {"sound monthly files", AcompanhamentoMensal, nullptr, {}},
        {"an extra-budget payment its orders do not add up", AcompanhamentoMensal, troca("EXT", "21;2;2;30,00", "21;2;2;35,00"),
         {{"EXT", 2, "vlLancamento", true}}},
        {"an order its documents do not add up", AcompanhamentoMensal, troca("EXT", "23;5;20,00", "23;5;25,00"),
         {{"EXT", 3, "vlOP", true}}},
        {"a decree's credit its origins do not add up", AcompanhamentoMensal, troca("AOC", "13;7;40,00", "13;7;45,00"),
         {{"AOC", 1, "valorAberto", true}}},
        {"a decree's reduced code twice", AcompanhamentoMensal, junta("AOC", "11;7;0,00;\r\n"), {{"AOC", 4, "REGISTRO 11", true}}},
        {"a bank balance its movements do not lead to", AcompanhamentoMensal, troca("CTB", "1000,00;1100,00", "1000,00;1150,00"),
         {{"CTB", 1, "vlSaldoFinalFonte", true}}},
        {"a cash exit taken as an entry", AcompanhamentoMensal, troca("CAIXA", "12;100;2;", "12;100;1;"),
         {{"CAIXA", 1, "vlSaldoFinalFonte", true}}},
        {"a contract term twice", AcompanhamentoMensal, junta("CONTRATOS", "20;1201501;12015;\r\n"),
         {{"CONTRATOS", 4, "REGISTRO 20", true}}},
        {"a CNPJ with wrong check digits", AcompanhamentoMensal, troca("CONTRATOS", "11222333000181", "11222333000182"),
         {{"CONTRATOS", 2, "nroDocumento", true}}},
        {"a CPF with wrong check digits", AcompanhamentoMensal, troca("CONTRATOS", "11222333000181;12345678909", "11222333000181;12345678900"),
         {{"CONTRATOS", 2, "cpfRepresentanteLegal", true}}},
        {"a revenue forecast and its collection of other deductions", AcompanhamentoMensal, troca("PAREC", "10;1;1;01;", "10;1;1;02;"),
         {{"PAREC", 1, "identificadorDeducao", true}}},
        {"an IDE of another month than the archive's name", AcompanhamentoMensal, troca("IDE", ";2015;01;", ";2015;02;"),
         {{"IDE", 1, "mesReferencia", true}}},
        {"the municipality's CNPJ with wrong check digits", AcompanhamentoMensal, troca("IDE", "11222333000181", "11222333000191"),
         {{"IDE", 1, "cnpjMunicipio", true}}},
        {"a stage of a process ABERLIC never opened", AcompanhamentoMensal, troca("HABLIC", "10;2015;000001;", "10;2015;000002;"),
         {{"HABLIC", 1, "nroProcessoLicitatorio", true}}},
        {"a committee member's CPF with wrong check digits", AcompanhamentoMensal, troca("RESPLIC", "12345678909", "12345678908"),
         {{"RESPLIC", 1, "nroCPFResp", true}}},
        {"sound planning files", InstrumentosPlanejamento, nullptr, {}},
        {"an expense of a unit UOC does not send", InstrumentosPlanejamento, troca("DSP", "02;02001", "02;02009"),
         {{"DSP", 1, "codUnidadeSub", true}}},
        {"an action of a programme PRO does not send", InstrumentosPlanejamento, troca("AMP", "12;02;02001;0001;", "12;02;02001;0009;"),
         {{"AMP", 2, "codPrograma", true}}},
        {"a goal of an action AMP does not describe", InstrumentosPlanejamento, troca("AMP", "0001;1001;", "0001;1009;"),
         {{"AMP", 2, "idAcao", true}}},
        {"a revenue code twice", InstrumentosPlanejamento, junta("REC", "10;1;\r\n"), {{"REC", 3, "REGISTRO 10", true}}},
        {"a sound trial balance", BalanceteContabil, nullptr, {}},
        {"breakdowns whose debits do not add up", BalanceteContabil, troca("BALANCETE", "02002;40,00;D;30,00;", "02002;40,00;D;35,00;"),
         {{"BALANCETE", 1, "totalDebitos", true}}},
        {"a breakdown of the other nature", BalanceteContabil, troca("BALANCETE", "02002;40,00;D;", "02002;40,00;C;"),
         {{"BALANCETE", 1, "saldoInicial", true}}},
        {"a breakdown without its account", BalanceteContabil, junta("BALANCETE", "11;311110100;02001;0,00;D;5,00;0,00;5,00;D;\r\n"),
         {{"BALANCETE", 6, "totalDebitos", true}, {"BALANCETE", 6, "saldoFinal", true}}},
    };
    // These cases skip the ZIP. The content is built in memory and checked with verificaConteudo
    // against a hand-made identity, so no earlier month is looked up.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConteudoRemessa remessa;
        // origem only names an archive of the case's kind; nothing is written at that path.
        remessa.origem = tmp.file(c.tipo == AcompanhamentoMensal ? "AM_01338_02_01_2015.ZIP"
                                  : c.tipo == BalanceteContabil  ? "BALANCETE_01338_02_01_2015.ZIP"
                                                                 : "IP_01338_2015.ZIP");
        remessa.arquivos = c.tipo == AcompanhamentoMensal ? mensalCruzado()
                         : c.tipo == BalanceteContabil    ? balanceteCruzado()
                                                          : planejamentoCruzado();
        if (c.muda)
            c.muda(remessa.arquivos);
        IdentidadeRemessa id;
        id.tipo = c.tipo;
        id.municipio = QStringLiteral("01338");
        id.orgao = QStringLiteral("02");
        // Planning instruments take month 0; the monthly and trial-balance cases take month 1,
        // matching IDE's "01".
        id.mes = c.tipo == InstrumentosPlanejamento ? 0 : 1;
        id.ano = QStringLiteral("2015");
        const ResultadoVerificacao r = verificaConteudo(remessa, id, opcoes);
        EXPECT_EQ(resumo(r.achados), resumo(c.achados)) << resumo(r.achados).join(u'\n').toStdString();
    }

    // The bank accounts of the trial balance's breakdown 17 against CTB of
    // the same month's monthly archive, found beside the trial balance's
    // kind folder as a run writes them.
    const QString saida = tmp.file("saida");
    QDir().mkpath(saida + QStringLiteral("/BALANCETE"));
    const Arquivos contaBancaria{{"BALANCETE", "10;111110600;10,00;D;0,00;0,00;10,00;D;\r\n17;111110600;101;10,00;D;0,00;0,00;10,00;D;\r\n"}};
    const QString balancete = empacota(saida + QStringLiteral("/BALANCETE"), QStringLiteral("BALANCETE_01338_02_01_2015.ZIP"), contaBancaria);
    const Esperado semMensal{"BALANCETE", 0, "REGISTRO 17", false};
    EXPECT_EQ(resumo(verificaRemessa(balancete, opcoes).achados), resumo({semMensal}));
    // The monthly kind folder sits beside BALANCETE. Each iteration packs January's monthly
    // archive again under the same name, with only the case's CTB.
    QDir().mkpath(saida + QStringLiteral("/ACOMP_MENS"));
    const struct {
        const char* caso;
        const char* ctb;
        bool naCtb;
    } contas[] = {
        {"an account CTB registers this month", "10;101;\r\n", true},
        {"an account registered before, with its balance", "20;101;100;10,00;10,00;\r\n", true},
        {"an account CTB does not send", "10;102;\r\n20;102;100;10,00;10,00;\r\n", false},
    };
    for (const auto& c : contas) {
        SCOPED_TRACE(c.caso);
        empacota(saida + QStringLiteral("/ACOMP_MENS"), QStringLiteral("AM_01338_02_01_2015.ZIP"), {{"CTB", c.ctb}});
        EXPECT_EQ(resumo(verificaRemessa(balancete, opcoes).achados),
                  c.naCtb ? QStringList{} : resumo({{"BALANCETE", 2, "codCTB", true}}));
    }

    // The units and programmes of the programme inclusion's actions: new
    // ones in IUOC and INCPRO, the others in UOC and PRO of the year's
    // planning instruments, found where a run writes them.
    QDir().mkpath(saida + QStringLiteral("/INCL_PROG"));
    // INCAMP's record 12 places action 1001 in the given organ, unit and programme. IUOC and
    // INCPRO add unit 02005 and programme 0005 as new ones.
    auto inclusao = [&](const char* acao) {
        return empacota(saida + QStringLiteral("/INCL_PROG"), QStringLiteral("AIP_01338_2015.ZIP"),
                        {{"INCAMP", QByteArray("10;1001;\r\n12;") + acao + ";1001;\r\n"}, {"IUOC", "02;02005;\r\n"}, {"INCPRO", "0005;\r\n"}});
    };
    EXPECT_EQ(resumo(verificaRemessa(inclusao("02;02001;0001"), opcoes).achados), resumo({{"INCAMP", 0, "REGISTRO 12", false}}));
    QDir().mkpath(saida + QStringLiteral("/INSTR_PLAN"));
    // The year's planning instruments send unit 02001 and programme 0001.
    empacota(saida + QStringLiteral("/INSTR_PLAN"), QStringLiteral("IP_01338_2015.ZIP"), {{"UOC", "02;02001;\r\n"}, {"PRO", "0001;\r\n"}});
    const struct {
        const char* acao;
        std::initializer_list<Esperado> achados;
    } inclusoes[] = {
        {"02;02001;0001", {}},
        {"02;02005;0005", {}},
        {"02;02009;0001", {{"INCAMP", 2, "codUnidadeSub", true}}},
        {"02;02001;0009", {{"INCAMP", 2, "codPrograma", true}}},
    };
    for (const auto& c : inclusoes) {
        SCOPED_TRACE(c.acao);
        EXPECT_EQ(resumo(verificaRemessa(inclusao(c.acao), opcoes).achados), resumo(c.achados));
    }

    // A contract term January sent, sent again in February.
    const QString pasta = tmp.file("contratos");
    QDir().mkpath(pasta);
    // January sends term 1201501 of contract 12015.
    Arquivos janeiroContratos{{"CONTRATOS", "20;1201501;12015;\r\n"}};
    empacota(pasta, QStringLiteral("AM_01338_02_01_2015.ZIP"), janeiroContratos);
    // The term January sent, sent again in February, is an error that names 01/2015; any other
    // term passes. The second iteration packs February again under the same name.
    for (const bool repetido : {false, true}) {
        SCOPED_TRACE(repetido ? "the term January sent" : "another term");
        Arquivos fev{{"CONTRATOS", repetido ? "20;1201501;12015;\r\n" : "20;1201502;12015;\r\n"}};
        const ResultadoVerificacao r = verificaRemessa(empacota(pasta, QStringLiteral("AM_01338_02_02_2015.ZIP"), fev), opcoes);
        EXPECT_EQ(resumo(r.achados), repetido ? resumo({{"CONTRATOS", 1, "REGISTRO 20", true}}) : QStringList{});
        // Guarded so a failed EXPECT_EQ with no findings does not index past the end.
        if (repetido && !r.achados.empty())
            EXPECT_TRUE(r.achados[0].problema.contains(QStringLiteral("01/2015"))) << r.achados[0].problema.toStdString();
    }
}

TEST_F(Verificacao, AnArchiveOfAnotherKindOrUnreadable)
{
    // verificaRemessa is called with its default options here, unlike the fixture's other tests.
    const QString pasta = tmp.path();
    // Planning instruments have an IDE too, but no commitments; none of
    // their files is in the archive.
    const ResultadoVerificacao outro =
        verificaRemessa(empacota(pasta, QStringLiteral("IP_01338_2015.ZIP"), {{"IDE", "99;\r\n"}, {"EMP", "99;\r\n"}}));
    ASSERT_TRUE(outro.legivel);
    ASSERT_TRUE(outro.identidade.has_value());
    EXPECT_EQ(outro.identidade->tipo, int(InstrumentosPlanejamento));
    const QStringList achados = resumo(outro.achados);
    EXPECT_TRUE(achados.contains(QStringLiteral("ERRO EMP 0 ARQUIVO"))) << achados.join(u'\n').toStdString();
    EXPECT_FALSE(achados.contains(QStringLiteral("ERRO IDE 0 ARQUIVO"))) << achados.join(u'\n').toStdString();
    // LOA is written by this version: its absence is an error too.
    EXPECT_TRUE(achados.contains(QStringLiteral("ERRO LOA 0 ARQUIVO"))) << achados.join(u'\n').toStdString();

    // Not a zip archive; a name that is no remittance's; nothing there.
    QFile falso(pasta + QStringLiteral("/AM_01338_02_03_2015.ZIP"));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("isto não é um zip");
    falso.close();
    const QString semNome = empacota(pasta, QStringLiteral("REMESSA.ZIP"), fevereiro());
    for (const QString& caminho : {falso.fileName(), semNome, pasta + QStringLiteral("/NAO_EXISTE.ZIP")}) {
        const ResultadoVerificacao r = verificaRemessa(caminho);
        EXPECT_FALSE(r.legivel) << caminho.toStdString();
        EXPECT_FALSE(r.erroLeitura.isEmpty());
    }
}

TEST_F(Verificacao, TheGeneratorsDeclareTheLayoutsTheCheckReads)
{
    // The built monthly files are checked line by line; every name the
    // checks read is a field of the declared layouts.
    for (const char* g : {"AcompMens_IDE", "AcompMens_PESSOA", "AcompMens_EMP", "AcompMens_ANL", "AcompMens_LQD", "AcompMens_ALQ",
                          "AcompMens_OPS", "AcompMens_AOP", "AcompMens_REC", "AcompMens_AOC"}) {
        SCOPED_TRACE(g);
        // ASSERT, since the layout lookup below means nothing for a generator that is not
        // registered.
        ASSERT_NE(buscaGerador(QLatin1String(g)), nullptr);
        EXPECT_FALSE(layoutsDoGerador(QLatin1String(g)).empty());
    }
    // The field names each generator's checks read, which must appear in its declared layouts.
    const std::pair<const char*, std::vector<const char*>> campos[] = {
        {"AcompMens_EMP", {"vlBruto", "valorFonte", "codUnidadeSub", "nroEmpenho", "tipoDocumento", "nroDocumento", "dtEmpenho"}},
        {"AcompMens_ANL", {"vlAnulacao", "vlAnulacaoFonte", "nroAnulacao", "nroEmpenho", "dtEmpenho"}},
        {"AcompMens_LQD", {"vlLiquidado", "valorFonte", "codReduzido", "nroEmpenho", "nroLiquidacao", "dtEmpenho"}},
        {"AcompMens_ALQ", {"vlAnulado", "valorAnuladoFonte", "codReduzido", "nroLiquidacao", "dtLiquidacao"}},
        {"AcompMens_OPS", {"vlOP", "valorFonte", "vlDocumento", "vlRetencao", "codReduzidoOP", "nroOP", "dtPagamento",
                           "tipoDocumentoCredor", "nroDocumento", "nroLiquidacao"}},
        {"AcompMens_AOP", {"vlAnulacaoOP", "valorAnulacaoFonte", "codReduzido", "nroOP", "dtPagamento"}},
        {"AcompMens_REC", {"vlArrecadado", "vlArrecadadoFonte", "codReceita"}},
        {"AcompMens_PESSOA", {"tipoDocumento", "nroDocumento"}},
        {"AcompMens_IDE", {"codMunicipio", "exercicioReferencia", "mesReferencia"}},
    };
    for (const auto& [g, nomes] : campos)
        for (const char* nome : nomes) {
            bool achou = false;
            for (const LayoutRegistro* l : layoutsDoGerador(QLatin1String(g)))
                for (const CampoLayout& c : l->campos)
                    achou |= qstricmp(c.nome, nome) == 0;
            EXPECT_TRUE(achou) << g << " " << nome;
        }
}

TEST_F(Verificacao, EveryFileOfTheFourKindsHasItsLayoutAndAFileWithoutOneIsAnError)
{
    // Every generator the four kinds call declares the layouts of its lines.
    for (int tipo : {InstrumentosPlanejamento, InclusaoProgramas, AcompanhamentoMensal, BalanceteContabil})
        for (const QString& g : tipoGeracao(tipo)->geradores)
            if (buscaGerador(g))
                EXPECT_FALSE(layoutsDoGerador(g).empty()) << g.toStdString();

    // A file of the kind whose lines no layout describes is no silent pass;
    // "99" alone has no line to describe.
    Arquivos a = fevereiro();
    // ANL gets a real line, but layoutsDeTeste has no ANL layout. AOP holds only "99;", so only
    // ANL is expected in semLeiaute.
    a["ANL"] = "10;02001;7;1;50,00;\r\n";
    a["AOP"] = "99;\r\n";
    // leRemessa is given no error pointer and its result is dereferenced directly. The identity
    // comes from the name alone.
    const ResultadoVerificacao r = verificaConteudo(*leRemessa(empacota(tmp.path(), QStringLiteral("AM_01338_02_02_2015.ZIP"), a), nullptr),
                                                    *identidadePeloNome(QStringLiteral("AM_01338_02_02_2015.ZIP")), opcoesDeTeste());
    EXPECT_EQ(r.semLeiaute, QStringList({"ANL"}));
    const QStringList achados = resumo(r.achados);
    EXPECT_TRUE(achados.contains(QStringLiteral("ERRO ANL 0 LEIAUTE"))) << achados.join(u'\n').toStdString();
    // At least one error counts, the LEIAUTE finding above.
    EXPECT_GE(r.erros(), 1);
}

TEST_F(Verificacao, ComparaListsChangedAddedAndRemovedRecords)
{
    const QString pasta = tmp.path();
    Arquivos novo = fevereiro();
    novo["EMP"] = "10;02001;7;05022015;120,00;\r\n11;02001;7;100;60,00;\r\n12;02001;7;1;12345678909;\r\n10;02001;8;06022015;50,00;\r\n";
    QString erro;
    const auto antiga = leRemessa(empacota(pasta, QStringLiteral("AM_01338_02_02_2015.ZIP"), fevereiro()), &erro);
    ASSERT_TRUE(antiga) << erro.toStdString();
    QDir().mkpath(pasta + QStringLiteral("/novo"));
    const auto nova = leRemessa(empacota(pasta + QStringLiteral("/novo"), QStringLiteral("AM_01338_02_02_2015.ZIP"), novo), &erro);
    ASSERT_TRUE(nova) << erro.toStdString();

    // PESSOA and LQD are identical, so EMP is the only file with differences.
    const std::vector<DiferencaArquivo> d = comparaRemessas(*antiga, *nova, AcompanhamentoMensal, opcoesDeTeste());
    ASSERT_EQ(d.size(), 1u);   // PESSOA and LQD are the same
    EXPECT_EQ(d[0].arquivo, QStringLiteral("EMP"));
    ASSERT_EQ(d[0].registros.size(), 3u);
    // Record 10 is matched by its key nroEmpenho=7, not by position. Only vlBruto changed, shown
    // as old -> new.
    const DiferencaRegistro& alterado = d[0].registros[0];
    EXPECT_EQ(alterado.tipo, DiferencaRegistro::Alterado);
    EXPECT_EQ(alterado.linhaAntiga, 1);
    EXPECT_EQ(alterado.linhaNova, 1);
    EXPECT_EQ(alterado.chave, QStringLiteral("nroEmpenho=7"));
    EXPECT_EQ(alterado.campos, QStringList{"vlBruto: 100,00 -> 120,00"});
    const DiferencaRegistro& excluido = d[0].registros[1];
    EXPECT_EQ(excluido.tipo, DiferencaRegistro::Excluido);
    EXPECT_EQ(excluido.linhaAntiga, 3);
    EXPECT_EQ(excluido.linha, QStringLiteral("11;02001;7;101;40,00;"));
    const DiferencaRegistro& incluido = d[0].registros[2];
    EXPECT_EQ(incluido.tipo, DiferencaRegistro::Incluido);
    EXPECT_EQ(incluido.linhaNova, 4);
    EXPECT_EQ(incluido.linha, QStringLiteral("10;02001;8;06022015;50,00;"));

    // An archive compared with itself yields no difference at all.
    EXPECT_TRUE(comparaRemessas(*antiga, *antiga, AcompanhamentoMensal, opcoesDeTeste()).empty());
}

} // namespace

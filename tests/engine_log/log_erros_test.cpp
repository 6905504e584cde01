/*
 * Tests the error log engine. LogErros stamps each entry with an injected clock and keeps a run
 * total and a per-file count. It also reports the last status and a label, and lists file names.
 * filtraEntradas picks entries by status and file, and salvaXml and carregaXml write them to XML
 * and read them back. Each test builds a fresh log through novoLog, so every entry carries one
 * fixed moment and whole entries can be compared with ==. The XML tests work in a temporary folder
 * and corrupt valid files on purpose to check the exceptions carregaXml throws.
 */
#include "engine/log_erros.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

using namespace sicom;

namespace {

// Fixed moment returned by every test clock; its 456 ms lets the checks on HORA show that the time
// is kept down to the millisecond.
const QDateTime kMomento(QDate(2015, 1, 31), QTime(10, 20, 30, 456));

// The clock lambda always returns kMomento, so DATA and HORA of every entry are known in advance.
LogErros novoLog()
{
    return LogErros([] { return kMomento; });
}

// ---- Counters, label and per-file state ------------------------------------------

// A run told as a table: each step, then the state the log must be in after it.
TEST(LogErrosTest, CountersLabelAndFileStateFollowTheRun)
{
    // MarcaAdvertencia sets the public RegistrarComoAdvertencia flag directly; there is no method
    // call for it.
    enum Acao { Reset, Inicia, MarcaAdvertencia, Erro };
    // One row holds an action with its argument, then the total, per-file count, last status and
    // label expected right after it; linha is the record number passed to RegistraErro.
    struct Passo {
        Acao acao;
        const char* texto;   // file name for Inicia, field for Erro
        int linha;
        int total, errosArquivo;
        const char* status;
        const char* rotulo;
    };
    // Trace: with the flag set, NOME on record 2 is kept as ADVERTENCIA and both counters stay at
    // 1, while the repeat with the same record is an ERRO and brings both to 2. Starting EMP
    // zeroes the per-file count and clears the status but keeps the total. The label is "..."
    // before any error, singular at 1 and plural from 2, and setting the flag alone never changes
    // the status.
    const Passo passos[] = {
        {Reset, "", 0, 0, 0, "", "..."},
        {Inicia, "IDE", 0, 0, 0, "", "..."},
        {Erro, "CNPJ", 1, 1, 1, "ERRO", "1 Erro Encontrado."},
        {MarcaAdvertencia, "", 0, 1, 1, "ERRO", "1 Erro Encontrado."},
        {Erro, "NOME", 2, 1, 1, "ADVERTENCIA", "1 Erro Encontrado."},
        // the flag served one entry only; same line again, both kept
        {Erro, "NOME", 2, 2, 2, "ERRO", "2 Erros Encontrados."},
        {Inicia, "EMP", 0, 2, 0, "", "2 Erros Encontrados."},
        {MarcaAdvertencia, "", 0, 2, 0, "", "2 Erros Encontrados."},
        {Erro, "VALOR", 1, 2, 0, "ADVERTENCIA", "2 Erros Encontrados."},
        {Erro, "DATA", 3, 3, 1, "ERRO", "3 Erros Encontrados."},
        // a flag left set when a file starts does not reach its first entry
        {MarcaAdvertencia, "", 0, 3, 1, "ERRO", "3 Erros Encontrados."},
        {Inicia, "LQD", 0, 3, 0, "", "3 Erros Encontrados."},
        {Erro, "TIPO", 7, 4, 1, "ERRO", "4 Erros Encontrados."},
    };

    LogErros log = novoLog();
    std::vector<LogEntry> ouvidas;
    // Collects every entry as it is recorded, to be compared with entradas() at the end.
    log.setOuvinte([&](const LogEntry& e) { ouvidas.push_back(e); });
    int n = 0;
    for (const Passo& p : passos) {
        // Steps are numbered from 0, so a failure names the row of passos that broke.
        SCOPED_TRACE(testing::Message() << "step " << n++);
        switch (p.acao) {
        case Reset: log.reset(); break;
        case Inicia: log.iniciaArquivo(p.texto); break;
        case MarcaAdvertencia: log.RegistrarComoAdvertencia = true; break;
        case Erro: log.RegistraErro(p.texto, "problema", "resolver", p.linha); break;
        }
        EXPECT_EQ(log.totalErros(), p.total);
        EXPECT_EQ(log.ErrosArquivo(), p.errosArquivo);
        EXPECT_EQ(log.ultimoStatus(), QString(p.status));
        EXPECT_EQ(log.textoErros(), QString::fromUtf8(p.rotulo));
    }
    // NOME in IDE and VALOR in EMP are counted here and never in totalErros.
    EXPECT_EQ(log.totalAdvertencias(), 2);

    const auto& e = log.entradas();
    // Four errors plus two warnings: entradas() keeps warnings even though totalErros() reaches
    // only 4.
    ASSERT_EQ(e.size(), 6u);
    const struct { const char* status; const char* arquivo; const char* campo; int registro; } esperadas[] = {
        {"ERRO", "IDE", "CNPJ", 1},      {"ADVERTENCIA", "IDE", "NOME", 2}, {"ERRO", "IDE", "NOME", 2},
        {"ADVERTENCIA", "EMP", "VALOR", 1}, {"ERRO", "EMP", "DATA", 3},     {"ERRO", "LQD", "TIPO", 7},
    };
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        // TIPOARQUIVO holds the first argument of RegistraErro, and ARQUIVO holds the name from
        // the latest iniciaArquivo.
        EXPECT_EQ(e[i].STATUS, esperadas[i].status);
        EXPECT_EQ(e[i].ARQUIVO, esperadas[i].arquivo);
        EXPECT_EQ(e[i].TIPOARQUIVO, esperadas[i].campo);
        EXPECT_EQ(e[i].REGISTRO, esperadas[i].registro);
        EXPECT_EQ(e[i].DESCRICAO, "problema");
        EXPECT_EQ(e[i].RESOLVER, "resolver");
        EXPECT_EQ(e[i].DATA, kMomento.date());
        EXPECT_EQ(e[i].HORA, kMomento.time());
    }
    // The listener received the same entries, in the same order, as the log stored.
    EXPECT_EQ(ouvidas, e);
    // Each file appears once, in the order of its first entry.
    EXPECT_EQ(log.nomesArquivos(), QStringList({"IDE", "EMP", "LQD"}));

    // reset brings back the state of row 0: no entries, names or warnings, and the label "...".
    log.reset();
    EXPECT_TRUE(log.entradas().empty());
    EXPECT_TRUE(log.nomesArquivos().isEmpty());
    EXPECT_EQ(log.totalAdvertencias(), 0);
    EXPECT_EQ(log.textoErros(), "...");
}

TEST(LogErrosTest, FileNamesKeepOrderOfFirstEntryUpTo500)
{
    LogErros log = novoLog();
    // An entry logged before any iniciaArquivo gets an empty ARQUIVO, checked below, and adds no
    // name to the list.
    log.RegistraErro("C", "P", "R", 1);   // before any file: no name to list
    QStringList esperados;
    // Names run F500 down to F000, zero padded to three digits, so the descending order proves the
    // list is not sorted; only the first kMaxNomesArquivos of them are expected.
    for (int i = 0; i < 501; ++i) {
        const QString nome = QStringLiteral("F%1").arg(500 - i, 3, 10, QLatin1Char('0'));
        if (i < LogErros::kMaxNomesArquivos)
            esperados << nome;
        log.iniciaArquivo(nome);
        log.RegistraErro("C", "P", "R", 1);
        // Going back to F500 adds an entry but neither moves the name nor lists it twice.
        if (i == 10) {
            log.iniciaArquivo(esperados.first());   // a file seen before keeps its place
            log.RegistraErro("C", "P", "R", 2);
        }
    }
    EXPECT_EQ(log.nomesArquivos(), esperados);
    // 503 = 1 entry before any file + 501 file entries + the extra F500 entry.
    EXPECT_EQ(log.entradas().size(), 503u);    // names off the list still get their entries
    // F000, the 501st name, is past the cap, yet its entry still carries the name.
    EXPECT_EQ(log.entradas().back().ARQUIVO, "F000");
    EXPECT_EQ(log.entradas().front().ARQUIVO, "");
}

TEST(LogErrosTest, TextsAreCutToTheirWidthWithoutPadding)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // two UTF-16 units
    struct Caso {
        QString campo, esperado;
    };
    // Trace of the fourth case: 45 D's + 5 blanks + XYZ is 53 units, the cut to 50 leaves 45 D's
    // and 5 blanks, and trailing blanks are dropped afterwards. Leading blanks stay, and an empty
    // field stays empty. In the third case, 49 B's plus the pair's first unit would make 50, but
    // only the 49 B's remain, so a cut never splits the pair.
    const Caso casos[] = {
        {QString(60, u'A'), QString(50, u'A')},
        {QString::fromUtf8("TIPO DO ORGÃO   "), QString::fromUtf8("TIPO DO ORGÃO")},
        {QString(49, u'B') + emoji + "C", QString(49, u'B')},
        {QString(45, u'D') + "     XYZ", QString(45, u'D')},
        {"  À ESQUERDA", "  À ESQUERDA"},
        {"", ""},
    };
    LogErros log = novoLog();
    // A 55-character name is cut to 50 both in each entry and in the list of names.
    log.iniciaArquivo(QString(55, u'N'));
    for (const Caso& c : casos)
        log.RegistraErro(c.campo, QString(6000, u'x') + "y", "linha 1\r\nlinha 2  ", 1);
    ASSERT_EQ(log.entradas().size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.entradas()[i].TIPOARQUIVO, casos[i].esperado);
        EXPECT_EQ(log.entradas()[i].DESCRICAO, QString(5000, u'x'));
        EXPECT_EQ(log.entradas()[i].RESOLVER, "linha 1\r\nlinha 2");
        EXPECT_EQ(log.entradas()[i].ARQUIVO, QString(50, u'N'));
    }
    // the list holds the name as the entries carry it, so the file filter finds them
    EXPECT_EQ(log.nomesArquivos(), QStringList{QString(50, u'N')});
    // Filtering by the listed name finds all six entries.
    EXPECT_EQ(filtraEntradas(log.entradas(), FiltroStatus::Todos, log.nomesArquivos().first()).size(), std::size(casos));
}

TEST(LogErrosTest, FailingListenerNeverStopsTheCaller)
{
    LogErros log = novoLog();
    log.setOuvinte([](const LogEntry&) { throw std::runtime_error("tela fechada"); });
    // Both the listener and the clock throw on every call.
    log.setRelogio([]() -> QDateTime { throw std::runtime_error("sem relógio"); });
    log.iniciaArquivo("REC");
    // The second call succeeds too, so the first failure leaves the log usable.
    EXPECT_NO_THROW(log.RegistraErro("C", "P", "R", 4));
    EXPECT_NO_THROW(log.RegistraErro("C", "P", "R", 5));
    EXPECT_EQ(log.entradas().size(), 2u);
    EXPECT_EQ(log.totalErros(), 2);
    // The entry is still stored after the clock throws.
    EXPECT_TRUE(log.entradas().back().DATA.isValid());   // falls back to the system clock
}

// ---- Filters ------------------------------------------------------------------------

TEST(LogFiltroTest, StatusAndFileFiltersCombine)
{
    const std::vector<LogEntry> entradas = {
        {"ERRO", "LQD", "A", 1, "", "", {}, {}},
        {"ADVERTENCIA", "LQD", "B", 2, "", "", {}, {}},
        {"ERRO", "EMP", "C", 3, "", "", {}, {}},
        {"ERRO", "", "D", 4, "", "", {}, {}},
    };
    struct Caso {
        FiltroStatus filtro;
        const char* arquivo;
        std::vector<int> registros;
    };
    const Caso casos[] = {
        {FiltroStatus::Erros, "TODOS", {1, 3, 4}},
        {FiltroStatus::Advertencias, "TODOS", {2}},
        {FiltroStatus::Todos, "TODOS", {1, 2, 3, 4}},
        {FiltroStatus::Vazio, "TODOS", {1, 2, 3, 4}},
        {FiltroStatus::Erros, "LQD", {1}},
        {FiltroStatus::Todos, "EMP", {3}},
        {FiltroStatus::Vazio, "LQD", {1, 2}},
        {FiltroStatus::Advertencias, "EMP", {}},
        {FiltroStatus::Todos, "lqd", {}},       // the name must match exactly
        {FiltroStatus::Todos, "LQD ", {}},
        {FiltroStatus::Todos, "todos", {}},     // only "TODOS" means every file
    };
    for (const Caso& c : casos) {
        // The trace shows the filter by its combo text.
        SCOPED_TRACE(testing::Message() << textoFiltroStatus(c.filtro).toStdString() << " / " << c.arquivo);
        std::vector<int> obtidos;
        for (const LogEntry& e : filtraEntradas(entradas, c.filtro, c.arquivo))
            obtidos.push_back(e.REGISTRO);
        EXPECT_EQ(obtidos, c.registros);
    }

    // a run that logged errors only shows nothing under "Advertências"
    const std::vector<LogEntry> soErros = {entradas[0], entradas[2]};
    // The text with its accent maps to the warnings filter, which returns nothing for a run with
    // no warnings.
    EXPECT_TRUE(filtraEntradas(soErros, filtroStatusDoTexto("Advertências"), kArquivoTodos).empty());
}

TEST(LogFiltroTest, ItemTextsMapToFilters)
{
    // The last combo item is empty and maps to FiltroStatus::Vazio.
    EXPECT_EQ(itensFiltroStatus(), QStringList({"Erros", "Advertências", "Erros e Advertências", ""}));
    for (FiltroStatus f : {FiltroStatus::Erros, FiltroStatus::Advertencias, FiltroStatus::Todos, FiltroStatus::Vazio})
        EXPECT_EQ(filtroStatusDoTexto(textoFiltroStatus(f)), f);
    EXPECT_EQ(textoFiltroStatus(kFiltroStatusInicial), "Erros e Advertências");
    EXPECT_EQ(itensFiltroArquivo({"IDE", "EMP"}), QStringList({"TODOS", "IDE", "EMP"}));
}

// ---- LOG_ERROS.XML --------------------------------------------------------------------

TEST(LogXmlTest, RoundTripKeepsEveryText)
{
    // Quotes, ampersand, apostrophes and the CDATA end marker are all characters with special
    // meaning in XML.
    const QString awkward = QStringLiteral("<a href=\"x\">&amp; 'b' ]]> </a>");
    // The second entry has control characters, a lone surrogate and U+FFFE, which XML 1.0 text
    // cannot hold, plus a padded file name, a negative record and a null date and time. The third
    // has an empty status, a blanks-only field and 5000 ampersands.
    const std::vector<LogEntry> entradas = {
        {"ERRO", "LQD", QString::fromUtf8("TIPO DO ORGÃO"), 12, awkward,
         "linha 1\r\nlinha 2\nlinha 3\rfim\t", QDate(2015, 1, 31), QTime(23, 59, 58, 7)},
        {"ADVERTENCIA", "  EMP  ", "", -3, QString("ctrl\x01\x1f fim") + QChar(0xD800) + QChar(0xFFFE),
         QString::fromUtf8("ç € \xF0\x9F\x98\x80 \u00A0"), {}, {}},
        {"", "", "   ", 0, "", QString(5000, u'&'), QDate(1999, 12, 31), QTime(0, 0)},
    };
    sicom::test::TempDir dir;
    const QString caminho = dir.file("LOG_ERROS.XML");
    QString erro;
    ASSERT_TRUE(salvaXml(caminho, entradas, &erro)) << erro.toStdString();
    // Whole-entry equality shows that every text, number, date and time survives the write and the
    // read.
    EXPECT_EQ(carregaXml(caminho), entradas);

    // an empty log is a valid file too, and replaces the older one
    ASSERT_TRUE(salvaXml(caminho, {}));
    EXPECT_TRUE(carregaXml(caminho).empty());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // The file describes its columns even when it holds no entries; DESCRICAO is declared 5000
    // wide, the width RegistraErro cuts descriptions to.
    EXPECT_TRUE(texto.contains("nome=\"DESCRICAO\"")) << texto.constData();
    EXPECT_TRUE(texto.contains("largura=\"5000\"")) << texto.constData();
}

TEST(LogXmlTest, UnwritablePathGivesFalse)
{
    sicom::test::TempDir dir;
    // The parent folder does not exist, so the write cannot start.
    const QString caminho = dir.file("nao-existe/LOG_ERROS.XML");
    QString erro;
    EXPECT_FALSE(salvaXml(caminho, {}, &erro));
    // The message names the path, and no file is left behind.
    EXPECT_TRUE(erro.contains(caminho)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST(LogXmlTest, MissingOrMalformedFileThrowsNamingIt)
{
    sicom::test::TempDir dir;
    const QString valido = dir.file("valido.xml");
    // A valid one-entry file is the base that each case alters.
    ASSERT_TRUE(salvaXml(valido, {{"ERRO", "LQD", "C", 1, "P", "R", QDate(2015, 1, 1), QTime(1, 2, 3)}}));
    QFile f(valido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    // troca copies bom first because QByteArray::replace works in place; bom stays intact for the
    // later cases.
    auto troca = [&](const char* de, const char* para) { return QByteArray(bom).replace(de, para); };

    struct Caso {
        const char* nome;
        QByteArray conteudo;
        const char* trecho;
    };
    // trecho is text the message must contain. Broken structure (empty, cut short, not XML, wrong
    // root, unknown versao) gives the generic "inválido". A bad REGISTRO number, the impossible
    // date of 30 February and bad base64 each name the attribute at fault.
    const Caso casos[] = {
        {"vazio.xml", "", "inválido"},
        {"cortado.xml", bom.left(bom.size() - 20), "inválido"},
        {"texto.xml", "ERRO;LQD;C;1\r\n", "inválido"},
        {"raiz.xml", troca("LOG_ERROS", "OUTRO"), "inválido"},
        {"versao.xml", troca("versao=\"1\"", "versao=\"9\""), "inválido"},
        {"registro.xml", troca("REGISTRO=\"1\"", "REGISTRO=\"um\""), "REGISTRO"},
        {"data.xml", troca("2015-01-01", "2015-02-30"), "DATA"},
        {"base64.xml", troca("DESCRICAO=\"P\"", "DESCRICAO_B64=\"@@@\""), "DESCRICAO_B64"},
        {"ausente.xml", QByteArray(), "não encontrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = dir.file(c.nome);
        // The missing-file case is the only one with nothing written.
        if (QByteArray(c.nome) != "ausente.xml") {
            QFile out(caminho);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.conteudo);
        }
        // Every case must throw LogArquivoErro; a normal return is recorded as a failure.
        try {
            carregaXml(caminho);
            ADD_FAILURE() << "no exception";
        } catch (const LogArquivoErro& e) {
            // The exception keeps the path and quotes it in its message.
            EXPECT_EQ(e.caminho(), caminho);
            EXPECT_TRUE(e.mensagem().contains(caminho)) << e.what();
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
}

} // namespace

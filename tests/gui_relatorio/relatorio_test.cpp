// The printed validation log: its bands and groups, its pages (long texts
// included), the PDF file, and loading it from an installation.

#include "app/relatorio_preview.h"
#include "app/report/relatorio_log.h"
#include "data/basedados.h"
#include "support/gui/gui.h"
#include "support/support.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace sicom;

namespace {

// Builds one log entry with the date fixed at 05/02/2015, so entries differ in the header's
// "DATA/HORA DA GERAÇÃO" only by the time passed in. That is how the page tests tell which entry
// heads a page. The field name goes into TIPOARQUIVO and the line into REGISTRO, which the report
// prints as "Campo:" and "Linha:". The status defaults to an error.
LogEntry entrada(const QString& arquivo, int linha, const QString& campo, const QString& problema, const QString& resolver,
                 QTime hora = QTime(10, 30), const QString& status = kStatusErro)
{
    LogEntry e;
    e.STATUS = status;
    e.ARQUIVO = arquivo;
    e.TIPOARQUIVO = campo;
    e.REGISTRO = linha;
    e.DESCRICAO = problema;
    e.RESOLVER = resolver;
    e.DATA = QDate(2015, 2, 5);
    e.HORA = hora;
    return e;
}

// Fills the client header and the footer with fixed texts. The print moment `impressao` is what
// the footer shows as "Data: 06/02/2015   Hora: 08:05:09". The entries are moved in as given, so
// their order is the order of the log.
DadosRelatorioLog dados(std::vector<LogEntry> entradas)
{
    DadosRelatorioLog d;
    d.cliente = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO");
    d.endereco = QStringLiteral("PRAÇA DA MATRIZ, 100 - CENTRO");
    d.cnpj = QStringLiteral("18.301.002/0001-86");
    d.fabricante = QStringLiteral("Fabricante Exemplo Ltda.");
    d.impressao = QDateTime(QDate(2015, 2, 6), QTime(8, 5, 9));
    d.entradas = std::move(entradas);
    return d;
}

TEST(RelatorioLog, BandsGroupByFileInTheOrderOfTheLog)
{
    const RelatorioLog r(dados({
        entrada("EMP", 3, "CPF", "CPF INVÁLIDO.", "CORRIGIR O CPF DO CREDOR."),
        entrada("EMP", 3, "CPF", "CPF INVÁLIDO.", "VERIFICAR O CADASTRO."),
        entrada("EMP", 7, "DATA", "DATA FORA DO MÊS.", "AJUSTAR A DATA.", QTime(10, 31)),
        entrada("LQD", 2, "VALOR", "VALOR ZERADO.", "INFORMAR O VALOR.", QTime(10, 32), kStatusAdvertencia),
        entrada("EMP", 9, "CNPJ", "CNPJ INVÁLIDO.", "CORRIGIR O CNPJ."),
    }));
    // One string list per page, holding the texts in the order they are drawn: header first, then
    // the group and entry texts, then the two footer texts last.
    const std::vector<QStringList> paginas = r.textosPaginas();
    // Five short entries fit on a single page.
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList esperado = {
        "PREFEITURA MUNICIPAL DE SÃO JOÃO", "Página: 1", "PRAÇA DA MATRIZ, 100 - CENTRO", "CNPJ: 18.301.002/0001-86",
        "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS", "DATA/HORA DA GERAÇÃO: 05/02/2015 10:30:00",
        "Arquivo: EMP",
        "Linha: 3", "Campo: CPF", "Problema: CPF INVÁLIDO.", "Como Resolver: CORRIGIR O CPF DO CREDOR.",
        "Linha: 3", "Campo: CPF", "Problema: CPF INVÁLIDO.", "Como Resolver: VERIFICAR O CADASTRO.",
        "Linha: 7", "Campo: DATA", "Problema: DATA FORA DO MÊS.", "Como Resolver: AJUSTAR A DATA.",
        "Arquivo: LQD",
        "Linha: 2", "Campo: VALOR", "Problema: VALOR ZERADO.", "Como Resolver: INFORMAR O VALOR.",
        // A file that comes back later is a group of its own: the order of the log holds.
        "Arquivo: EMP",
        "Linha: 9", "Campo: CNPJ", "Problema: CNPJ INVÁLIDO.", "Como Resolver: CORRIGIR O CNPJ.",
        "Fabricante Exemplo Ltda.", "Data: 06/02/2015   Hora: 08:05:09",
    };
    // On failure, the whole page is printed one text per line so the difference can be read.
    EXPECT_EQ(paginas[0], esperado) << paginas[0].join(QLatin1Char('\n')).toStdString();

    // Without entries: one page with its header and footer.
    const RelatorioLog vazio(dados({}));
    // With no entries there is no entry to take the generation moment from. The header label is
    // then printed bare, which is why the check below compares the exact string with nothing after
    // ": ".
    ASSERT_EQ(vazio.textosPaginas().size(), 1u);
    EXPECT_FALSE(vazio.textosPaginas()[0].join(QLatin1Char('|')).contains(QStringLiteral("Arquivo:")));
    EXPECT_TRUE(vazio.textosPaginas()[0].contains(QStringLiteral("DATA/HORA DA GERAÇÃO: ")));
}

TEST(RelatorioLog, LongLogsRunOverPagesWithoutLosingText)
{
    // Texts of 5,000 characters made of numbered words, so that every word can be found again.
    auto texto = [](int entrada, const char* tipo) {
        QStringList palavras;
        for (int i = 0; palavras.join(QLatin1Char(' ')).size() < 4980; ++i)
            palavras << QStringLiteral("%1%2p%3").arg(QLatin1String(tipo)).arg(entrada).arg(i);
        return palavras.join(QLatin1Char(' ')).left(5000).section(QLatin1Char(' '), 0, -2);
    };
    std::vector<LogEntry> es;
    // Twelve entries: 0 to 5 in EMP, 6 to 11 in OPS. Entry i has line i + 1 and time 09:00 plus i
    // minutes.
    for (int i = 0; i < 12; ++i)
        es.push_back(entrada(i < 6 ? "EMP" : "OPS", i + 1, "CAMPO", texto(i, "d"), texto(i, "r"), QTime(9, 0).addSecs(60 * i)));
    const RelatorioLog r(dados(es));
    const std::vector<QStringList> paginas = r.textosPaginas();
    // Twenty-four texts of about 5,000 characters each cannot fit on six pages.
    ASSERT_GT(paginas.size(), 6u);
    // The page count the report announces must match the pages it actually lays out.
    EXPECT_EQ(r.numeroPaginas(), int(paginas.size()));

    QString tudo;
    QString arquivoAtual;
    for (size_t p = 0; p < paginas.size(); ++p) {
        const QStringList& t = paginas[p];
        SCOPED_TRACE(p);
        // Text 1 of every page is its number, counted from 1.
        EXPECT_EQ(t[1], QStringLiteral("Página: %1").arg(p + 1));
        // The header shows the moment of the entry at the top of the page.
        int primeira = -1;
        // Finds the entry at the top of the page. A "Linha: n" text gives entry n - 1, because
        // line numbers were i + 1. A continuation text starting with a numbered word gives the
        // entry from the word, e.g. "Como Resolver: r4p120" gives 4.
        for (const QString& s : t) {
            static const QRegularExpression palavra(QStringLiteral("^(?:Problema: |Como Resolver: )?[dr](\\d+)p\\d+"));
            const auto m = palavra.match(s);
            if (s.startsWith(QLatin1String("Linha: "))) {
                primeira = s.mid(7).toInt() - 1;
                break;
            }
            if (m.hasMatch()) {
                primeira = m.captured(1).toInt();
                break;
            }
        }
        ASSERT_GE(primeira, 0);
        // Entry `primeira` was made at 09:00 plus `primeira` minutes, so the header must show
        // exactly that time.
        EXPECT_EQ(t[5], QStringLiteral("DATA/HORA DA GERAÇÃO: 05/02/2015 ") + es[size_t(primeira)].HORA.toString(QStringLiteral("hh:mm:ss")));
        // Every page begins with the header of the group it is in.
        ASSERT_TRUE(t[6].startsWith(QLatin1String("Arquivo: "))) << t[6].toStdString();
        // A page that continues a group repeats its "Arquivo:" header at text 6.
        EXPECT_EQ(t[6], QStringLiteral("Arquivo: ") + es[size_t(primeira)].ARQUIVO);
        EXPECT_EQ(t.last(), QStringLiteral("Data: 06/02/2015   Hora: 08:05:09"));
        // Collects the body texts, from after the group header up to before the two footer texts.
        // The labels Arquivo, Linha and Campo are skipped, so only the problem and resolution
        // words remain.
        for (qsizetype i = 6; i < t.size() - 2; ++i)
            if (!t[i].startsWith(QLatin1String("Arquivo: ")) && !t[i].startsWith(QLatin1String("Linha: ")) &&
                !t[i].startsWith(QLatin1String("Campo: ")))
                tudo += t[i] + QLatin1Char(' ');
    }
    // Every word of every text is printed once, in order.
    tudo.replace(QStringLiteral("Problema: "), QString()).replace(QStringLiteral("Como Resolver: "), QString());
    QStringList esperado;
    for (const LogEntry& e : es)
        esperado << e.DESCRICAO << e.RESOLVER;
    // After the label prefixes are removed and spaces are normalised, the joined texts must equal
    // the entries' texts in order. A word lost, repeated or moved at a page break would fail here.
    EXPECT_EQ(tudo.simplified(), esperado.join(QLatin1Char(' ')).simplified());
}

TEST(RelatorioLog, AnEntryThatDoesNotFitMovesWholeToTheNextPage)
{
    // Entries of one to four lines of text, so that page breaks fall inside
    // some of them; every text carries its entry's mark ("e7").
    std::vector<LogEntry> es;
    // Problem sizes follow i % 3 (3, 15, 27 repetitions) and resolution sizes follow i % 4 (2, 13,
    // 24, 35). The two periods differ, so entry heights vary along the log.
    for (int i = 0; i < 70; ++i) {
        const QString marca = QStringLiteral("e%1").arg(i);
        // Each repetition is "e7 TEXTO" for entry 7, and the field name is also the mark. Every
        // printed text of the entry, labelled or wrapped, carries it.
        auto texto = [&](int palavras) { return QStringList(palavras, marca + QStringLiteral(" TEXTO")).join(QLatin1Char(' ')); };
        es.push_back(entrada("EMP", i + 1, marca, texto(3 + 12 * (i % 3)), texto(2 + 11 * (i % 4))));
    }
    const RelatorioLog r(dados(es));
    const std::vector<QStringList> paginas = r.textosPaginas();
    ASSERT_GE(paginas.size(), 3u);
    std::map<int, std::set<size_t>> paginasDaEntrada;
    std::map<int, QStringList> rotulos;
    // Captures the first e-mark of a text; "Linha:" texts carry none. Only labelled texts contain
    // ':', and their label is the part before it, e.g. "Campo: e7" gives "Campo".
    static const QRegularExpression marca(QStringLiteral("\\be(\\d+)\\b"));
    for (size_t p = 0; p < paginas.size(); ++p)
        for (const QString& linha : paginas[p]) {
            const auto m = marca.match(linha);
            if (!m.hasMatch())
                continue;
            const int e = m.captured(1).toInt();
            paginasDaEntrada[e].insert(p);
            if (linha.contains(QLatin1Char(':')))
                rotulos[e] << linha.section(QLatin1Char(':'), 0, 0);
        }
    // Every one of the 70 entries was found on some page.
    ASSERT_EQ(paginasDaEntrada.size(), es.size());
    for (const auto& [e, ps] : paginasDaEntrada) {
        EXPECT_EQ(ps.size(), 1u) << "entry " << e << " runs over pages";
        // Each labelled text appears exactly once and in order. A repeated label would mean the
        // entry was printed twice across a break.
        EXPECT_EQ(rotulos[e], QStringList({"Campo", "Problema", "Como Resolver"})) << "entry " << e;
    }

    // An entry taller than a page still runs over pages, its labels never
    // alone at the foot of one.
    es.insert(es.begin() + 5, entrada("EMP", 999, "LONGA", QString(60, QLatin1Char('x')) + QStringList(900, QStringLiteral("palavra")).join(QLatin1Char(' ')),
                                      QStringLiteral("RESOLVER")));
    const std::vector<QStringList> comLonga = RelatorioLog(dados(es)).textosPaginas();
    qsizetype palavras = 0;
    for (const QStringList& pagina : comLonga) {
        // `value` returns an empty string when the index is out of range, so a page with fewer
        // than three texts is read as having no last body text.
        const QString ultima = pagina.value(pagina.size() - 3);   // before the footer's two texts
        EXPECT_FALSE(ultima.startsWith(QLatin1String("Linha:")) || ultima.startsWith(QLatin1String("Campo:"))) << ultima.toStdString();
        palavras += pagina.join(QLatin1Char(' ')).count(QStringLiteral("palavra"));
    }
    // All 900 words are printed, none lost or repeated across the pages the long entry spans.
    EXPECT_EQ(palavras, 900);
    // The long entry adds fewer than six pages to the layout without it.
    EXPECT_LT(comLonga.size(), paginas.size() + 6);
}

TEST(RelatorioLog, PdfAndPageImages)
{
    std::vector<LogEntry> es;
    const char* const problemas[] = {"CPF DO CREDOR INVÁLIDO.", "NÚMERO DO EMPENHO NÃO INFORMADO.", "AÇÃO SEM PROGRAMA VINCULADO."};
    for (int i = 0; i < 40; ++i)
        es.push_back(entrada(i < 25 ? "EMP" : "LQD", 10 + i / 2, i % 3 == 0 ? "CPF/CNPJ DO CREDOR" : "FONTE DE RECURSO",
                             QString::fromUtf8(problemas[i % 3]),
                             QStringLiteral("INFORMAR EM CONFIGURAÇÕES - FONTE DE RECURSOS OU VERIFIQUE NO CONTAS SE A FICHA UTILIZADA NO "
                                            "EMPENHO ESTÁ COM A FONTE DE RECURSO INFORMADA (Ação nº %1).")
                                 .arg(i),
                             QTime(10, 30, i), i % 4 == 0 ? kStatusAdvertencia : kStatusErro));
    const RelatorioLog r(dados(es));
    test::TempDir tmp;
    const QString pdf = tmp.file(QStringLiteral("log.pdf"));
    QString erro;
    // `salvaPdf` returns false on failure and writes the reason into the optional string.
    ASSERT_TRUE(r.salvaPdf(pdf, &erro)) << erro.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Counts page objects by "/Type /Page" followed by a line end or a space. "/Type /Pages", the
    // page tree, is left out because an "s" follows.
    const int paginas = int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
    EXPECT_EQ(paginas, r.numeroPaginas());
    EXPECT_GE(paginas, 2);

    // A folder that does not exist cannot hold the file, so the call returns false.
    EXPECT_FALSE(r.salvaPdf(tmp.file(QStringLiteral("nao/existe/log.pdf"))));

    // Page 0 drawn at 110 dots per inch. An A4 page of 210 × 297 mm gives 210 / 25.4 × 110 ≈ 909
    // by 297 / 25.4 × 110 ≈ 1286 pixels, with 2 pixels of leeway.
    const QImage pagina = r.imagemPagina(0, 110);
    ASSERT_FALSE(pagina.isNull());
    EXPECT_NEAR(pagina.width(), 210 / 25.4 * 110, 2);
    EXPECT_NEAR(pagina.height(), 297 / 25.4 * 110, 2);
    // A page index equal to the count is past the end and gives a null image.
    EXPECT_TRUE(r.imagemPagina(r.numeroPaginas(), 110).isNull());
    test::salvaCaptura(pagina, QStringLiteral("relatorio_pagina1"));
}

TEST(RelatorioLog, ThePreviewShowsTheSameReportAndOffersPdf)
{
    std::vector<LogEntry> es;
    for (int i = 0; i < 30; ++i)
        es.push_back(entrada(i < 20 ? "EMP" : "OPS", i + 1, "CAMPO", "PROBLEMA DA LINHA.", "COMO RESOLVER O PROBLEMA DA LINHA."));
    TFrmRelatorioLog preview(dados(es));
    preview.show();
    QPrintPreviewWidget* w = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(w, nullptr);
    // The preview lays its pages out after being shown, so the test waits up to 20 s for the first
    // page.
    ASSERT_TRUE(test::espera([&] { return w->pageCount() > 0; }, 20000));
    // The report is counted at the printer's resolution, because the page count the preview shows
    // depends on that resolution.
    EXPECT_EQ(w->pageCount(), preview.relatorio().numeroPaginas(preview.printer()->resolution()));
    EXPECT_EQ(preview.printer()->pageLayout().pageSize().id(), QPageSize::A4);
    // A left margin of 6.35 mm is a quarter of an inch.
    EXPECT_NEAR(preview.printer()->pageLayout().margins(QPageLayout::Millimeter).left(), 6.35, 0.01);
    // Opened maximised, the page as wide as the window.
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // Found by object name, so renaming the action breaks this lookup.
    QAction* pdf = preview.findChild<QAction*>(QStringLiteral("AcaoSalvarPdf"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->text(), QStringLiteral("Salvar PDF..."));
    preview.close();
}

TEST(RelatorioLog, ThePreviewOpensWithTheZoomTheUserLeft)
{
    // Each case: what the user does in one preview, what the next one opens with.
    struct Caso {
        const char* nome;
        std::function<void(TFrmRelatorioLog&, QPrintPreviewWidget&)> faz;
        QPrintPreviewWidget::ZoomMode modo;
        // Only checked for CustomZoom; the fit modes ignore it.
        double fator;   // for a factor of the user's
    } casos[] = {
        {"factor", [](TFrmRelatorioLog&, QPrintPreviewWidget& w) { w.setZoomFactor(1.75); }, QPrintPreviewWidget::CustomZoom, 1.75},
        {"whole page",
         [](TFrmRelatorioLog& d, QPrintPreviewWidget&) { d.findChild<QAction*>(QStringLiteral("fitPageAction"))->trigger(); },
         QPrintPreviewWidget::FitInView, 0},
        {"width",
         [](TFrmRelatorioLog& d, QPrintPreviewWidget&) { d.findChild<QAction*>(QStringLiteral("fitWidthAction"))->trigger(); },
         QPrintPreviewWidget::FitToWidth, 0},
    };
    const std::vector<LogEntry> es = {entrada("EMP", 1, "CAMPO", "PROBLEMA.", "RESOLVER.")};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            TFrmRelatorioLog antes(dados(es));
            antes.show();
            c.faz(antes, *antes.findChild<QPrintPreviewWidget*>());
            antes.close();
        }
        TFrmRelatorioLog depois(dados(es));
        depois.show();
        QPrintPreviewWidget* w = depois.findChild<QPrintPreviewWidget*>();
        EXPECT_EQ(w->zoomMode(), c.modo);
        if (c.modo == QPrintPreviewWidget::CustomZoom) {
            EXPECT_DOUBLE_EQ(w->zoomFactor(), c.fator);
        }
        // The "fit to width" action is checked exactly when that is the mode the preview opened
        // with.
        EXPECT_EQ(depois.findChild<QAction*>(QStringLiteral("fitWidthAction"))->isChecked(), c.modo == QPrintPreviewWidget::FitToWidth);
        depois.close();
    }
}

TEST(RelatorioLog, LoadedFromTheInstallationWithTheClientRecord)
{
    test::TempDir tmp;
    const test::Instalacao inst(tmp.path());
    TDM dm(inst.ctx);
    // The log sits under the installation root in the "ARQ2015" folder, with a fixed name.
    const QString log = inst.root + QStringLiteral("ARQ2015/LOG_ERROS.XML");
    EXPECT_EQ(caminhoLogErros(dm), log);

    UserMessage m;
    // Before the file exists, loading fails with this exact caption, icon and text. The text is
    // spelled as the program shows it.
    EXPECT_FALSE(carregaRelatorioLog(dm, QStringLiteral("F"), &m));
    EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(m.icon, UserMessage::Icon::Error);
    EXPECT_EQ(m.text, QStringLiteral("Arquivo de Log não Econtrado!"));

    ASSERT_TRUE(salvaXml(log, {entrada("EMP", 1, "CPF", "X", "Y")}));
    // The client and CNPJ come from the installation's client record. The maker name is the
    // argument passed in.
    const std::optional<DadosRelatorioLog> d = carregaRelatorioLog(dm, QStringLiteral("F"), &m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cliente, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(d->cnpj, QStringLiteral("18.301.002/0001-86"));
    EXPECT_EQ(d->fabricante, QStringLiteral("F"));
    ASSERT_EQ(d->entradas.size(), 1u);
    EXPECT_EQ(d->entradas[0].ARQUIVO, QStringLiteral("EMP"));

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A well-formed XML document that is not a log.
    f.write("<nada/>");
    f.close();
    // The message is reset so the check below sees only what this failed load wrote.
    m = {};
    EXPECT_FALSE(carregaRelatorioLog(dm, QStringLiteral("F"), &m));
    EXPECT_FALSE(m.text.isEmpty());
    // The parse failure is reported with its own text, distinct from the missing-file message.
    EXPECT_NE(m.text, QStringLiteral("Arquivo de Log não Econtrado!"));
}

} // namespace

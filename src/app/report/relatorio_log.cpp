/*
 * Reads the log entries and the client's data into DadosRelatorioLog, then lays them out and
 * paints them as A4 pages. monta measures everything on a given device and builds a Layout: first
 * a flat flow of blocks (group header, line/field row, wrapped text lines, rule, gap), then that
 * flow is cut into pages by keep-together rules. pintaPagina draws one page of a Layout (header,
 * blocks, footer) through a Pincel. The same path serves printing, the PDF, page images, page
 * counts and page texts; for the texts the Pincel has no painter and only records the strings. The
 * layout is rebuilt on each call at the device's DPI, so the page breaks follow the resolution.
 */
#include "app/report/relatorio_log.h"

#include "config/config.h"
#include "data/basedados.h"
#include "data/plataforma.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

namespace sicom {

// ---------------------------------------------------------------- loading

UserMessage mensagemLogNaoEncontrado()
{
    return {QStringLiteral("Atenção"), UserMessage::Icon::Error, QStringLiteral("Arquivo de Log não Econtrado!"), false};
}

QString caminhoLogErros(TDM& dm)
{
    // The folder resolved for "D" in the connection's context, with the log's file name appended.
    return config::ResolvePasta(dm.context(), QStringLiteral("D")) + kNomeArquivoLog;
}

// An empty `arquivo` means the default log path. `mensagem` is optional and is filled only on the
// two failures that return nullopt: a missing file, or a LogArquivoErro raised while reading the
// XML.
std::optional<DadosRelatorioLog> carregaRelatorioLog(TDM& dm, const QString& fabricante, UserMessage* mensagem, const QString& arquivo)
{
    const QString caminho = arquivo.isEmpty() ? caminhoLogErros(dm) : arquivo;
    if (!QFileInfo(caminho).isFile()) {
        if (mensagem)
            *mensagem = mensagemLogNaoEncontrado();
        return std::nullopt;
    }
    DadosRelatorioLog dados;
    try {
        dados.entradas = carregaXml(caminho);
    } catch (const LogArquivoErro& e) {
        if (mensagem)
            *mensagem = {QStringLiteral("Atenção"), UserMessage::Icon::Error, e.mensagem(), false};
        return std::nullopt;
    }
    // Only the first row of cadcli is used; with no row the client fields stay empty and no logo
    // is drawn. Bytes that are not an image give a null QImage, which is treated like having no
    // logo.
    db::ResultSet rs = dm.Conexao().query(QStringLiteral("select CLNT1, ENDERE, CGC, LOGO from cadcli"));
    if (rs.next()) {
        dados.cliente = rs["CLNT1"].toText().trimmed();
        dados.endereco = rs["ENDERE"].toText().trimmed();
        dados.cnpj = rs["CGC"].toText().trimmed();
        if (!rs["LOGO"].isNull())
            dados.logo = QImage::fromData(rs["LOGO"].toBytes());
    }
    dados.fabricante = fabricante;
    // The moment of loading, printed in the footer of every page.
    dados.impressao = QDateTime::currentDateTime();
    return dados;
}

// ---------------------------------------------------------------- layout

namespace {

constexpr double kMargemMm = 6.35;

// The SansSerif hint lets another sans-serif font stand in where Arial is not installed.
QFont fonte(double pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Sizes are in points, so their pixel height follows the DPI of the device they are measured on
// (see metricas).
struct Fontes {
    QFont cliente = fonte(14, true);
    QFont endereco = fonte(8);
    QFont pagina = fonte(9);
    QFont titulo = fonte(12, true);
    QFont dataHora = fonte(9, true);
    QFont grupo = fonte(10, true);
    QFont rotulo = fonte(10, true);
    QFont valor = fonte(10, false, true);
    QFont rodape = fonte(7);
};

// The generation moment printed under the page title, e.g. "05/03/2024 14:07:09".
QString dataHoraEntrada(const LogEntry& e)
{
    return e.DATA.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + e.HORA.toString(QStringLiteral("hh:mm:ss"));
}

// The lines of a text wrapped to a width on the device; never empty.
QStringList quebraLinhas(const QString& texto, const QFont& f, const QPaintDevice& device, double largura)
{
    QString t = texto;
    // Every kind of line break becomes QChar::LineSeparator, which QTextLayout breaks on inside a
    // single layout. "\r\n" is replaced first so that it makes one break, not two: "a\r\nb" gives
    // the lines "a" and "b".
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(t, f, &device);
    QTextOption opcao;
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the
    // line.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    QStringList linhas;
    layout.beginLayout();
    for (;;) {
        QTextLine linha = layout.createLine();
        if (!linha.isValid())
            break;
        linha.setLineWidth(largura);
        QString s = t.mid(linha.textStart(), linha.textLength());
        // A line ended by a forced break includes the separator in its text range; that separator
        // and the trailing spaces are dropped from what is printed.
        s.remove(QChar::LineSeparator);
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        linhas << s;
    }
    layout.endLayout();
    // At least one line is guaranteed, so an empty value still gets the row that carries its
    // label.
    if (linhas.isEmpty())
        linhas << QString();
    return linhas;
}

} // namespace

// Built by monta for one device and used only while that device exists; blocks are copied into
// pages, and pages may hold group headers repeated for continuation.
struct RelatorioLog::Layout {
    // One band, or one line of a band that wraps, in the flow of the pages.
    struct Bloco {
        enum Tipo { Grupo, LinhaCampo, Texto, Regra, Espaco };
        Tipo tipo = Espaco;
        double altura = 0;
        // The block goes on the page of the next one: the blocks of an entry
        // (and a group header with its first entry) share a page whenever
        // they fit on one.
        bool comProximo = false;
        // The same, kept even when the whole entry is taller than a page: a
        // label never ends a page apart from the first line of its text.
        bool presoAoProximo = false;
        // Every block that monta builds sets it, including repeated headers; pintaPagina takes the
        // first block's entry to date the page.
        int entrada = -1;            // index of the entry it belongs to
        QString rotulo, valor;       // Texto: label (first line only) and one line of the value
        QString rotulo2, valor2;     // LinhaCampo: "Campo:" and the field
    };
    struct Pagina {
        std::vector<Bloco> blocos;
    };

    // The device monta was given; metricas measures fonts on it.
    const QPaintDevice* device = nullptr;
    // Vertical logical DPI, used for both axes.
    double dpi = 96;
    QSizeF area;                 // the paintable area, in device pixels
    Fontes fontes;
    double alturaCabecalho = 0, alturaRodape = 0;
    double colunaRotulo = 0;     // width of the label column of the texts
    std::vector<Pagina> paginas;

    // Millimetres to device pixels: at 300 dpi, 25.4 mm gives 300 px and 1.5 mm gives about 17.7
    // px.
    double mm(double v) const { return v * dpi / 25.4; }
    QFontMetricsF metricas(const QFont& f) const { return QFontMetricsF(f, device); }
};

RelatorioLog::RelatorioLog(DadosRelatorioLog dados) : dados_(std::move(dados)) {}
RelatorioLog::~RelatorioLog() = default;

QPageLayout RelatorioLog::layoutPagina()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                       QPageLayout::Millimeter);
}

std::unique_ptr<RelatorioLog::Layout> RelatorioLog::monta(const QPaintDevice& device) const
{
    auto l = std::make_unique<Layout>();
    l->device = &device;
    l->dpi = device.logicalDpiY();
    // The page inside the margins, in pixels at the device's DPI; at 300 dpi an A4 width of about
    // 2480 px leaves about 2405 px.
    l->area = layoutPagina().paintRectPixels(int(l->dpi)).size();
    const Fontes& f = l->fontes;

    // Header: name, address, CNPJ beside the logo; a rule; the title; the
    // generation moment of the first entry of the page.
    const double textoCabecalho = l->metricas(f.cliente).height() + 2 * l->metricas(f.endereco).height();
    // The taller of the three header text lines and the 18 mm logo box, plus a 1 mm gap before the
    // rule. pintaPagina steps through the same heights, so the two must change together.
    const double topoRegra = std::max(textoCabecalho, dados_.logo.isNull() ? 0.0 : l->mm(18)) + l->mm(1);
    // Rule, 1.5 mm, title, 0.5 mm, the generation-moment line, then a 2.5 mm gap before the first
    // band.
    l->alturaCabecalho = topoRegra + l->mm(1.5) + l->metricas(f.titulo).height() + l->mm(0.5) +
                         l->metricas(f.dataHora).height() + l->mm(2.5);
    l->alturaRodape = l->mm(1.5) + l->metricas(f.rodape).height();
    // Sized to the widest label, "Como Resolver:", plus 2 mm; values start at this column.
    l->colunaRotulo = l->metricas(f.rotulo).horizontalAdvance(QStringLiteral("Como Resolver:")) + l->mm(2);

    // The flow of bands.
    using Bloco = Layout::Bloco;
    std::vector<Bloco> fluxo;
    // 3 mm taller than its font: pintaPagina insets the grey box 0.5 mm at the top and leaves 1 mm
    // below it.
    const double alturaGrupo = l->metricas(f.grupo).height() + l->mm(3);
    const double alturaTexto = std::max(l->metricas(f.rotulo).height(), l->metricas(f.valor).height());
    const double larguraValor = l->area.width() - l->colunaRotulo;
    const auto& es = dados_.entradas;
    for (size_t i = 0; i < es.size(); ++i) {
        const LogEntry& e = es[i];
        const int idx = int(i);
        // A header is made whenever ARQUIVO differs from the previous entry's, so entries of the
        // same file that are not adjacent get separate headers.
        if (i == 0 || es[i - 1].ARQUIVO != e.ARQUIVO) {
            Bloco g;
            g.tipo = Bloco::Grupo;
            g.altura = alturaGrupo;
            // A header keeps both flags, so it is never the last thing on a page.
            g.comProximo = g.presoAoProximo = true;
            g.entrada = idx;
            g.valor = e.ARQUIVO;
            fluxo.push_back(g);
        }
        Bloco lc;
        lc.tipo = Bloco::LinhaCampo;
        lc.altura = alturaTexto + l->mm(0.5);
        lc.comProximo = lc.presoAoProximo = true;
        lc.entrada = idx;
        lc.rotulo = QStringLiteral("Linha:");
        lc.valor = QString::number(e.REGISTRO);
        lc.rotulo2 = QStringLiteral("Campo:");
        lc.valor2 = e.TIPOARQUIVO;
        fluxo.push_back(lc);
        const std::pair<QString, QString> textos[] = {{QStringLiteral("Problema: "), e.DESCRICAO},
                                                      {QStringLiteral("Como Resolver:"), e.RESOLVER}};
        for (const auto& [rotulo, valor] : textos) {
            const QStringList linhas = quebraLinhas(valor, f.valor, device, larguraValor);
            for (qsizetype k = 0; k < linhas.size(); ++k) {
                Bloco t;
                t.tipo = Bloco::Texto;
                t.altura = alturaTexto;
                t.entrada = idx;
                t.rotulo = k == 0 ? rotulo : QString();
                t.valor = linhas[k];
                t.comProximo = true;
                // Only the first line of a value that wraps is tied to the next line, so a label
                // never stands alone at the bottom of a page. For a three-line "Problema", the
                // tied chain from the "Linha:" row covers that row and the first two lines.
                t.presoAoProximo = k == 0 && linhas.size() > 1;
                fluxo.push_back(t);
            }
        }
        // The rule has neither flag, so it closes the chain of its entry; the gap after it starts
        // a chain of its own.
        Bloco r;
        r.tipo = Bloco::Regra;
        r.altura = l->mm(1.5);
        r.entrada = idx;
        fluxo.push_back(r);
        // Groups by line and by description have no bands of their own; a
        // small gap closes each description group.
        const bool fimGrupoDescricao = i + 1 == es.size() || es[i + 1].ARQUIVO != e.ARQUIVO ||
                                       es[i + 1].REGISTRO != e.REGISTRO || es[i + 1].DESCRICAO != e.DESCRICAO;
        if (fimGrupoDescricao) {
            Bloco s;
            s.tipo = Bloco::Espaco;
            s.altura = l->mm(2.5);
            s.entrada = idx;
            fluxo.push_back(s);
        }
    }

    // Pages.
    const double altura = l->area.height() - l->alturaCabecalho - l->alturaRodape;
    // The first page exists even with no entries, so an empty log still prints one page with its
    // header and footer.
    l->paginas.emplace_back();
    double y = 0;
    QString grupoAtual;
    bool paginaNova = false;
    // The height from block i to the end of its chain of blocks that keep
    // together (by the flag given), stopping once it passes a page.
    auto cadeia = [&](size_t i, bool Bloco::*junto) {
        double h = fluxo[i].altura;
        for (size_t j = i; j + 1 < fluxo.size() && fluxo[j].*junto && h <= altura; ++j)
            h += fluxo[j + 1].altura;
        return h;
    };
    for (size_t i = 0; i < fluxo.size(); ++i) {
        const Bloco& b = fluxo[i];
        // At the start of an entry (or of its group) the whole entry is
        // measured: it moves to the next page when it does not fit here. An
        // entry taller than a page, and the rest of an entry already begun,
        // only keep each label with its first line.
        // (On a new page an entry's group header comes first again.)
        const bool inicio = i == 0 || !fluxo[i - 1].comProximo;
        double necessario = inicio ? cadeia(i, &Bloco::comProximo) : 0;
        // The whole entry must fit a page less a repeated group header, since a continuation page
        // gets one. When it cannot fit, or the block is in the middle of a chain, only the tied
        // labels and lines are kept together.
        if (!inicio || necessario > altura - (b.tipo == Bloco::Grupo ? 0 : alturaGrupo))
            necessario = cadeia(i, &Bloco::presoAoProximo);
        // Clamped so that a chain taller than a page breaks to a new page at most once instead of
        // never fitting.
        necessario = std::min(necessario, altura);
        // y > 0 keeps a block on an empty page even if it is taller than the page, so the loop
        // always places every block.
        if (y > 0 && y + necessario > altura) {
            l->paginas.emplace_back();
            y = 0;
            paginaNova = true;
        }
        if (paginaNova) {
            // A page never begins with the closing line or gap of an entry.
            if (b.tipo == Bloco::Espaco || b.tipo == Bloco::Regra)
                continue;
            paginaNova = false;
            if (b.tipo != Bloco::Grupo) {
                // The group goes on: its header again at the top of the page.
                Bloco g;
                g.tipo = Bloco::Grupo;
                g.altura = alturaGrupo;
                g.entrada = b.entrada;
                g.valor = grupoAtual;
                // Added on top of the space measured for the block. A header counts toward y but
                // is not part of `necessario`.
                l->paginas.back().blocos.push_back(g);
                y += g.altura;
            }
        }
        if (b.tipo == Bloco::Grupo)
            grupoAtual = b.valor;
        l->paginas.back().blocos.push_back(b);
        y += b.altura;
    }
    return l;
}

namespace {

// Draws on a painter when there is one, and notes the text when asked.
struct Pincel {
    // Without a painter it only records text; without a list it only paints. Its fonts are
    // measured on `device`.
    QPainter* p = nullptr;
    QStringList* textos = nullptr;
    const QPaintDevice* device = nullptr;

    // Text in a rectangle, elided to its width.
    void texto(const QFont& f, const QRectF& r, const QString& s, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
    {
        // Empty strings are neither recorded nor drawn.
        if (s.isEmpty())
            return;
        if (textos)
            *textos << s;
        if (!p)
            return;
        p->setFont(f);
        // Elided at the right ("…") to the rectangle's width, on one line.
        const QString visivel = QFontMetricsF(f, device).elidedText(s, Qt::ElideRight, r.width());
        p->drawText(r, int(a) | Qt::TextSingleLine, visivel);
    }
    // A label and its value on one line; gives the end of the value.
    void rotuloValor(const QFont& fr, const QFont& fv, double x, double y, double largura, double altura, const QString& rotulo,
                     const QString& valor, double colunaValor = -1)
    {
        if (textos)
            *textos << (rotulo.isEmpty() ? valor : rotulo + (rotulo.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) + valor);
        if (!p)
            return;
        const double larguraRotulo = QFontMetricsF(fr, device).horizontalAdvance(rotulo + QLatin1Char(' '));
        // With colunaValor given (>= 0), the value starts at that offset from x; otherwise it
        // starts right after the label and a space.
        const double xv = colunaValor >= 0 ? x + colunaValor : x + larguraRotulo;
        QPainter& pt = *p;
        if (!rotulo.isEmpty()) {
            pt.setFont(fr);
            pt.drawText(QRectF(x, y, larguraRotulo, altura), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rotulo);
        }
        pt.setFont(fv);
        // The width is clamped at zero when the label reaches past the end of the space.
        const QRectF rv(xv, y, std::max(0.0, x + largura - xv), altura);
        pt.drawText(rv, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(fv, device).elidedText(valor, Qt::ElideRight, rv.width()));
    }
};

} // namespace

static void pintaPagina(const RelatorioLog& rel, const RelatorioLog::Layout* layout, int pagina, Pincel& pincel);

int RelatorioLog::imprime(QPagedPaintDevice& device) const
{
    // Set before monta so the layout is measured for the page this device prints.
    device.setPageLayout(layoutPagina());
    const std::unique_ptr<Layout> l = monta(device);
    QPainter p;
    // Returns 0 when painting cannot begin; salvaPdf takes 0 pages as a failure.
    if (!p.begin(&device))
        return 0;
    for (size_t i = 0; i < l->paginas.size(); ++i) {
        // A new page goes between pages, never before the first.
        if (i > 0)
            device.newPage();
        Pincel pincel{&p, nullptr, &device};
        pintaPagina(*this, l.get(), int(i), pincel);
    }
    p.end();
    return int(l->paginas.size());
}

bool RelatorioLog::salvaPdf(const QString& caminho, QString* erro) const
{
    // Written under a temporary name and renamed once complete: a full disk
    // or a folder we may not write in leaves no file and says why.
    QSaveFile arquivo(caminho);
    const auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo);
        return false;
    };
    if (!arquivo.open(QIODevice::WriteOnly))
        return falha(plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
    int paginas = 0;
    {
        // Scoped so the writer is gone before the file is committed or cancelled.
        QPdfWriter pdf(&arquivo);
        // The layout is measured at this resolution, so PDF page breaks follow 300 dpi metrics.
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("sicomgen"));
        pdf.setTitle(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"));
        paginas = imprime(pdf);
    }
    if (paginas == 0) {
        // Discards the temporary file, so a failed PDF leaves nothing at the path.
        arquivo.cancelWriting();
        return falha(plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
    }
    if (!arquivo.commit())
        return falha(plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
    return true;
}

QImage RelatorioLog::imagemPagina(int indice, int dpi) const
{
    const QPageLayout pl = layoutPagina();
    const QSize tamanho = pl.fullRectPixels(dpi).size();
    QImage img(tamanho, QImage::Format_RGB32);
    // DPI to dots per metre, rounded: 96 dpi gives 96 / 0.0254 ≈ 3779.5, so 3780. The image's
    // logical DPI comes from this value, so monta measures at `dpi`.
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    const std::unique_ptr<Layout> l = monta(img);
    // An index outside the pages gives a null image.
    if (indice < 0 || indice >= int(l->paginas.size()))
        return {};
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Bands are drawn relative to the margin's top-left, as in printing, while the image covers
    // the full page.
    p.translate(pl.paintRectPixels(dpi).topLeft());
    Pincel pincel{&p, nullptr, &img};
    pintaPagina(*this, l.get(), indice, pincel);
    p.end();
    return img;
}

int RelatorioLog::numeroPaginas(int dpi) const
{
    // A 1×1 image serves only to carry the DPI for measuring; nothing is drawn on it.
    QImage medida(1, 1, QImage::Format_RGB32);
    const int dpm = int(dpi / 0.0254 + 0.5);
    medida.setDotsPerMeterX(dpm);
    medida.setDotsPerMeterY(dpm);
    return int(monta(medida)->paginas.size());
}

std::vector<QStringList> RelatorioLog::textosPaginas(int dpi) const
{
    QImage medida(1, 1, QImage::Format_RGB32);
    const int dpm = int(dpi / 0.0254 + 0.5);
    medida.setDotsPerMeterX(dpm);
    medida.setDotsPerMeterY(dpm);
    const std::unique_ptr<Layout> l = monta(medida);
    // One list per page, in the order pintaPagina draws the texts.
    std::vector<QStringList> r(l->paginas.size());
    for (size_t i = 0; i < l->paginas.size(); ++i) {
        Pincel pincel{nullptr, &r[i], &medida};
        pintaPagina(*this, l.get(), int(i), pincel);
    }
    return r;
}

static void pintaPagina(const RelatorioLog& rel, const RelatorioLog::Layout* layout, int indice, Pincel& pc)
{
    const auto& l = *layout;
    const DadosRelatorioLog& d = rel.dados();
    const Fontes& f = l.fontes;
    const double largura = l.area.width();
    const auto& pagina = l.paginas[size_t(indice)];
    QPainter* p = pc.p;

    // ---- page header
    double xTexto = 0;
    if (!d.logo.isNull()) {
        const QSizeF caixa(l.mm(18), l.mm(18));
        // The logo is scaled into an 18 mm square, keeping its proportions; the header text then
        // starts 20 mm in.
        const QSizeF s = QSizeF(d.logo.size()).scaled(caixa, Qt::KeepAspectRatio);
        if (p)
            p->drawImage(QRectF(QPointF(0, 0), s), d.logo);
        xTexto = l.mm(20);
    }
    const double hCliente = l.metricas(f.cliente).height();
    const double hEndereco = l.metricas(f.endereco).height();
    const QString textoPagina = QStringLiteral("Página: ") + QString::number(indice + 1);
    const double largPagina = l.metricas(f.pagina).horizontalAdvance(textoPagina) + l.mm(1);
    // The client's name is elided short of the right-aligned page number and a 2 mm gap.
    pc.texto(f.cliente, QRectF(xTexto, 0, largura - xTexto - largPagina - l.mm(2), hCliente), d.cliente);
    pc.texto(f.pagina, QRectF(largura - largPagina, 0, largPagina, hCliente), textoPagina, Qt::AlignRight | Qt::AlignVCenter);
    pc.texto(f.endereco, QRectF(xTexto, hCliente, largura - xTexto, hEndereco), d.endereco);
    pc.texto(f.endereco, QRectF(xTexto, hCliente + hEndereco, largura - xTexto, hEndereco), QStringLiteral("CNPJ: ") + d.cnpj);
    // Must match monta's topoRegra, or the bands would overlap the header or leave a gap.
    double y = std::max(hCliente + 2 * hEndereco, d.logo.isNull() ? 0.0 : l.mm(18)) + l.mm(1);
    if (p) {
        p->setPen(QPen(Qt::black, l.mm(0.3)));
        p->drawLine(QPointF(0, y), QPointF(largura, y));
    }
    y += l.mm(1.5);
    const double hTitulo = l.metricas(f.titulo).height();
    pc.texto(f.titulo, QRectF(0, y, largura, hTitulo), QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"), Qt::AlignHCenter | Qt::AlignVCenter);
    y += hTitulo + l.mm(0.5);
    int primeira = -1;
    for (const auto& b : pagina.blocos)
        if (b.entrada >= 0) {
            primeira = b.entrada;
            break;
        }
    // The first entry on the page dates the whole page. An empty page prints the label with no
    // moment.
    const QString momento = primeira >= 0 ? dataHoraEntrada(d.entradas[size_t(primeira)]) : QString();
    pc.texto(f.dataHora, QRectF(0, y, largura, l.metricas(f.dataHora).height()),
             QStringLiteral("DATA/HORA DA GERAÇÃO: ") + momento, Qt::AlignHCenter | Qt::AlignVCenter);

    // ---- bands
    y = l.alturaCabecalho;
    for (const auto& b : pagina.blocos) {
        using Bloco = RelatorioLog::Layout::Bloco;
        switch (b.tipo) {
        case Bloco::Grupo: {
            const QRectF caixa(0, y + l.mm(0.5), largura, b.altura - l.mm(1.5));
            if (p) {
                p->setPen(QPen(QColor(120, 120, 120), l.mm(0.2)));
                p->setBrush(QColor(225, 225, 225));
                p->drawRect(caixa);
                p->setBrush(Qt::NoBrush);
                p->setPen(Qt::black);
            }
            pc.texto(f.grupo, caixa.adjusted(l.mm(1.5), 0, -l.mm(1.5), 0), QStringLiteral("Arquivo: ") + b.valor);
            break;
        }
        case Bloco::LinhaCampo: {
            const double hTexto = b.altura - l.mm(0.5);
            // The line number gets 22 mm past the label column; "Campo:" and its value take the
            // rest of the row.
            const double larguraLinha = l.colunaRotulo + l.mm(22);
            pc.rotuloValor(f.rotulo, f.valor, 0, y, larguraLinha, hTexto, b.rotulo, b.valor, l.colunaRotulo);
            pc.rotuloValor(f.rotulo, f.valor, larguraLinha, y, largura - larguraLinha, hTexto, b.rotulo2, b.valor2);
            break;
        }
        case Bloco::Texto:
            // Continuation lines have an empty label but still start at the value column, aligned
            // under the first line.
            pc.rotuloValor(f.rotulo, f.valor, 0, y, largura, b.altura, b.rotulo, b.valor, l.colunaRotulo);
            break;
        case Bloco::Regra:
            if (p) {
                p->setPen(QPen(QColor(150, 150, 150), l.mm(0.1)));
                p->drawLine(QPointF(0, y + b.altura / 2), QPointF(largura, y + b.altura / 2));
                p->setPen(Qt::black);
            }
            break;
        case Bloco::Espaco:
            break;
        }
        y += b.altura;
    }

    // ---- page footer
    const double hRodape = l.metricas(f.rodape).height();
    // The footer sits at the bottom of the area; the band space excludes alturaRodape, so bands
    // cannot reach it.
    const double yRodape = l.area.height() - hRodape;
    if (p) {
        p->setPen(QPen(Qt::black, l.mm(0.2)));
        p->drawLine(QPointF(0, yRodape - l.mm(0.8)), QPointF(largura, yRodape - l.mm(0.8)));
    }
    const QDateTime& quando = d.impressao;
    const QString dataHora = QStringLiteral("Data: ") + quando.date().toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("   Hora: ") + quando.time().toString(QStringLiteral("hh:mm:ss"));
    const double largDataHora = l.metricas(f.rodape).horizontalAdvance(dataHora) + l.mm(1);
    // The maker on the left, elided before the date and time on the right. The moment is the same
    // on every page: when the data was loaded.
    pc.texto(f.rodape, QRectF(0, yRodape, largura - largDataHora, hRodape), d.fabricante);
    pc.texto(f.rodape, QRectF(largura - largDataHora, yRodape, largDataHora, hRodape), dataHora, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace sicom

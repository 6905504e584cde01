/*
 * Keeps a generation run's validation log in memory, filters its entries for display, and writes
 * and reads them as an XML file. RegistraErro cuts each text to its field width and stamps the
 * entry with the clock, falling back to the system time. It counts the entry as an error or a
 * warning by the one-shot flag, lists the file name once and hands the entry to the listener.
 * reset and iniciaArquivo set the run and per-file state that RegistraErro relies on. salvaXml
 * writes a header of field definitions and one empty element per entry through QSaveFile;
 * carregaXml parses that layout back and raises LogArquivoErro on anything it does not expect.
 */
#include "engine/log_erros.h"

#include "data/plataforma.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace sicom {

namespace {

// The text as a field of `largura` characters holds it: cut to the width
// (never between the halves of a surrogate pair) and without the blanks that
// pad it on the right.
QString ajustaLargura(const QString& texto, int largura)
{
    QString r = texto;
    if (r.size() > largura) {
        qsizetype n = largura;
        // When the cut would end on a high surrogate whose low half follows, the cut moves one
        // unit left so the pair is never split; e.g. width 50 with a pair at indices 49 and 50
        // keeps 49 units.
        if (n > 0 && r.at(n - 1).isHighSurrogate() && r.at(n).isLowSurrogate())
            --n;
        r.truncate(n);
    }
    // Trailing spaces are stripped after the cut, and only U+0020 on the right; tabs and leading
    // spaces stay. E.g. "ABC   X" at width 6 becomes "ABC   " and then "ABC".
    qsizetype fim = r.size();
    while (fim > 0 && r.at(fim - 1) == u' ')
        --fim;
    r.truncate(fim);
    return r;
}

// A clock that throws, or no clock, gives the system's current time, so an entry is still stamped
// rather than dropped.
QDateTime agora(const LogErros::Relogio& relogio)
{
    if (relogio) {
        try {
            return relogio();
        } catch (...) {
        }
    }
    return QDateTime::currentDateTime();
}

} // namespace

LogErros::LogErros(Relogio relogio)
    : relogio_(std::move(relogio))
{
    // A new log starts in the same state as a run: no entries, label "...", and no current file.
    reset();
}

void LogErros::setRelogio(Relogio relogio)
{
    relogio_ = std::move(relogio);
}

void LogErros::reset()
{
    entradas_.clear();
    nomesArquivos_.clear();
    totalErros_ = 0;
    totalAdvertencias_ = 0;
    textoErros_ = QStringLiteral("...");
    iniciaArquivo(QString());
}

void LogErros::iniciaArquivo(const QString& nomeArquivo)
{
    nomeArquivo_ = nomeArquivo;
    RegistrarComoAdvertencia = false;
    ultimoStatus_.clear();
    // Only the per-file counter restarts here; the entries, the run totals and the name list carry
    // over from file to file.
    errosArquivo_ = 0;
}

void LogErros::RegistraErro(const QString& campo, const QString& problema, const QString& resolver, int linha) noexcept
{
    // The flag is read and cleared before anything that can throw, so it governs exactly this one
    // entry even when building it fails.
    const bool advertencia = RegistrarComoAdvertencia;
    RegistrarComoAdvertencia = false;
    try {
        LogEntry e;
        if (advertencia) {
            e.STATUS = kStatusAdvertencia;
            ++totalAdvertencias_;
        } else {
            e.STATUS = kStatusErro;
            ++totalErros_;
            ++errosArquivo_;
            // The label follows the run total, not the file's count: after a second error anywhere
            // in the run it reads "2 Erros Encontrados.".
            textoErros_ = QString::number(totalErros_)
                + (totalErros_ == 1 ? QStringLiteral(" Erro Encontrado.") : QStringLiteral(" Erros Encontrados."));
        }
        // Set for warnings too; FinalizaArquivo in the engine checks it, when a file has no
        // errors, to mark the file as ending on a warning.
        ultimoStatus_ = e.STATUS;

        // Texts are stored already cut, so display, filters and the saved file all see the same
        // form, and the name list holds the cut file name.
        e.ARQUIVO = ajustaLargura(nomeArquivo_, kLarguraArquivo);
        e.TIPOARQUIVO = ajustaLargura(campo, kLarguraTipoArquivo);
        e.REGISTRO = linha;
        e.DESCRICAO = ajustaLargura(problema, kLarguraDescricao);
        e.RESOLVER = ajustaLargura(resolver, kLarguraResolver);
        const QDateTime momento = agora(relogio_);
        e.DATA = momento.date();
        e.HORA = momento.time();

        // The list holds the names as the entries carry them, so that the
        // file filter finds them. A blank name (no file started) is no file.
        if (!e.ARQUIVO.isEmpty() && nomesArquivos_.size() < kMaxNomesArquivos && !nomesArquivos_.contains(e.ARQUIVO))
            nomesArquivos_.append(e.ARQUIVO);

        // The listener gets a reference to the stored element, which the next push_back may move.
        entradas_.push_back(std::move(e));
        if (ouvinte_) {
            try {
                ouvinte_(entradas_.back());
            } catch (...) {
                // The log must never stop a generator; a front end that fails
                // to show an entry loses only that display.
            }
        }
    } catch (...) {
    }
}

// ---- Filters -------------------------------------------------------------------

QStringList itensFiltroStatus()
{
    return {kFiltroErros, kFiltroAdvertencias, kFiltroTodos, kFiltroVazio};
}

QString textoFiltroStatus(FiltroStatus filtro)
{
    // Vazio, and any value outside the enum, falls through to the empty item.
    switch (filtro) {
    case FiltroStatus::Erros: return kFiltroErros;
    case FiltroStatus::Advertencias: return kFiltroAdvertencias;
    case FiltroStatus::Todos: return kFiltroTodos;
    case FiltroStatus::Vazio: break;
    }
    return kFiltroVazio;
}

FiltroStatus filtroStatusDoTexto(const QString& texto)
{
    // Comparison is exact and case-sensitive, so "erros" gives Vazio.
    if (texto == kFiltroErros)
        return FiltroStatus::Erros;
    if (texto == kFiltroAdvertencias)
        return FiltroStatus::Advertencias;
    if (texto == kFiltroTodos)
        return FiltroStatus::Todos;
    return FiltroStatus::Vazio;
}

QStringList itensFiltroArquivo(const QStringList& nomesArquivos)
{
    QStringList itens{kArquivoTodos};
    itens += nomesArquivos;
    return itens;
}

bool passaFiltro(const LogEntry& entrada, FiltroStatus filtro, const QString& arquivo)
{
    if (filtro == FiltroStatus::Erros && entrada.STATUS != kStatusErro)
        return false;
    if (filtro == FiltroStatus::Advertencias && entrada.STATUS != kStatusAdvertencia)
        return false;
    return arquivo == kArquivoTodos || entrada.ARQUIVO == arquivo;
}

std::vector<LogEntry> filtraEntradas(const std::vector<LogEntry>& entradas, FiltroStatus filtro, const QString& arquivo)
{
    // Matching entries are copied in their original order; the result is empty when none pass.
    std::vector<LogEntry> r;
    for (const LogEntry& e : entradas)
        if (passaFiltro(e, filtro, arquivo))
            r.push_back(e);
    return r;
}

// ---- "LOG_ERROS.XML" -------------------------------------------------------------
//
// <LOG_ERROS versao="1">
//   <CAMPOS>
//     <CAMPO nome="STATUS" tipo="texto" largura="11"/> ... one per field
//   </CAMPOS>
//   <ENTRADAS>
//     <ENTRADA STATUS="ERRO" ARQUIVO="LQD" TIPOARQUIVO="..." REGISTRO="3"
//              DESCRICAO="..." RESOLVER="..." DATA="2015-01-31" HORA="10:20:30.000"/>
//   </ENTRADAS>
// </LOG_ERROS>
//
// Texts go in attributes, where line breaks and tabs are written as character
// references and so read back unchanged (in element text a carriage return
// would be folded into the line feed). A text holding a character that XML
// cannot carry at all (control characters, a lone surrogate) is written
// instead as the attribute NAME_B64: the base64 of its UTF-16 code units,
// little-endian. An empty DATA or HORA is a null date or time.

namespace {

const QString kRaiz = QStringLiteral("LOG_ERROS");
const QString kVersao = QStringLiteral("1");
const QString kSufixoB64 = QStringLiteral("_B64");
// Milliseconds are part of the format, so a stored QTime reads back equal to itself.
const QString kFormatoHora = QStringLiteral("HH:mm:ss.zzz");

struct DefinicaoCampo {
    const char* nome;
    const char* tipo;
    int largura;   // 0: no width
};

// Written once as the CAMPOS header; carregaXml skips that header, so these widths describe the
// file and are not checked on reading.
const DefinicaoCampo kCampos[] = {
    {"STATUS", "texto", kLarguraStatus},
    {"ARQUIVO", "texto", kLarguraArquivo},
    {"TIPOARQUIVO", "texto", kLarguraTipoArquivo},
    {"REGISTRO", "inteiro", 0},
    {"DESCRICAO", "texto", kLarguraDescricao},
    {"RESOLVER", "texto", kLarguraResolver},
    {"DATA", "data", 0},
    {"HORA", "hora", 0},
};

// Accepts tab, line feed, carriage return and units 0x20 to 0xFFFD, with surrogates only as a high
// unit followed by a low one; 0xFFFE, 0xFFFF and a high surrogate at the end fail.
bool cabeEmXml(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            return false;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        const bool valido = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xFFFD);
        if (!valido)
            return false;
    }
    return true;
}

// Each unit becomes two bytes, low byte first; e.g. U+00E9 gives E9 00.
QByteArray utf16le(const QString& texto)
{
    QByteArray b;
    b.reserve(texto.size() * 2);
    for (QChar c : texto) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QString deUtf16le(const QByteArray& b)
{
    QString s;
    s.reserve(b.size() / 2);
    // A trailing odd byte would be dropped; leTexto rejects odd lengths before calling this.
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(char16_t(uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8))));
    return s;
}

void escreveTexto(QXmlStreamWriter& w, const QString& nome, const QString& texto)
{
    // Exactly one of the two attributes is written per text; leTexto reads the plain one first.
    if (cabeEmXml(texto))
        w.writeAttribute(nome, texto);
    else
        w.writeAttribute(nome + kSufixoB64, QString::fromLatin1(utf16le(texto).toBase64()));
}

[[noreturn]] void invalido(const QString& caminho, const QString& detalhe)
{
    throw LogArquivoErro(QStringLiteral("Arquivo de log inválido: %1 (%2)").arg(caminho, detalhe), caminho);
}

QString leTexto(const QXmlStreamAttributes& a, const QString& nome, const QString& caminho, qint64 linha)
{
    // A text missing in both forms reads as empty rather than failing the file.
    if (a.hasAttribute(nome))
        return a.value(nome).toString();
    const QString nomeB64 = nome + kSufixoB64;
    if (!a.hasAttribute(nomeB64))
        return QString();
    // AbortOnBase64DecodingErrors turns any character outside the base64 alphabet into a failure,
    // which the check below reports together with an odd byte count.
    const auto decodificado = QByteArray::fromBase64Encoding(a.value(nomeB64).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado || decodificado.decoded.size() % 2 != 0)
        invalido(caminho, QStringLiteral("linha %1: %2 mal codificado").arg(linha).arg(nomeB64));
    return deUtf16le(decodificado.decoded);
}

LogEntry leEntrada(const QXmlStreamReader& r, const QString& caminho)
{
    const QXmlStreamAttributes a = r.attributes();
    // The element's line number goes into every message about this entry.
    const qint64 linha = r.lineNumber();
    LogEntry e;
    e.STATUS = leTexto(a, QStringLiteral("STATUS"), caminho, linha);
    e.ARQUIVO = leTexto(a, QStringLiteral("ARQUIVO"), caminho, linha);
    e.TIPOARQUIVO = leTexto(a, QStringLiteral("TIPOARQUIVO"), caminho, linha);
    e.DESCRICAO = leTexto(a, QStringLiteral("DESCRICAO"), caminho, linha);
    e.RESOLVER = leTexto(a, QStringLiteral("RESOLVER"), caminho, linha);

    bool ok = false;
    // Unlike the texts, REGISTRO is required: a missing attribute reads as empty, fails toInt and
    // makes the file invalid.
    e.REGISTRO = a.value(QStringLiteral("REGISTRO")).toInt(&ok);
    if (!ok)
        invalido(caminho, QStringLiteral("linha %1: REGISTRO \"%2\" não é um número inteiro")
                              .arg(linha).arg(a.value(QStringLiteral("REGISTRO"))));

    // An empty DATA keeps the null QDate, the form salvaXml writes for an invalid date; any other
    // text must parse as an ISO date.
    const QString data = a.value(QStringLiteral("DATA")).toString();
    if (!data.isEmpty()) {
        e.DATA = QDate::fromString(data, Qt::ISODate);
        if (!e.DATA.isValid())
            invalido(caminho, QStringLiteral("linha %1: DATA \"%2\" não é uma data").arg(linha).arg(data));
    }
    const QString hora = a.value(QStringLiteral("HORA")).toString();
    if (!hora.isEmpty()) {
        e.HORA = QTime::fromString(hora, kFormatoHora);
        if (!e.HORA.isValid())
            invalido(caminho, QStringLiteral("linha %1: HORA \"%2\" não é uma hora").arg(linha).arg(hora));
    }
    return e;
}

} // namespace

// The message is passed to std::runtime_error as UTF-8, which mensagem() decodes back from what().
LogArquivoErro::LogArquivoErro(const QString& mensagem, const QString& caminho)
    : std::runtime_error(mensagem.toStdString())
    , caminho_(caminho)
{
}

bool salvaXml(const QString& caminho, const std::vector<LogEntry>& entradas, QString* erro)
{
    // QSaveFile writes to a temporary and replaces caminho only on commit, so any failure leaves
    // an earlier log there as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo de log %1: %2").arg(caminho, plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
        return false;
    }

    QXmlStreamWriter w(&arquivo);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(kRaiz);
    // carregaXml accepts only this exact version text.
    w.writeAttribute(QStringLiteral("versao"), kVersao);

    w.writeStartElement(QStringLiteral("CAMPOS"));
    for (const DefinicaoCampo& c : kCampos) {
        w.writeEmptyElement(QStringLiteral("CAMPO"));
        w.writeAttribute(QStringLiteral("nome"), QString::fromLatin1(c.nome));
        w.writeAttribute(QStringLiteral("tipo"), QString::fromLatin1(c.tipo));
        // REGISTRO, DATA and HORA have width 0 and so get no largura attribute.
        if (c.largura > 0)
            w.writeAttribute(QStringLiteral("largura"), QString::number(c.largura));
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("ENTRADAS"));
    for (const LogEntry& e : entradas) {
        w.writeEmptyElement(QStringLiteral("ENTRADA"));
        escreveTexto(w, QStringLiteral("STATUS"), e.STATUS);
        escreveTexto(w, QStringLiteral("ARQUIVO"), e.ARQUIVO);
        escreveTexto(w, QStringLiteral("TIPOARQUIVO"), e.TIPOARQUIVO);
        // REGISTRO, DATA and HORA hold only digits and separators, so they go as plain attributes
        // without the base64 path.
        w.writeAttribute(QStringLiteral("REGISTRO"), QString::number(e.REGISTRO));
        escreveTexto(w, QStringLiteral("DESCRICAO"), e.DESCRICAO);
        escreveTexto(w, QStringLiteral("RESOLVER"), e.RESOLVER);
        // An invalid date or time is written as an empty attribute, which leEntrada reads back as
        // null.
        w.writeAttribute(QStringLiteral("DATA"), e.DATA.isValid() ? e.DATA.toString(Qt::ISODate) : QString());
        w.writeAttribute(QStringLiteral("HORA"), e.HORA.isValid() ? e.HORA.toString(kFormatoHora) : QString());
    }
    w.writeEndElement();

    w.writeEndElement();
    w.writeEndDocument();

    // The temporary is discarded so that a partly written text never replaces the target.
    if (w.hasError()) {
        arquivo.cancelWriting();
        arquivo.commit();
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo de log %1: %2").arg(caminho, plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
        return false;
    }
    if (!arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo de log %1: %2").arg(caminho, plataforma::motivoFalhaGravacao(caminho, arquivo.errorString()));
        return false;
    }
    return true;
}

std::vector<LogEntry> carregaXml(const QString& caminho)
{
    QFile arquivo(caminho);
    // Checking existence first gives a missing file its own message, apart from one that cannot be
    // opened.
    if (!arquivo.exists())
        throw LogArquivoErro(QStringLiteral("Arquivo de log não encontrado: %1").arg(caminho), caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw LogArquivoErro(QStringLiteral("Não foi possível ler o arquivo de log %1: %2").arg(caminho, arquivo.errorString()), caminho);
    const QByteArray conteudo = arquivo.readAll();

    QXmlStreamReader r(conteudo);
    // The first start element must be the root; an empty file and a broken start get different
    // details.
    if (!r.readNextStartElement()) {
        invalido(caminho, r.hasError() ? QStringLiteral("linha %1: %2").arg(r.lineNumber()).arg(r.errorString())
                                       : QStringLiteral("arquivo vazio"));
    }
    if (r.name() != kRaiz)
        invalido(caminho, QStringLiteral("o elemento principal é <%1>, não <%2>").arg(r.name().toString(), kRaiz));
    if (r.attributes().value(QStringLiteral("versao")) != kVersao)
        invalido(caminho, QStringLiteral("versão \"%1\" não suportada").arg(r.attributes().value(QStringLiteral("versao"))));

    std::vector<LogEntry> entradas;
    // Children may come in any order and repeat; several ENTRADAS blocks append their entries in
    // file order.
    while (r.readNextStartElement()) {
        if (r.name() == u"CAMPOS") {
            r.skipCurrentElement();
        } else if (r.name() == u"ENTRADAS") {
            while (r.readNextStartElement()) {
                if (r.name() != u"ENTRADA")
                    invalido(caminho, QStringLiteral("linha %1: elemento <%2> inesperado").arg(r.lineNumber()).arg(r.name()));
                entradas.push_back(leEntrada(r, caminho));
                // Reads to the end of this ENTRADA, past any children it holds, so the next read
                // finds the following sibling.
                r.skipCurrentElement();
            }
        } else {
            invalido(caminho, QStringLiteral("linha %1: elemento <%2> inesperado").arg(r.lineNumber()).arg(r.name()));
        }
    }
    // Whatever follows the root must be well-formed too (a truncated file ends early).
    while (!r.hasError() && !r.atEnd())
        r.readNext();
    // Any parse error, including a root that never closes, fails the whole load; no partial list
    // is returned.
    if (r.hasError())
        invalido(caminho, QStringLiteral("linha %1: %2").arg(r.lineNumber()).arg(r.errorString()));
    return entradas;
}

} // namespace sicom

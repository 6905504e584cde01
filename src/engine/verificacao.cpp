/*
 * Reads a remittance, a zip archive or a folder of CSV files, within size limits, identifies it by
 * its archive name, and checks it. Verificador::analisa splits each file into records against the
 * layouts of its kind's generators and reports line and field faults; aplicaRegras then runs the
 * table-driven rules (repeated keys, sums, balances, codes declared elsewhere, agreement between
 * files, CPF and CNPJ check digits). A monthly remittance is further checked against the archives
 * of its earlier months and, when given, the database; other kinds are checked against their
 * sibling archives. comparaRemessas reuses the same splitting to list record differences between
 * two remittances. Findings are Achado entries, errors or warnings, gathered in a
 * ResultadoVerificacao.
 */
#include "engine/verificacao.h"

#include "data/plataforma.h"
#include "engine/kinds.h"
#include "format/cp1252.h"
#include "format/decimal.h"
#include "format/documents.h"
#include "generators/registry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace sicom {

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------- reading

namespace {

// Drops the last four characters and uppercases: "emp.csv" gives "EMP". Callers pass only names
// ending in ".csv" in any case, and this key is the one ConteudoRemessa::arquivos and the findings
// use.
QString nomeDoArquivo(const QString& caminho)
{
    const QString base = QFileInfo(caminho).fileName();
    return base.left(base.size() - 4).toUpper();
}

// Why libzip failed, in Portuguese.
QString textoErroZip(zip_error_t* e)
{
    // The system error code is used only when libzip reports one (ZIP_ET_SYS); otherwise the read,
    // seek and open cases fall back to a generic text.
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("não é um arquivo compactado (zip)");
    case ZIP_ER_INCONS:
        return QStringLiteral("o arquivo compactado está danificado (estrutura inconsistente)");
    case ZIP_ER_CRC:
        return QStringLiteral("o conteúdo está danificado (a soma de verificação não confere)");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("o conteúdo compactado está danificado");
    case ZIP_ER_EOF:
        return QStringLiteral("o arquivo compactado termina antes do esperado");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("o método de compressão não é suportado");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("o arquivo compactado está protegido por senha");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memória insuficiente");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
        return sistema ? plataforma::textoErroSistema(sistema) : QStringLiteral("erro de leitura");
    default:
        // Codes not listed above are shown by number so the message still tells them apart.
        return QStringLiteral("o arquivo compactado está danificado (erro %1 da biblioteca zip)").arg(zip_error_code_zip(e));
    }
}

QString megabytes(qint64 bytes)
{
    // Whole mebibytes, rounded down: 1.5 MiB shows as "1 MB".
    return QStringLiteral("%1 MB").arg(bytes >> 20);
}

// Reads one file of the remittance through `le` (bytes into a buffer; the
// count, 0 at the end, -1 on failure), within the bounds of a file, of the
// whole remittance (`total`, the bytes read so far) and of a line. A NUL byte
// is a finding of the file.
bool leDentroDosLimites(const std::function<qint64(char*, qint64)>& le, const QString& nome, qint64& total, QByteArray& bytes,
                        std::vector<Achado>& achados, QString* erro)
{
    // 64 KiB per call to `le`, on the stack.
    constexpr qint64 kPedaco = qint64(1) << 16;
    char pedaco[kPedaco];
    for (;;) {
        const qint64 n = le(pedaco, kPedaco);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // Both limits are checked before appending, so a file never holds more than
        // kMaximoArquivoRemessa bytes and `total`, shared by reference across the files of one
        // remittance, never passes kMaximoTotalRemessa.
        if (bytes.size() + n > kMaximoArquivoRemessa) {
            *erro = QStringLiteral("%1: arquivo grande demais para uma remessa (mais de %2)").arg(nome, megabytes(kMaximoArquivoRemessa));
            return false;
        }
        if (total + n > kMaximoTotalRemessa) {
            *erro = QStringLiteral("%1: a remessa passa de %2, grande demais para uma remessa").arg(nome, megabytes(kMaximoTotalRemessa));
            return false;
        }
        bytes.append(pedaco, n);
        total += n;
    }
    // A second pass over the whole file measures each line up to its "\n" (the CR included) and
    // looks for NUL bytes, counting lines from 1.
    qsizetype inicio = 0;
    int linha = 1;
    bool nulAchado = false;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0)
            fim = bytes.size();
        if (fim - inicio > kMaximoLinhaRemessa) {
            *erro = QStringLiteral("%1: a linha %2 tem mais de %3, não é uma linha de remessa").arg(nome).arg(linha).arg(megabytes(kMaximoLinhaRemessa));
            return false;
        }
        // Only the first line with a NUL is reported, once per file; reading still succeeds and
        // the bytes are kept.
        if (!nulAchado && std::memchr(bytes.constData() + inicio, '\0', size_t(fim - inicio))) {
            nulAchado = true;
            achados.push_back({true, nomeDoArquivo(nome), linha, QStringLiteral("ARQUIVO"),
                               QStringLiteral("O arquivo %1 tem bytes nulos (NUL) a partir da linha %2; não é texto de remessa.").arg(nome).arg(linha),
                               QStringLiteral("Gere a remessa novamente; não edite os arquivos fora do programa.")});
        }
        // When the last line has no "\n", `fim` is the end of the array and this step ends the
        // loop.
        inicio = fim + 1;
        ++linha;
    }
    return true;
}

// A name given twice (compared in capitals, as the court's systems run on
// Windows) is a finding; the first copy is the one read.
bool repetido(const QString& nome, QSet<QString>& vistos, std::vector<Achado>& achados)
{
    // The key is the uppercased name without ".csv", so "emp.csv" and "EMP.CSV" collide; the first
    // one seen is recorded and read, later ones only reported.
    const QString chave = nomeDoArquivo(nome);
    if (!vistos.contains(chave)) {
        vistos.insert(chave);
        return false;
    }
    achados.push_back({true, chave, 0, QStringLiteral("ARQUIVO"),
                       QStringLiteral("O arquivo %1.CSV aparece mais de uma vez (%2); somente o primeiro foi verificado.").arg(chave, nome),
                       QStringLiteral("Deixe uma única cópia de cada arquivo na remessa; gere-a novamente.")});
    return true;
}

std::optional<ConteudoRemessa> leZip(const QString& caminho, QString* erro)
{
    // Every failure of the archive is reported with its path; the lambda's nullopt converts to the
    // optional return.
    auto falha = [&](const QString& motivo) {
        *erro = QStringLiteral("Não foi possível ler o arquivo compactado %1: %2").arg(caminho, motivo);
        return std::nullopt;
    };
    QString motivo;
    std::FILE* arquivo = plataforma::abreArquivoRegular(caminho, &motivo);
    if (!arquivo)
        return falha(motivo);
    zip_error_t ze;
    zip_error_init(&ze);
    // Once the source exists it owns the FILE, so from here on it is closed only through the
    // source or the archive; before that the FILE is closed directly.
    zip_source_t* fonte = zip_source_filep_create(arquivo, 0, -1, &ze);   // takes the file
    if (!fonte) {
        std::fclose(arquivo);
        const QString m = textoErroZip(&ze);
        zip_error_fini(&ze);
        return falha(m);
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency on opening. When opening fails
    // the source still belongs to this code and is freed here.
    zip_t* zip = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!zip) {
        zip_source_free(fonte);
        const QString m = textoErroZip(&ze);
        zip_error_fini(&ze);
        return falha(m);
    }
    zip_error_fini(&ze);
    // zip_discard closes the read-only archive on every return below, including the early failures
    // inside the loop.
    const std::unique_ptr<zip_t, void (*)(zip_t*)> fecha(zip, zip_discard);
    ConteudoRemessa r;
    r.origem = caminho;
    QSet<QString> vistos;
    qint64 total = 0;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry that cannot be stated, or has no name, fails the whole archive.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return falha(QStringLiteral("entrada %1: %2").arg(i + 1).arg(textoErroZip(zip_get_error(zip))));
        const QString nome = QString::fromUtf8(st.name);
        // The zip library gives a NUL byte of a name as a blank, so "IDE.CSV"
        // followed by a NUL reads "IDE.CSV ": a name of a CSV with a blank or
        // a control character (never one the program writes) is refused,
        // named by what comes before it, rather than skipped or taken for
        // another file.
        const qsizetype estranho = std::distance(nome.begin(), std::find_if(nome.begin(), nome.end(), [](QChar c) {
                                                     return c.isSpace() || c.category() == QChar::Other_Control;
                                                 }));
        // Only names that mention ".csv" are reported; the file named is the part before the odd
        // character when that part ends with ".csv", else none. Example: "IDE.CSV " gives "IDE".
        if (estranho < nome.size() && nome.contains(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            const QString antes = nome.left(estranho);
            r.achados.push_back({true, antes.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? nomeDoArquivo(antes) : QString(), 0,
                                 QStringLiteral("ARQUIVO"),
                                 QStringLiteral("A entrada \"%1\" tem bytes nulos (NUL), espaços ou caracteres de controle no nome; "
                                                "o TCE-MG espera só o nome do arquivo. Não foi verificada.")
                                     .arg(nome),
                                 QStringLiteral("Gere a remessa novamente: o programa grava cada arquivo pelo nome, sem outros caracteres.")});
            continue;
        }
        // Entries that are not CSV files are passed over without a finding.
        if (!nome.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            continue;
        // Any folder part or ".." refuses the entry; the finding names the last path component:
        // "x/EMP.CSV" gives "EMP".
        if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QStringLiteral(".."))) {
            r.achados.push_back({true, nomeDoArquivo(nome.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1)), 0, QStringLiteral("ARQUIVO"),
                                 QStringLiteral("A entrada %1 tem pastas no nome; o TCE-MG espera só o nome do arquivo. Não foi verificada.").arg(nome),
                                 QStringLiteral("Gere a remessa novamente: o programa grava cada arquivo pelo nome, sem pastas.")});
            continue;
        }
        if (repetido(nome, vistos, r.achados))
            continue;
        // The declared size is checked before decompressing. The value shown is capped at 2^60 so
        // it converts to qint64 without turning negative.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaximoArquivoRemessa))
            return falha(QStringLiteral("%1: arquivo grande demais para uma remessa (%2)").arg(nome, megabytes(qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 60)))));
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f)
            return falha(QStringLiteral("%1: %2").arg(nome, textoErroZip(zip_get_error(zip))));
        QByteArray bytes;
        QString motivoLeitura;
        const bool ok = leDentroDosLimites([&](char* b, qint64 max) { return qint64(zip_fread(f, b, zip_uint64_t(max))); }, nome, total, bytes,
                                           r.achados, &motivoLeitura);
        // leDentroDosLimites leaves the reason empty only when the read itself returned -1, and
        // then libzip's error for the entry supplies it.
        if (!ok && motivoLeitura.isEmpty())
            motivoLeitura = QStringLiteral("%1: %2").arg(nome, textoErroZip(zip_file_get_error(f)));
        // Closed before the result is examined, so the entry is released on both paths.
        zip_fclose(f);
        if (!ok)
            return falha(motivoLeitura);
        // The decompressed length must equal the declared size; a mismatch fails the whole archive
        // rather than checking a truncated file.
        if ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(bytes.size()) != st.size)
            return falha(QStringLiteral("%1: o tamanho declarado (%2 bytes) não confere com o conteúdo (%3 bytes); o arquivo está danificado")
                             .arg(nome)
                             .arg(st.size)
                             .arg(bytes.size()));
        r.arquivos[nomeDoArquivo(nome)] = bytes;
    }
    return r;
}

// Reads every CSV of a folder within the same limits as an archive. Unlike the archive, a file
// that cannot be opened is a finding and the rest is still read; a read error or a limit fails the
// whole folder.
std::optional<ConteudoRemessa> lePasta(const QString& caminho, QString* erro)
{
    ConteudoRemessa r;
    r.origem = caminho;
    QSet<QString> vistos;
    qint64 total = 0;
    const QDir dir(caminho);
    // Links and special files are listed too, to be named and refused.
    for (const QString& nome : dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (!nome.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            continue;
        const QString arquivo = dir.filePath(nome);
        if (repetido(nome, vistos, r.achados))
            continue;
        QString motivo;
        std::FILE* f = plataforma::abreArquivoRegular(arquivo, &motivo);
        if (!f) {
            r.achados.push_back({true, nomeDoArquivo(nome), 0, QStringLiteral("ARQUIVO"),
                                 QStringLiteral("O arquivo %1 não foi lido: %2.").arg(nome, motivo),
                                 QStringLiteral("Ponha na pasta o próprio arquivo da remessa, não um link para ele.")});
            continue;
        }
        QByteArray bytes;
        QString motivoLeitura;
        const bool ok = leDentroDosLimites(
            [&](char* b, qint64 max) {
                // Zero bytes with the error flag set is a failure (-1); zero without it is the end
                // of the file.
                const size_t lidos = std::fread(b, 1, size_t(max), f);
                return lidos == 0 && std::ferror(f) ? qint64(-1) : qint64(lidos);
            },
            nome, total, bytes, r.achados, &motivoLeitura);
        if (!ok && motivoLeitura.isEmpty())
            motivoLeitura = QStringLiteral("%1: %2").arg(nome, plataforma::textoErroSistema(errno));
        std::fclose(f);
        if (!ok) {
            *erro = QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, motivoLeitura);
            return std::nullopt;
        }
        r.arquivos[nomeDoArquivo(nome)] = bytes;
    }
    return r;
}

} // namespace

std::optional<ConteudoRemessa> leRemessa(const QString& caminho, QString* erro)
{
    // A local string stands in for a null `erro`, so the readers below can always write their
    // message.
    QString descartado;
    if (!erro)
        erro = &descartado;
    const QFileInfo fi(caminho);
    if (fi.isDir())
        return lePasta(caminho, erro);
    // A dangling link is not "nonexistent": it goes on to leZip, whose opener reports why it
    // cannot be read.
    if (!fi.exists() && !fi.isSymLink()) {
        *erro = QStringLiteral("Arquivo ou pasta inexistente: %1").arg(caminho);
        return std::nullopt;
    }
    return leZip(caminho, erro);
}

std::optional<IdentidadeRemessa> identidadePeloNome(const QString& nomeArquivoZip)
{
    // The municipality is its five digits, or the court's test code ("F0043").
    static const QRegularExpression padrao(QStringLiteral("^(IP|AIP|AM|BALANCETE)_(\\d{5}|F\\d{4})(?:_(\\d{2})_(\\d{2}))?_(\\d{4})\\.ZIP$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(QFileInfo(nomeArquivoZip).fileName());
    if (!m.hasMatch())
        return std::nullopt;
    const RemittanceKind* k = tipoPorCodigo(m.captured(1));
    // A monthly kind needs organ and month in the name and any other kind must have none; an
    // unknown kind code is refused as well.
    if (!k || k->arquivoMensal != m.hasCaptured(3))
        return std::nullopt;
    IdentidadeRemessa id;
    id.tipo = k->indice;
    // Uppercased so a test code written "f0043" compares equal to "F0043".
    id.municipio = m.captured(2).toUpper();
    id.orgao = m.captured(3);
    id.mes = m.captured(4).toInt();
    id.ano = m.captured(5);
    // Names the program never writes: month 00, month 13 outside the trial
    // balance, year 0000.
    if (id.ano.toInt() == 0)
        return std::nullopt;
    if (k->arquivoMensal && (id.mes < 1 || id.mes > 13 || (id.mes == 13 && id.tipo != BalanceteContabil)))
        return std::nullopt;
    return id;
}

int ResultadoVerificacao::erros() const
{
    // Errors are the findings with `erro` set; warnings are the rest.
    return int(std::count_if(achados.begin(), achados.end(), [](const Achado& a) { return a.erro; }));
}

int ResultadoVerificacao::advertencias() const
{
    return int(achados.size()) - erros();
}

// ---------------------------------------------------------------- the lines

namespace {

// The position of a field in a layout by name, found once per layout and
// name (the names are the literals of the rules and of the tests).
int indiceDoCampo(const LayoutRegistro* layout, const char* nome)
{
    // Keyed by the addresses of the layout and of the name literal, so two equal names at
    // different addresses are looked up apart. A name not found is cached too, as -1. Being
    // thread_local, the cache needs no lock.
    thread_local QHash<std::pair<const void*, const void*>, int> cache;
    const auto chave = std::make_pair(static_cast<const void*>(layout), static_cast<const void*>(nome));
    if (const auto it = cache.constFind(chave); it != cache.cend())
        return *it;
    int indice = -1;
    // Case-insensitive, first match: "nroempenho" finds "nroEmpenho".
    for (size_t i = 0; i < layout->campos.size() && indice < 0; ++i)
        if (qstricmp(layout->campos[i].nome, nome) == 0)
            indice = int(i);
    cache.insert(chave, indice);
    return indice;
}

// One record of a file, split into its fields.
struct Registro {
    int linha = 0;
    QStringList campos;
    const LayoutRegistro* layout = nullptr;   // none when its type has no declared layout

    // The field of the given name, trimmed; empty when the layout has none.
    QString valor(const char* nome) const
    {
        // The bounds check covers a line with fewer fields than its layout.
        const int i = layout ? indiceDoCampo(layout, nome) : -1;
        return i >= 0 && i < campos.size() ? campos[i].trimmed() : QString();
    }
    // Answers from the layout alone, not from the line's field count.
    bool tem(const char* nome) const { return layout && indiceDoCampo(layout, nome) >= 0; }
    // The first field, which is the record type in files that have one.
    QString tipo() const { return campos.value(0); }
};

struct ArquivoLido {
    std::vector<Registro> registros;
};

// The file names of a kind, each with its generator, vetoed files left out.
std::vector<std::pair<QString, QString>> arquivosDoTipo(int tipo)
{
    std::vector<std::pair<QString, QString>> r;
    const RemittanceKind* k = tipoGeracao(tipo);
    if (!k)
        return r;
    static const QRegularExpression separador(QStringLiteral("[ \\-]+"));
    for (qsizetype i = 0; i < k->itens.size() && i < k->geradores.size(); ++i) {
        if (itemVetado(k->itens[i]))
            continue;
        const QStringList palavras = k->itens[i].split(separador, Qt::SkipEmptyParts);
        r.emplace_back(palavras.value(1).toUpper(), k->geradores[i]);
    }
    return r;
}

bool soDigitos(QStringView s)
{
    // Empty is not digits; only ASCII '0'..'9' count, not other scripts' digits.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Optional leading minus, digits, and a comma followed by exactly `casas` digits; with `casas` 0
// no comma is allowed. Example with 2: "-12,50" passes, "12,5", "12" and ",50" fail.
bool ehValor(QStringView s, int casas)
{
    if (s.startsWith(u'-'))
        s = s.mid(1);
    const qsizetype virgula = s.indexOf(u',');
    if (virgula < 0)
        return casas == 0 && soDigitos(s);
    return soDigitos(s.left(virgula)) && s.size() - virgula - 1 == casas && soDigitos(s.mid(virgula + 1));
}

int casasDe(const char* tipo)
{
    // A digit 1..9 in the third place gives that many decimals, anything else 2: "VL4" gives 4,
    // "VL" and "VL0" give 2.
    return tipo[2] >= '1' && tipo[2] <= '9' ? tipo[2] - '0' : 2;
}

// The problem of one field against its layout; empty when it is sound.
// A date of `tamanho` characters with day, month and year at the given
// positions (the separators, if any, at the given places).
bool ehData(QStringView v, int dia, int mes, int ano, QStringView forma)
{
    // In `forma`, '9' stands for an ASCII digit and any other character must appear as is; then
    // the parts must make a real date, so "31022015" as DS fails.
    if (v.size() != forma.size())
        return false;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (forma[i] == u'9' ? !v[i].isDigit() || v[i].unicode() > '9' : v[i] != forma[i])
            return false;
    return QDate(v.mid(ano, 4).toInt(), v.mid(mes, 2).toInt(), v.mid(dia, 2).toInt()).isValid();
}

QString problemaDoCampo(const CampoLayout& c, const QString& v, bool larguraNumerica)
{
    // `larguraNumerica` only governs the width of number fields; text fields are always checked
    // for width.
    const QLatin1StringView tipo(c.tipo);
    auto largura = [&]() -> QString {
        // A field may accept a longer value of its own (a unit with its
        // sub-unit): the same allowance as the line writer's.
        const int maximo = std::max(c.tamanho, c.tamanhoAceito);
        // The limit used is the larger width but the message names the field's declared width.
        return v.size() > maximo ? QStringLiteral("Valor \"%1\" com %2 caracteres; o campo tem %3.").arg(v).arg(v.size()).arg(c.tamanho)
                                 : QString();
    };
    if (tipo == "TF"_L1 || tipo == "IN"_L1 || tipo == "SP"_L1) {
        // A missing code is the empty field, one blank: the generator that
        // wrote it logs it where the court needs a value. A few layouts keep
        // a letter code in a digits field (the state of a registration,
        // "MG"); letters mixed with digits, blanks or punctuation are refused.
        if (v == u" ")
            return QString();
        // Only uppercase A..Z count as a code of letters: "MG" passes, "M1" or "mg" fail.
        const bool sigla = !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar ch) { return ch >= u'A' && ch <= u'Z'; });
        if (!soDigitos(v) && !sigla)
            return QStringLiteral("Valor \"%1\" em campo numérico (%2): só algarismos são aceitos.").arg(v, QString(tipo));
        return larguraNumerica ? largura() : QString();
    }
    if (tipo.startsWith("VL"_L1) || tipo == "VZ"_L1) {
        // "VZ" always has two decimals; "VL" codes take theirs from the code.
        const int casas = tipo == "VZ"_L1 ? 2 : casasDe(c.tipo);
        if (!ehValor(v, casas))
            return QStringLiteral("Valor \"%1\" não é um número com %2 casas decimais e vírgula (%3).").arg(v).arg(casas).arg(QString(tipo));
        return larguraNumerica ? largura() : QString();
    }
    if (tipo == "DS"_L1 || tipo == "DB"_L1 || tipo == "DTR"_L1) {
        // An empty or all-blank date is the missing date and passes.
        if (std::all_of(v.begin(), v.end(), [](QChar ch) { return ch == u' '; }))
            return {};
        // Positions per form: DS day 0, month 2, year 4; DB day 0, month 3, year 6; DTR year 0,
        // month 5, day 8.
        const bool ok = tipo == "DS"_L1 ? ehData(v, 0, 2, 4, u"99999999")
                      : tipo == "DB"_L1 ? ehData(v, 0, 3, 6, u"99/99/9999")
                                        : ehData(v, 8, 5, 0, u"9999-99-99");
        if (!ok)
            return QStringLiteral("Data \"%1\" fora da forma %2.")
                .arg(v, tipo == "DS"_L1 ? QStringLiteral("DDMMAAAA") : tipo == "DB"_L1 ? QStringLiteral("DD/MM/AAAA") : QStringLiteral("AAAA-MM-DD"));
        return {};
    }
    // "SE" text must fill its width exactly; shorter or longer is refused.
    if (tipo == "SE"_L1 && v.size() != c.tamanho)
        return QStringLiteral("Texto com %1 caracteres; o campo tem exatamente %2.").arg(v.size()).arg(c.tamanho);
    // Every other code is checked only for width.
    return largura();
}

// Bytes no character of Windows-1252 stands for.
bool foraDoCp1252(char b)
{
    // These are the byte values Windows-1252 leaves unassigned, so any one of them shows the file
    // is in another encoding.
    const auto u = static_cast<unsigned char>(b);
    return u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
}

// A text that is valid UTF-8 and has characters beyond ASCII was not written
// in Windows-1252: the court would read its accents wrongly.
bool pareceUtf8(const QByteArray& bytes)
{
    // Pure ASCII is the same in both encodings and is never flagged.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    // Decodes the whole array in one stateless call; the result is not used, only whether the
    // decoder met an error. Example: the two bytes C3 A7 decode as valid UTF-8 and are flagged,
    // while the single byte E7 is invalid UTF-8 and is not.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = d(bytes);
    return !d.hasError();
}

class Verificador {
public:
    // With a null `achados` nothing is recorded and analisa skips the line checks, so the same
    // reader serves the silent reading of other archives.
    Verificador(const OpcoesVerificacao& opcoes, int tipo, std::vector<Achado>* achados)
        : opcoes_(opcoes), achados_(achados)
    {
        for (const auto& [arquivo, gerador] : sicom::arquivosDoTipo(tipo)) {
            geradores_.insert(arquivo, gerador);
            ordem_ << arquivo;
        }
    }

    bool doTipo(const QString& arquivo) const { return geradores_.contains(arquivo); }
    // A file of the kind whose generator is not found counts as not built, which turns its absence
    // into a warning.
    bool construido(const QString& arquivo) const { return buscaGerador(geradores_.value(arquivo)) != nullptr; }
    const QStringList& arquivos() const { return ordem_; }

    std::vector<const LayoutRegistro*> layouts(const QString& arquivo) const
    {
        const QString gerador = geradores_.value(arquivo);
        if (gerador.isEmpty())
            return {};
        // A layouts callback given in the options replaces the registry's layouts.
        return opcoes_.layouts ? opcoes_.layouts(gerador) : layoutsDoGerador(gerador);
    }

    void acha(bool erro, const QString& arquivo, int linha, const QString& campo, const QString& problema, const QString& resolver)
    {
        if (achados_)
            achados_->push_back({erro, arquivo, linha, campo, problema, resolver});
    }

    // Splits the file into records, checking each line when findings are
    // kept; with `soTipos`, only the records of those types are split.
    ArquivoLido analisa(const QString& arquivo, const QByteArray& bytes, const QSet<QString>* soTipos = nullptr)
    {
        const QString resolverLeiaute = QStringLiteral("Gere o arquivo %1 novamente por este programa; não o edite à mão.").arg(arquivo);
        const std::vector<const LayoutRegistro*> lays = layouts(arquivo);
        ArquivoLido lido;
        // An empty file has no records and no findings.
        if (bytes.isEmpty())
            return lido;
        if (achados_ && (std::any_of(bytes.begin(), bytes.end(), foraDoCp1252) || pareceUtf8(bytes)))
            acha(true, arquivo, 0, QStringLiteral("CODIFICAÇÃO"), QStringLiteral("O arquivo não está em Windows-1252."), resolverLeiaute);
        // Lines end with CR LF; a line that ends otherwise is said once per
        // file, at the first.
        const QString texto = fromCp1252(bytes);
        QStringList linhas = texto.split(u'\n');
        // A file ending in "\n" leaves an empty last piece, which is dropped; one not ending so
        // keeps its last line open. Example: "10;\r\n11;\r\n" gives "10;\r" and "11;\r" with no
        // open line.
        const bool ultimaAberta = !linhas.last().isEmpty();
        if (!ultimaAberta)
            linhas.removeLast();
        QSet<QString> tiposSemLeiaute, tiposSemFechamento;
        bool fimDito = false;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QString& l = linhas[i];
            // Without findings only the CR is stripped.
            if (!achados_) {
                if (l.endsWith(u'\r'))
                    l.chop(1);
                continue;
            }
            const bool ultima = i == linhas.size() - 1;
            // A line counts as CRLF only when it ends in CR and was ended by "\n"; an open last
            // line never does, even with a trailing CR.
            const bool crlf = l.endsWith(u'\r') && !(ultima && ultimaAberta);
            if (l.endsWith(u'\r'))
                l.chop(1);
            // A CR left inside the line after stripping one also counts; only the first bad line
            // of the file is reported.
            if (!fimDito && (!crlf || l.contains(u'\r'))) {
                fimDito = true;
                acha(true, arquivo, int(i) + 1, QStringLiteral("FIM DE LINHA"),
                     ultima && ultimaAberta ? QStringLiteral("A última linha não termina com CR LF.")
                                            : QStringLiteral("Linha terminada sem o par CR LF (a primeira do arquivo)."),
                     resolverLeiaute);
            }
        }
        // A file holding only the line "99;" has no records; its lines are still checked for ";;"
        // below but none is kept.
        const bool so99 = linhas.size() == 1 && linhas.first() == QLatin1String("99;");
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const int numero = int(i) + 1;
            const QString& l = linhas[i];
            // The type is the text before the first ";"; lines of other types are skipped whole,
            // their checks included.
            if (soTipos && !soTipos->contains(l.left(l.indexOf(u';'))))
                continue;
            if (l.contains(QStringLiteral(";;")))
                acha(true, arquivo, numero, QStringLiteral("SEPARADOR"), QStringLiteral("Dois \";\" seguidos (campo vazio sem o espaço)."),
                     resolverLeiaute);
            Registro r;
            r.linha = numero;
            r.campos = l.split(u';');
            // A closing ";" leaves an empty last piece, removed so the count can match the layout;
            // a single piece such as "99" is never counted as closed.
            const bool fechada = r.campos.size() > 1 && r.campos.last().isEmpty();
            if (fechada)
                r.campos.removeLast();
            if (so99)
                continue;
            // Without layouts the records are kept with no layout, so rules see their type but no
            // named field.
            if (lays.empty()) {
                lido.registros.push_back(std::move(r));
                continue;
            }
            // A file of a single record kind has no type field.
            const LayoutRegistro* layout = nullptr;
            // Candidates are the layouts of the line's type, or one without a type. The first
            // candidate is taken and replaced by any later one whose field count equals the
            // line's. Example: two "10" layouts of 5 and 7 fields and a line of 7 fields choose
            // the 7-field one.
            for (const LayoutRegistro* c : lays) {
                const bool combina = c->tipoRegistro[0] == '\0' || r.tipo() == QLatin1String(c->tipoRegistro);
                if (combina && (!layout || qsizetype(c->campos.size()) == r.campos.size()))
                    layout = c;
            }
            // An unknown record type is a warning, once per type per file; its lines are kept
            // without a layout.
            if (!layout) {
                if (!tiposSemLeiaute.contains(r.tipo())) {
                    tiposSemLeiaute.insert(r.tipo());
                    acha(false, arquivo, numero, QStringLiteral("TIPO DE REGISTRO"),
                         QStringLiteral("Registro de tipo \"%1\" sem leiaute conhecido: as linhas deste tipo não foram verificadas.").arg(r.tipo()),
                         QStringLiteral("Confira se o tipo de registro existe no leiaute do arquivo %1.").arg(arquivo));
                }
                lido.registros.push_back(std::move(r));
                continue;
            }
            r.layout = layout;
            // A last field without its separator is read by a tolerant
            // reader; it is said once per record type.
            if (!fechada && !tiposSemFechamento.contains(r.tipo())) {
                tiposSemFechamento.insert(r.tipo());
                acha(false, arquivo, numero, QStringLiteral("SEPARADOR"),
                     QStringLiteral("As linhas do registro %1 não terminam com \";\" depois do último campo (a primeira é esta).").arg(r.tipo()),
                     resolverLeiaute);
            }
            // A wrong field count is an error on every line that has it.
            if (r.campos.size() != qsizetype(layout->campos.size())) {
                acha(true, arquivo, numero, QStringLiteral("REGISTRO %1").arg(r.tipo()),
                     QStringLiteral("A linha tem %1 campos; o registro %2 tem %3.").arg(r.campos.size()).arg(r.tipo()).arg(layout->campos.size()),
                     resolverLeiaute);
                // Its fields cannot be told apart: no other check reads it.
                r.layout = nullptr;
            } else if (achados_) {
                // Each field is checked against its layout entry by position; every problem is an
                // error named by the field.
                for (size_t c = 0; c < layout->campos.size(); ++c) {
                    const QString problema = problemaDoCampo(layout->campos[c], r.campos[qsizetype(c)], opcoes_.larguraNumerica);
                    if (!problema.isEmpty())
                        acha(true, arquivo, numero, QLatin1String(layout->campos[c].nome), problema, resolverLeiaute);
                }
            }
            lido.registros.push_back(std::move(r));
        }
        return lido;
    }

private:
    const OpcoesVerificacao& opcoes_;
    std::vector<Achado>* achados_;
    QHash<QString, QString> geradores_;
    QStringList ordem_;
};

// ---------------------------------------------------------------- the rules

// A breakdown whose amounts must add up to its record's, both summed by key.
struct RegraSoma {
    // A parent record's amount that must equal the sum of its children's amounts under the same
    // key, all parents and children with equal keys added together.
    const char* arquivo;
    const char* tipoPai;
    const char* valorPai;
    std::vector<std::pair<const char*, const char*>> filhos;   // record type and amount field
    std::vector<const char*> chave;
    // Only the records of the parent type with this value in this field.
    std::pair<const char*, const char*> soPai{nullptr, nullptr};
};

// Read as: in EMP, the vlBruto of records 10 summed by codUnidadeSub and nroEmpenho must equal the
// valorFonte of records 11 summed by the same key.
const RegraSoma kRegrasSoma[] = {
    {"EMP", "10", "vlBruto", {{"11", "valorFonte"}}, {"codUnidadeSub", "nroEmpenho"}},
    {"ANL", "10", "vlAnulacao", {{"11", "vlAnulacaoFonte"}}, {"codUnidadeSub", "nroEmpenho", "nroAnulacao"}},
    {"LQD", "10", "vlLiquidado", {{"11", "valorFonte"}}, {"codReduzido"}},
    {"ALQ", "10", "vlAnulado", {{"11", "valorAnuladoFonte"}}, {"codReduzido"}},
    {"OPS", "10", "vlOP", {{"11", "valorFonte"}}, {"nroOP", "dtPagamento"}},
    // What an order pays from each source leaves as documents and withholdings.
    {"OPS", "11", "valorFonte", {{"12", "vlDocumento"}, {"13", "vlRetencao"}}, {"codReduzidoOP"}},
    {"AOP", "10", "vlAnulacaoOP", {{"11", "valorAnulacaoFonte"}}, {"codReduzido"}},
    {"REC", "10", "vlArrecadado", {{"11", "vlArrecadadoFonte"}}, {"codReceita"}},
    {"PAREC", "10", "vlAcrescidoReduzido", {{"11", "vlFonte"}}, {"codReduzido"}},
    {"ARC", "20", "vlEstornado", {{"21", "vlEstornadoFonte"}}, {"codEstorno"}},
    // An extra-budget payment entry is its orders, each order its documents.
    {"EXT", "21", "vlLancamento", {{"22", "vlOP"}}, {"codReduzidoMov"}, {"categoria", "2"}},
    {"EXT", "22", "vlOP", {{"23", "vlDocumento"}}, {"codReduzidoOP"}},
    // A decree's credit of each kind is the sum of its origins.
    {"AOC", "11", "valorAberto", {{"13", "valorAbertoOrigem"}}, {"codReduzidoDecreto"}},
};

// A record that cites another one, of this remittance or of an earlier month.
// A citation dated in an earlier year (a commitment carried over) is not
// looked for: those come in the files of the carried-over commitments.
enum class Citado { Empenho, Liquidacao, Ordem };

// A citing record and the record it cites: the key fields on each side (in the same order), the
// citing record's date of the cited record, and how to ask the database about it.
struct RegraReferencia {
    const char* arquivo;
    const char* tipo;
    std::vector<const char*> chave;
    const char* data;              // DDMMYYYY field of the cited record's date, or nullptr
    const char* citado;
    const char* tipoCitado;
    std::vector<const char*> chaveCitada;
    const char* oQue;              // "o empenho"
    Citado tipoCitacao;            // what the database is asked about it
};

const RegraReferencia kRegrasReferencia[] = {
    {"ANL", "10", {"nroEmpenho"}, "dtEmpenho", "EMP", "10", {"nroEmpenho"}, "o empenho", Citado::Empenho},
    {"LQD", "10", {"nroEmpenho"}, "dtEmpenho", "EMP", "10", {"nroEmpenho"}, "o empenho", Citado::Empenho},
    {"ALQ", "10", {"nroEmpenho", "nroLiquidacao"}, "dtLiquidacao", "LQD", "10", {"nroEmpenho", "nroLiquidacao"}, "a liquidação",
     Citado::Liquidacao},
    {"OPS", "11", {"nroEmpenho"}, "dtEmpenho", "EMP", "10", {"nroEmpenho"}, "o empenho", Citado::Empenho},
    {"OPS", "11", {"nroEmpenho", "nroLiquidacao"}, "dtLiquidacao", "LQD", "10", {"nroEmpenho", "nroLiquidacao"}, "a liquidação",
     Citado::Liquidacao},
    {"AOP", "10", {"nroOP"}, "dtPagamento", "OPS", "10", {"nroOP"}, "a ordem de pagamento", Citado::Ordem},
};

// Ordem leaves the switch and takes the return after it.
QString pluralDe(Citado c)
{
    switch (c) {
    case Citado::Empenho:
        return QStringLiteral("empenhos");
    case Citado::Liquidacao:
        return QStringLiteral("liquidações");
    case Citado::Ordem:
        break;
    }
    return QStringLiteral("ordens de pagamento");
}

// A key as the database's numbers compare: each part trimmed, leading zeros
// of a number left out ("007|1" is "7|1").
QString chaveNumerica(const QString& chave)
{
    // Example: " 12 |AB" gives "12|AB" and "000" gives "0": the loop keeps the last character, and
    // parts that are not all digits are only trimmed.
    QStringList partes = chave.split(u'|');
    for (QString& p : partes) {
        p = p.trimmed();
        if (soDigitos(p)) {
            qsizetype i = 0;
            while (i + 1 < p.size() && p[i] == u'0')
                ++i;
            p = p.mid(i);
        }
    }
    return partes.join(u'|');
}

// The commitments, liquidations or payment orders of the entities in the
// database, by key (as chaveNumerica), each with its date: one query for the
// whole kind, matched in memory.
QHash<QString, QDate> citaveisNaBase(db::Connection& conexao, const QList<int>& entidades, Citado tipo)
{
    // One placeholder per entity, bound in the same order; callers pass a non-empty list, so the
    // "in" list is never empty.
    QStringList marcas;
    db::Params params;
    for (const int e : entidades) {
        marcas << QStringLiteral("?");
        params.emplace_back(e);
    }
    const QString em = marcas.join(QStringLiteral(", "));
    QString sql;
    // Each query returns the key columns first and the date last, in the order of the rule's key:
    // the commitment number, then the liquidation's sub-number, or the order number.
    switch (tipo) {
    case Citado::Empenho:
        sql = QStringLiteral("select d.NEMPG, d.DATAE from DESPES d join DESDIS dd on dd.FICHA = d.FICHA "
                             "where dd.EMPRESA in (%1)").arg(em);
        break;
    case Citado::Liquidacao:
        sql = QStringLiteral("select d.NEMPG, l.NUMSUB, l.DATAE from DESLIQ l join DESPES d on d.PKEMP = l.PKEMP "
                             "join DESDIS dd on dd.FICHA = d.FICHA where l.VADEM > 0 and dd.EMPRESA in (%1)").arg(em);
        break;
    case Citado::Ordem:
        sql = QStringLiteral("select o.ORDPG, coalesce(o.DTPAG, o.DATAE) from ORDPAG o where o.VALOR > 0 and o.EMPRESA in (%1)").arg(em);
        break;
    }
    QHash<QString, QDate> r;
    db::ResultSet rs = conexao.query(sql, params);
    // Every column before the last is a key part joined with "|" as chaveDe does, then reduced by
    // chaveNumerica so file and database keys meet.
    const int colunaData = rs.columnCount() - 1;
    while (rs.next()) {
        QStringList partes;
        for (int i = 0; i < colunaData; ++i)
            partes << rs[i].toText();
        const QDate data = rs[colunaData].toDate();
        const QString k = chaveNumerica(partes.join(u'|'));
        // A key seen under several entities keeps its earliest valid date; a valid date replaces
        // an invalid one.
        const auto it = r.find(k);
        if (it == r.end())
            r.insert(k, data);
        else if (data.isValid() && (!it->isValid() || data < *it))
            *it = data;   // the first of its dates
    }
    return r;
}

// A balance whose movements lead from its opening to its closing: entries
// ("1" in the direction field) add, exits ("2") subtract.
struct RegraSaldo {
    // A balance record and the movement records that lead from its opening to its closing amount
    // under the same key.
    const char* arquivo;
    const char* tipoSaldo;
    const char* inicial;
    const char* final;
    const char* tipoMovimento;
    const char* campoSentido;
    const char* valor;
    std::vector<const char*> chave;
};

const RegraSaldo kRegrasSaldo[] = {
    {"CTB", "20", "vlSaldoInicialFonte", "vlSaldoFinalFonte", "21", "tipoMovimentacao", "valorEntrSaida", {"codCTB", "codFontRecursos"}},
    {"CAIXA", "11", "vlSaldoInicialFonte", "vlSaldoFinalFonte", "12", "tipoMovimentacao", "valorEntrSaida", {"codFonteCaixa"}},
};

// A code one file sends that another file of the remittance declares. A
// record type "" is any record with the fields.
struct RegraPresenca {
    // The citing file and record type, the key fields, and the file and record type that must
    // declare the same key.
    const char* arquivo;
    const char* tipo;
    std::vector<const char*> chave;
    const char* onde;
    const char* tipoOnde;
    const char* oQue;
};

const RegraPresenca kRegrasPresenca[] = {
    {"DSP", "10", {"codOrgao", "codUnidadeSub"}, "UOC", "", "A unidade orçamentária"},
    {"AMP", "12", {"codOrgao", "codUnidadeSub"}, "UOC", "", "A unidade orçamentária"},
    {"AMP", "12", {"codPrograma"}, "PRO", "", "O programa"},
    {"AMP", "12", {"idAcao"}, "AMP", "10", "A ação"},
    {"INCAMP", "12", {"idAcao"}, "INCAMP", "10", "A ação"},
};

// Two files that describe the same thing by the same key must agree on the
// given fields.
struct RegraConcordancia {
    // The file and type checked, the other file and type, the key shared by both, and the fields
    // that must be equal.
    const char* arquivo;
    const char* tipo;
    const char* outro;
    const char* tipoOutro;
    std::vector<const char*> chave;
    std::vector<const char*> campos;
};

const RegraConcordancia kRegrasConcordancia[] = {
    // A revenue nature is a deduction or not, and a deduction has one kind.
    {"PAREC", "10", "REC", "10", {"naturezaReceita", "eDeducaoDeReceita"}, {"identificadorDeducao"}},
};

// A field that holds a CPF or CNPJ: its number, and the field of its kind
// ("1" CPF, "2" CNPJ) or, without one, the kind itself.
struct CampoDocumento {
    // Positions in the record: the number and the kind field, or -1 with the fixed kind ("1" or
    // "2").
    int numero;
    int tipo;      // -1: `fixo`
    int fixo;
};

// The explicit kind/number pairs come first, each only when both fields exist in the layout;
// several pairs may share "nroDocumento".
std::vector<CampoDocumento> camposDeDocumento(const LayoutRegistro& layout)
{
    static const std::pair<const char*, const char*> kPares[] = {
        {"tipoDocumento", "nroDocumento"},
        {"tipoDocumentoCredor", "nroDocumento"},
        {"tipoDocumentoCredor", "nroDocumentoCredor"},
        {"tipoDocumentoSocio", "nroDocumentoSocio"},
        {"tipoDocumentoContratado", "nroDocumentoContratado"},
        {"tipoDocumentoFornSoftware", "nroDocumentoFornSoftware"},
    };
    std::vector<CampoDocumento> r;
    for (const auto& [tipo, numero] : kPares) {
        const int t = indiceDoCampo(&layout, tipo), n = indiceDoCampo(&layout, numero);
        if (t >= 0 && n >= 0)
            r.push_back({n, t, 0});
    }
    // "cpfResp", "nroCPFResp", "cnpjOrgao"; never a kind ("tipoDocumentoCNPJ...").
    for (size_t i = 0; i < layout.campos.size(); ++i) {
        const QLatin1StringView nome(layout.campos[i].nome);
        // Then any field named for a CPF or CNPJ gets a fixed kind: a name starting "cpf" or
        // "cnpj" in any case, or containing "CPF" or "CNPJ" in capitals. Names starting with
        // "tipo" are skipped.
        if (nome.startsWith("tipo"_L1))
            continue;
        if (nome.startsWith("cpf"_L1, Qt::CaseInsensitive) || nome.contains("CPF"_L1))
            r.push_back({int(i), -1, 1});
        else if (nome.startsWith("cnpj"_L1, Qt::CaseInsensitive) || nome.contains("CNPJ"_L1))
            r.push_back({int(i), -1, 2});
    }
    return r;
}

// A key the court takes once per remittance.
struct RegraUnica {
    // The file, record type and key fields of a key that may appear once.
    const char* arquivo;
    const char* tipo;
    std::vector<const char*> chave;
};

const RegraUnica kRegrasUnicas[] = {
    {"PESSOA", "10", {"tipoDocumento", "nroDocumento"}},
    {"EMP", "10", {"nroEmpenho"}},
    {"ANL", "10", {"nroEmpenho", "nroAnulacao"}},
    {"LQD", "10", {"codReduzido"}},
    {"LQD", "10", {"nroEmpenho", "nroLiquidacao"}},
    {"ALQ", "10", {"codReduzido"}},
    {"OPS", "10", {"nroOP", "dtPagamento"}},
    {"AOP", "10", {"codReduzido"}},
    {"REC", "10", {"codReceita"}},
    {"AOC", "10", {"nroDecreto"}},
    {"AOC", "11", {"codReduzidoDecreto"}},
    {"CONTRATOS", "10", {"codContrato"}},
    {"CONTRATOS", "20", {"codAditivo"}},
};

// A key the court takes once in the year: sent in an earlier month's
// archive, it is not sent again.
const RegraUnica kRegrasUnicasNoAno[] = {
    {"CONTRATOS", "10", {"codContrato"}},
    {"CONTRATOS", "20", {"codAditivo"}},
};

// The stage files of a procurement process, which ABERLIC opens: each
// process they cite was opened in ABERLIC of this month or an earlier one.
const char* const kArquivosFaseLicitacao[] = {"RESPLIC", "HABLIC", "JULGLIC", "HOMOLIC", "PARELIC"};
// The key that ties a procurement stage to its opening in ABERLIC.
const std::vector<const char*> kChaveProcesso{"exercicioLicitacao", "nroProcessoLicitatorio"};

// A person cited by document: tipo '1' CPF, '2' CNPJ (other kinds are not in
// PESSOA by number). A record type "" is any record with both fields.
struct RegraPessoa {
    // The file, record type and the kind and number fields of a cited person.
    const char* arquivo;
    const char* tipo;
    const char* campoTipo;
    const char* campoNumero;
};

const RegraPessoa kRegrasPessoa[] = {
    {"EMP", "12", "tipoDocumento", "nroDocumento"},
    {"OPS", "11", "tipoDocumentoCredor", "nroDocumento"},
    // Procurement and contracts, when their files are in the archive.
    {"HABLIC", "", "tipoDocumento", "nroDocumento"},
    {"HABLIC", "", "tipoDocumentoSocio", "nroDocumentoSocio"},
    {"JULGLIC", "", "tipoDocumento", "nroDocumento"},
    {"HOMOLIC", "", "tipoDocumento", "nroDocumento"},
    {"REGADESAO", "", "tipoDocumento", "nroDocumento"},
    {"DISPENSA", "", "tipoDocumento", "nroDocumento"},
    {"CONTRATOS", "", "tipoDocumento", "nroDocumento"},
    {"CONTRATOS", "", "tipoDocumentoContratado", "nroDocumentoContratado"},
};

// A field the layout lacks adds an empty part; callers check temCampos first. Example:
// codUnidadeSub "02001" and nroEmpenho "15" give "02001|15".
QString chaveDe(const Registro& r, const std::vector<const char*>& campos)
{
    QStringList partes;
    for (const char* c : campos)
        partes << r.valor(c);
    return partes.join(u'|');
}

bool temCampos(const Registro& r, const std::vector<const char*>& campos)
{
    return std::all_of(campos.begin(), campos.end(), [&](const char* c) { return r.tem(c); });
}

// The same key written for messages: "nroEmpenho 15, nroAnulacao 1".
QString descreveChave(const Registro& r, const std::vector<const char*>& campos)
{
    QStringList partes;
    for (const char* c : campos)
        partes << QStringLiteral("%1 %2").arg(QLatin1String(c), r.valor(c));
    return partes.join(QStringLiteral(", "));
}

// Kind trimmed and number reduced to its digits: kind "1" and "123.456.789-09" give
// "1:12345678909", the form used by every set of persons.
QString documento(const QString& tipo, const QString& numero)
{
    QString digitos = numero;
    digitos.removeIf([](QChar c) { return !c.isDigit(); });
    return tipo.trimmed() + u':' + digitos;
}

// What the earlier months and this remittance sent, by key.
struct Conhecidos {
    // Persons as documento() keys, and for each citable file/type/key name the keys its records
    // hold.
    QSet<QString> pessoas;
    QHash<QString, QSet<QString>> citaveis;   // "EMP|10|nroEmpenho" -> keys
};

// The name under which a cited record's keys are kept: "EMP|10|nroEmpenho".
QString nomeCitavel(const char* arquivo, const char* tipo, const std::vector<const char*>& chave)
{
    QStringList p{QLatin1String(arquivo), QLatin1String(tipo)};
    for (const char* c : chave)
        p << QLatin1String(c);
    return p.join(u'|');
}

// Persons come from PESSOA records 10; for each reference rule the cited file's records of the
// cited type add their keys.
void colhe(const std::map<QString, ArquivoLido>& arquivos, Conhecidos& k)
{
    if (const auto it = arquivos.find(QStringLiteral("PESSOA")); it != arquivos.end())
        for (const Registro& r : it->second.registros)
            if (r.tipo() == QLatin1String("10") && r.tem("nroDocumento"))
                k.pessoas.insert(documento(r.valor("tipoDocumento"), r.valor("nroDocumento")));
    for (const RegraReferencia& regra : kRegrasReferencia) {
        const auto it = arquivos.find(QLatin1String(regra.citado));
        if (it == arquivos.end())
            continue;
        // The set is created even when no record matches, so a present cited file always leaves an
        // entry.
        QSet<QString>& chaves = k.citaveis[nomeCitavel(regra.citado, regra.tipoCitado, regra.chaveCitada)];
        for (const Registro& r : it->second.registros)
            if (r.tipo() == QLatin1String(regra.tipoCitado) && temCampos(r, regra.chaveCitada))
                chaves.insert(chaveDe(r, regra.chaveCitada));
    }
}

// 3 and "2015" give "03/2015".
QString mesAno(int mes, const QString& ano)
{
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
}

// The rules of the files of one remittance, whatever its kind: each rule
// reads the files it names when they are in the remittance. Every rule keys
// what it keeps in hashes and reads each file once.
void aplicaRegras(Verificador& v, const std::map<QString, ArquivoLido>& lidos)
{
    auto registrosDe = [&](const char* arquivo) -> const std::vector<Registro>* {
        const auto it = lidos.find(QLatin1String(arquivo));
        return it == lidos.end() ? nullptr : &it->second.registros;
    };
    // An empty record type in a rule matches every record.
    auto doTipo = [](const Registro& r, const char* tipo) { return !tipo[0] || r.tipo() == QLatin1String(tipo); };

    // Keys written twice.
    for (const RegraUnica& regra : kRegrasUnicas) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        if (!regs)
            continue;
        // Key to the line of its first record, so each repeat names that first line.
        QHash<QString, int> vistas;
        for (const Registro& r : *regs) {
            if (r.tipo() != QLatin1String(regra.tipo) || !temCampos(r, regra.chave))
                continue;
            const QString k = chaveDe(r, regra.chave);
            if (const auto it = vistas.constFind(k); it != vistas.cend())
                v.acha(true, QLatin1String(regra.arquivo), r.linha, QStringLiteral("REGISTRO %1").arg(r.tipo()),
                       QStringLiteral("Chave repetida (%1): já informada na linha %2.").arg(descreveChave(r, regra.chave)).arg(*it),
                       QStringLiteral("O registro deve ser informado uma só vez na remessa; confira os dados de origem."));
            else
                vistas.insert(k, r.linha);
        }
    }

    // Breakdowns that do not add up.
    for (const RegraSoma& regra : kRegrasSoma) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        if (!regs)
            continue;
        // Parents are in a std::map, so findings come in key order; repeated parents of one key
        // add up and the first one gives the line. An amount that does not parse counts as zero.
        std::map<QString, std::pair<Decimal, const Registro*>> pais;
        QHash<QString, Decimal> filhos;
        for (const Registro& r : *regs) {
            if (!temCampos(r, regra.chave))
                continue;
            if (r.tipo() == QLatin1String(regra.tipoPai)) {
                // EXT records 21 are summed only with categoria "2".
                if (regra.soPai.first && r.valor(regra.soPai.first) != QLatin1String(regra.soPai.second))
                    continue;
                auto& [soma, primeiro] = pais[chaveDe(r, regra.chave)];
                soma = soma + Decimal::tryParse(r.valor(regra.valorPai)).value_or(Decimal());
                if (!primeiro)
                    primeiro = &r;
                continue;
            }
            // A child of any listed type adds to the same sum of its key; only parents are walked
            // below, so children whose key has no parent are summed but not reported.
            for (const auto& [tipo, valor] : regra.filhos)
                if (r.tipo() == QLatin1String(tipo)) {
                    Decimal& soma = filhos[chaveDe(r, regra.chave)];
                    soma = soma + Decimal::tryParse(r.valor(valor)).value_or(Decimal());
                }
        }
        QStringList nomesFilhos;
        for (const auto& [tipo, valor] : regra.filhos)
            nomesFilhos << QStringLiteral("%1 (%2)").arg(QLatin1String(tipo), QLatin1String(valor));
        // Example: EMP key "02001|15" with vlBruto 100,00 and records 11 of 60,00 and 30,00 is
        // reported as 100,00 against 90,00.
        for (const auto& [k, pai] : pais) {
            const Decimal soma = filhos.value(k);
            if (soma != pai.first)
                v.acha(true, QLatin1String(regra.arquivo), pai.second->linha, QLatin1String(regra.valorPai),
                       QStringLiteral("%1: o registro %2 informa %3 e seus registros %4 somam %5.")
                           .arg(descreveChave(*pai.second, regra.chave), QLatin1String(regra.tipoPai), pai.first.toString(2),
                                nomesFilhos.join(QStringLiteral(" + ")), soma.toString(2)),
                       QStringLiteral("Confira o detalhamento na origem e gere o arquivo novamente."));
        }
    }

    // Balances that do not follow from their movements.
    for (const RegraSaldo& regra : kRegrasSaldo) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        if (!regs)
            continue;
        // Each balance record is checked on its own; movements are netted per key, and a direction
        // other than "1" or "2" is ignored.
        std::vector<const Registro*> saldos;
        QHash<QString, Decimal> movimento;
        for (const Registro& r : *regs) {
            if (!temCampos(r, regra.chave))
                continue;
            if (r.tipo() == QLatin1String(regra.tipoSaldo)) {
                saldos.push_back(&r);
            } else if (r.tipo() == QLatin1String(regra.tipoMovimento)) {
                const Decimal valor = Decimal::tryParse(r.valor(regra.valor)).value_or(Decimal());
                const QString sentido = r.valor(regra.campoSentido);
                Decimal& m = movimento[chaveDe(r, regra.chave)];
                if (sentido == QLatin1String("1"))
                    m = m + valor;
                else if (sentido == QLatin1String("2"))
                    m = m - valor;
            }
        }
        for (const Registro* r : saldos) {
            const Decimal inicial = Decimal::tryParse(r->valor(regra.inicial)).value_or(Decimal());
            const Decimal final = Decimal::tryParse(r->valor(regra.final)).value_or(Decimal());
            const Decimal mov = movimento.value(chaveDe(*r, regra.chave));
            // Example: opening 100,00, an entry of 50,00 and an exit of 20,00 require a closing of
            // 130,00.
            if (inicial + mov != final)
                v.acha(true, QLatin1String(regra.arquivo), r->linha, QLatin1String(regra.final),
                       QStringLiteral("%1: saldo inicial %2 + entradas - saídas dos registros %3 (%4) = %5, mas o registro %6 informa "
                                      "saldo final %7.")
                           .arg(descreveChave(*r, regra.chave), inicial.toString(2), QLatin1String(regra.tipoMovimento), mov.toString(2),
                                (inicial + mov).toString(2), QLatin1String(regra.tipoSaldo), final.toString(2)),
                       QStringLiteral("Confira os saldos e as movimentações da conta na origem e gere o arquivo novamente."));
        }
    }

    // Trial-balance breakdowns (records 11 to 22) of an account against its
    // record 10: opening, debits, credits and closing, each breakdown type
    // apart, balances signed by their nature ("D" debit, "C" credit).
    if (const std::vector<Registro>* regs = registrosDe("BALANCETE")) {
        // The four amounts compared, each with the field of its nature; debits and credits have
        // none.
        static const char* const kValores[] = {"saldoInicial", "totalDebitos", "totalCreditos", "saldoFinal"};
        static const char* const kNaturezas[] = {"naturezaSaldoInicial", nullptr, nullptr, "naturezaSaldoFinal"};
        using Valores = std::array<Decimal, 4>;
        auto valoresDe = [&](const Registro& r) {
            Valores x;
            for (size_t i = 0; i < 4; ++i) {
                x[i] = Decimal::tryParse(r.valor(kValores[i])).value_or(Decimal());
                // Credit balances are negated, so a "C" opening of 10,00 counts as -10,00 and
                // debit and credit breakdowns net out.
                if (kNaturezas[i] && r.valor(kNaturezas[i]) == QLatin1String("C"))
                    x[i] = Decimal() - x[i];
            }
            return x;
        };
        // Only records with the account and all four amounts take part, records 10 included.
        auto temValores = [&](const Registro& r) {
            return r.tem("contaContabil") && std::all_of(std::begin(kValores), std::end(kValores), [&](const char* c) { return r.tem(c); });
        };
        QHash<QString, std::pair<Valores, const Registro*>> contas;
        std::map<std::pair<QString, QString>, std::pair<Valores, const Registro*>> detalhes;   // (account, type) -> sums, first line
        for (const Registro& r : *regs) {
            if (!temValores(r))
                continue;
            const QString conta = r.valor("contaContabil");
            if (r.tipo() == QLatin1String("10")) {
                // A second record 10 of the same account replaces the first.
                contas.insert(conta, {valoresDe(r), &r});
                continue;
            }
            // Summed per account and breakdown type, so each breakdown type must match the
            // account's record 10 on its own.
            auto& [soma, primeiro] = detalhes[{conta, r.tipo()}];
            const Valores x = valoresDe(r);
            for (size_t i = 0; i < 4; ++i)
                soma[i] = soma[i] + x[i];
            if (!primeiro)
                primeiro = &r;
        }
        static const char* const kRotulos[] = {"saldo inicial", "débitos", "créditos", "saldo final"};
        for (const auto& [chave, detalhe] : detalhes) {
            const auto c = contas.constFind(chave.first);
            // Without a record 10 the account is taken as all zeros and the finding points at the
            // first breakdown line.
            const Valores conta = c == contas.cend() ? Valores{} : c->first;
            for (size_t i = 0; i < 4; ++i) {
                if (detalhe.first[i] == conta[i])
                    continue;
                v.acha(true, QStringLiteral("BALANCETE"), c == contas.cend() ? detalhe.second->linha : c->second->linha,
                       QLatin1String(kValores[i]),
                       QStringLiteral("contaContabil %1: o registro 10 informa %2 %3 e os registros %4 da conta somam %5 (o primeiro na "
                                      "linha %6).")
                           .arg(chave.first, QLatin1String(kRotulos[i]),
                                c == contas.cend() ? QStringLiteral("(sem registro 10)") : conta[i].toString(2), chave.second,
                                detalhe.first[i].toString(2))
                           .arg(detalhe.second->linha),
                       QStringLiteral("Confira os lançamentos da conta e suas contas correntes na origem e gere o balancete novamente."));
            }
        }
    }

    // Codes sent that the files which declare them do not hold.
    for (const RegraPresenca& regra : kRegrasPresenca) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        const std::vector<Registro>* declarados = registrosDe(regra.onde);
        if (!regs || !declarados)
            continue;
        // The declared keys are gathered once; each undeclared key is reported only at its first
        // line in the citing file.
        QSet<QString> chaves;
        for (const Registro& r : *declarados)
            if (doTipo(r, regra.tipoOnde) && temCampos(r, regra.chave))
                chaves.insert(chaveDe(r, regra.chave));
        QSet<QString> ditas;
        for (const Registro& r : *regs) {
            if (!doTipo(r, regra.tipo) || !temCampos(r, regra.chave))
                continue;
            const QString k = chaveDe(r, regra.chave);
            if (chaves.contains(k) || ditas.contains(k))
                continue;
            ditas.insert(k);   // each code once per file, at its first line
            v.acha(true, QLatin1String(regra.arquivo), r.linha, QLatin1String(regra.chave.back()),
                   QStringLiteral("%1 (%2) não está no arquivo %3.").arg(QString::fromUtf8(regra.oQue), descreveChave(r, regra.chave),
                                                                       QLatin1String(regra.onde)),
                   QStringLiteral("Gere os arquivos %1 e %2 juntos, do mesmo cadastro.").arg(QLatin1String(regra.arquivo), QLatin1String(regra.onde)));
        }
    }

    // Two files that must describe a revenue alike.
    for (const RegraConcordancia& regra : kRegrasConcordancia) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        const std::vector<Registro>* outros = registrosDe(regra.outro);
        if (!regs || !outros)
            continue;
        // The last record of each key in the other file is the one compared; a key absent there is
        // not checked.
        QHash<QString, std::pair<QString, const Registro*>> doOutro;
        for (const Registro& r : *outros)
            if (doTipo(r, regra.tipoOutro) && temCampos(r, regra.chave) && temCampos(r, regra.campos))
                doOutro.insert(chaveDe(r, regra.chave), {chaveDe(r, regra.campos), &r});
        for (const Registro& r : *regs) {
            if (!doTipo(r, regra.tipo) || !temCampos(r, regra.chave) || !temCampos(r, regra.campos))
                continue;
            const auto o = doOutro.constFind(chaveDe(r, regra.chave));
            if (o == doOutro.cend() || o->first == chaveDe(r, regra.campos))
                continue;
            v.acha(true, QLatin1String(regra.arquivo), r.linha, QLatin1String(regra.campos.back()),
                   QStringLiteral("%1: o arquivo %2 informa %3 e o arquivo %4 (linha %5) informa %6.")
                       .arg(descreveChave(r, regra.chave), QLatin1String(regra.arquivo), descreveChave(r, regra.campos),
                            QLatin1String(regra.outro))
                       .arg(o->second->linha)
                       .arg(descreveChave(*o->second, regra.campos)),
                   QStringLiteral("Confira o cadastro da receita na origem e gere os dois arquivos novamente."));
        }
    }

    // CPF and CNPJ whose check digits do not match, once per file and number.
    for (const auto& [arquivo, lido] : lidos) {
        // The document fields are worked out once per layout and file.
        QHash<const LayoutRegistro*, std::vector<CampoDocumento>> camposDe;
        QSet<QString> ditos;
        for (const Registro& r : lido.registros) {
            if (!r.layout)
                continue;
            auto c = camposDe.find(r.layout);
            if (c == camposDe.end())
                c = camposDe.insert(r.layout, camposDeDocumento(*r.layout));
            for (const CampoDocumento& d : *c) {
                const QString numero = r.campos.value(d.numero).trimmed();
                // The kind comes from its field, or is the fixed "1" or "2".
                const QString tipo = d.tipo >= 0 ? r.campos.value(d.tipo).trimmed() : QString::number(d.fixo);
                if (numero.isEmpty() || (tipo != QLatin1String("1") && tipo != QLatin1String("2")))
                    continue;
                const bool cpf = tipo == QLatin1String("1");
                // A valid number must also have the plain length, 11 digits for a CPF and 14 for a
                // CNPJ, so a number with punctuation is reported even when its digits check.
                if ((cpf ? ValidaCPF(numero) && numero.size() == 11 : ValidaCNPJ(numero) && numero.size() == 14) ||
                    ditos.contains(tipo + u':' + numero))
                    continue;
                ditos.insert(tipo + u':' + numero);
                v.acha(true, arquivo, r.linha, QLatin1String(r.layout->campos[size_t(d.numero)].nome),
                       QStringLiteral("%1 %2 inválido: os dígitos verificadores não conferem (a primeira linha com ele é esta).")
                           .arg(cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"), numero),
                       QStringLiteral("Corrija o documento no cadastro de origem e gere o arquivo novamente."));
            }
        }
    }
}

// Declared here for verificaConteudo; defined further down in the same unnamed namespace.
void confereIdeComNome(const ConteudoRemessa& remessa, const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes,
                       std::vector<Achado>& achados);

// The archive of another kind of the same municipality, year (and, for a
// monthly kind, organ and month), looked for in the folder of the earlier
// archives, in its folder of that kind, and beside the checked kind's own
// folder (where a run writes each kind); empty when there is none.
QString arquivoDeOutroTipo(const ConteudoRemessa& remessa, const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes, int tipo,
                           QString* pastaProcurada)
{
    const RemittanceKind* outroTipo = tipoGeracao(tipo);
    // The folder of the earlier archives when given, else the checked archive's own folder.
    const QString pasta = opcoes.pastaAnteriores.isEmpty() ? QFileInfo(remessa.origem).absolutePath() : opcoes.pastaAnteriores;
    *pastaProcurada = QDir::toNativeSeparators(pasta);
    // The folder itself, its subfolder of the other kind, and that subfolder beside it; the first
    // name that matches wins, folders in this order and files by name.
    const QStringList pastas{pasta, QDir(pasta).filePath(outroTipo->subpasta), QDir(pasta).filePath(QStringLiteral("../") + outroTipo->subpasta)};
    for (const QString& p : pastas)
        for (const QFileInfo& z : QDir(p).entryInfoList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name)) {
            const std::optional<IdentidadeRemessa> outro = identidadePeloNome(z.fileName());
            if (outro && outro->tipo == tipo && outro->municipio == id.municipio && outro->ano == id.ano &&
                (!outroTipo->arquivoMensal || (outro->orgao == id.orgao && outro->mes == id.mes)))
                return z.absoluteFilePath();
        }
    return {};
}

// That archive read; without it, why not in *motivo ("a remessa IP de 2015
// não foi encontrada em ...", or the reading's error).
std::optional<ConteudoRemessa> leRemessaDeOutroTipo(const ConteudoRemessa& remessa, const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes,
                                                    int tipo, QString* arquivo, QString* motivo)
{
    QString pasta;
    *arquivo = arquivoDeOutroTipo(remessa, id, opcoes, tipo, &pasta);
    // A found archive that cannot be read gives leRemessa's reason.
    if (!arquivo->isEmpty())
        return leRemessa(*arquivo, motivo);
    const RemittanceKind* k = tipoGeracao(tipo);
    *motivo = QStringLiteral("a remessa %1 de %2 não foi encontrada em %3")
                  .arg(k->codigo, k->arquivoMensal ? QStringLiteral("%1/%2").arg(id.mes, 2, 10, QLatin1Char('0')).arg(id.ano) : id.ano, pasta);
    return std::nullopt;
}

// The units and programmes of the programme inclusion's actions (INCAMP
// record 12): each is included by the same remittance (IUOC, INCPRO) or was
// sent by the year's planning instruments (UOC, PRO of the IP archive).
void confereInclusaoComPlanejamento(Verificador& v, const std::map<QString, ArquivoLido>& lidos, const ConteudoRemessa& remessa,
                                    const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes)
{
    const auto incamp = lidos.find(QStringLiteral("INCAMP"));
    if (incamp == lidos.end())
        return;
    const std::vector<const char*> unidade{"codOrgao", "codUnidadeSub"}, programa{"codPrograma"};
    std::vector<const Registro*> acoes;
    // Only the actions (records 12) with both unit and programme fields are checked.
    for (const Registro& r : incamp->second.registros)
        if (r.tipo() == QLatin1String("12") && temCampos(r, unidade) && temCampos(r, programa))
            acoes.push_back(&r);
    if (acoes.empty())
        return;
    QString arquivo, motivo;
    const std::optional<ConteudoRemessa> ip = leRemessaDeOutroTipo(remessa, id, opcoes, InstrumentosPlanejamento, &arquivo, &motivo);
    // Without the planning archive nothing can be checked, so this is a warning.
    if (!ip) {
        v.acha(false, QStringLiteral("INCAMP"), 0, QStringLiteral("REGISTRO 12"),
               QStringLiteral("As unidades e programas das ações não foram conferidos com UOC e PRO dos instrumentos de planejamento: %1.")
                   .arg(motivo),
               QStringLiteral("Deixe o arquivo compactado dos instrumentos de planejamento do exercício junto da inclusão de programas."));
        return;
    }
    // The planning files are split without findings: their own faults do not enter this result.
    Verificador semAchados(opcoes, InstrumentosPlanejamento, nullptr);
    QSet<QString> unidades, programas;
    auto colheDe = [&](const std::map<QString, ArquivoLido>& arquivos, const char* nomeUnidades, const char* nomeProgramas) {
        if (const auto u = arquivos.find(QLatin1String(nomeUnidades)); u != arquivos.end())
            for (const Registro& r : u->second.registros)
                if (temCampos(r, unidade))
                    unidades.insert(chaveDe(r, unidade));
        if (const auto p = arquivos.find(QLatin1String(nomeProgramas)); p != arquivos.end())
            for (const Registro& r : p->second.registros)
                if (temCampos(r, programa))
                    programas.insert(chaveDe(r, programa));
    };
    std::map<QString, ArquivoLido> doIp;
    // Only UOC and PRO of the planning archive are split.
    for (const char* nome : {"UOC", "PRO"})
        if (const auto it = ip->arquivos.find(QLatin1String(nome)); it != ip->arquivos.end())
            doIp[it->first] = semAchados.analisa(it->first, it->second);
    colheDe(doIp, "UOC", "PRO");
    // Units and programmes of both sources go into the same sets, so either one declaring a code
    // is enough.
    colheDe(lidos, "IUOC", "INCPRO");
    QSet<QString> ditos;
    for (const Registro* r : acoes)
        for (const auto& [campos, onde] : {std::pair{unidade, QStringLiteral("UOC/IUOC")}, std::pair{programa, QStringLiteral("PRO/INCPRO")}}) {
            const QString k = chaveDe(*r, campos);
            // Two key fields mean the unit check and one the programme check; each missing code is
            // reported once, at its first action.
            if ((campos.size() == 2 ? unidades : programas).contains(k) || ditos.contains(onde + k))
                continue;
            ditos.insert(onde + k);
            v.acha(true, QStringLiteral("INCAMP"), r->linha, QLatin1String(campos.back()),
                   QStringLiteral("%1 (%2) não está em %3: nem incluído(a) nesta remessa nem no arquivo %4.")
                       .arg(campos.size() == 2 ? QStringLiteral("A unidade orçamentária") : QStringLiteral("O programa"),
                            descreveChave(*r, campos), onde, QFileInfo(arquivo).fileName()),
                   QStringLiteral("Gere a inclusão de programas com as unidades e programas novos, ou confira o código na origem."));
        }
}

// The bank accounts of the trial balance's breakdown 17 against those the
// same month's monthly remittance sends in CTB, its archive looked for in the
// folder of the earlier archives, in its kind folder, and beside the trial
// balance's own kind folder (where a run writes each kind).
void confereContasBancarias(Verificador& v, const std::map<QString, ArquivoLido>& lidos, const ConteudoRemessa& remessa,
                            const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes)
{
    const auto balancete = lidos.find(QStringLiteral("BALANCETE"));
    if (balancete == lidos.end())
        return;
    std::vector<const Registro*> contas;
    for (const Registro& r : balancete->second.registros)
        if (r.tipo() == QLatin1String("17") && r.tem("codCTB"))
            contas.push_back(&r);
    if (contas.empty())
        return;
    QString arquivo, motivo;
    const std::optional<ConteudoRemessa> am = leRemessaDeOutroTipo(remessa, id, opcoes, AcompanhamentoMensal, &arquivo, &motivo);
    // With no archive the iterator is a default one, compared only after `!am` has already
    // decided.
    const auto ctb = am ? am->arquivos.find(QStringLiteral("CTB")) : decltype(am->arquivos.cend()){};
    if (!am || ctb == am->arquivos.cend()) {
        v.acha(false, QStringLiteral("BALANCETE"), 0, QStringLiteral("REGISTRO 17"),
               QStringLiteral("As contas bancárias do registro 17 não foram conferidas com o arquivo CTB: %1.")
                   .arg(am ? QStringLiteral("o arquivo %1 não tem CTB").arg(QFileInfo(arquivo).fileName()) : motivo),
               QStringLiteral("Deixe o arquivo compactado do acompanhamento mensal do mesmo mês junto do balancete."));
        return;
    }
    // CTB registers an account once (record 10, the month it first appears)
    // and gives every account's balance each month (record 20): either
    // names the account.
    Verificador semAchados(opcoes, AcompanhamentoMensal, nullptr);
    // Only records 10 and 20 of CTB are split.
    const QSet<QString> soContas{QStringLiteral("10"), QStringLiteral("20")};
    QSet<QString> codigos;
    for (const Registro& r : semAchados.analisa(ctb->first, ctb->second, &soContas).registros)
        if (soContas.contains(r.tipo()) && r.tem("codCTB"))
            codigos.insert(r.valor("codCTB"));
    QSet<QString> ditos;
    for (const Registro* r : contas) {
        const QString codigo = r->valor("codCTB");
        // An empty codCTB is not checked; each missing account is reported once, at its first
        // line.
        if (codigo.isEmpty() || codigos.contains(codigo) || ditos.contains(codigo))
            continue;
        ditos.insert(codigo);
        v.acha(true, QStringLiteral("BALANCETE"), r->linha, QStringLiteral("codCTB"),
               QStringLiteral("A conta bancária codCTB %1 (contaContabil %2) não está no arquivo CTB de %3.")
                   .arg(codigo, r->valor("contaContabil"), QFileInfo(arquivo).fileName()),
               QStringLiteral("Gere o balancete e o acompanhamento mensal do mesmo mês pelo mesmo cadastro de contas bancárias."));
    }
}

} // namespace

ResultadoVerificacao verificaConteudo(const ConteudoRemessa& remessa, const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes)
{
    ResultadoVerificacao res;
    res.identidade = id;
    // The reading's findings (NUL bytes, repeated or refused names) come first.
    res.achados = remessa.achados;
    Verificador v(opcoes, id.tipo, &res.achados);

    // Files of the kind missing; files that are not of the kind.
    // A file this version cannot write yet is said as a warning: the user
    // knows it from the run, and nothing here can mend it.
    for (const QString& arquivo : v.arquivos())
        if (opcoes.exigeTodosOsArquivos && !remessa.arquivos.count(arquivo)) {
            const bool construido = v.construido(arquivo);
            v.acha(construido, arquivo, 0, QStringLiteral("ARQUIVO"),
                   construido ? QStringLiteral("O arquivo %1.CSV não está na remessa.").arg(arquivo)
                              : QStringLiteral("O arquivo %1.CSV não está na remessa (esta versão ainda não o gera).").arg(arquivo),
                   QStringLiteral("Gere a remessa novamente com todos os arquivos marcados."));
        }
    const RemittanceKind* kind = tipoGeracao(id.tipo);
    // A file of another kind is an error and is not split.
    for (const auto& [arquivo, bytes] : remessa.arquivos)
        if (!v.doTipo(arquivo))
            v.acha(true, arquivo, 0, QStringLiteral("ARQUIVO"),
                   QStringLiteral("O arquivo %1.CSV não pertence à remessa %2.").arg(arquivo, kind ? kind->titulo : QString()),
                   QStringLiteral("Retire-o do arquivo compactado ou gere a remessa do tipo certo."));

    // Every line against its layout.
    std::map<QString, ArquivoLido> lidos;
    for (const auto& [arquivo, bytes] : remessa.arquivos) {
        if (!v.doTipo(arquivo))
            continue;
        // A file whose lines cannot be checked is no pass: it is a fault of
        // this program, said as an error of the check. An empty file, or
        // "99" alone, has no such line.
        const QByteArray conteudo = bytes.trimmed();
        // A file of the kind without a layout is an error unless it is empty or just "99;" after
        // trimming.
        if (v.layouts(arquivo).empty() && !conteudo.isEmpty() && conteudo != "99;") {
            res.semLeiaute << arquivo;
            v.acha(true, arquivo, 0, QStringLiteral("LEIAUTE"),
                   QStringLiteral("O arquivo %1.CSV não tem leiaute declarado: suas linhas não foram verificadas.").arg(arquivo),
                   QStringLiteral("Falha desta versão do programa: informe o suporte e não envie a remessa sem conferi-la."));
        }
        // Every file of the kind is split, those without a layout too, so rules can still see
        // them.
        lidos[arquivo] = v.analisa(arquivo, bytes);
    }
    aplicaRegras(v, lidos);
    // The court files the remittance under its archive's name.
    if (!QFileInfo(remessa.origem).isDir())
        confereIdeComNome(remessa, id, opcoes, res.achados);
    if (kind && kind->indice == BalanceteContabil)
        confereContasBancarias(v, lidos, remessa, id, opcoes);
    if (kind && kind->indice == InclusaoProgramas)
        confereInclusaoComPlanejamento(v, lidos, remessa, id, opcoes);
    // Only the monthly kind goes on to the checks against earlier months and the database.
    if (!kind || kind->indice != AcompanhamentoMensal)
        return res;

    // Earlier months of the same remittance, read once for the keys of the
    // records that may be cited.
    std::map<QString, QSet<QString>> tiposCitaveis{{QStringLiteral("PESSOA"), {QStringLiteral("10")}}};
    for (const RegraReferencia& regra : kRegrasReferencia)
        tiposCitaveis[QLatin1String(regra.citado)].insert(QLatin1String(regra.tipoCitado));
    for (const RegraUnica& regra : kRegrasUnicasNoAno)
        tiposCitaveis[QLatin1String(regra.arquivo)].insert(QLatin1String(regra.tipo));
    tiposCitaveis[QStringLiteral("ABERLIC")].insert(QStringLiteral("10"));
    QSet<QString> processosAbertos;   // ABERLIC's processes of this month and the earlier ones read
    // Keys of kRegrasUnicasNoAno sent in an earlier month ("0|key") -> "01/2015".
    QHash<QString, QString> unicasAnteriores;
    Conhecidos anteriores;
    // The folder of the earlier archives and its folder of the kind, where a
    // run writes them; of two archives of one month, the newer.
    const QString pasta = opcoes.pastaAnteriores.isEmpty() ? QFileInfo(remessa.origem).absolutePath() : opcoes.pastaAnteriores;
    // The kind's subfolder is added only when it exists and is not the folder already given.
    QStringList pastas{pasta};
    if (!kind->subpasta.isEmpty() && QFileInfo(pasta).fileName().compare(kind->subpasta, Qt::CaseInsensitive) != 0 &&
        QFileInfo(QDir(pasta).filePath(kind->subpasta)).isDir())
        pastas << QDir(pasta).filePath(kind->subpasta);
    std::map<int, QFileInfo> arquivoDoMes;
    for (const QString& p : pastas) {
        res.pastasAnteriores << QDir::toNativeSeparators(p);
        for (const QFileInfo& z : QDir(p).entryInfoList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files, QDir::Name)) {
            const std::optional<IdentidadeRemessa> outro = identidadePeloNome(z.fileName());
            // Same kind, municipality, organ and year, and a month from 1 to the one before this
            // remittance's.
            if (!outro || outro->tipo != id.tipo || outro->municipio != id.municipio || outro->orgao != id.orgao || outro->ano != id.ano ||
                outro->mes < 1 || outro->mes >= id.mes)
                continue;
            const auto atual = arquivoDoMes.find(outro->mes);
            // Of two archives of one month, the later modified one is kept.
            if (atual == arquivoDoMes.end() || z.lastModified() > atual->second.lastModified())
                arquivoDoMes[outro->mes] = z;
        }
    }
    const QString ondeProcurar = res.pastasAnteriores.join(QStringLiteral(" e "));
    const QString comoIndicar =
        QStringLiteral("Deixe os arquivos compactados dos meses anteriores em %1, ou indique a pasta onde estão (\"Remessas anteriores em\" na "
                       "tela de geração; --anteriores no sicomgen verifica).")
            .arg(QDir::toNativeSeparators(pasta));
    QSet<int> mesesFaltando;
    // A month whose archive is missing or unreadable is a warning and goes into mesesFaltando;
    // later checks treat that month as unknown.
    for (int mes = 1; mes < id.mes; ++mes) {
        const auto achado = arquivoDoMes.find(mes);
        QString erro;
        const std::optional<ConteudoRemessa> anterior =
            achado == arquivoDoMes.end() ? std::nullopt : leRemessa(achado->second.absoluteFilePath(), &erro);
        if (!anterior) {
            mesesFaltando.insert(mes);
            v.acha(false, QString(), 0, QStringLiteral("REMESSAS ANTERIORES"),
                   achado == arquivoDoMes.end()
                       ? QStringLiteral("Remessa de %1 não encontrada em %2: referências a meses anteriores não verificadas.")
                             .arg(mesAno(mes, id.ano), ondeProcurar)
                       : erro,
                   comoIndicar);
            continue;
        }
        res.mesesAnteriores << mesAno(mes, id.ano);
        Verificador semAchados(opcoes, id.tipo, nullptr);
        std::map<QString, ArquivoLido> lidosAnterior;
        // Only files of the kind that hold citable types are split, and only those types.
        for (const auto& [arquivo, bytes] : anterior->arquivos)
            if (const auto t = tiposCitaveis.find(arquivo); t != tiposCitaveis.end() && semAchados.doTipo(arquivo))
                lidosAnterior[arquivo] = semAchados.analisa(arquivo, bytes, &t->second);
        colhe(lidosAnterior, anteriores);
        if (const auto it = lidosAnterior.find(QStringLiteral("ABERLIC")); it != lidosAnterior.end())
            for (const Registro& r : it->second.registros)
                if (r.tipo() == QLatin1String("10") && temCampos(r, kChaveProcesso))
                    processosAbertos.insert(chaveDe(r, kChaveProcesso));
        for (size_t i = 0; i < std::size(kRegrasUnicasNoAno); ++i) {
            const RegraUnica& regra = kRegrasUnicasNoAno[i];
            if (const auto it = lidosAnterior.find(QLatin1String(regra.arquivo)); it != lidosAnterior.end())
                for (const Registro& r : it->second.registros)
                    if (r.tipo() == QLatin1String(regra.tipo) && temCampos(r, regra.chave))
                        unicasAnteriores.insert(QString::number(i) + u'|' + chaveDe(r, regra.chave), mesAno(mes, id.ano));
        }
    }
    const bool faltaMes = !mesesFaltando.isEmpty();
    Conhecidos desta;
    colhe(lidos, desta);

    auto registrosDe = [&](const char* arquivo) -> const std::vector<Registro>* {
        const auto it = lidos.find(QLatin1String(arquivo));
        return it == lidos.end() ? nullptr : &it->second.registros;
    };

    // Procurement stages of processes never opened. A process of an earlier
    // year was opened then; with a month missing, it may have been opened in
    // that month.
    if (const std::vector<Registro>* aberturas = registrosDe("ABERLIC"); aberturas && !faltaMes) {
        for (const Registro& r : *aberturas)
            if (r.tipo() == QLatin1String("10") && temCampos(r, kChaveProcesso))
                processosAbertos.insert(chaveDe(r, kChaveProcesso));
        for (const char* arquivo : kArquivosFaseLicitacao) {
            const std::vector<Registro>* regs = registrosDe(arquivo);
            if (!regs)
                continue;
            QSet<QString> ditos;
            for (const Registro& r : *regs) {
                // Processes of an earlier year are skipped: they were opened in that year.
                if (!temCampos(r, kChaveProcesso) || r.valor("exercicioLicitacao").toInt() < id.ano.toInt())
                    continue;
                const QString k = chaveDe(r, kChaveProcesso);
                if (processosAbertos.contains(k) || ditos.contains(k))
                    continue;
                ditos.insert(k);
                v.acha(true, QLatin1String(arquivo), r.linha, QStringLiteral("nroProcessoLicitatorio"),
                       QStringLiteral("O processo licitatório (%1) não foi aberto no arquivo ABERLIC desta remessa nem das remessas "
                                      "anteriores lidas.")
                           .arg(descreveChave(r, kChaveProcesso)),
                       QStringLiteral("Gere e envie o arquivo ABERLIC do mês em que o processo foi aberto, ou confira o número do processo."));
            }
        }
    }

    // Keys of the year sent again.
    for (size_t i = 0; i < std::size(kRegrasUnicasNoAno) && !unicasAnteriores.isEmpty(); ++i) {
        const RegraUnica& regra = kRegrasUnicasNoAno[i];
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        if (!regs)
            continue;
        for (const Registro& r : *regs) {
            if (r.tipo() != QLatin1String(regra.tipo) || !temCampos(r, regra.chave))
                continue;
            const auto antes = unicasAnteriores.constFind(QString::number(i) + u'|' + chaveDe(r, regra.chave));
            if (antes != unicasAnteriores.cend())
                v.acha(true, QLatin1String(regra.arquivo), r.linha, QStringLiteral("REGISTRO %1").arg(r.tipo()),
                       QStringLiteral("Chave repetida (%1): já informada no arquivo %2 da remessa de %3.")
                           .arg(descreveChave(r, regra.chave), QLatin1String(regra.arquivo), *antes),
                       QStringLiteral("O registro é informado uma só vez, no mês em que foi feito; confira os dados de origem."));
        }
    }

    // Citations of records never sent. One dated in a month whose archive
    // was not found may be in that archive: the database says whether it
    // exists and when; without the database each file says how many went
    // unchecked.
    const int ano = id.ano.toInt();
    // The month is clamped to 1..12, so month 13 takes December; fimDoMes is the first day after
    // it.
    const QDate inicioDoMes(ano, std::clamp(id.mes, 1, 12), 1);
    const QDate fimDoMes = inicioDoMes.addMonths(1);
    std::map<Citado, QHash<QString, QDate>> naBase;
    QList<int> entidades;
    QString falhaBase;
    std::map<std::pair<QString, Citado>, int> naoVerificadas;
    for (const RegraReferencia& regra : kRegrasReferencia) {
        const std::vector<Registro>* regs = registrosDe(regra.arquivo);
        // Both the citing file and the cited file must be in this remittance.
        if (!regs || !registrosDe(regra.citado))
            continue;   // without the cited file in this remittance nothing can be said
        const QString nome = nomeCitavel(regra.citado, regra.tipoCitado, regra.chaveCitada);
        const QSet<QString> nesta = desta.citaveis.value(nome);
        const QSet<QString> antes = anteriores.citaveis.value(nome);
        const QString oQue = QString::fromUtf8(regra.oQue);
        const QString naoInformado = QStringLiteral("%1 (%2) não foi informado(a) no arquivo %3 desta remessa nem das remessas anteriores lidas");
        const QString resolver =
            QStringLiteral("Gere e envie o arquivo %1 do mês em que foi feito(a), ou confira o número na origem.").arg(QLatin1String(regra.citado));
        for (const Registro& r : *regs) {
            if (r.tipo() != QLatin1String(regra.tipo) || !temCampos(r, regra.chave))
                continue;
            // A key with an empty part is not looked for.
            if (std::any_of(regra.chave.begin(), regra.chave.end(), [&](const char* c) { return r.valor(c).isEmpty(); }))
                continue;
            const QString data = regra.data ? r.valor(regra.data) : QString();
            // A DDMMYYYY date of an earlier year is a carried-over commitment and is skipped.
            if (data.size() == 8 && data.right(4).toInt() < ano)
                continue;
            const QString k = chaveDe(r, regra.chave);
            if (nesta.contains(k) || antes.contains(k))
                continue;
            const QString descricao = naoInformado.arg(oQue, descreveChave(r, regra.chave), QLatin1String(regra.citado));
            // The cited month when the date is DDMMYYYY of this year: "15032015" gives 3;
            // otherwise 0.
            const int mesCitado = data.size() == 8 && data.right(4).toInt() == ano ? data.mid(2, 2).toInt() : 0;
            // Dated in a month read (or this one): it should be there.
            if (!faltaMes || (mesCitado > 0 && !mesesFaltando.contains(mesCitado))) {
                v.acha(true, QLatin1String(regra.arquivo), r.linha, QStringLiteral("REGISTRO %1").arg(r.tipo()), descricao + u'.', resolver);
                continue;
            }
            // The database is asked once per kind of citation, and not again after a failure.
            if (opcoes.base && falhaBase.isEmpty() && !naBase.count(regra.tipoCitacao)) {
                try {
                    if (entidades.isEmpty())
                        entidades = opcoes.entidades.isEmpty() ? entidadesDoOrgao(*opcoes.base, id.orgao) : opcoes.entidades;
                    if (entidades.isEmpty())
                        falhaBase = QStringLiteral("o órgão %1 não está cadastrado em nenhuma entidade").arg(id.orgao);
                    else
                        naBase[regra.tipoCitacao] = citaveisNaBase(*opcoes.base, entidades, regra.tipoCitacao);
                } catch (const db::DbError& e) {
                    falhaBase = e.message();
                }
            }
            const auto base = naBase.find(regra.tipoCitacao);
            // Without an answer from the database the citation is counted per file and kind and
            // reported in one warning below.
            if (base == naBase.end()) {
                ++naoVerificadas[{QLatin1String(regra.arquivo), regra.tipoCitacao}];
                continue;
            }
            // Compared through chaveNumerica, so "007" in the file meets 7 in the database.
            const auto naBaseIt = base->second.constFind(chaveNumerica(k));
            if (naBaseIt == base->second.cend()) {
                v.acha(true, QLatin1String(regra.arquivo), r.linha, QStringLiteral("REGISTRO %1").arg(r.tipo()),
                       descricao + QStringLiteral(", e não consta da base de dados."), resolver);
                continue;
            }
            const QDate quando = *naBaseIt;
            // Dated before this month, in an earlier year or in a missing month: it may be in the
            // archive not read, so nothing is said. Example: in 05/2015 with March missing, a date
            // of 10/03/2015 is skipped, while 10/04/2015 with April read is an error.
            const bool deMesFaltando = quando.isValid() && quando < inicioDoMes &&
                                       (quando.year() < ano || mesesFaltando.contains(quando.month()));
            if (deMesFaltando)
                continue;   // in the archive not found
            v.acha(true, QLatin1String(regra.arquivo), r.linha, QStringLiteral("REGISTRO %1").arg(r.tipo()),
                   descricao +
                       (quando.isValid() && quando >= fimDoMes
                            ? QStringLiteral(": na base de dados é de %1, posterior ao mês da remessa.")
                            : QStringLiteral(": na base de dados é de %1, mês cuja remessa foi lida sem ele(a)."))
                           .arg(quando.toString(QStringLiteral("dd/MM/yyyy"))),
                   resolver);
        }
    }
    // The missing months in order, for the warnings below.
    QStringList faltando;
    for (int mes = 1; mes < id.mes; ++mes)
        if (mesesFaltando.contains(mes))
            faltando << mesAno(mes, id.ano);
    // One warning per file and kind of citation, with the count, the missing months and any
    // database failure.
    for (const auto& [arquivoTipo, quantas] : naoVerificadas)
        v.acha(false, arquivoTipo.first, 0, QStringLiteral("REMESSAS ANTERIORES"),
               (quantas == 1 ? QStringLiteral("%1 referência a %2 de meses anteriores não verificada: %3 em %4%5.")
                             : QStringLiteral("%1 referências a %2 de meses anteriores não verificadas: %3 em %4%5."))
                   .arg(quantas)
                   .arg(pluralDe(arquivoTipo.second),
                        faltando.size() == 1 ? QStringLiteral("a remessa de %1 não foi encontrada").arg(faltando.first())
                                             : QStringLiteral("as remessas de %1 não foram encontradas").arg(faltando.join(QStringLiteral(", "))),
                        ondeProcurar,
                        falhaBase.isEmpty() ? QString() : QStringLiteral(" (a consulta à base de dados falhou: %1)").arg(falhaBase)),
               comoIndicar + (opcoes.base ? QString() : QStringLiteral(" Com --config, a base de dados responde por elas.")));

    // Persons never sent in a PESSOA file.
    if (registrosDe("PESSOA")) {
        // With the earlier years' persons given, an unknown person is an error; without them only
        // a warning.
        const bool certo = opcoes.pessoasAnteriores.has_value();
        QHash<QString, bool> ditas;
        std::map<QString, int> pessoasNaoVerificadas;
        for (const RegraPessoa& regra : kRegrasPessoa) {
            const std::vector<Registro>* regs = registrosDe(regra.arquivo);
            if (!regs)
                continue;
            for (const Registro& r : *regs) {
                if ((regra.tipo[0] && r.tipo() != QLatin1String(regra.tipo)) || !r.tem(regra.campoTipo) || !r.tem(regra.campoNumero))
                    continue;
                const QString tipo = r.valor(regra.campoTipo);
                if (tipo != QLatin1String("1") && tipo != QLatin1String("2"))
                    continue;
                const QString doc = documento(tipo, r.valor(regra.campoNumero));
                // Known from this remittance, the earlier months read, or the persons registered
                // before the year.
                if (desta.pessoas.contains(doc) || anteriores.pessoas.contains(doc) ||
                    (opcoes.pessoasAnteriores && opcoes.pessoasAnteriores->contains(doc)))
                    continue;
                // Each person once per file, at the first line that cites it.
                if (std::exchange(ditas[QLatin1String(regra.arquivo) + u'|' + doc], true))
                    continue;
                // A missing month may have sent it: counted per file.
                if (faltaMes) {
                    ++pessoasNaoVerificadas[QLatin1String(regra.arquivo)];
                    continue;
                }
                v.acha(certo, QLatin1String(regra.arquivo), r.linha, QLatin1String(regra.campoNumero),
                       QStringLiteral("A pessoa informada no documento %1 (%2) não foi localizada no arquivo PESSOA desta remessa nem das "
                                      "remessas anteriores lidas%3.")
                           .arg(r.valor(regra.campoNumero), tipo == QLatin1String("1") ? QStringLiteral("CPF") : QStringLiteral("CNPJ"),
                                opcoes.pessoasAnteriores ? QString() : QStringLiteral(" (as pessoas de exercícios anteriores não foram consultadas)")),
                       certo ? QStringLiteral("Confira a data de cadastro do credor e gere o arquivo PESSOA do mês em que foi cadastrado.")
                             : QStringLiteral("Verifique com --config, que consulta os credores de exercícios anteriores na base de dados."));
            }
        }
        for (const auto& [arquivo, quantas] : pessoasNaoVerificadas)
            v.acha(false, arquivo, 0, QStringLiteral("REMESSAS ANTERIORES"),
                   (quantas == 1 ? QStringLiteral("%1 pessoa citada não localizada no arquivo PESSOA desta remessa nem das remessas anteriores "
                                                  "lidas, não verificada: %2 em %3.")
                                 : QStringLiteral("%1 pessoas citadas não localizadas no arquivo PESSOA desta remessa nem das remessas "
                                                  "anteriores lidas, não verificadas: %2 em %3."))
                       .arg(quantas)
                       .arg(faltando.size() == 1 ? QStringLiteral("a remessa de %1 não foi encontrada").arg(faltando.first())
                                                 : QStringLiteral("as remessas de %1 não foram encontradas").arg(faltando.join(QStringLiteral(", "))),
                            ondeProcurar),
                   comoIndicar);
    }
    return res;
}

// A non-numeric organ gives no entities.
QList<int> entidadesDoOrgao(db::Connection& conexao, const QString& orgao)
{
    QList<int> r;
    bool numero = false;
    const int codigo = orgao.trimmed().toInt(&numero);
    if (!numero)
        return r;
    // The code is kept as typed ("2", "02"): compared as a number here.
    db::ResultSet rs = conexao.query(QStringLiteral("SELECT EMPRESA, CODAUDESP FROM TABEMPRESA WHERE CODAUDESP IS NOT NULL"));
    while (rs.next()) {
        bool ok = false;
        // A CODAUDESP that is not a number fails `ok` and is left out even when the organ is 0;
        // "2" and "02" both match organ 2.
        if (rs[1].toText().trimmed().toInt(&ok) == codigo && ok)
            r << int(rs[0].toInt());
    }
    return r;
}

QSet<QString> pessoasCadastradasAntes(db::Connection& conexao, const QDate& inicioExercicio)
{
    QSet<QString> r;
    db::ResultSet rs = conexao.query(QStringLiteral("SELECT CODTIP, INSMF FROM DESFOR WHERE DT_INSERIR < ? AND CODTIP IN ('01', '02')"),
                                     {inicioExercicio});
    // The database's "02" becomes kind "1" and "01" kind "2", in documento's form, so these keys
    // meet those of the files.
    while (rs.next())
        r.insert(documento(rs[0].toText().trimmed() == QLatin1String("02") ? QStringLiteral("1") : QStringLiteral("2"), rs[1].toText()));
    return r;
}

namespace {

// The identification file against the archive's name: the court files the
// remittance under the name, so an IDE of another municipality, organ, month
// or year is an error.
void confereIdeComNome(const ConteudoRemessa& remessa, const IdentidadeRemessa& id, const OpcoesVerificacao& opcoes,
                       std::vector<Achado>& achados)
{
    const auto ide = remessa.arquivos.find(QStringLiteral("IDE"));
    if (ide == remessa.arquivos.end())
        return;
    Verificador semAchados(opcoes, id.tipo, nullptr);
    // Only the first record of IDE is compared.
    const ArquivoLido l = semAchados.analisa(ide->first, ide->second);
    if (l.registros.empty())
        return;
    const Registro& r = l.registros.front();
    const QString nome = QFileInfo(remessa.origem).fileName();
    auto confere = [&](const char* campo, const QString& doNome, const QString& rotulo) {
        const QString noIde = r.valor(campo).trimmed();
        // A value missing on either side is not compared: a folder's empty name parts or a kind
        // without month.
        if (noIde.isEmpty() || doNome.isEmpty())
            return;
        bool n1 = false, n2 = false;
        // Numbers compare by value ("2" equals "02"), anything else case-insensitively ("F0043"
        // equals "f0043").
        const qint64 a = noIde.toLongLong(&n1), b = doNome.toLongLong(&n2);
        if (n1 && n2 ? a == b : noIde.compare(doNome, Qt::CaseInsensitive) == 0)
            return;
        achados.push_back({true, QStringLiteral("IDE"), 1, QString::fromLatin1(campo),
                           QStringLiteral("O IDE informa %1 %2, mas o nome do arquivo %3 diz %4.").arg(rotulo, noIde, nome, doNome),
                           QStringLiteral("Gere a remessa novamente; não renomeie o arquivo compactado.")});
    };
    confere("codMunicipio", id.municipio, QStringLiteral("o município"));
    confere("codOrgao", id.orgao, QStringLiteral("o órgão"));
    // Month 0 becomes empty and is skipped.
    confere("mesReferencia", id.mes > 0 ? QString::number(id.mes) : QString(), QStringLiteral("o mês"));
    confere("exercicioReferencia", id.ano, QStringLiteral("o exercício"));
}

} // namespace

ResultadoVerificacao verificaRemessa(const QString& caminho, const OpcoesVerificacao& opcoes)
{
    ResultadoVerificacao res;
    QString erro;
    const std::optional<ConteudoRemessa> remessa = leRemessa(caminho, &erro);
    if (!remessa) {
        res.legivel = false;
        res.erroLeitura = erro;
        return res;
    }
    std::optional<IdentidadeRemessa> id = identidadePeloNome(caminho);
    // A folder has no archive name, so its identity is taken from its files.
    if (!id && QFileInfo(caminho).isDir()) {
        // A folder: the identification file says whose remittance it is.
        IdentidadeRemessa porIde;
        // The monthly kind unless the folder's name equals a kind's subfolder, compared without
        // case.
        porIde.tipo = AcompanhamentoMensal;
        for (const RemittanceKind& k : tiposGeracao())
            if (QFileInfo(caminho).fileName().compare(k.subpasta, Qt::CaseInsensitive) == 0)
                porIde.tipo = k.indice;
        Verificador semAchados(opcoes, porIde.tipo, nullptr);
        if (const auto ide = remessa->arquivos.find(QStringLiteral("IDE")); ide != remessa->arquivos.end()) {
            const ArquivoLido l = semAchados.analisa(ide->first, ide->second);
            if (!l.registros.empty()) {
                const Registro& r = l.registros.front();
                porIde.municipio = r.valor("codMunicipio");
                porIde.ano = r.valor("exercicioReferencia");
                porIde.mes = r.valor("mesReferencia").toInt();
                porIde.orgao = r.valor("codOrgao");
            }
        }
        // ORGAO supplies the organ only when IDE gave none.
        if (const auto org = remessa->arquivos.find(QStringLiteral("ORGAO")); porIde.orgao.isEmpty() && org != remessa->arquivos.end()) {
            const ArquivoLido l = semAchados.analisa(org->first, org->second);
            if (!l.registros.empty())
                porIde.orgao = l.registros.front().valor("codOrgao");
        }
        id = porIde;
    }
    // Neither the name nor a folder's files identify it: the remittance counts as unreadable.
    if (!id) {
        res.legivel = false;
        res.erroLeitura = QStringLiteral("O nome %1 não é o de uma remessa (TIPO_MUNICIPIO[_ORGAO_MES]_ANO.ZIP).").arg(QFileInfo(caminho).fileName());
        return res;
    }
    res = verificaConteudo(*remessa, *id, opcoes);
    return res;
}

// ---------------------------------------------------------------- compara

namespace {

// The fields that name a record: those the court takes once per remittance
// when the file has such a key, none in a file of a single record (IDE),
// otherwise every field but amounts and long texts.
std::vector<int> camposChave(const QString& arquivo, const LayoutRegistro& layout)
{
    std::vector<int> r;
    // A file of a single record kind (IDE) holds one record.
    if (layout.tipoRegistro[0] == '\0')
        return r;
    auto indice = [&](const char* nome) {
        for (size_t i = 0; i < layout.campos.size(); ++i)
            if (qstricmp(layout.campos[i].nome, nome) == 0)
                return int(i);
        return -1;
    };
    // The first uniqueness rule of this file and type whose fields all exist in the layout gives
    // the key; for LQD 10 that is codReduzido.
    for (const RegraUnica& regra : kRegrasUnicas) {
        if (arquivo != QLatin1String(regra.arquivo) || qstrcmp(layout.tipoRegistro, regra.tipo) != 0)
            continue;
        for (const char* c : regra.chave)
            if (indice(c) >= 0)
                r.push_back(indice(c));
        if (r.size() == regra.chave.size())
            return r;
        r.clear();
    }
    // Otherwise every field but amounts and texts longer than 30, so a changed amount or
    // description shows as an altered record rather than one removed and one added.
    for (size_t i = 0; i < layout.campos.size(); ++i) {
        const QLatin1String tipo(layout.campos[i].tipo);
        const bool valor = tipo.startsWith(QLatin1String("VL")) || tipo == QLatin1String("VZ");
        const bool textoLongo = (tipo == QLatin1String("ST") || tipo == QLatin1String("SE")) && layout.campos[i].tamanho > 30;
        if (!valor && !textoLongo)
            r.push_back(int(i));
    }
    return r;
}

QString chaveRegistro(const QString& arquivo, const Registro& r, QString* descricao)
{
    if (!r.layout) {
        if (descricao)
            *descricao = QString();
        // Without a layout the whole line is the key, so any change is a removal and an addition.
        return r.campos.join(u';');
    }
    QStringList partes, texto;
    for (const int i : camposChave(arquivo, *r.layout)) {
        partes << r.campos.value(i).trimmed();
        texto << QStringLiteral("%1=%2").arg(QLatin1String(r.layout->campos[size_t(i)].nome), r.campos.value(i).trimmed());
    }
    if (descricao)
        *descricao = texto.join(u' ');
    return r.tipo() + u'|' + partes.join(u'|');
}

} // namespace

std::vector<DiferencaArquivo> comparaRemessas(const ConteudoRemessa& antiga, const ConteudoRemessa& nova, int tipo,
                                              const OpcoesVerificacao& opcoes)
{
    std::vector<DiferencaArquivo> r;
    Verificador v(opcoes, tipo, nullptr);
    // The names of both remittances, each once, sorted.
    QStringList nomes;
    for (const auto& [n, b] : antiga.arquivos)
        nomes << n;
    for (const auto& [n, b] : nova.arquivos)
        if (!antiga.arquivos.count(n))
            nomes << n;
    std::sort(nomes.begin(), nomes.end());
    for (const QString& nome : nomes) {
        DiferencaArquivo d;
        d.arquivo = nome;
        const auto a = antiga.arquivos.find(nome);
        const auto b = nova.arquivos.find(nome);
        d.soNoNovo = a == antiga.arquivos.end();
        d.soNoAntigo = b == nova.arquivos.end();
        if (d.soNoAntigo || d.soNoNovo) {
            r.push_back(d);
            continue;
        }
        // Byte-equal files are skipped without splitting.
        if (a->second == b->second)
            continue;
        const ArquivoLido la = v.analisa(nome, a->second);
        const ArquivoLido lb = v.analisa(nome, b->second);
        // Records of the old file by key, in order; each new record takes the
        // first old one of its key, equal lines first.
        std::map<QString, std::vector<const Registro*>> antigos;
        // Old records by key, kept in line order.
        for (const Registro& x : la.registros)
            antigos[chaveRegistro(nome, x, nullptr)].push_back(&x);
        std::vector<const Registro*> semPar;
        // A first pass takes out exact matches, so an unchanged record never pairs with a changed
        // one of the same key.
        for (const Registro& y : lb.registros) {
            auto& lista = antigos[chaveRegistro(nome, y, nullptr)];
            const auto igual = std::find_if(lista.begin(), lista.end(), [&](const Registro* x) { return x->campos == y.campos; });
            if (igual != lista.end()) {
                lista.erase(igual);
                continue;
            }
            semPar.push_back(&y);
        }
        // Each remaining new record takes the first remaining old record of its key and is
        // Alterado; with none left it is Incluido.
        for (const Registro* y : semPar) {
            QString descricao;
            auto& lista = antigos[chaveRegistro(nome, *y, &descricao)];
            DiferencaRegistro dr;
            dr.tipoRegistro = y->tipo();
            dr.chave = descricao;
            dr.linhaNova = y->linha;
            if (lista.empty()) {
                dr.tipo = DiferencaRegistro::Incluido;
                dr.linha = y->campos.join(u';') + u';';
            } else {
                const Registro* x = lista.front();
                lista.erase(lista.begin());
                dr.tipo = DiferencaRegistro::Alterado;
                dr.linhaAntiga = x->linha;
                // Fields are compared up to the longer line; a field beyond the layout is named by
                // its position.
                for (qsizetype i = 0; i < std::max(x->campos.size(), y->campos.size()); ++i)
                    if (x->campos.value(i) != y->campos.value(i))
                        dr.campos << QStringLiteral("%1: %2 -> %3")
                                         .arg(y->layout && size_t(i) < y->layout->campos.size() ? QLatin1String(y->layout->campos[size_t(i)].nome)
                                                                                                 : QStringLiteral("campo %1").arg(i + 1),
                                              x->campos.value(i), y->campos.value(i));
            }
            d.registros.push_back(dr);
        }
        // Old records left unpaired are Excluido.
        for (const auto& [k, lista] : antigos)
            for (const Registro* x : lista) {
                QString descricao;
                chaveRegistro(nome, *x, &descricao);
                DiferencaRegistro dr;
                dr.tipo = DiferencaRegistro::Excluido;
                dr.tipoRegistro = x->tipo();
                dr.chave = descricao;
                dr.linhaAntiga = x->linha;
                dr.linha = x->campos.join(u';') + u';';
                d.registros.push_back(dr);
            }
        // Differences are ordered by the larger of their old and new line numbers.
        std::sort(d.registros.begin(), d.registros.end(), [](const DiferencaRegistro& p, const DiferencaRegistro& q) {
            return std::max(p.linhaNova, p.linhaAntiga) < std::max(q.linhaNova, q.linhaAntiga);
        });
        if (!d.registros.empty())
            r.push_back(d);
    }
    return r;
}

} // namespace sicom

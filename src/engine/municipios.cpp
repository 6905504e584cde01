/*
 * Reads the court's municipality table from a semicolon-separated UTF-8 file and turns codes and
 * list items into their numeric and zero-padded forms. localizaArquivoMunicipios picks the file,
 * leMunicipios parses and sorts it, and the list helpers build screen items and find a code's
 * position; user text and file lines pass the same digit and 1..9999 rule in codigoValido.
 */
#include "engine/municipios.h"

#include "config/ini_file.h"
#include "format/helpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace sicom {

namespace {

constexpr int CodigoMaximo = 9999;

// The value of a text made of digits only, within 1..9999.
std::optional<int> codigoValido(const QString& texto)
{
    // Any character that SoNumeros does not keep makes the text differ from its result, so signs,
    // spaces and separators are refused.
    if (texto.isEmpty() || SoNumeros(texto) != texto)
        return std::nullopt;
    // Leading zeros are allowed ("0814"); past them, more than four digits
    // are out of range whatever they are.
    qsizetype inicio = 0;
    // The scan stops before the last character so an all-zero text keeps one digit: "0000" leaves
    // "0", valued 0 and refused below, while "0814" leaves "814".
    while (inicio < texto.size() - 1 && texto[inicio] == u'0')
        ++inicio;
    // Measuring the length first keeps a long run of digits such as "123456789012" from ever
    // reaching toInt.
    if (texto.size() - inicio > 4)
        return std::nullopt;
    const int valor = QStringView(texto).mid(inicio).toInt();
    if (valor < 1 || valor > CodigoMaximo)
        return std::nullopt;
    return valor;
}

QString semAspas(QString texto)
{
    texto = texto.trimmed();
    // One surrounding pair of quotes is removed and the inside trimmed again, so '" 814 "' gives
    // "814"; a lone quote is kept.
    if (texto.size() >= 2 && texto.startsWith(u'"') && texto.endsWith(u'"'))
        texto = texto.mid(1, texto.size() - 2).trimmed();
    return texto;
}

bool existe(const QString& caminho)
{
    return QFileInfo(caminho).isFile();
}

} // namespace

std::optional<CodigoMunicipio> interpretaMunicipio(const QString& texto)
{
    const QString t = texto.trimmed();
    // Example: "814 - BOA ESPERANÇA" is cut at the dash to "814", giving codigo 814, mun4 "0814"
    // and codMunicipio "00814"; a text without " - " is taken whole.
    const qsizetype traco = t.indexOf(QStringLiteral(" - "));
    const QString parte = (traco >= 0 ? t.left(traco) : t).trimmed();
    const std::optional<int> codigo = codigoValido(parte);
    if (!codigo)
        return std::nullopt;
    CodigoMunicipio c;
    c.codigo = *codigo;
    c.mun4 = QString::number(*codigo).rightJustified(4, u'0');
    c.codMunicipio = QStringLiteral("0") + c.mun4;
    return c;
}

QString Municipio::item() const
{
    return QString::number(codigo) + QStringLiteral(" - ") + nome;
}

CodigoMunicipio Municipio::codigos() const
{
    return *interpretaMunicipio(QString::number(codigo));
}

std::vector<Municipio> leMunicipios(const QString& caminho)
{
    std::vector<Municipio> lista;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return lista;
    QString texto = QString::fromUtf8(arquivo.readAll());
    // A byte-order mark left in place would join the first line's code and make it fail
    // codigoValido.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);

    std::set<int> lidos;
    const QStringList linhas = texto.split(u'\n');
    for (const QString& linha : linhas) {
        // Trimming each line also drops a carriage return, so Windows line ends read the same; the
        // header "codigo;nome" fails codigoValido and is skipped like any malformed line.
        QStringList campos = linha.trimmed().split(u';');
        // A trailing ";" is tolerated; any other field count is malformed.
        if (campos.size() == 3 && campos[2].trimmed().isEmpty())
            campos.removeLast();
        if (campos.size() != 2)
            continue;
        const std::optional<int> codigo = codigoValido(semAspas(campos[0]));
        const QString nome = semAspas(campos[1]);
        // insert returns false for a code already seen, so the first line with a code is kept and
        // later ones are dropped.
        if (!codigo || nome.isEmpty() || !lidos.insert(*codigo).second)
            continue;
        lista.push_back({*codigo, nome});
    }

    std::sort(lista.begin(), lista.end(), [](const Municipio& a, const Municipio& b) {
        if (const int c = RemoveAcentos(a.nome).compare(RemoveAcentos(b.nome)); c != 0)
            return c < 0;
        if (const int c = a.nome.compare(b.nome); c != 0)
            return c < 0;
        return a.codigo < b.codigo;
    });
    return lista;
}

QString localizaArquivoMunicipios(const QString& pastaPrograma, const QString& pastaTabelas)
{
    for (const QString& pasta : {pastaPrograma, pastaTabelas}) {
        if (pasta.isEmpty())
            continue;
        const QString caminho = config::findFileNoCase(pasta, ArquivoMunicipios);
        // existe requires a regular file, so a directory or absent path moves the search on to the
        // next folder.
        if (existe(caminho))
            return caminho;
    }
    return {};
}

QString localizaArquivoMunicipios(const config::ConfigContext& contexto)
{
    QString tabelas;
    try {
        tabelas = config::ResolvePasta(contexto, QStringLiteral("TD"));
    } catch (const config::ConfigError&) {
        // Only this folder is lost; the one beside the program still counts.
    }
    return localizaArquivoMunicipios(contexto.programDir, tabelas);
}

std::vector<Municipio> carregaMunicipios(const QString& pastaPrograma, const QString& pastaTabelas)
{
    const QString caminho = localizaArquivoMunicipios(pastaPrograma, pastaTabelas);
    return caminho.isEmpty() ? std::vector<Municipio>{} : leMunicipios(caminho);
}

std::vector<Municipio> carregaMunicipios(const config::ConfigContext& contexto)
{
    const QString caminho = localizaArquivoMunicipios(contexto);
    return caminho.isEmpty() ? std::vector<Municipio>{} : leMunicipios(caminho);
}

QStringList itensMunicipios(const std::vector<Municipio>& municipios)
{
    QStringList itens;
    itens.reserve(qsizetype(municipios.size()));
    for (const Municipio& m : municipios)
        itens << m.item();
    return itens;
}

int indiceMunicipio(const std::vector<Municipio>& municipios, int codigo)
{
    const auto it = std::find_if(municipios.begin(), municipios.end(),
                                 [codigo](const Municipio& m) { return m.codigo == codigo; });
    return it == municipios.end() ? -1 : int(it - municipios.begin());
}

} // namespace sicom

/*
 * Records every dialog request of the screens under test instead of showing it: each override
 * appends its arguments to a public member and, where an answer is needed, pops the next one the
 * test queued, falling back to No, Cancelar or nothing when the queue is empty. The recorder
 * installs itself through defineDialogos on construction, and destroying it clears the installed
 * dialogs. The file also supplies event-loop waiting, screenshot saving and a focus check. It
 * keeps a table of test generators that the engine reaches through per-name trampolines, because
 * the engine takes plain function pointers.
 */
#include "support/gui/gui.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace sicom::test {

DialogosDeTeste::DialogosDeTeste()
{
    defineDialogos(this);
}

DialogosDeTeste::~DialogosDeTeste()
{
    defineDialogos(nullptr);
}

void DialogosDeTeste::mensagem(QWidget*, const UserMessage& m, const QString& detalhe)
{
    // The focus widget is taken at the moment of the call, so a test can check where the focus was
    // while the message was up.
    mensagens.push_back({m, detalhe, QApplication::focusWidget()});
}

bool DialogosDeTeste::pergunta(QWidget*, const QString& titulo, const QString& texto)
{
    // Title and text are joined with "|" so that one string comparison checks both.
    perguntas.push_back(titulo + QStringLiteral("|") + texto);
    if (respostas.empty())
        return false;
    const bool r = respostas.front();
    respostas.pop_front();
    return r;
}

Dialogos::Resposta DialogosDeTeste::perguntaSalvar(QWidget*, const QString& titulo, const QString& texto)
{
    perguntasSalvar.push_back(titulo + QStringLiteral("|") + texto);
    // Each call consumes one queued answer in order.
    if (respostasSalvar.empty())
        return Resposta::Cancelar;
    const Resposta r = respostasSalvar.front();
    respostasSalvar.pop_front();
    return r;
}

QString DialogosDeTeste::escolhePasta(QWidget*, const QString&)
{
    // Only the number of calls is kept; the initial folder is ignored.
    ++pastasPedidas;
    return pastaEscolhida;
}

QString DialogosDeTeste::escolheLog(QWidget*, const QString& inicial)
{
    // The starting folder is kept so a test can check where the picker opened.
    logsPedidos << inicial;
    return logEscolhido;
}

std::optional<EntidadeEscolhida> DialogosDeTeste::localizaEntidade(QWidget*, TDM&, const QString&)
{
    ++pesquisasEntidade;
    return entidadeEscolhida;
}

std::optional<QMap<QString, QString>> DialogosDeTeste::pesquisa(QWidget*, TDM&, const QString& titulo, const QString& sql)
{
    pesquisas.push_back({titulo, sql});
    if (escolhas.empty())
        return std::nullopt;
    // A queued entry may itself be empty, so a test can put an empty answer between real ones.
    const std::optional<QMap<QString, QString>> r = escolhas.front();
    escolhas.pop_front();
    return r;
}

void DialogosDeTeste::mostraRelatorio(QWidget*, const DadosRelatorioLog& dados)
{
    relatorios.push_back(dados);
}

void DialogosDeTeste::abreEndereco(const QUrl& url)
{
    enderecos.push_back(url);
}

void DialogosDeTeste::imprimeTexto(QWidget*, const QString& titulo, const QString& html)
{
    impressoes.push_back({titulo, html});
}

QStringList DialogosDeTeste::textos() const
{
    QStringList r;
    for (const Mensagem& m : mensagens)
        r << m.m.text;
    return r;
}

bool espera(const std::function<bool()>& condicao, int ms)
{
    // qWaitFor keeps processing events while it polls, and the result is the condition's value
    // when it stops.
    return QTest::qWaitFor(condicao, ms);
}

namespace {

QString pastaCapturas()
{
    // SICOM_BUILD_DIR sets the base when it is set, otherwise the current directory is used.
    QString base = qEnvironmentVariable("SICOM_BUILD_DIR");
    if (base.isEmpty())
        base = QDir::currentPath();
    const QString pasta = base + QStringLiteral("/screenshots");
    // Called on every save; mkpath succeeds when the folder already exists.
    QDir().mkpath(pasta);
    return pasta;
}

} // namespace

QString salvaCaptura(QWidget* w, const QString& nome)
{
    // grab renders the widget into a pixmap even when the offscreen platform shows nothing.
    return salvaCaptura(w->grab().toImage(), nome);
}

QString salvaCaptura(const QImage& img, const QString& nome)
{
    const QString caminho = pastaCapturas() + QLatin1Char('/') + nome + QStringLiteral(".png");
    img.save(caminho);
    return caminho;
}

bool temFoco(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    // With no focus widget the answer is false; w itself must not be null.
    return f && (f == w || w->isAncestorOf(f));
}

std::map<QString, GeradorDeTeste>& geradoresDeTeste()
{
    // A function-local static gives one map for the whole program, built on first use.
    static std::map<QString, GeradorDeTeste> m;
    return m;
}

namespace {

// Each name gets its own trampoline, so only a generator registered under one of these names can
// be run through buscaGeradorDeTeste.
const char* const kNomes[] = {"AcompMens_IDE", "AcompMens_PESSOA", "AcompMens_ORGAO", "AcompMens_CONSOR", "AcompMens_EMP",
                              "AcompMens_LQD", "InstrPlan_IDE", "Balancete_IDE"};
constexpr int kQuantidade = int(sizeof(kNomes) / sizeof(kNomes[0]));

template <int N>
void trampolim(MotorGeracao& e)
{
    const auto it = geradoresDeTeste().find(QLatin1String(kNomes[N]));
    if (it == geradoresDeTeste().end())
        return;
    // When IniciaArquivo fails, neither the body nor FinalizaArquivo runs.
    if (!e.IniciaArquivo(it->second.descricao))
        return;
    if (it->second.corpo)
        it->second.corpo(e);
    e.FinalizaArquivo();
}

template <int... I>
Gerador trampolimDe(int i, std::integer_sequence<int, I...>)
{
    // The array holds trampolim<0> to trampolim<N-1>, so index i picks the trampoline bound to
    // kNomes[i]; for example, i = 6 gives trampolim<6>, which looks up "InstrPlan_IDE".
    static const Gerador g[] = {&trampolim<I>...};
    return g[i];
}

} // namespace

Gerador buscaGeradorDeTeste(const QString& nome)
{
    // The result is nullptr when the name is not in the list, or when it is in the list but was
    // not registered.
    for (int i = 0; i < kQuantidade; ++i)
        if (nome == QLatin1String(kNomes[i]))
            return geradoresDeTeste().count(nome) ? trampolimDe(i, std::make_integer_sequence<int, kQuantidade>()) : nullptr;
    return nullptr;
}

} // namespace sicom::test

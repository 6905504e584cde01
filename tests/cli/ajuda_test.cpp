// The command line's own description in its three places: `sicomgen --help`,
// the manual page's source (docs/sicomgen.1.scd) and the bash completion,
// which reads the help. A command or option added to one and not to the
// others fails here with the list of what to write where.

#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace sicom;

namespace {

using Opcoes = QMap<QString, QSet<QString>>;   // command ("" = global) -> its options

const QString kManual = QStringLiteral("docs/sicomgen.1.scd");

QString programa() { return qEnvironmentVariable("SICOM_BUILD_DIR") + QStringLiteral("/sicomgen"); }

QString fonte(const QString& relativo) { return QStringLiteral(SICOM_SOURCE_DIR "/") + relativo; }

QString roda(const QString& executavel, const QStringList& args, QString* erro = nullptr)
{
    QProcess p;
    p.start(executavel, args);
    p.waitForFinished(60000);
    if (erro)
        *erro = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QSet<QString> opcoesDe(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("--[a-z0-9][a-z0-9-]*"));
    QSet<QString> r;
    for (const auto& m : re.globalMatch(texto))
        r.insert(m.captured());
    return r;
}

QString lista(QSet<QString> s)
{
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join(QStringLiteral(", "));
}

// The help's usage: from "Uso:" to the first blank line, one block per line
// that starts with "  sicomgen"; a block's options are every "--name" in it.
// `valores` gets the options followed by a placeholder in capitals ("--mes
// MM"), words being split at blanks and brackets as the completion does.
Opcoes opcoesDaAjuda(const QString& ajuda, QSet<QString>* valores)
{
    Opcoes r;
    const QStringList linhas = ajuda.section(QStringLiteral("Uso:\n"), 1).section(QStringLiteral("\n\n"), 0, 0).split(u'\n');
    static const QRegularExpression inicio(QStringLiteral("^  sicomgen (\\S+)"));
    static const QRegularExpression separador(QStringLiteral("[\\[\\] ]+"));
    static const QRegularExpression opcao(QStringLiteral("^--[a-z0-9][a-z0-9-]*$"));
    static const QRegularExpression marcador(QStringLiteral("^[A-Z0-9][A-Z0-9|,.]*$"));
    QString comando;
    for (const QString& linha : linhas) {
        const auto m = inicio.match(linha);
        if (m.hasMatch()) {
            comando = m.captured(1).startsWith(u'-') ? QString() : m.captured(1);
            r[comando];
        }
        r[comando] |= opcoesDe(linha);
        const QStringList palavras = linha.split(separador, Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < palavras.size(); ++i)
            if (opcao.match(palavras[i]).hasMatch() && marcador.match(palavras[i + 1]).hasMatch())
                valores->insert(comando + u' ' + palavras[i]);
    }
    return r;
}

// The manual's source: the synopsis has a paragraph per command, starting
// "*sicomgen COMMAND*"; OPÇÕES has an item per global option and COMANDOS a
// subsection "## COMMAND" with an item ("*--name*" opening a line) per option.
struct Manual {
    Opcoes sinopse;
    Opcoes itens;
};

Manual leManual(const QString& texto)
{
    Manual r;
    static const QRegularExpression paragrafo(QStringLiteral("^\\*sicomgen(?: ([a-z]+))?\\*"));
    static const QRegularExpression item(QStringLiteral("^\\*(--[a-z0-9][a-z0-9-]*)\\*"));
    QString secao, comando;
    QString acumulado;
    const auto fechaParagrafo = [&] {
        const auto m = paragrafo.match(acumulado);
        if (secao == QLatin1String("SINOPSE") && m.hasMatch())
            r.sinopse[m.captured(1)] |= opcoesDe(acumulado);
        acumulado.clear();
    };
    for (const QString& linha : texto.split(u'\n')) {
        if (linha.trimmed().isEmpty()) {
            fechaParagrafo();
            continue;
        }
        if (linha.startsWith(QLatin1String("# "))) {
            fechaParagrafo();
            secao = linha.mid(2).trimmed();
            comando.clear();
            continue;
        }
        if (linha.startsWith(QLatin1String("## ")) && secao == QLatin1String("COMANDOS")) {
            comando = linha.mid(3).trimmed();
            r.itens[comando];
            continue;
        }
        acumulado += linha + u'\n';
        const auto m = item.match(linha);
        if (m.hasMatch() && (secao == QStringLiteral("OPÇÕES") || (secao == QLatin1String("COMANDOS") && !comando.isEmpty())))
            r.itens[secao == QStringLiteral("OPÇÕES") ? QString() : comando].insert(m.captured(1));
    }
    fechaParagrafo();
#ifndef SICOM_COM_RELATORIO
    // This build has no printed log, hence no "log" command in its help.
    r.sinopse.remove(QStringLiteral("log"));
    r.itens.remove(QStringLiteral("log"));
#endif
    return r;
}

QString nome(const QString& comando) { return comando.isEmpty() ? QStringLiteral("(global)") : comando; }

TEST(Ajuda, HelpAndManualListTheSameCommandsAndOptions)
{
    QSet<QString> comValor;
    const Opcoes ajuda = opcoesDaAjuda(roda(programa(), {QStringLiteral("--help")}), &comValor);
    QFile arquivo(fonte(kManual));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    const Manual manual = leManual(QString::fromUtf8(arquivo.readAll()));

    // Both were read at all: a change of layout must not make them agree on nothing.
    ASSERT_TRUE(ajuda.value(QStringLiteral("generate")).contains(QStringLiteral("--tipo"))) << "--help sem o bloco de generate";
    ASSERT_TRUE(manual.sinopse.value(QStringLiteral("generate")).contains(QStringLiteral("--tipo"))) << "manual sem a SINOPSE de generate";

    QStringList faltas;
    const auto compara = [&](const QSet<QString>& a, const QSet<QString>& b, const QString& texto) {
        if (const QSet<QString> d = a - b; !d.isEmpty())
            faltas << texto.arg(lista(d));
    };
    QSet<QString> todosComandos;
    for (const Opcoes* o : {&ajuda, &manual.sinopse, &manual.itens})
        for (auto it = o->cbegin(); it != o->cend(); ++it)
            todosComandos.insert(it.key());
    QSet<QString> opcoesDeComandos;
    for (auto it = ajuda.cbegin(); it != ajuda.cend(); ++it)
        if (!it.key().isEmpty())
            opcoesDeComandos |= it.value();

    for (const QString& c : todosComandos) {
        const QString n = nome(c);
        if (!ajuda.contains(c)) {
            faltas << QStringLiteral("%1: o manual descreve o comando, o --help não o mostra").arg(n);
            continue;
        }
        if (!manual.sinopse.contains(c))
            faltas << QStringLiteral("%1: falta o parágrafo \"*sicomgen %2* ...\" na SINOPSE do manual").arg(n, c);
        if (!c.isEmpty() && !manual.itens.contains(c))
            faltas << QStringLiteral("%1: falta a subseção \"## %1\" em COMANDOS no manual").arg(n);
        compara(ajuda[c], manual.sinopse.value(c), n + QStringLiteral(": %1 no --help, falta(m) na SINOPSE do manual"));
        compara(manual.sinopse.value(c), ajuda[c], n + QStringLiteral(": %1 na SINOPSE do manual, não no --help"));
        if (c.isEmpty()) {
            compara(ajuda[c], manual.itens.value(c), n + QStringLiteral(": %1 sem item \"*--opção*\" em OPÇÕES no manual"));
            compara(manual.itens.value(c), ajuda[c] | opcoesDeComandos, n + QStringLiteral(": %1 em OPÇÕES no manual, não no --help"));
        } else if (manual.itens.contains(c)) {
            compara(ajuda[c], manual.itens.value(c),
                    n + QStringLiteral(": %1 sem item \"*--opção*\" na subseção \"## ") + c + QStringLiteral("\" do manual"));
            compara(manual.itens.value(c), ajuda[c],
                    n + QStringLiteral(": %1 descrita(s) na subseção \"## ") + c + QStringLiteral("\" do manual, não no --help"));
        }
    }
    faltas.sort();
    EXPECT_TRUE(faltas.isEmpty()) << "O --help (src/cli/main.cpp) e o manual (" << kManual.toStdString()
                                  << ") não concordam. Quem muda um comando ou uma opção atualiza os dois: a SINOPSE e "
                                     "um item \"*--opção* _VALOR_\" na subseção do comando em COMANDOS.\n  "
                                  << faltas.join(QStringLiteral("\n  ")).toStdString();

    // Every option the help shows is one its command accepts: an unknown
    // option after it is the first one refused.
    for (auto it = ajuda.cbegin(); it != ajuda.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        for (const QString& o : it.value()) {
            QStringList args{it.key(), o};
            if (comValor.contains(it.key() + u' ' + o))
                args << QStringLiteral("x");
            args << QStringLiteral("--opcao-de-teste");
            QString erro;
            roda(programa(), args, &erro);
            EXPECT_TRUE(erro.contains(QStringLiteral("Opção desconhecida: --opcao-de-teste")))
                << args.join(u' ').toStdString() << ": o --help mostra uma opção que o comando recusa: " << erro.toStdString();
        }
    }
}

// What the completion offers for the words on the line (the last one being
// completed), run in bash with the completion's own file.
QStringList completa(const QStringList& palavras)
{
    QStringList citadas;
    for (const QString& p : QStringList{programa()} + palavras)
        citadas << u'\'' + p + u'\'';
    const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _sicomgen; printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(fonte(QStringLiteral("packaging/bash-completion/sicomgen")), citadas.join(u' '))
                               .arg(palavras.size());
    QStringList r = roda(QStringLiteral("bash"), {QStringLiteral("-c"), script}).split(u'\n', Qt::SkipEmptyParts);
    r.sort();
    return r;
}

TEST(Ajuda, BashCompletionOffersCommandsOptionsKindsAndMonths)
{
    test::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("saida")));
    QFile(tmp.file(QStringLiteral("saida.txt"))).open(QIODevice::WriteOnly);

    QStringList comandos{"--help", "--version", "compara", "demo", "generate", "info", "verifica"};
#ifdef SICOM_COM_RELATORIO
    comandos << "log";
#endif
    comandos.sort();
    struct Caso {
        QStringList palavras;
        QStringList esperado;
    } casos[] = {
        {{""}, comandos},
        {{"generate", "--tipo", ""}, {"AIP", "AM", "BALANCETE", "IP"}},
        {{"generate", "--mes", "1"}, {"10", "11", "12", "13"}},
        {{"generate", "--mes", "=", ""}, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13"}},
        {{"generate", "--lrf", ""}, {"1", "2"}},
        {{"generate", "--tipo", "AM", "--m"}, {"--manter-csv", "--mes", "--municipio"}},   // --tipo is taken
        {{"demo", "--"}, {"--ano", "--dir", "--escala"}},
        {{"generate", "--saida", tmp.file(QStringLiteral("sai"))}, {tmp.file(QStringLiteral("saida"))}},   // folders only
        {{"generate", "--entidade", ""}, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(completa(c.palavras), c.esperado) << c.palavras.join(u' ').toStdString();
}

} // namespace

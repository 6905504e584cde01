/*
 * Implements TDM, the data module. It reads login settings from sicomgen.ini beside the chosen
 * kepl.ini and builds the paths of the year's database and the PCASP database through
 * ResolvePasta. Each connection is opened on first use and kept until desconecta; abre adds a
 * second login attempt for local files. Conexao and ConexaoPCASP turn database errors into
 * UserMessageError or BaseEmUso with Portuguese text, and the remaining methods run single queries
 * against the year's connection or a throw-away one.
 */
#include "data/basedados.h"

#include "config/ini_file.h"
#include "data/plataforma.h"

namespace sicom {
namespace {

const QString kArquivoPCASP = QStringLiteral("TCE_PCASP.FDB");

// Every database error shares this title and error icon; endsProgram only travels with the
// message.
UserMessage erroBase(const QString& text, bool endsProgram)
{
    return {QStringLiteral("Erro na Base de Dados"), UserMessage::Icon::Error, text, endsProgram};
}

} // namespace

CredenciaisBanco CredenciaisBanco::load(const QString& configFolder)
{
    CredenciaisBanco c;
    config::IniFile ini;
    // A missing sicomgen.ini leaves every member at its initial value.
    ini.load(config::findFileNoCase(configFolder, QStringLiteral("sicomgen.ini")));
    const QString section = QStringLiteral("SICOMGEN");
    c.usuario = ini.value(section, QStringLiteral("Usuario"), c.usuario);
    c.senha = ini.value(section, QStringLiteral("Senha"), c.senha);
    c.papel = ini.value(section, QStringLiteral("Papel"), c.papel);
    c.servidorLocal = ini.value(section, QStringLiteral("ServidorLocal"), c.servidorLocal);
    bool ok = false;
    // TempoEsperaBloqueio replaces the default only when it is a positive integer; "0", "abc" or
    // no key keep it.
    const int espera = ini.value(section, QStringLiteral("TempoEsperaBloqueio")).toInt(&ok);
    if (ok && espera > 0)
        c.esperaBloqueio = espera;
    return c;
}

TDM::TDM(config::ConfigContext context)
    : context_(std::move(context)),
      credenciais_(CredenciaisBanco::load(config::PastaConfiguracao(context_, QStringLiteral("KEPL.INI"))))
{
}

TDM::~TDM() = default;

QString TDM::caminhoConexao() const
{
    // The year comes from the program folder's own file, even when a per-user
    // copy answers for the folders.
    const QString ano = config::KeplIni::load(context_.programDir).Ano;
    // With folder "F:\\KEPL_8\\ARQ2024\\" and Ano "2024" this gives
    // "F:\\KEPL_8\\ARQ2024\\KEPL2024.FDB".
    return config::ResolvePasta(context_, QStringLiteral("B")) + QStringLiteral("KEPL") + ano + QStringLiteral(".FDB");
}

QString TDM::caminhoConexaoPCASP() const
{
    return config::ResolvePasta(context_, QStringLiteral("TB")) + kArquivoPCASP;
}

db::ConnectParams TDM::parametros(const QString& database) const
{
    db::ConnectParams p;
    p.database = database;
    // Lock timeout and local server go with every connection; only the login depends on the kind
    // of path.
    p.localServer = credenciais_.servidorLocal;
    p.lockTimeout = credenciais_.esperaBloqueio;
    if (db::isServerPath(database)) {
        p.user = credenciais_.usuario;
        p.password = credenciais_.senha;
        p.role = credenciais_.papel;
    } else {
        // The embedded engine takes no password; the local server, if the
        // fallback reaches one, does.
        p.user = QStringLiteral("SYSDBA");
        p.password = credenciais_.senha;
    }
    return p;
}

db::Connection TDM::abre(const QString& database) const
{
    db::ConnectParams p = parametros(database);
    try {
        return db::Connection::open(p);
    } catch (const db::DbError& e) {
        // The retry happens only for a local file opened as SYSDBA whose refusal mentions a
        // password; the second attempt's error is dropped and the first one is rethrown.
        if (!db::isServerPath(database) && p.user == QLatin1String("SYSDBA") && e.message().contains(QLatin1String("password"), Qt::CaseInsensitive)) {
            // A local server refused SYSDBA: try the installation's login.
            p.user = credenciais_.usuario;
            p.role = credenciais_.papel;
            try {
                return db::Connection::open(p);
            } catch (const db::DbError&) {
            }
        }
        throw;
    }
}

db::Connection& TDM::Conexao()
{
    // A failure leaves conexao_ empty, so the next call verifies kepl.ini and tries again.
    if (!conexao_) {
        try {
            // Verification comes first, so a missing or incomplete kepl.ini is reported as such
            // rather than as a connection failure.
            config::VerificaKeplIni(context_);
        } catch (const config::ConfigError& e) {
            throw UserMessageError(erroBase(e.message(), false));
        }
        const QString database = caminhoConexao();
        try {
            conexao_ = std::make_unique<db::Connection>(abre(database));
        } catch (const db::DbError& e) {
            // The embedded engine of another program (the accounting
            // product, the desktop program, a second run) has the file.
            if (!db::isServerPath(database) && (e.message().contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive) ||
                                                e.message().contains(QLatin1String("during \"lock\" operation"), Qt::CaseInsensitive))) {
                // The holder's name is only for the message; an empty answer becomes "não
                // identificado".
                QString programa = plataforma::programaComArquivoAberto(database);
                if (programa.isEmpty())
                    programa = QStringLiteral("não identificado");
                throw BaseEmUso(UserMessage{QStringLiteral("Atenção"), UserMessage::Icon::Warning,
                                            QStringLiteral("A base de dados está aberta por outro programa (%1); feche-o ou use o modo servidor")
                                                .arg(programa),
                                            false});
            }
            throw UserMessageError(erroBase(QStringLiteral("Não foi possível conectar à base de dados %1\n\n%2").arg(database, e.message()), false));
        }
    }
    return *conexao_;
}

db::Connection& TDM::ConexaoPCASP()
{
    if (!conexaoPCASP_) {
        // "TD" is read as "TB" by TestaBanco, the same folder caminhoConexaoPCASP uses, so a
        // throw-away connection probes the file before the kept one is made; failure here ends the
        // program.
        if (!TestaBanco(kArquivoPCASP, QStringLiteral("TD")))
            throw UserMessageError(erroBase(QStringLiteral("Base de Dados do sistema não encontrada ") + kArquivoPCASP +
                                                QStringLiteral("!!! O Sistema será finalizado."),
                                            true));
        const QString database = caminhoConexaoPCASP();
        try {
            conexaoPCASP_ = std::make_unique<db::Connection>(abre(database));
        } catch (const db::DbError& e) {
            throw UserMessageError(erroBase(QStringLiteral("Não foi possível conectar à base de dados %1\n\n%2").arg(database, e.message()), true));
        }
    }
    return *conexaoPCASP_;
}

void TDM::desconecta()
{
    // Dropping the connections closes them; the next Conexao or ConexaoPCASP opens new ones.
    conexao_.reset();
    conexaoPCASP_.reset();
}

Cliente TDM::CdsCliente()
{
    // Only the first row is read; an empty table gives a Cliente with empty texts and zero
    // population. A non-integer HABITANTES raises DbError.
    db::ResultSet rs = Conexao().query(QStringLiteral("select * from cadcli"));
    Cliente c;
    if (rs.next()) {
        c.MEXER = rs["MEXER"].toText().trimmed();
        c.CLNT1 = rs["CLNT1"].toText().trimmed();
        c.HABITANTES = rs["HABITANTES"].toInt();
        c.CGC = rs["CGC"].toText().trimmed();
        c.EST = rs["EST"].toText().trimmed();
    }
    return c;
}

QString TDM::RETORNA_PARAMETRO(const QString& modulo, const QString& parametro)
{
    // The module and parameter are bound as parameters, not spliced into the text; only the first
    // matching row answers.
    db::ResultSet rs = Conexao().query(QStringLiteral("SELECT A.* FROM CONFIG_KEPL A WHERE A.modulo = ? AND A.parametro = ?"),
                                       {modulo, parametro});
    return rs.next() ? rs["VALOR"].toText().trimmed() : QString();
}

bool TDM::TestaBanco(const QString& arquivo, const QString& codigo) const
{
    QString code = codigo;
    // Only the first "D", in either case, is replaced: "TD" becomes "TB", "DA2" becomes "BA2", and
    // "td" becomes "tB", which ResolvePasta upper-cases.
    const qsizetype d = code.indexOf(QLatin1Char('D'), 0, Qt::CaseInsensitive);
    if (d >= 0)
        code[d] = QLatin1Char('B');
    try {
        db::Connection c = abre(config::ResolvePasta(context_, code) + arquivo);
        c.close();
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<UserMessage> TDM::TraduzErroBanco(const QString& errorText) const
{
    // The lock record is read through a fresh connection to the year's database; the year comes
    // from LeKeplIni, the chosen configuration folder, and any failure or an empty CADCLI gives no
    // lock.
    return sicom::TraduzErroBanco(errorText, [this]() -> std::optional<BloqueioBanco> {
        try {
            const config::KeplIni ini = config::LeKeplIni(context_);
            db::Connection c = abre(config::ResolvePasta(context_, QStringLiteral("B")) + QStringLiteral("KEPL") + ini.Ano +
                                    QStringLiteral(".FDB"));
            db::ResultSet rs = c.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            if (!rs.next())
                return std::nullopt;
            return BloqueioBanco{rs[0].toText(), rs[1].toText(), rs[2].toText()};
        } catch (...) {
            return std::nullopt;
        }
    });
}

} // namespace sicom
